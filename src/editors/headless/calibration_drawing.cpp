// calibration_drawing.cpp: the calibration trace chart's own drawing, as display lists.
#include "editors/headless/calibration_drawing.h"

#include <algorithm>

#include "ui/core/chart/label_rows.h"
#include "ui/core/number_text.h"
#include "ui/core/text_metrics.h"

namespace {

using ui::AxisId;

// Draws the calibration chart's additions into the display list in two passes, one for the
// saturated areas and one for everything else. Each helper maps scans to pixels through the
// current geometry and skips its scan-dependent part when the bottom axis spans less than 0.001.
// The size labels come first in the second pass because the number of rows they use decides the
// top margin. Labels are measured, stacked into rows and only then painted, so the title can stand
// above the highest row.
bool HasScanRange(const ui::PlotGeometry& g) {
  const ui::AxisGeometry& x = g.axis(AxisId::Bottom);
  return x.max - x.min >= 0.001;
}

// The cast drops the fraction, so labels, lines and marks at the same scan land on the same whole
// pixel.
int ScanToPixel(const ui::PlotGeometry& g, double scan) { return static_cast<int>(g.toPixel(AxisId::Bottom, scan)); }

ui::Color Tc(uint32_t c) { return ui::Color::fromTColor(c); }

// Size labels that would overlap their neighbour go one row up (at most kSizeLabelRows rows;
// one that finds no room is left out), and the title stands above the highest row used.
// Returns the rows used.
int DrawSizeLabels(ui::ChartDrawContext& ctx, const St_CalibrationDrawing& d) {
  const ui::PlotGeometry& g = ctx.geometry;
  const ui::IRect& plot = g.plot;
  ui::FontSpec font = ui::FontSpec::points("Arial", 9);
  font.color = Tc(ui::tc::clBlack);
  ctx.list.setPen(Tc(ui::tc::clGreen));
  const std::string title = d.failed ? "Disabled - " + d.fileName : d.fileName;
  // Grey reaches only the title: the label font copies it but gets its own red or black before
  // each label is painted.
  if (d.failed) font.color = Tc(ui::tc::clGray);

  std::vector<SizeLabel> labels;
  ui::FontSpec small = font;
  small.size = 8;
  if (HasScanRange(g))
    for (const St_Point& p : d.sizingPoints) {
      SizeLabel lb;
      lb.text = SizeLabelText(p.y);
      lb.fixed = IsFixedSize(p.y, d.fixedSizes);
      lb.width = ctx.metrics.width(small, lb.text);
      // Centres the label on its scan: at pixel 300 with width 21 the left edge is 300 - 10 = 290.
      lb.left = ScanToPixel(g, p.x) - lb.width / 2;
      // A label that is not wholly inside the plot is dropped before stacking, so it cannot push a
      // visible one up a row.
      if (lb.left <= plot.left || lb.left + lb.width >= plot.right) continue;
      labels.push_back(lb);
    }
  const std::vector<int> rows = SizeLabelRows(labels);
  // At least one row is counted, so the title keeps its height without labels. With 2 rows and a
  // step of 13 the title stands 43 pixels above the plot and the upper labels 28, still 15 apart.
  const int used = std::max(1, ui::rowsUsed(rows));
  const int step = SizeLabelRowStep(ctx.metrics);

  ctx.list.setFont(font);
  const int titleWidth = ctx.metrics.width(font, title);
  ctx.list.textOut((plot.left + plot.right) / 2 - titleWidth / 2, plot.top - 30 - (used - 1) * step, title);
  for (size_t i = 0; i < labels.size(); ++i) {
    if (rows[i] < 0) continue;
    small.color = Tc(labels[i].fixed ? ui::tc::clRed : ui::tc::clBlack);
    ctx.list.setFont(small);
    ctx.list.textOut(labels[i].left, plot.top - 15 - rows[i] * step, labels[i].text);
  }
  return used;
}

void DrawCursorLine(ui::ChartDrawContext& ctx, const St_CalibrationDrawing& d) {
  const ui::PlotGeometry& g = ctx.geometry;
  // The line marks a clicked scan only while no peak is selected; -1 in clickedScan means nothing
  // was clicked.
  if (d.selectedPeakScan >= 0 || d.clickedScan < 0 || !HasScanRange(g)) return;
  const int x = ScanToPixel(g, d.clickedScan);
  if (x <= g.plot.left || x >= g.plot.right) return;
  // The pen is state of the display list, so it is put back for whatever is drawn next.
  const ui::dl::SetPen saved = ctx.list.pen();
  ctx.list.setPen(Tc(ui::tc::clGreen));
  ctx.list.setBrush(Tc(ui::tc::clGreen), ui::BrushStyle::Clear);
  ctx.list.rectangle({double(x), double(g.plot.top), double(x + 2), double(g.plot.bottom)});
  ctx.list.setPen(saved.color, saved.width, saved.style);
}

void DrawValidRange(ui::ChartDrawContext& ctx, const St_CalibrationDrawing& d) {
  const ui::PlotGeometry& g = ctx.geometry;
  if (!HasScanRange(g)) return;
  const ui::dl::SetPen saved = ctx.list.pen();
  ctx.list.setPen(Tc(ui::tc::clBlue), 1, ui::PenStyle::Dash);
  for (int scan : {d.validStart, d.validEnd}) {
    const int x = ScanToPixel(g, scan);
    // The right edge is excluded, so a limit that falls exactly on it is not drawn.
    if (x < g.plot.left || x >= g.plot.right) continue;
    ctx.list.line(x, g.plot.top + 1, x, g.plot.bottom - 1);
  }
  ctx.list.setPen(saved.color, saved.width, saved.style);
}

void DrawSaturationMarks(ui::ChartDrawContext& ctx, const St_CalibrationDrawing& d) {
  const ui::PlotGeometry& g = ctx.geometry;
  if (!HasScanRange(g) || d.saturated.empty()) return;
  const ui::AxisGeometry& x = g.axis(AxisId::Bottom);
  const ui::dl::SetPen saved = ctx.list.pen();
  ctx.list.setPen(Tc(ui::tc::clRed), 2);
  ui::FontSpec font = ui::FontSpec::points("Arial", 8);
  font.color = Tc(ui::tc::clRed);
  ctx.list.setFont(font);
  const int w = ctx.metrics.width(font, "?");
  const int h = ctx.metrics.height(font, "?");
  // A mark gets its "?" only when its scan is in view and lies in a saturated area, both ends
  // included.
  for (const ui::DPoint& mark : d.peakMarks) {
    if (mark.x < x.min || mark.x > x.max) continue;
    const bool saturated = std::any_of(d.saturated.begin(), d.saturated.end(),
                                       [&](const St_Point& a) { return mark.x >= a.x && mark.x <= a.y; });
    if (!saturated) continue;
    int px = ScanToPixel(g, mark.x) - w / 2;
    // Near the right edge the text moves left to end at the plot: with width 5 and right edge 500,
    // a start of 498 becomes 495.
    if (px + w > g.plot.right) px = g.plot.right - w;
    // Subtracting the text height as well leaves 8 pixels between the bottom of the "?" and the
    // peak's value.
    const int py = static_cast<int>(g.toPixel(AxisId::Left, mark.y)) - 8 - h;
    ctx.list.textOut(px, py, "?");
  }
  ctx.list.setPen(saved.color, 1, saved.style);
}

}  // namespace

