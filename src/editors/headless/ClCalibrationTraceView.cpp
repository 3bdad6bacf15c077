// ClCalibrationTraceView.cpp: loading the current sample into the size and trace charts, their
// axes and synchronisation, the other dyes.
#include "editors/headless/ClCalibrationTraceView.h"

#include <algorithm>
#include <cmath>

#include "charts/headless/DyeColors.h"
#include "model/ClSample.h"
#include "panels/ClSizeStandard.h"
#include "panels/St_Peak.h"
#include "processing/records/St_DataProcOptions.h"

namespace {

// Fills two charts for one calibration sample: the size standard's bars over size, and the
// standard dye's trace with its peak marks over scan number. SelectSample is the main path: it
// loads TraceData, refills the series from it, rebuilds the calibration peaks and then fits the
// axes. While Synchronize is set, the zoom handlers carry the visible range of one chart to the
// other through the straight line that SizingLine returns. DyeItems and DyeSeries are parallel
// lists, so BuildDyeMenu has to run before another dye can be shown. Painting works from the
// snapshot that DrawingState builds.
ui::Color Tc(uint32_t c) { return ui::Color::fromTColor(c); }
ui::Color DyeColor(int dye) { return Tc(dye >= 0 && dye < kDyeColorSlots ? DyeDrawColors[dye] : 0); }

}  // namespace

// The callbacks capture this, so the object has to stay at one address; the deleted copy
// operations keep it there. The series pointers taken here are used for the object's whole life,
// while BuildDyeMenu adds and removes other series in the same chart.
ClCalibrationTraceView::ClCalibrationTraceView() {
  ChartSize.setTitle("Size");
  ChartSize.setTitleVisible(true);
  ChartSize.setHorizontalAxis(ui::AxisId::Top);
  ChartSize.axis(ui::AxisId::Top).setVisible(true);
  ChartSize.bottomAxis().setVisible(false);
  ChartSize.leftAxis().setLabelsVisible(false);
  ChartSize.leftAxis().setGrid(false);
  ChartSize.setBackWall(Tc(ui::tc::clWhite));
  seriesSizeBar = &ChartSize.addSeries(ui::SeriesKind::Bars, ui::AxisId::Top, ui::AxisId::Left);
  seriesSizeBar->setColor(Tc(ui::tc::clRed));
  seriesSizeBar->setBarWidthPercent(1);
  seriesIDPeak = &ChartSize.addSeries(ui::SeriesKind::Points, ui::AxisId::Top, ui::AxisId::Left);
  seriesIDPeak->setColor(Tc(ui::tc::clYellow));
  seriesIDPeak->setPointer(ui::PointerStyle::Circle, 4);

  Chart.setBackWall(Tc(ui::tc::clWhite));
  srsSample = &Chart.addSeries(ui::SeriesKind::Line);
  srsSample->setColor(Tc(ui::tc::clRed));
  srsPeaks = &Chart.addSeries(ui::SeriesKind::Points);
  srsPeaks->setColor(Tc(ui::tc::clGreen));
  srsPeaks->setPointer(ui::PointerStyle::DownTriangle, 4);
  srsSelected = &Chart.addSeries(ui::SeriesKind::Points);
  srsSelected->setColor(Tc(ui::tc::clYellow));
  srsSelected->setPointer(ui::PointerStyle::Triangle, 4);
  Chart.onBeforeSeries = [this](ui::ChartDrawContext& ctx) { DrawCalibrationSaturation(ctx, DrawingState()); };
  Chart.onAfterDraw = [this](ui::ChartDrawContext& ctx) { DrawCalibrationAfter(ctx, DrawingState()); };
  Chart.onUserZoom = [this] { ChartZoom(); };
  Chart.onUserScroll = [this] { ChartZoom(); };
  Chart.onUserUndoZoom = [this] { ChartUndoZoom(); };
  Chart.onResize = [this] { ChartResize(); };
  ChartSize.onUserZoom = [this] { ChartSizeZoom(); };
  ChartSize.onUserScroll = [this] { ChartSizeZoom(); };
  ChartSize.onUserUndoZoom = [this] { ChartSizeUndoZoom(); };
}

int ClCalibrationTraceView::StandardRow() const { return Current ? Current->SizingState.StandardDye : 0; }

