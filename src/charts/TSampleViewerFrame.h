// TSampleViewerFrame.h: the page of one processing step: a gel image of every sample over a
// stack of sample charts, a tool bar lent to the main window and a report docked at the right.
// Base of the allele viewer.
#pragma once

#include <QPointer>
#include <memory>
#include <vector>

#include "charts/ClImageList.h"
#include "charts/TChartContainFrame.h"
#include "model/NavigatorViews.h"
#include "ui/core/services.h"

class ClSample;
class ClSampleArray;
class QAction;
class QMenu;
class QSplitter;
class TQcPlotFrame;
class TSampleChartFrame;
class TSampleToolBarFrame;

// The controller's chart 0 is the QC plot and chart i + 1 the i-th sample chart. The navigator
// binds the viewer through ClSampleViewer; its data items are ClSample pointers. The viewer
// lives in a host panel it owns, beside the docked report.
class TSampleViewerFrame : public TChartContainFrame, public ClSampleViewer {
  Q_OBJECT

 public:
  static constexpr int kCloseButtonWidth = 18;

  // dataKind 0 shows raw data with the sample tool bar; any other kind the size tool bar and
  // an X scale of 0.1 (base pairs).
  TSampleViewerFrame(QWidget* owner, int dataKind, ClSampleArray* samples);
  ~TSampleViewerFrame() override;

  // ---- Overrides of the container, in its slot order
  TParentChartFrame* CreateChartFrame() override;
  // 0 .. the longest trace of the enabled samples in X values (the gel's width).
  bool GetFullXRange(float& min, float& max) override;
  // The container's, then the QC plot becomes the new controller's chart 0 and the tool bar is
  // made (hidden).
  void SetChartNotifier(ChartNotifier notifier, void* context) override;
  // Only the first sample that can be opened stays open.
  void OpenDefaultCharts(std::vector<void*>& items) override;
  // Null for a disabled sample or at the container's limits; a new chart gets a close button.
  TParentChartFrame* OpenChart(void* item, bool relayout) override;
  bool CanOpenChart(void* item) override;
  // The QC plot takes one share of the height and the shown charts the others; the tool bar's
  // group list is refilled.
  void RefreshLayout() override;
  void ReloadCharts(bool undoZoom) override;
  void UpdateToolBarChecks() override;

  // ---- Operations this class adds, in slot order
  virtual TSampleToolBarFrame* CreateToolBar();
  virtual bool ShouldOpenChart(int mode);
  virtual void ShowQcPlot(bool show);
  virtual ClSample* ItemToSample(void* item);
  // After the samples' data changed: the gel is rebuilt, charts of disabled samples close and
  // the others show their data again with the dye flags kept.
  void RefreshSamples() override;
  // Scrolls to and activates the item's chart; mode 1 makes the open charts the default items
  // plus this one, otherwise a chart is opened when there is none. Null when none could be.
  virtual TParentChartFrame* ShowChartOf(void* item, int mode);
  // A row per enabled sample; a page out of sight (taken out of its parent) gets its rows when
  // it is shown again.
  void UpdateQcPlot() override;

  // ---- The navigator's view of the viewer
  void SetReportFrame(ClReportView* report) override;
  // A null parent puts the page out of sight.
  void AttachToParent(void* parent, ClControlHolder* toolBarHolder, bool dockReport) override;
  void SetChartNotifier(ClChartNotifier notifier) override;
  void GetDefaultItems(std::vector<ClSample*>& samples) override;
  void OpenDefaultCharts(std::vector<ClSample*>& samples) override;
  bool OpenChart(ClSample* sample, bool relayout) override;
  void CloseChartOf(ClSample* sample, bool relayout) override;
  void ShowItems(const std::vector<ClSample*>& samples) override;
  void BeginUpdate() override;
  void EndUpdate() override;
  bool RefreshChartOf(ClSample* sample) override;
  int GetChartSamples(std::vector<ClSample*>& samples) override;
  void* GetChartController() override;
  void GetDyeVisibility(bool* flags, int count) override;
  using TChartContainFrame::CloseChartOf;
  using TChartContainFrame::GetDefaultItems;
  using TChartContainFrame::RefreshChartOf;
  using TChartContainFrame::ShowItems;

  // ---- Other operations
  // The default items, then the first sample not among them; both are built at once.
  void OpenDefaultsAndFirstSample(std::vector<void*>& items);
  // Shows or hides the docked report; its width is kept as a share of the host panel.
  void ShowReportFrame(bool show);
  void ShowDye(int dye, int mode);
  int GetDataKind() const { return m_DataKind; }
  ClSampleArray* GetSamples() const { return m_Samples; }
  TSampleToolBarFrame* GetToolBar() const { return m_ToolBar.get(); }
  QWidget* HostPanel() const { return m_HostPanel.data(); }
  int GetReportWidthPercent() const { return m_ReportWidthPercent; }
  QWidget* ReportWidget() const { return m_ReportWidget.data(); }

  // ---- Event handlers
  // Defers the close until the button's click has returned; a chart deleted meanwhile by
  // another path is left alone.
  void CloseChartButtonClick(TParentChartFrame* chart);
  void WMCloseChart(TParentChartFrame* chart);
  void mnGetStartClick();

  // ---- Components
  TQcPlotFrame* QcPlot = nullptr;
  QWidget* Splitter = nullptr;
  ClImageList ImageList{14, 14};
  QMenu* mnPopup = nullptr;
  QAction* mnGetStart = nullptr;

 protected:
  static void ViewerNotify(void* context, TChartContainFrame* container, void* item, int event);
  void ApplyReportWidth();
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  // The enabled samples' longest trace, in points.
  int LongestTrace() const;

  std::unique_ptr<TSampleToolBarFrame> m_ToolBar;
  bool m_CloseButtons = true;
  int m_DataKind = 0;
  ClReportView* m_Report = nullptr;
  QPointer<QWidget> m_ReportWidget;
  bool m_ReportDocked = true;
  int m_ReportWidthPercent = 40;
  ClSampleArray* m_Samples = nullptr;
  // Owned; a parent that goes first (the main window's view panel) takes it along.
  QPointer<QWidget> m_HostPanel;
  QSplitter* m_ReportSplitter = nullptr;
  bool m_ReportWidthPending = false;
  // Taken out of its parent: the gel's rows wait (pending) until the page is shown.
  bool m_OutOfSight = false;
  bool m_QcPlotPending = false;
  ClChartNotifier m_ViewerNotifier;
  ui::Lifetime m_Lifetime;
};
