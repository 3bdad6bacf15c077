// TChartContainFrame.h: a vertical stack of chart frames in a scroll box, sharing one X range
// and one horizontal scroll bar, paged in groups, with trace points kept only in the charts
// near the visible part. Base of the sample viewer and, through it, of every viewer.
#pragma once

#include <QFrame>
#include <memory>
#include <vector>

#include "charts/ClChartContainer.h"
#include "charts/headless/ClChartStack.h"

class ClChartController;
class QScrollArea;
class QScrollBar;
class QVBoxLayout;
class TParentChartFrame;

namespace ui {
class TickTimer;
}

// The container owns its chart frames and its controller. The group maths, the window of
// built charts, the scroll settling and the X scroll bar mapping are in ClChartStack; this
// frame binds them to the widgets. A chart's view (its ChartHost's plot) lives only while the
// chart is in the built window: charts leaving it lose their points and their view, so
// hundreds of open charts cost their models only. The virtual operations keep their order.
class TChartContainFrame : public QFrame, public ClChartContainer {
  Q_OBJECT

 public:
  // Events of the chart notifier.
  static constexpr int kChartClosed = 0;
  static constexpr int kChartOpened = 1;
  static constexpr int kChartsReloaded = 2;
  using ChartNotifier = void (*)(void* context, TChartContainFrame* container, void* item, int event);

  explicit TChartContainFrame(QWidget* owner = nullptr);
  ~TChartContainFrame() override;

  // ---- Virtual operations
  // A new chart frame owned by the container; the base makes a TParentChartFrame.
  virtual TParentChartFrame* CreateChartFrame();
  virtual ClChartController* CreateController();
  // The whole X extent the shared scroll bar spans; the base has none.
  virtual bool GetFullXRange(float& min, float& max);
  // Computes the groups and places the shown group's charts.
  virtual void ArrangeCharts();
  // Replaces the controller by a new one (CreateController) owned by this container and stores
  // the notifier. Must run before charts are opened.
  virtual void SetChartNotifier(ChartNotifier notifier, void* context);
  // The items whose charts are always open; the base has none.
  virtual void GetDefaultItems(std::vector<void*>& items);
  virtual void OpenDefaultCharts(std::vector<void*>& items);
  // The chart already showing the item, or a new one; null when CanOpenChart refuses or no
  // frame could be made.
  virtual TParentChartFrame* OpenChart(void* item, bool relayout);
  // False for null, at the preference limit (without sample grouping) and at 768 charts.
  virtual bool CanOpenChart(void* item);
  // The open charts show exactly the items, in order (null entries keep their chart); returns
  // the chart count.
  virtual int ShowItems(std::vector<void*>& items);
  // After a chart got its data item and before its points load; the base does nothing.
  virtual void PrepareChart(TParentChartFrame* chart);
  virtual void RefreshLayout();
  virtual void BeginUpdate();
  virtual void EndUpdate();
  virtual void CloseAllCharts();
  // The default items then the open charts' items again; the active chart's X range goes to
  // all; with undoZoom the first chart undoes its zoom, which spreads its data range.
  virtual void ReloadCharts(bool undoZoom);
  virtual void UpdateToolBarChecks();
  // Moves the window of built charts to the index.
  virtual void ScrollToChart(int index);
  virtual bool RefreshChartOf(void* item);

  // ---- Other operations
  int GetChartCount() const { return int(m_Charts.size()); }
  TParentChartFrame* GetChartAt(int index) const;
  TParentChartFrame* FindChartOf(void* item) const;
  // An index outside the list does nothing.
  void CloseChartAt(int index, bool relayout);
  void CloseChartOf(void* item, bool relayout);
  // The controller's group: first inclusive, end exclusive.
  void ShowGroup(int first, int end) override;
  void BuildChartsAt(int scrollPosition);
  static void XRangeChangedCallback(void* container, float min, float max);
  ClChartController* GetController() const { return m_Controller.get(); }
  const ClChartStack& Stack() const { return m_Stack; }
  // Subclasses that show the shared X range on the scroll bar set it (the sample viewer).
  void SetXScrollBarFlag(bool on) { m_XScrollBarFlag = on; }
  // The scroll box's client area, where the charts are placed.
  QWidget* StackArea() const { return m_StackArea; }
  int VerticalScrollPosition() const;
  int VerticalScrollRange() const;

  // ---- Event handlers
  void XScrollBarChange(int position);
  void XScrollBarScroll(int& position);
  void ScrollBoxMouseWheelDown();
  void ScrollBoxMouseWheelUp();
  // The scroll position as a share of the range, kept while the height changes.
  void ScrollBoxCanResize(int oldHeight, int newHeight);
  void ChartScrollResize();
  // The 50 ms settle timer's work; tests call tick() instead of waiting for the timer.
  void Timer1Timer();
  void tick() { Timer1Timer(); }

  // ---- Components
  QScrollArea* ScrollBox = nullptr;
  QScrollBar* XScrollBar = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // The column the sample viewer puts its QC plot into, under the X scroll bar.
  QVBoxLayout* FrameLayout() const { return m_Layout; }

  // Runs the window's steps: Clear empties the chart and puts its view away, Load prepares it,
  // reloads its shown dyes and brings its view back.
  void RunSteps(const WindowSteps& steps);
  void LoadChart(TParentChartFrame* chart);
  void ClearChart(TParentChartFrame* chart);
  void Notify(void* item, int event);
  int MaxChartInPage() const;

  bool m_XScrollBarFlag = false;
  ClChartStack m_Stack;
  std::vector<TParentChartFrame*> m_Charts;
  std::unique_ptr<ClChartController> m_Controller;
  ChartNotifier m_Notifier = nullptr;
  void* m_NotifierContext = nullptr;

 private:
  int ClientHeight() const;
  int ClientWidth() const;
  void SetVerticalScrollPosition(int position);
  void UpdateXScrollBar(float min, float max);

  QVBoxLayout* m_Layout = nullptr;
  QWidget* m_StackArea = nullptr;
  std::unique_ptr<ui::TickTimer> m_Timer;
  // The scroll box's resize handler is detached while the charts are placed.
  bool m_ResizeDetached = false;
  int m_UpdateDepth = 0;
  int m_WheelRemainder = 0;
};