void ClCalibrationTraceView::BuildDyeMenu(int dyeCount, int standardDye) {
  // The series are removed from the chart while DyeSeries still points at them; clearing the list
  // first would leave them in the chart with nothing to reach them by.
  for (ui::ChartSeries* s : DyeSeries) Chart.removeSeries(*s);
  DyeItems.clear();
  DyeSeries.clear();
  for (int d = 0; d < dyeCount; ++d) {
    // Leaving out the standard dye makes list positions differ from dye numbers. With four dyes
    // and standard dye 1 the items are dyes 0, 2 and 3, so position 1 is dye 2; the tag keeps the
    // real dye.
    if (d == standardDye) continue;
    const char* name = DyeColorName(d);
    DyeItems.push_back({name ? name : "", d + 2, d, false});
    ui::ChartSeries& s = Chart.addSeries(ui::SeriesKind::FastLine);
    s.setColor(DyeColor(d));
    s.tag = d;
    s.setActive(false);
    DyeSeries.push_back(&s);
  }
}

// Chooses between four sources: raw or processed, each plain or size-scaled. SizeData serves as
// working space, and every path that fills it clears it again once TraceData has its own copy of
// the matrix. ValidStart and ValidEnd are taken from the same data as the trace, so that they
// refer to its scans.
void ClCalibrationTraceView::LoadTrace(ClSample& sample, const St_DataProcOptions& options) {
  ValidStart = sample.RawData.StartScan;
  ValidEnd = sample.RawData.EndScan;
  const bool refined = sample.SizingState.RefinedSizing != 0;
  if (!Preprocessed) {
    if (!refined) {
      TraceData = *sample.RawData.Data.GetMatrix();
      return;
    }
    // Only the matrix part of SizeData is overwritten. BuildSizeScaledData takes no source
    // argument, so the raw trace is put where the processed one would otherwise be.
    static_cast<ClMatrixData&>(sample.SizeData) = sample.RawData;
  } else {
    sample.ProcessRawData(options, StageSized);
    if (!refined) {
      TraceData = *sample.SizeData.Data.GetMatrix();
      ValidStart = sample.SizeData.StartScan;
      ValidEnd = sample.SizeData.EndScan;
      sample.SizeData.Clear();
      return;
    }
  }
  // A refined sizing's points refer to the size-scaled trace, so the chart shows that one.
  ClSizeData scaled;
  sample.BuildSizeScaledData(scaled);
  TraceData = *scaled.Data.GetMatrix();
  ValidStart = scaled.StartScan;
  ValidEnd = scaled.EndScan;
  sample.SizeData.Clear();
}

// The order matters: the trace has to be loaded before any series is filled, and the peak marks
// have to exist before the zoom, because the y fit reads them. A null sample only clears Current
// and leaves the charts as they were.
void ClCalibrationTraceView::SelectSample(ClSample* sample, const St_DataProcOptions* options) {
  Current = sample;
  if (!sample) return;
  ShowSizeStandardBar(sample->SizeStandard);
  Chart.setTitle("");
  const St_DataProcOptions defaults;
  LoadTrace(*sample, options ? *options : defaults);

  const int row = StandardRow();
  srsSample->clear();
  srsSample->setColor(DyeColor(row));
  if (row < TraceData.RowCount()) {
    const float* values = TraceData[row];
    const int n = TraceData.ColCount();
    srsSample->reserve(n);
    // The x value equals the point's index, which AutoScaleY relies on when it uses a scan number
    // as an index.
    for (int i = 0; i < n; ++i) srsSample->add(i, values[i]);
  }
  // ShowOtherDyes fills only empty series, so without this clearing the checked dyes would keep
  // the previous sample's trace.
  for (ui::ChartSeries* s : DyeSeries) s->clear();
  ShowOtherDyes();

  CalibrationPeaks.clear();
  for (const St_Point& p : sample->SizingPoints) CalibrationPeaks.push_back(p.x);
  // FixedSizes runs parallel to CalibrationPeaks, with -1 as the starting value of each entry.
  FixedSizes.assign(CalibrationPeaks.size(), -1.0f);
  ShowPeakMarks();
  ZoomToSizingPoints(sample);
  if (Synchronize) SyncSizeAxisFromTrace();
}

