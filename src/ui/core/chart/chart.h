// chart.h: the whole chart without a toolkit: axes, margins, title, series, layout, value <->
// pixel, drawing hooks, overlay, mouse gestures and user events. Every chart frame owns one and
// talks only to it; a ChartView (ui/qt) mirrors it on screen.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/core/chart/chart_axis.h"
#include "ui/core/chart/chart_draw_context.h"
#include "ui/core/chart/chart_listener.h"
#include "ui/core/chart/chart_series.h"
#include "ui/core/chart/chart_types.h"
#include "ui/core/chart/plot_geometry.h"
#include "ui/core/display_list.h"
#include "ui/core/services.h"

class QMenu;

namespace ui {

class TextMetrics;

// Gestures, as the original chart component had them:
//   press:   onMouseDown runs first and may set cancelMouse. Unless cancelMouse is set, a left
//            press on an active fast line (within 3 px) raises onClickSeries; then, unless
//            cancelMouse is set or the point lies outside the plot, a left press arms the zoom
//            box (allowZoom) and a right press arms the pan (panMode not None).
//   move:    onMouseMove runs; an armed box shows its band in the overlay, clipped to the plot;
//            an armed pan shifts each horizontal axis (and with PanMode::Both each vertical
//            one) by -dx (dy) pixels of its own range and raises onUserScroll when a range moved.
//   release: the gesture ends first, dx and dy measured from the press: dx >= 4 and dy >= 4
//            (down-right) gives the box to the horizontal axis and the left axis, then
//            onUserZoom; dx <= -4 or dy <= -4 undoes the zoom, then onUserUndoZoom; anything
//            else does nothing. Then onMouseUp; then, for the right button with autoPopup and a
//            menu, the listener pops the menu up at the release point.
// onUserZoom, onUserUndoZoom and onUserScroll come only from gestures and undoZoom(): setRange,
// zoomPercent, layout and data changes raise none, so frames that keep each other in step
// cannot loop. In debug builds a user event raised during another one asserts.
class Chart {
 public:
  struct Margin {
    double value = 3;
    MarginUnit unit = MarginUnit::Percent;
    friend bool operator==(const Margin&, const Margin&) = default;
  };

  // Left and Bottom visible, Top and Right hidden; margins 3 % each; no title; white.
  Chart();
  ~Chart();
  Chart(const Chart&) = delete;
  Chart& operator=(const Chart&) = delete;

  // ---- Size, metrics, layout
  // The size on screen (or of a render target). A change raises onResize.
  void setSize(int w, int h);
  ISize size() const { return size_; }
  // Text measuring for layout and hooks; null (the default) uses FixedMetrics. The metrics
  // must outlive the chart.
  void setMetrics(const TextMetrics* metrics);
  const TextMetrics& metrics() const;
  bool hasMetrics() const { return metrics_ != nullptr; }
  // The layout at the current size; recomputed after any change that moves it.
  const PlotGeometry& geometry() const;
  double toPixel(AxisId a, double value) const { return geometry().toPixel(a, value); }
  double toValue(AxisId a, double pixel) const { return geometry().toValue(a, pixel); }

  // ---- Axes, margins, title, look
  ChartAxis& axis(AxisId a) { return axes_[size_t(a)]; }
  const ChartAxis& axis(AxisId a) const { return axes_[size_t(a)]; }
  ChartAxis& leftAxis() { return axis(AxisId::Left); }
  ChartAxis& bottomAxis() { return axis(AxisId::Bottom); }
  // The axis the gestures and zoomPercent treat as X (Bottom; a frame may choose Top).
  AxisId horizontalAxis() const { return horizontal_; }
  void setHorizontalAxis(AxisId a);
  // True when the margin changed.
  bool setMargin(Side side, double value, MarginUnit unit = MarginUnit::Percent);
  Margin margin(Side side) const { return margins_[size_t(side)]; }
  void setTitle(const std::string& text);
  const std::string& title() const { return title_; }
  void setTitleVisible(bool on);
  bool titleVisible() const { return titleVisible_; }
  void setTitleFont(const FontSpec& font);
  const FontSpec& titleFont() const { return titleFont_; }
  void setTitleAlignment(TitleAlignment a);
  TitleAlignment titleAlignment() const { return titleAlignment_; }
  // Colour of the whole chart; the back wall behind the plot is filled only when it has one.
  void setColor(Color c);
  Color color() const { return color_; }
  void setBackWall(std::optional<Color> c);
  std::optional<Color> backWall() const { return backWall_; }
  // Carried into the geometry for drawing code that prints differently.
  void setPrintMode(bool on);
  bool printMode() const { return printMode_; }

  // ---- Series
  ChartSeries& addSeries(SeriesKind kind, AxisId xAxis = AxisId::Bottom, AxisId yAxis = AxisId::Left);
  // Deletes the series; other series keep their addresses.
  void removeSeries(ChartSeries& series);
  int seriesCount() const { return int(series_.size()); }
  ChartSeries& series(int i) { return *series_[size_t(i)]; }
  const ChartSeries& series(int i) const { return *series_[size_t(i)]; }
  // Grows whenever series are added or removed.
  uint64_t seriesListRevision() const { return seriesListRevision_; }

