// ClChartController.h: keeps the chart frames of one viewer in step: one X range, one set of
// dye-visibility flags, auto-Y, the fixed axis ranges, the mouse cross, the active chart and the
// group of charts the container shows.
#pragma once

#include <vector>

#include "charts/headless/ChartFrameRules.h"
#include "ui/core/geometry.h"

class ClChartContainer;
class TParentChartFrame;

// The frames report their own zoom, scroll and undo zoom through SyncXRangeFrom; SetXRange moves
// every other chart through SetAxisRanges, which raises no chart event, and ends with the
// owner's callback, which never calls back. So a change cannot loop. The controller never owns
// or deletes a frame.
class ClChartController {
 public:
  using XRangeCallback = void (*)(void* context, float min, float max);
  static constexpr int kDyeFlags = 11;

  struct TChartObject {
    TParentChartFrame* Chart = nullptr;
  };

  // No charts, auto-Y on, the shared X range not set (-1, -1), every dye shown.
  ClChartController();

  // ---- Virtual operations
  // Registers the chart (after its data item is set), sets it up and makes it active; returns
  // the new chart count.
  virtual int AddChart(TParentChartFrame* chart);
  // Colours, shared X range (or the chart's own when none is set yet), auto-Y, dye flags.
  virtual void InitChart(TParentChartFrame* chart);
  // Empties the chart's dye series (it left the container's window of built charts).
  virtual void ClearChart(TParentChartFrame* chart);
  // Lets the chart load its shown dyes again (it entered the window).
  virtual void ReloadChart(TParentChartFrame* chart);
  virtual void RefreshAllCharts();
  // Virtual, unlike the original, because table controllers are deleted as controllers.
  virtual ~ClChartController();

  ClChartController(const ClChartController&) = delete;
  ClChartController& operator=(const ClChartController&) = delete;

  int GetCharts(std::vector<TParentChartFrame*>& charts) const;
  int GetChartCount() const { return m_ChartCount; }
  // Null, or a chart that is not registered, leaves no chart active and gives false.
  bool SetActiveChart(TParentChartFrame* chart);
  bool ActivateChartOf(void* item);
  bool ActivatePreviousVisibleChart();
  bool ActivateNextVisibleChart();
  // steps from the active chart (0: itself); visibleOnly skips hidden charts without counting
  // them. Null without an active chart or when the walk leaves the list.
  TParentChartFrame* GetRelativeChart(int steps, bool visibleOnly) const;
  // The chart's former index, or -1 when it was not registered.
  int RemoveChart(TParentChartFrame* chart);
  // group counts from 1; asks the container for charts first..last (exclusive).
  void ShowChartGroup(int group);
  int GetShownGroupFirst() const { return m_GroupFirst; }
  int GetShownGroupLast() const { return m_GroupLast; }
  void ZoomIn();
  void ZoomOut();
  // flags may be null (the stored flags are then only re-applied); at most 11 are copied.
  void SetDyeVisibility(const bool* flags, int count, bool reload);
  void GetDyeVisibility(bool* out, int count) const;
  std::vector<int> GetVisibleDyes(int count) const;
  void SyncXRangeFrom(TParentChartFrame* chart);
  void GetXRange(float& min, float& max) const;
  // Every chart but except takes min..max with Y 0, 0 (re-scaled, never fixed); then the
  // shared range is stored and the callback runs.
  void SetXRange(float min, float max, TParentChartFrame* except);
  bool GetChartYRange(int index, float& min, float& max) const;
  // The Set Axis Ranges commands: stores the Y range and sets every chart.
  void SetAxisRanges(float xMin, float xMax, float yMin, float yMax);
  void SetAutoY(bool on);
  bool IsAutoY() const { return m_AutoY; }
  // Every chart but except returns to its data or fixed range without propagating; then the
  // span holding every chart's range goes to all, so the longest run shows whole.
  void UndoZoomAll(TParentChartFrame* except);
  // A chart that undid its own zoom: every chart takes the span holding all their ranges.
  void UndoZoomFrom(TParentChartFrame* chart);
  // The span of every chart's whole range (GetWholeXRange) but except's.
  St_XSpan FullXSpan(const TParentChartFrame* except) const;
  // The vertical line of the cross at position's X in every other chart (position's Y := -1).
  void ShowCursorInOtherCharts(TParentChartFrame* chart, ui::IPoint& position);
  void SetApplyDyeFlags(bool on) { m_ApplyDyeFlags = on; }
  void SetFixedYRange(bool on);
  void SetFixedXRange(bool on);
  void SetFixedXLimits(double min, double max);
  bool GetChartFixedXRange(int index, float& min, float& max) const;
  bool GetChartDataXRange(int index, float& min, float& max) const;
  void SetXRangeCallback(XRangeCallback callback, void* context);
  // Set by the container that owns the controller.
  void SetContainer(ClChartContainer* container) { m_Container = container; }
  ClChartContainer* GetContainer() const { return m_Container; }

 protected:
  TParentChartFrame* ChartAt(int index) const { return m_Charts[size_t(index)].Chart; }
  int IndexOf(const TParentChartFrame* chart) const;
  // The nearest visible chart before (-1) or after (1) the active one.
  bool ActivateVisibleChart(int direction);

  int m_ChartCount = 0;
  std::vector<TChartObject> m_Charts;
  int m_ActiveIndex = -1;
  bool m_AutoY = true;
  float m_XMin = -1.0f;
  float m_XMax = -1.0f;
  float m_YMin = 0;
  float m_YMax = 0;
  bool m_ApplyDyeFlags = true;
  bool m_DyeVisible[kDyeFlags];
  XRangeCallback m_OnXRangeChanged = nullptr;
  void* m_OnXRangeChangedContext = nullptr;
  int m_GroupFirst = 0;
  int m_GroupLast = 0;
  ClChartContainer* m_Container = nullptr;
};