void ClCalibrationTraceView::ShowSizeStandardBar(const ClSizeStandard* standard) {
  seriesSizeBar->clear();
  seriesIDPeak->clear();
  if (!standard) return;
  ChartSize.setTitle("Expected Size - " + standard->GetName());
  const std::vector<float>& sizes = standard->sizes;
  for (size_t i = 0; i < sizes.size(); ++i) {
    // A flag list shorter than the sizes leaves the remaining bars enabled.
    const bool enabled = i >= standard->flags.size() || standard->flags[i] != 0;
    seriesSizeBar->add(sizes[i], 100.0, enabled ? seriesSizeBar->color() : Tc(ui::tc::clGray));
    // The standard's reserved integer names the identification peak, 1-based (-1: none).
    if (standard->reserved == static_cast<int>(i) + 1) seriesIDPeak->add(sizes[i], 100.0, Tc(ui::tc::clRed));
  }
  if (!sizes.empty()) {
    // The margin is 5 percent of the span, cut to a whole number. Sizes from 50 to 500 give 22.5,
    // cut to 22, and an axis from 28 to 522. Taking front and back as the limits needs the sizes
    // in ascending order.
    const int m = static_cast<int>((sizes.back() - sizes.front()) * 0.05);
    ChartSize.axis(ui::AxisId::Top).setRange(sizes.front() - m, sizes.back() + m);
  }
  AutoScaleSizeChart();
}

void ClCalibrationTraceView::AutoScaleSizeChart() {
  const ui::ChartAxis& top = ChartSize.axis(ui::AxisId::Top);
  double highest = -1.0e10;
  for (int k = 0; k < seriesSizeBar->count(); ++k) {
    const double x = seriesSizeBar->x(k);
    // Stopping at the first bar past the axis relies on the bars being in ascending order of size.
    if (x > top.max()) break;
    if (x >= top.min()) highest = std::max(highest, seriesSizeBar->y(k));
  }
  if (highest < -1.0e9) return;  // no bar in view: an upside-down range would show nothing either
  // The range is centred on half the highest bar and reaches 0.7 of its height each way. Bars of
  // 100 give -20 to 120, which leaves room below the base and above the top.
  ChartSize.leftAxis().setRange(0.5 * highest - 0.7 * highest, 0.5 * highest + 0.7 * highest);
}

void ClCalibrationTraceView::ShowPeakMarks() {
  if (!Current) return;
  srsPeaks->clear();
  const int row = StandardRow();
  const int columns = TraceData.ColCount();
  if (columns < 1 || row >= TraceData.RowCount()) return;
  for (int scan : CalibrationPeaks) {
    // Clamping keeps a scan outside the trace from reading past the row; its mark sits on the
    // first or last column.
    const int p = std::clamp(scan, 0, columns - 1);
    srsPeaks->add(p, TraceData[row][p], Tc(p == SelectedPeakScan ? ui::tc::clYellow : ui::tc::clGreen));
  }
}

void ClCalibrationTraceView::ZoomToSizingPoints(const ClSample* sample) {
  // With fewer than five points the view falls back to the whole trace.
  if (!sample || sample->SizingPoints.size() < 5) {
    ChartUndoZoom();
    return;
  }
  const double first = sample->SizingPoints.front().x;
  const double last = sample->SizingPoints.back().x;
  const double centre = (first + last) * 0.5;
  // 0.6 of the span on each side of the centre leaves a tenth of the span free at both ends.
  // Points from scan 1000 to 5000 show 600 to 5400.
  const double half = (last - first) * 0.6;
  Chart.bottomAxis().setRange(centre - half, centre + half);
  AutoScaleY();
}