  // ---- Drawing
  // The original OnBeforeDrawAxes, OnBeforeDrawSeries and OnAfterDraw. Each draws into its own
  // list, in chart pixels, and may paint outside the plot.
  std::function<void(ChartDrawContext&)> onBeforeAxes;
  std::function<void(ChartDrawContext&)> onBeforeSeries;
  std::function<void(ChartDrawContext&)> onAfterDraw;
  // Lays the chart out at its size, runs the hooks and builds the symbol and title lists. When
  // a hook asks for a margin that differs from the current one, the chart is laid out again and
  // the hooks run once more (never a third time).
  void prepare();
  const DisplayList& beforeAxesList() const { return beforeAxes_; }
  const DisplayList& beforeSeriesList() const { return beforeSeries_; }
  const DisplayList& afterList() const { return after_; }
  // Points, Bars and Gantt series of the last prepare(), clipped to the plot.
  const DisplayList& symbolList() const { return symbols_; }
  // The chart title of the last prepare().
  const DisplayList& titleList() const { return titleList_; }
  // The XOR drawings of the original (crosses, drag rectangles) as a list redrawn alone.
  void setOverlay(DisplayList list);
  void clearOverlay();
  const DisplayList& overlay() const { return overlay_; }
  // The zoom band while a box is dragged; drawn over the overlay.
  const DisplayList& zoomBand() const { return band_; }

  // A call to run once after the next paint (the original's message posted from its after-draw
  // handler). The view reports the paint with notifyDrawn().
  void postAfterDraw(std::function<void()> fn);
  // Hands the calls posted for after the paint to the Post service (run at once without one);
  // calls of a chart that has since been destroyed are dropped.
  void notifyDrawn();
  int pendingAfterDraw() const { return int(afterDraw_.size()); }

  // ---- Zoom
  // The horizontal axis and the left axis keep their centres; each span becomes span x 100 / p
  // (111 magnifies, 90 widens). Raises nothing.
  void zoomPercent(double percent);
  // Each axis takes the extent of the active series on it (an axis without points keeps its
  // range), then onUserUndoZoom runs.
  void undoZoom();

  // ---- Input
  void mousePress(MouseButton button, int modifiers, int x, int y, bool doubleClick = false);
  void mouseMove(int modifiers, int x, int y);
  void mouseRelease(MouseButton button, int modifiers, int x, int y);
  // Read at each press only; the chart never changes it.
  bool cancelMouse = false;
  bool allowZoom = true;
  PanMode panMode = PanMode::Horizontal;
  void setPopupMenu(QMenu* menu, bool autoPopup) {
    popupMenu_ = menu;
    autoPopup_ = autoPopup;
  }
  QMenu* popupMenu() const { return popupMenu_; }
  bool autoPopup() const { return autoPopup_; }

  std::function<void(const PointerInput&)> onMouseDown;
  std::function<void(const PointerInput&)> onMouseMove;
  std::function<void(const PointerInput&)> onMouseUp;
  std::function<void()> onUserZoom;
  std::function<void()> onUserUndoZoom;
  std::function<void()> onUserScroll;
  // The series and the index of the point nearest the press.
  std::function<void(ChartSeries&, int index, const PointerInput&)> onClickSeries;
  std::function<void()> onResize;

  // The one view mirroring this chart, or null.
  void setListener(ChartListener* listener) { listener_ = listener; }
  ChartListener* listener() const { return listener_; }

  // Called by axes and series (and the setters above) when something changed.
  void layoutChanged();
  void contentChanged();

 private:
  enum class Gesture { None, Box, Pan };

  void raise(const std::function<void()>& event);
  void runHooks(const PlotGeometry& g);
  void buildSymbols(const PlotGeometry& g);
  void buildTitle(const PlotGeometry& g);
  void undoZoomAxes();
  void showBand(int x, int y);
  void pan(int x, int y);
  bool hitSeries(const PointerInput& in);

  friend struct ChartDrawContext;

  ISize size_;
  const TextMetrics* metrics_ = nullptr;
  std::array<ChartAxis, kAxisCount> axes_;
  AxisId horizontal_ = AxisId::Bottom;
  std::array<Margin, 4> margins_{};
  std::string title_;
  bool titleVisible_ = false;
  FontSpec titleFont_ = FontSpec::points("Arial", 8);
  TitleAlignment titleAlignment_ = TitleAlignment::Center;
  Color color_{255, 255, 255};
  std::optional<Color> backWall_;
  bool printMode_ = false;
  std::vector<std::unique_ptr<ChartSeries>> series_;
  uint64_t seriesListRevision_ = 0;

  mutable PlotGeometry geometry_;
  mutable bool layoutDirty_ = true;
  bool preparing_ = false;
  bool marginRequested_ = false;
  DisplayList beforeAxes_, beforeSeries_, after_, symbols_, titleList_, overlay_, band_;
  std::vector<std::function<void()>> afterDraw_;

  Gesture gesture_ = Gesture::None;
  MouseButton gestureButton_ = MouseButton::None;
  IPoint pressAt_;
  IPoint lastAt_;
  QMenu* popupMenu_ = nullptr;
  bool autoPopup_ = false;
  int userEventDepth_ = 0;

  ChartListener* listener_ = nullptr;
  Lifetime lifetime_;
};

}  // namespace ui
