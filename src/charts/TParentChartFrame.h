// TParentChartFrame.h: the frame that holds one trace chart, one fast line per dye of a trace
// matrix, with zoom, scroll, automatic Y scaling, fixed axis ranges, a mouse read-out and an
// optional mouse cross. Base of every trace chart (sample chart, QC plot, allele chart).
#pragma once

#include <QFrame>
#include <cstdint>
#include <string>

#include "ui/core/chart/chart.h"

class ClChartController;
class DynMatrix;

namespace ui {
class ChartHost;
}

// The frame draws through its Chart and reports its own zoom, scroll and undo zoom to its
// controller, which keeps the other charts of the viewer in step. The virtual operations are
// the extension points the later frames override; they keep their order here. A subclass that
// draws in Chart.onAfterDraw calls ChartAfterDraw from its own hook.
class TParentChartFrame : public QFrame {
  Q_OBJECT

 public:
  static constexpr int kDyeSlots = 11;

  // 623 x 186; the fixed ranges come from the application-wide axis state (FragConfig).
  explicit TParentChartFrame(QWidget* owner = nullptr);
  ~TParentChartFrame() override;

  // ---- Virtual operations
  // Replaces the series by count inactive, empty fast lines on the horizontal axis.
  virtual void CreateSeries(int count);
  virtual void DeleteSeries();
  // The X value of a scan point; the base shows scans.
  virtual double PositionToX(int position);
  // The Y extent of the shown dyes in the visible X range; false (axis left alone) when the
  // skip flag was set (it is cleared), when there is no series or no point to measure.
  virtual bool GetDataYRange(int& min, int& max);
  virtual void GetDataXRange(float& min, float& max);
  // What the chart shows whole, for the span the charts share unzoomed: its fixed range, or
  // its data range.
  virtual void GetWholeXRange(float& min, float& max);
  // By 111 percent, only while the X range is at least 10.
  virtual void ZoomIn();
  // By 90 percent, unless all data are already in view with X starting below 0.
  virtual void ZoomOut();
  // X as given. Y is re-scaled unless a fixed Y range holds; a Y pair not both within 0.001
  // of zero becomes the fixed Y range.
  virtual void SetAxisRanges(double xMin, double xMax, double yMin, double yMax);
  // Shows and hides the dye series; loads a shown dye's points only with reload or the
  // load-on-show flag, and once until its series is cleared.
  virtual void ApplyDyeVisibility(const bool* visible, int count, bool reload);
  virtual void ClearSeries(int count);
  virtual void UpdateAxes();
  virtual void AutoScaleY();
  // False for null, the frame unchanged; the base takes a DynMatrix.
  virtual bool SetDataItem(void* item);
  virtual void ClearDataItem();
  virtual void RefreshView();
  // Series d takes colours[d] (class-library colour values), for every series.
  virtual void SetSeriesColors(const uint32_t* colours);
  virtual void SetMousePosText(const std::string& text);
  virtual void Activate(bool active);
  virtual void* GetDataItem();
  virtual void RepaintChart();
  virtual void SetEditable(bool editable);

  // ---- Other operations
  // The dye's points from the data item (X = PositionToX as float), in the series colour.
  void LoadSeries(int dye);
  // The cross (and only it) in the overlay at the position; remembered as the cross position.
  void DrawCursorAt(ui::IPoint position);
  // Adds the cross to the overlay: a vertical line when X is strictly inside the plot, a
  // horizontal one when Y is, dotted in the clNone pen.
  void DrawCross(ui::IPoint position);
  // The queued auto scale after the first drawing: AutoScaleY, then the pending flag clears.
  void WMAutoScaleY();
  // Within 2 pixels of the mouse-down point while the button is held.
  bool IsNearMarkedPoint(int x, int y) const;

