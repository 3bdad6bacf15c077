// ClusterGelImage.cpp: trace columns to gel pixels.
#include "clustering/headless/ClusterGelImage.h"

#include <algorithm>
#include <string>

#include "charts/headless/ColorMath.h"
#include "charts/headless/DyeColors.h"

namespace {


// Trace value at column, or the largest one over the columns one pixel spans.
float ColumnValue(const float* row, int columns, int column, double perPixel) {
  // At this zoom a pixel spans one column at most, so there is nothing to search. The caller has
  // already checked column against columns.
  if (perPixel <= 1.0) return row[column];
  const int half = static_cast<int>(perPixel * 0.5);
  // The span lies around column, clipped to the trace: with perPixel 4, half is 2 and the search
  // runs from column - 1 to column + 2, four columns. Taking the largest keeps a narrow peak
  // visible when many columns share a pixel.
  const int from = std::max(0, column - static_cast<int>(perPixel - half - 1));
  const int to = std::min(columns - 1, column + half);
  float best = row[from];
  for (int c = from + 1; c <= to; ++c) best = std::max(best, row[c]);
  return best;
}

}  // namespace

ui::Color GelDyeColor(int dye) {
  return dye >= 0 && dye < kDyeCount ? ui::Color::fromTColor(DyeDisplayColors[dye]) : ui::Color{};
}

std::string GrayScaleHint(int position) { return "Gray Scale " + std::to_string(100 - position) + "%"; }

// Works lane by lane: the leaf order picks the trace, each pixel column picks a trace column, and
// the selected dyes' values there become one colour that fills the lane's height. Lanes or pixels
// without data keep the white ground.
ui::RgbImage BuildClusterGelImage(const St_ClusterGelInput& in) {
  ui::RgbImage image(in.width, in.height, 0xFFFFFF);
  std::vector<int> dyes;
  for (int d = 0; d < kDyeCount; ++d)
    if (in.selectDye[d] == 1) dyes.push_back(d);
  // This has to come before perPixel, which divides by the width.
  if (dyes.empty() || in.width <= 0 || in.height <= 0) return image;

  // The track bar narrows the range that is graded. With levels 0 to 1000 and position 89 the
  // range is 110, so a value of 55 gives level 127 and everything from 110 up gives 255.
  const double range = (in.maxLevel - in.minLevel) * (100 - in.grayScale) * 0.01;
  const double span = in.gelEnd - in.gelStart;
  const double perPixel = span / in.width;
  auto level = [&](float value) {
    // A flat data range has nothing to grade; its lanes stay dark.
    if (range <= 0.0) return 0;
    const double l = (value - in.minLevel) * 255.0 / range;
    return static_cast<int>(std::clamp(l, 0.0, 255.0));
  };
  std::vector<ui::Color> colors(dyes.size());
  std::vector<uint32_t> mixColors(dyes.size());
  std::vector<int32_t> weights(dyes.size());
  for (size_t d = 0; d < dyes.size(); ++d) {
    colors[d] = GelDyeColor(dyes[d]);
    mixColors[d] = colors[d].toTColor();
  }

  for (size_t k = 1; k <= in.leafOrder.size(); ++k) {
    // With firstLeafY 20 and stepY 10, row 1 covers y 16 to 24 and row 2 covers 26 to 34, which
    // leaves y 25 white between the lanes.
    const int top = std::max(0, static_cast<int>(in.firstLeafY + (k - 1.5) * in.stepY) + 1);
    const int bottom = std::min(in.height - 1, static_cast<int>(in.firstLeafY + (k - 0.5) * in.stepY) - 1);
    // Rows too thin for a pixel, or wholly outside the image, end up with bottom above top.
    if (bottom < top) continue;
    const int32_t t = in.leafOrder[k - 1];
    if (t < 0 || static_cast<size_t>(t) >= in.traces.size() || !in.traces[t]) continue;
    const ClMatrix<float>& trace = *in.traces[t];
    const int columns = trace.ColCount();
    int previous = -1;
    uint32_t rgb = 0;
    for (int x = 0; x < in.width; ++x) {
      const int column = static_cast<int>(in.gelStart + x * span / in.width);
      if (column < in.gelStart) continue;
      if (column > in.gelEnd || column >= columns) break;
      // When the window is stretched, neighbouring pixels fall on the same trace column and reuse
      // its colour.
      if (column != previous) {
        ui::Color c;
        if (dyes.size() == 1) {
          const int d = dyes.front();
          // A dye for which the trace has no row counts as level 0, which is black here.
          const int l = d < trace.RowCount() ? level(ColumnValue(trace[d], columns, column, perPixel)) : 0;
          c = ui::Color{static_cast<uint8_t>(colors[0].r * l / 255), static_cast<uint8_t>(colors[0].g * l / 255),
                        static_cast<uint8_t>(colors[0].b * l / 255)};
        } else {
          for (size_t i = 0; i < dyes.size(); ++i) {
            const int d = dyes[i];
            const int l = d < trace.RowCount() ? level(ColumnValue(trace[d], columns, column, perPixel)) : 0;
            // Levels become percentages for the mix: 128 gives 12800 / 255 = 50.
            weights[i] = std::clamp(l * 100 / 255, 0, 100);
          }
          c = ui::Color::fromTColor(MixColors(mixColors.data(), weights.data(), static_cast<int>(dyes.size())));
        }
        rgb = c.toRgb();
        previous = column;
      }
      for (int y = top; y <= bottom; ++y) image.set(x, y, rgb);
    }
  }
  return image;
}