// Fits the y axis to what is visible in x, over the standard dye and the other dyes that are
// switched on. Mode 0 then narrows that range to the matched peaks, so a tall spike elsewhere does
// not flatten them.
void ClCalibrationTraceView::AutoScaleY() {
  double lo = 1.0e10, hi = -1.0e10;
  const ui::ChartAxis& x = Chart.bottomAxis();
  const int first = std::max(0, static_cast<int>(std::ceil(x.min())));
  for (int i = first; i < srsSample->count(); ++i) {
    if (i > x.max()) break;
    lo = std::min(lo, srsSample->y(i));
    hi = std::max(hi, srsSample->y(i));
    for (const ui::ChartSeries* s : DyeSeries) {
      if (!s->active() || s->count() <= i) continue;
      lo = std::min(lo, s->y(i));
      hi = std::max(hi, s->y(i));
    }
  }
  if (hi < lo) return;  // nothing in view: keep the range
  if (YFitByAllData == 0) {
    if (srsPeaks->count() > 0) {
      double top = srsPeaks->y(0);
      for (int k = 1; k < srsPeaks->count(); ++k) top = std::max(top, srsPeaks->y(k));
      // The top is capped at 1.1 times the highest peak mark: with a spike of 30000 in view and a
      // highest mark of 2000, hi becomes 2200.
      hi = std::min(hi, 1.1 * top);
    }
    const int row = StandardRow();
    if (Current && Current->SizingPoints.size() >= 2 && row < TraceData.RowCount()) {
      const int from = std::max(0, Current->SizingPoints.front().x);
      const int to = std::min(TraceData.ColCount(), Current->SizingPoints.back().x);
      if (from < to) {
        const float* values = TraceData[row];
        // The bottom rises to the lowest value between the first and last sizing point, so a dip
        // outside that stretch does not pull the axis down.
        lo = std::max(lo, double(*std::min_element(values + from, values + to)));
      }
    }
  }
  const double margin = (hi - lo) * 0.2;
  lo -= margin;
  hi += margin;
  // The fixed 10 keeps the range from collapsing on a flat trace. Values from 0 to 1000 get a
  // margin of 200 and an axis from -210 to 1210.
  Chart.leftAxis().setRange(lo - 10, hi + 10);
}

bool ClCalibrationTraceView::SizingLine(double& a, double& b) const {
  if (!Current || Current->SizingPoints.size() < 2) return false;
  // The points store size in tenths, hence the factor 0.1. Points (1000, 500) and (5000, 5000)
  // mean sizes 50 and 500, so a = 450 / 4000 = 0.1125 and b = -62.5; scan 1000 then gives 50
  // again.
  const double s1 = Current->SizingPoints.front().x, z1 = Current->SizingPoints.front().y * 0.1;
  const double s2 = Current->SizingPoints.back().x, z2 = Current->SizingPoints.back().y * 0.1;
  if (s2 == s1) return false;
  a = (z2 - z1) / (s2 - s1);
  b = (s2 * z1 - s1 * z2) / (s2 - s1);
  return true;
}

void ClCalibrationTraceView::SyncSizeAxisFromTrace() {
  double a = 0, b = 0;
  if (!SizingLine(a, b)) return;
  const ui::ChartAxis& x = Chart.bottomAxis();
  ChartSize.axis(ui::AxisId::Top).setRange(a * x.min() + b, a * x.max() + b);
}

void ClCalibrationTraceView::SyncTraceAxisFromSize() {
  double a = 0, b = 0;
  // The inverse mapping divides by the slope, so a nearly flat line is refused.
  if (!SizingLine(a, b) || std::fabs(a) <= 0.000001) return;
  const ui::ChartAxis& top = ChartSize.axis(ui::AxisId::Top);
  Chart.bottomAxis().setRange((top.min() - b) / a, (top.max() - b) / a);
}

void ClCalibrationTraceView::ChartZoom() {
  if (Synchronize) SyncSizeAxisFromTrace();
  AutoScaleY();
}

void ClCalibrationTraceView::ChartUndoZoom() {
  if (Synchronize) SyncSizeAxisFromTrace();
  if (srsSample->count() > 0) {
    double lo = srsSample->x(0), hi = srsSample->x(0);
    for (const ui::SeriesPoint& p : srsSample->points()) {
      lo = std::min(lo, p.x);
      hi = std::max(hi, p.x);
    }
    Chart.bottomAxis().setRange(lo, hi);
  }
  AutoScaleY();
}

void ClCalibrationTraceView::ChartSizeZoom() {
  if (Synchronize) SyncTraceAxisFromSize();
  AutoScaleSizeChart();
}

void ClCalibrationTraceView::ChartSizeUndoZoom() {
  if (Synchronize) SyncTraceAxisFromSize();
}