  // ---- Fields the controller and the tool bars set
  void SetController(ClChartController* controller) { m_Controller = controller; }
  ClChartController* GetController() const { return m_Controller; }
  void SetAutoY(bool on) { m_AutoY = on; }
  bool IsAutoY() const { return m_AutoY; }
  void SetAutoScalePending(bool on) { m_AutoScalePending = on; }
  bool IsAutoScalePending() const { return m_AutoScalePending; }
  void SetLoadOnShow(bool on) { m_LoadOnShow = on; }
  bool IsLoadOnShow() const { return m_LoadOnShow; }
  void SetSyncX(bool on) { m_SyncX = on; }
  void SetCursorCross(bool on) { m_CursorCross = on; }
  void SetFixedYRange(bool on) { m_FixedY = on; }
  void SetFixedXRange(bool on) { m_FixedX = on; }
  bool HasFixedXRange() const { return m_FixedX; }
  bool HasFixedYRange() const { return m_FixedY; }
  double GetFixedXMin() const { return m_FixedXMin; }
  double GetFixedXMax() const { return m_FixedXMax; }
  double GetFixedYMin() const { return m_FixedYMin; }
  double GetFixedYMax() const { return m_FixedYMax; }
  // Only with the fixed-X flag: stores the range and shows it.
  void SetFixedXLimits(double min, double max);
  void SetPrintMode(bool on);
  bool IsPrintMode() const { return m_PrintMode; }
  bool IsSkipAutoScale() const { return m_SkipAutoScale; }

  ui::AxisId HorizontalAxis() const { return Chart.horizontalAxis(); }
  int GetSeriesCount() const { return m_SeriesCount; }
  // Null for an empty slot.
  ui::ChartSeries* GetSeries(int dye) const { return dye >= 0 && dye < kDyeSlots ? m_DyeSeries[dye] : nullptr; }
  bool IsSeriesLoaded(int dye) const { return dye >= 0 && dye < kDyeSlots && m_Loaded[dye]; }
  float GetMouseX() const { return m_MouseX; }
  float GetMouseY() const { return m_MouseY; }
  ui::IPoint GetCrossPos() const { return m_CrossPos; }
  ui::ChartHost* ChartControl() const { return m_Host; }

  // ---- Event handlers of Chart
  void ChartScroll();
  void ChartZoom();
  // sender is null when the controller's UndoZoomAll calls: then nothing is propagated.
  void ChartUndoZoom(const void* sender);
  void ChartMouseDown(const ui::PointerInput& in);
  void ChartMouseMove(const ui::PointerInput& in);
  void ChartMouseUp(const ui::PointerInput& in);
  void ChartAfterDraw(ui::ChartDrawContext& ctx);

  ui::Chart Chart;

 protected:
  // The sample chart shows X on the top axis.
  void SetHorizontalAxis(ui::AxisId axis) { Chart.setHorizontalAxis(axis); }
  ui::ChartAxis& HorizAxis() { return Chart.axis(Chart.horizontalAxis()); }

  ui::ChartHost* m_Host = nullptr;
  bool m_MouseDown = false;
  bool m_PrintMode = false;
  ui::IPoint m_MouseDownPos;
  float m_MouseX = 0;
  float m_MouseY = 0;
  ui::IPoint m_CrossPos{-1, -1};
  bool m_AutoScalePending = false;
  DynMatrix* m_DataItem = nullptr;
  ClChartController* m_Controller = nullptr;
  bool m_Loaded[kDyeSlots] = {};
  double m_FixedXMin = 0;
  double m_FixedYMin = 0;
  double m_FixedXMax = 0;
  double m_FixedYMax = 0;
  bool m_FixedX = false;
  bool m_FixedY = false;
  bool m_Zooming = false;
  int m_SeriesCount = 0;
  int m_DataStart = 0;
  int m_DataEnd = 0;
  bool m_AutoY = true;
  bool m_SyncX = true;
  bool m_CursorCross = false;
  bool m_LoadOnShow = false;
  bool m_SkipAutoScale = false;
  ui::ChartSeries* m_DyeSeries[kDyeSlots] = {};
  // The window the Y extent was last read from and what it held: a controller hands every
  // chart the same X range again each time its stack grows, and reading a trace is the cost.
  struct St_YScan {
    uint64_t seriesList = ~uint64_t(0);
    int activeCount = -1;
    const ui::ChartSeries* active[kDyeSlots] = {};
    uint64_t revisions[kDyeSlots] = {};
    int columns = 0;
    double axisMin = 0;
    double axisMax = 0;
    int min = 0;
    int max = 0;
    bool seen = false;
  } m_YScan;
};
