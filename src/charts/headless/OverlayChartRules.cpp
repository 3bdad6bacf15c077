// OverlayChartRules.cpp: the overlay chart frame's scaling, colours, read-out and gel image.
#include "charts/headless/OverlayChartRules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "charts/headless/ColorMath.h"
#include "charts/headless/DyeColors.h"
#include "core/ClMatrix.h"
#include "ui/core/color.h"

double OverlaySizeToX(int index) { return index * 0.1; }

int OverlayXToSize(double x) { return int(x * 10); }

bool OverlayScaleY(const std::vector<St_OverlayRow>& rows, int first, int last, int plotHeight, double& lowest,
                   double& highest) {
  if (rows.empty()) return false;
  double lo = 1e7, hi = -1e6;
  first = std::max(first, 0);
  for (const St_OverlayRow& row : rows) {
    if (!row.values || first >= row.count) continue;
    const int end = std::min(last, row.count);
    for (int j = first; j < end; ++j) {
      lo = std::min(lo, double(row.values[j]));
      hi = std::max(hi, double(row.values[j]));
    }
  }
  const int range = int(hi - lo);
  lo -= range / 10;
  const int r = plotHeight >= 1 ? range * 20 / plotHeight : range / 5;
  hi = r * 1.5 + hi;
  if (hi < 500) {
    hi = 500;
    lo = lo - (500 - lo) * 0.125;
  }
  lowest = lo;
  highest = hi;
  return true;
}

void OverlaySummaryColors(uint32_t dyeColor, uint32_t& meanColor, uint32_t& maxColor) {
  const float r = float(dyeColor & 0xFF), g = float((dyeColor >> 8) & 0xFF), b = float((dyeColor >> 16) & 0xFF);
  float hue = 0, saturation = 0, value = 0;
  RgbToHsv(r, g, b, hue, saturation, value);
  auto pack = [](float cr, float cg, float cb) {
    auto ch = [](float v) { return uint32_t(std::clamp(int(std::lround(v)), 0, 255)); };
    return ch(cr) | (ch(cg) << 8) | (ch(cb) << 16);
  };
  meanColor = dyeColor;
  if (value < 50) {
    float mr = 0, mg = 0, mb = 0;
    HsvToRgb(mr, mg, mb, hue, saturation, 120);
    meanColor = pack(mr, mg, mb);
  }
  float xr = 0, xg = 0, xb = 0;
  HsvToRgb(xr, xg, xb, hue, saturation, value / 2);
  maxColor = pack(xr, xg, xb);
}

int NextShownDyeEntry(const std::vector<bool>& checked) {
  if (checked.empty()) return -1;
  if (checked.back()) return 0;
  for (size_t k = 0; k + 1 < checked.size(); ++k)
    if (checked[k]) return int(k + 1);
  return -1;
}

std::string OverlayMouseLabel(const ui::PlotGeometry& g, int mode, int x, int y) {
  if (mode == 2) return {};
  const ui::IRect& plot = g.plot;
  if (plot.width() <= 0 || plot.height() <= 0) return {};
  const ui::AxisGeometry& h = g.axis(g.horizontal);
  const ui::AxisGeometry& v = g.axis(ui::AxisId::Left);
  const double X = double(x - plot.left) * (h.max - h.min) / plot.width() + h.min;
  const double Y = double(plot.bottom - y) * (v.max - v.min) / plot.height() + v.min;
  if (X < 0 || X < h.min || X > h.max || Y < 0 || Y < v.min || Y > v.max) return {};
  char text[64];
  std::snprintf(text, sizeof text, "%.1f/%d", X, int(Y));
  return text;
}

ui::RgbImage ComputeOverlayGel(const std::vector<const DynMatrix*>& traces, const ui::PlotGeometry& g, int shownDye,
                               int grayPosition, float lowest, float highest, int longestLength) {
  const ui::IRect& plot = g.plot;
  if (plot.width() <= 0 || plot.height() <= 0) return {};
  ui::RgbImage image(plot.width(), plot.height(), 0);
  if (traces.empty() || longestLength <= 0 || !(highest > lowest)) return image;
  const double s = grayPosition * double(highest - lowest) * 0.01;
  const double k = 1 / s;
  const ui::AxisGeometry& left = g.axis(ui::AxisId::Left);
  const int firstRow = std::max(int(std::min(left.min, left.max)), 1);
  const int lastRow = std::min(int(std::max(left.min, left.max)), int(traces.size()));
  const ui::AxisId xAxis = g.horizontal;
  // The trace point under each pixel column.
  std::vector<int> points(size_t(plot.width()));
  for (int x = plot.left; x < plot.right; ++x) {
    const double j = OverlayXToSize(g.toValue(xAxis, x)) + 0.5;
    points[size_t(x - plot.left)] = int(std::clamp(j, -1.0, 2e9));
  }
  auto pixelOf = [](double p) { return int(std::lround(p)); };
  for (int r = firstRow; r <= lastRow; ++r) {
    const DynMatrix* trace = traces[size_t(r - 1)];
    if (!trace) continue;
    const int dyes = trace->GetRowCount();
    if (shownDye >= dyes || dyes <= 0) continue;
    const int top = std::max(pixelOf(g.toPixel(ui::AxisId::Left, r)), plot.top);
    const int bottom = std::min(pixelOf(g.toPixel(ui::AxisId::Left, r + 1)), plot.bottom);
    if (bottom <= top) continue;
    const int count = trace->GetColCount();
    uint32_t mixColours[kDyeColorSlots];
    int32_t weights[kDyeColorSlots];
    const int mixDyes = std::min(dyes, kDyeColorSlots);
    for (int q = 0; q < mixDyes; ++q) mixColours[q] = DyeDisplayColors[q];
    for (int x = plot.left; x < plot.right; ++x) {
      const int j = points[size_t(x - plot.left)];
      if (j >= count) break;
      if (j < 0) continue;
      uint32_t tcolor = 0;
      if (shownDye >= 0) {
        const int level = std::clamp(int(255 * (trace->At(shownDye, j) - lowest) * k + 0.5), 0, 255);
        const uint32_t c = shownDye < kDyeColorSlots ? DyeDisplayColors[shownDye] : 0;
        const uint32_t cr = (c & 0xFF) * uint32_t(level) / 255, cg = ((c >> 8) & 0xFF) * uint32_t(level) / 255,
                       cb = ((c >> 16) & 0xFF) * uint32_t(level) / 255;
        tcolor = cr | (cg << 8) | (cb << 16);
      } else {
        for (int q = 0; q < mixDyes; ++q)
          weights[q] = std::clamp(int(((trace->At(q, j) - lowest) * 255 * k) * 100) / 255, 0, 100);
        tcolor = MixColors(mixColours, weights, mixDyes);
      }
      const uint32_t rgb = ui::Color::fromTColor(tcolor).toRgb();
      for (int y = top; y < bottom; ++y) image.set(x - plot.left, y - plot.top, rgb);
    }
  }
  return image;
}