void ClCalibrationTraceView::btSynchronizeClick(bool down) {
  Synchronize = down;
  // On switching on, the trace chart leads and the size axis follows it.
  if (Synchronize) SyncSizeAxisFromTrace();
}

void ClCalibrationTraceView::btnPreprocessedClick(bool down, const St_DataProcOptions* options) {
  Preprocessed = down;
  // SelectSample zooms to the sizing points, so the visible scan range is saved before the reload
  // and put back after it.
  const double lo = Chart.bottomAxis().min(), hi = Chart.bottomAxis().max();
  SelectSample(Current, options);
  Chart.bottomAxis().setRange(lo, hi);
}

void ClCalibrationTraceView::SetYFitMode(uint8_t byAllData) {
  YFitByAllData = byAllData;
  AutoScaleY();
}

void ClCalibrationTraceView::ChartResize() {
  const int width = Chart.size().w;
  if (width < 10) return;
  // The percentage falls as the width grows, so the margin stays near 30 for widths above 60: 300
  // gives 10 percent and 600 gives 5.
  Chart.setMargin(ui::Side::Top, std::min(50, 3000 / width), ui::MarginUnit::Percent);
}

void ClCalibrationTraceView::OnColorClick(int item) {
  if (item == kSeparatorItem) return;
  if (item == kShowAllItem || item == kHideAllItem) {
    for (St_DyeItem& d : DyeItems) d.checked = item == kShowAllItem;
  } else if (item >= 0 && item < static_cast<int>(DyeItems.size())) {
    DyeItems[size_t(item)].checked = !DyeItems[size_t(item)].checked;
  } else {
    return;
  }
  ShowOtherDyes();
}

void ClCalibrationTraceView::tbOtherColorsClick() {
  if (DyeItems.empty()) return;
  int k = -1;
  for (size_t i = 0; i < DyeItems.size() && k < 0; ++i)
    if (DyeItems[i].checked) k = static_cast<int>(i);
  for (St_DyeItem& d : DyeItems) d.checked = false;
  // With nothing checked k is -1, so the sum is 0 and the first item is taken; the remainder
  // brings the last item back to the first.
  DyeItems[size_t((k + 1) % static_cast<int>(DyeItems.size()))].checked = true;
  ShowOtherDyes();
}

void ClCalibrationTraceView::ShowOtherDyes() {
  for (size_t i = 0; i < DyeItems.size() && i < DyeSeries.size(); ++i) {
    ui::ChartSeries& s = *DyeSeries[i];
    const int row = DyeItems[i].tag;
    // A series is filled the first time its dye is checked and keeps its points when it is hidden,
    // so checking it again only switches it on.
    if (DyeItems[i].checked && s.count() == 0 && row < TraceData.RowCount()) {
      const int n = TraceData.ColCount();
      s.reserve(n);
      for (int k = 0; k < n; ++k) s.add(k, TraceData[row][k]);
      s.setColor(DyeColor(row));
    }
    s.setActive(DyeItems[i].checked);
  }
}

std::string ClCalibrationTraceView::PositionText(int x, int y) const {
  const double vx = Chart.toValue(ui::AxisId::Bottom, x);
  const double vy = Chart.toValue(ui::AxisId::Left, y);
  return std::to_string(static_cast<long long>(std::lround(vx))) + "/" +
         std::to_string(static_cast<long long>(std::lround(vy)));
}

// Copies the state by value, so drawing code works on its own snapshot; with no current sample it
// returns the default state.
St_CalibrationDrawing ClCalibrationTraceView::DrawingState() const {
  St_CalibrationDrawing d;
  if (!Current) return d;
  d.hasSample = true;
  d.fileName = Current->GetFileName();
  d.failed = Current->IsDisabled();
  d.sizingPoints = Current->SizingPoints;
  d.fixedSizes = FixedSizes;
  d.saturated = Current->RawData.SaturatedRanges;
  for (const ui::SeriesPoint& p : srsPeaks->points()) d.peakMarks.push_back({p.x, p.y});
  d.clickedScan = ClickedScan;
  d.selectedPeakScan = SelectedPeakScan;
  d.validStart = ValidStart;
  d.validEnd = ValidEnd;
  return d;
}
