// calibration_drawing.cpp: the calibration trace chart's own drawing, as display lists.
#include "editors/headless/calibration_drawing.h"

#include <algorithm>

#include "ui/core/number_text.h"
#include "ui/core/text_metrics.h"

namespace {

using ui::AxisId;

bool HasScanRange(const ui::PlotGeometry& g) {
  const ui::AxisGeometry& x = g.axis(AxisId::Bottom);
  return x.max - x.min >= 0.001;
}

int ScanToPixel(const ui::PlotGeometry& g, double scan) { return static_cast<int>(g.toPixel(AxisId::Bottom, scan)); }

ui::Color Tc(uint32_t c) { return ui::Color::fromTColor(c); }

void DrawSizeLabels(ui::ChartDrawContext& ctx, const St_CalibrationDrawing& d) {
  const ui::PlotGeometry& g = ctx.geometry;
  const ui::IRect& plot = g.plot;
  ui::FontSpec font = ui::FontSpec::points("Arial", 9);
  font.color = Tc(ui::tc::clBlack);
  ctx.list.setPen(Tc(ui::tc::clGreen));
  const std::string title = d.failed ? "Disabled - " + d.fileName : d.fileName;
  if (d.failed) font.color = Tc(ui::tc::clGray);
  ctx.list.setFont(font);
  const int titleWidth = ctx.metrics.width(font, title);
  ctx.list.textOut((plot.left + plot.right) / 2 - titleWidth / 2, plot.top - 30, title);
  if (!HasScanRange(g)) return;
  font.size = 8;
  for (const St_Point& p : d.sizingPoints) {
    const std::string label = SizeLabelText(p.y);
    font.color = Tc(IsFixedSize(p.y, d.fixedSizes) ? ui::tc::clRed : ui::tc::clBlack);
    const int w = ctx.metrics.width(font, label);
    const int x = ScanToPixel(g, p.x) - w / 2;
    if (x <= plot.left || x + w >= plot.right) continue;
    ctx.list.setFont(font);
    ctx.list.textOut(x, plot.top - 15, label);
  }
}

void DrawCursorLine(ui::ChartDrawContext& ctx, const St_CalibrationDrawing& d) {
  const ui::PlotGeometry& g = ctx.geometry;
  if (d.selectedPeakScan >= 0 || d.clickedScan < 0 || !HasScanRange(g)) return;
  const int x = ScanToPixel(g, d.clickedScan);
  if (x <= g.plot.left || x >= g.plot.right) return;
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
  for (const ui::DPoint& mark : d.peakMarks) {
    if (mark.x < x.min || mark.x > x.max) continue;
    const bool saturated = std::any_of(d.saturated.begin(), d.saturated.end(),
                                       [&](const St_Point& a) { return mark.x >= a.x && mark.x <= a.y; });
    if (!saturated) continue;
    int px = ScanToPixel(g, mark.x) - w / 2;
    if (px + w > g.plot.right) px = g.plot.right - w;
    const int py = static_cast<int>(g.toPixel(AxisId::Left, mark.y)) - 8 - h;
    ctx.list.textOut(px, py, "?");
  }
  ctx.list.setPen(saved.color, 1, saved.style);
}

}  // namespace

std::string SizeLabelText(int tenths) {
  if (tenths % 10 == 0) return std::to_string(tenths / 10);
  return ui::formatFixed(tenths * 0.1, 1);
}

bool IsFixedSize(int tenths, const std::vector<float>& fixedSizes) {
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
    const double first = std::max<double>(a.x, x.min);
    const double last = std::min<double>(a.y, x.max);
    if (first > last) continue;
    ctx.list.fillRect({double(ScanToPixel(g, first)), double(g.plot.bottom - 8), double(ScanToPixel(g, last)),
                       double(g.plot.bottom - 5)});
  }
}

void DrawCalibrationAfter(ui::ChartDrawContext& ctx, const St_CalibrationDrawing& d) {
  if (!d.hasSample) return;
  DrawSizeLabels(ctx, d);
  DrawCursorLine(ctx, d);
  DrawValidRange(ctx, d);
  DrawSaturationMarks(ctx, d);
  // The percent top margin leaves too little room on a short chart for the two text lines.
  const ui::AxisGeometry& top = ctx.geometry.axis(AxisId::Top);
  if (ctx.geometry.plot.top - top.room < kCalibrationLabelRoom)
    ctx.setMargin(ui::Side::Top, kCalibrationLabelRoom, ui::MarginUnit::Pixels);
}