int SizeLabelRowStep(const ui::TextMetrics& metrics) {
  return static_cast<int>(metrics.height(ui::FontSpec::points("Arial", 8), "0")) + 1;
}

std::vector<int> SizeLabelRows(const std::vector<SizeLabel>& labels) {
  std::vector<ui::LabelSpan> spans;
  // The stacking takes centres, so half the width is added back as a double: left 290 and width 21
  // give 300.5, which keeps the exact edges.
  for (const SizeLabel& lb : labels) spans.push_back({lb.left + lb.width / 2.0, double(lb.width)});
  return ui::stackLabels(spans, kSizeLabelGap, kSizeLabelRows);
}

std::string SizeLabelText(int tenths) {
  if (tenths % 10 == 0) return std::to_string(tenths / 10);
  return ui::formatFixed(tenths * 0.1, 1);
}

bool IsFixedSize(int tenths, const std::vector<float>& fixedSizes) {
  // Negative entries mean no size and never match. The 0.5 makes the cast round, so a float
  // slightly below 139.2 still gives 1392 and not 1391.
  return std::any_of(fixedSizes.begin(), fixedSizes.end(),
                     [&](float s) { return s >= 0 && tenths == static_cast<int>(s * 10 + 0.5); });
}

void DrawCalibrationSaturation(ui::ChartDrawContext& ctx, const St_CalibrationDrawing& d) {
  const ui::PlotGeometry& g = ctx.geometry;
  if (!d.hasSample || g.plot.width() <= 0 || !HasScanRange(g)) return;
  const ui::AxisGeometry& x = g.axis(AxisId::Bottom);
  ctx.list.setPen(Tc(ui::tc::clRed));
  ctx.list.setBrush(Tc(ui::tc::clRed));
  for (const St_Point& a : d.saturated) {
    // The area is cut to the visible axis. One wholly outside ends up reversed: 100 to 200 on an
    // axis from 250 gives first 250 and last 200, and is skipped.
    const double first = std::max<double>(a.x, x.min);
    const double last = std::min<double>(a.y, x.max);
    if (first > last) continue;
    ctx.list.fillRect({double(ScanToPixel(g, first)), double(g.plot.bottom - 8), double(ScanToPixel(g, last)),
                       double(g.plot.bottom - 5)});
  }
}

void DrawCalibrationAfter(ui::ChartDrawContext& ctx, const St_CalibrationDrawing& d) {
  if (!d.hasSample) return;
  const int rows = DrawSizeLabels(ctx, d);
  DrawCursorLine(ctx, d);
  DrawValidRange(ctx, d);
  DrawSaturationMarks(ctx, d);
  // The percent top margin leaves too little room on a short chart for the text lines.
  const int room = kCalibrationLabelRoom + (rows - 1) * SizeLabelRowStep(ctx.metrics);
  const ui::AxisGeometry& top = ctx.geometry.axis(AxisId::Top);
  // With 3 rows and a step of 14 the room needed is 34 + 28 = 62 pixels. The margin changes only
  // when the plot's top, less the top axis's own room, offers fewer, so a tall chart keeps the
  // margin it has.
  if (ctx.geometry.plot.top - top.room < room) ctx.setMargin(ui::Side::Top, room, ui::MarginUnit::Pixels);
}
