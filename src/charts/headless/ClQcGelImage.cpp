// ClQcGelImage.cpp: the QC plot's rows, value range and gel image.
#include "charts/headless/ClQcGelImage.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "charts/headless/ColorMath.h"
#include "charts/headless/DyeColors.h"
#include "charts/headless/FloatSelect.h"
#include "core/ClMatrix.h"

namespace {

// Collects one gel band per sample, derives a shared value range and per-dye median baselines from
// the traces, and paints the bands into an RGB image. AddRow only stores pointers and bounds; the
// first call that needs the range runs ReadRows, which fills mutable members from const methods
// and resumes where it last stopped. Paint then maps pixel columns to scans and scans to grey
// levels or dye mixes. The matrices must therefore outlive the calls that read or paint them.
int64_t gRowsRead = 0;

// The class library's pixel positions are integers.
int pixelOf(double v) {
  // The negated comparison sends NaN into this branch too; both limits keep the cast to int in
  // range.
  if (!(v > -1e9)) return -1000000000;
  if (v > 1e9) return 1000000000;
  return int(std::floor(v + 0.5));
}

uint32_t rgb(int r, int g, int b) { return uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b); }

uint32_t displayColor(int dye) { return dye >= 0 && dye < kDyeColorSlots ? DyeDisplayColors[dye] : 0; }

}  // namespace

void ClQcGelImage::Clear() {
  m_DyeRows = 0;
  m_Columns = 0;
  m_ReadRows = 0;
  // The inverted range stands for nothing read, and Paint refuses it. Because the lowest starts at
  // 100 and only falls while reading, a trace running from 500 to 900 yields the range 100 to 900.
  m_Lowest = m_FoundLowest = 100.0f;
  m_Highest = 0.0f;
  m_RowBaselines.clear();
  m_Samples.clear();
  m_Matrices.clear();
  m_Names.clear();
  m_Starts.clear();
  m_Ends.clear();
}

void ClQcGelImage::AddRow(void* sample, const DynMatrix* matrix, int first, int end, const std::string& name) {
  m_Samples.push_back(sample);
  m_Matrices.push_back(matrix);
  m_Names.push_back(name);
  const int rows = matrix ? matrix->GetRowCount() : 0;
  const int columns = matrix ? matrix->GetColCount() : 0;
  m_DyeRows = std::max(m_DyeRows, rows);
  m_Columns = std::max(m_Columns, columns);
  // The start is kept as given, since the marker is drawn from it; ReadRows raises a negative one
  // to 0 for itself. A null matrix has 0 columns, so its end is at most 0.
  m_Starts.push_back(first);
  m_Ends.push_back(std::min(end, columns));
}

void ClQcGelImage::ReadRows() const {
  if (m_ReadRows == m_Samples.size()) return;
  std::vector<uint32_t> keys;
  for (; m_ReadRows < m_Samples.size(); ++m_ReadRows) {
    ++gRowsRead;
    const DynMatrix* matrix = m_Matrices[m_ReadRows];
    const int rows = matrix ? matrix->GetRowCount() : 0;
    const int first = std::max(m_Starts[m_ReadRows], 0);
    const int end = m_Ends[m_ReadRows];
    std::vector<float>& baselines = m_RowBaselines.emplace_back(size_t(rows), 0.0f);
    for (int d = 0; d < rows && first < end; ++d) {
      const float* row = matrix->GetRow(d);
      float low = row[first], high = row[first];
      for (int k = first + 1; k < end; ++k) {
        low = std::min(low, row[k]);
        high = std::max(high, row[k]);
      }
      if (high >= m_Lowest) {
        // No value of the row can be a new lowest and the highest at once: the scan below
        // would end with these two.
        m_Lowest = std::min(m_Lowest, low);
        m_Highest = std::max(m_Highest, high);
      } else {
        // A value below the lowest becomes the lowest; only the others can raise the highest.
        for (int k = first; k < end; ++k) {
          // Starting from 100 and 0, the values 50, 30, 40 give lowest 30 and highest 40: the 50
          // only lowers the range, so the order of the scans matters here.
          if (row[k] < m_Lowest)
            m_Lowest = row[k];
          else if (row[k] > m_Highest)
            m_Highest = row[k];
        }
      }
      const size_t n = size_t(end - first);
      // At least one scan is in range here. With 4 scans the rank is 2 counted from 0, the upper
      // of the two middle values.
      baselines[size_t(d)] = NthSmallest(row + first, n, n / 2, keys);
    }
    if (m_Lowest < 1.0f) m_Lowest = 1.0f;
    m_FoundLowest = m_Lowest;
  }
}

float ClQcGelImage::GetLowest() const {
  ReadRows();
  return m_Lowest;
}

float ClQcGelImage::GetHighest() const {
  ReadRows();
  return m_Highest;
}

void ClQcGelImage::SetLowest(float lowest) {
  // Pending rows are read first, because a later read would start from the moved value and record
  // it as the found lowest, losing the shift Paint applies to the baselines. Add the rows before
  // setting the level.
  ReadRows();
  m_Lowest = lowest;
}

int64_t ClQcGelImage::RowsRead() { return gRowsRead; }

St_QcImage ClQcGelImage::Paint(const ui::PlotGeometry& g, double xScale, const St_QcPaintOptions& options) const {
  St_QcImage out;
  ReadRows();
  if (m_Samples.empty() || m_Columns <= 0 || !(m_Highest > m_Lowest)) return out;
  const ui::IRect plot = g.plot;
  if (plot.width() <= 0 || plot.height() <= 0) return out;

  std::vector<int> dyes;
  for (int d : options.dyes)
    if (d >= 0 && d < kDyeColorSlots) dyes.push_back(d);
  const bool whiteBack = options.singleColorInGray && options.grayBackWhite && dyes.size() <= 1;
  out.image = ui::RgbImage(plot.width(), plot.height(), whiteBack ? 0xFFFFFFu : 0u);
  if (dyes.empty()) return out;

  // Position 100 gives 1 and position 50 gives 0.1, which shortens the span mapped onto the grey
  // levels to a tenth.
  const double gray = std::pow(10.0, 0.02 * (options.grayPosition - 100));
  const double invSpan = 1.0 / ((double(m_Highest) - double(m_Lowest)) * gray);
  const double invScale = 1.0 / xScale;
  const double lowest = m_Lowest;
  const double levelScale = double(m_GrayHigh - m_GrayLow) * invSpan;

  const ui::AxisId xAxis = g.horizontal;
  const ui::AxisGeometry& rows = g.axis(ui::AxisId::Left);
  const ui::AxisGeometry& horizontal = g.axis(xAxis);
  const int count = GetRowCount();
  // Row r covers r - 0.5 to r + 0.5, so an axis cut to 2.3..4.6 paints rows 2 to 5.
  const int firstRow = std::max(1, int(std::trunc(rows.min + 0.5)));
  const int lastRow = std::min(int(std::trunc(rows.max + 0.5)), count);
  // With 8000 scans over 1000 pixels this is 8, and a pixel then looks at 4 scans before its own
  // and 3 after it.
  const int perPixel = int(std::trunc(((horizontal.max - horizontal.min) * invScale + 0.5) / plot.width()));
  const int before = perPixel / 2;
  const int after = perPixel - before - 1;

  // The scan of each pixel column is the same for every row.
  std::vector<int64_t> scans(size_t(plot.width()));
  for (int x = plot.left; x < plot.right; ++x) {
    const double k = std::trunc(g.toValue(xAxis, x) * invScale + 0.5);
    scans[size_t(x - plot.left)] = std::isfinite(k) ? int64_t(std::clamp(k, -1.0, 2e9)) : -1;
  }

  std::vector<uint32_t> colours(dyes.size());
  std::vector<int32_t> weights(dyes.size());
  std::vector<double> dyeLowest(dyes.size(), lowest);
  for (size_t i = 0; i < dyes.size(); ++i) colours[i] = displayColor(dyes[i]);
  // Each shown dye's baseline in row r.
  auto rowBaselines = [&](int r) {
    const std::vector<float>& baselines = m_RowBaselines[size_t(r)];
    for (size_t i = 0; i < dyes.size(); ++i) {
      const size_t d = size_t(dyes[i]);
      // With a found lowest of 20 moved to 50, a baseline of 80 becomes 110. A dye the matrix
      // lacks falls back to the lowest value and paints at the low grey level.
      dyeLowest[i] = d < baselines.size()
                         ? std::max(1.0, double(baselines[d])) + (double(m_Lowest) - double(m_FoundLowest))
                         : lowest;
    }
  };

  int previousBottom = std::numeric_limits<int>::min();
  for (int r = firstRow; r <= lastRow; ++r) {
    // The next row's top comes from the same axis value, so neighbouring bands meet without a gap.
    const int bottom = std::min(plot.bottom, pixelOf(g.toPixel(ui::AxisId::Left, r + 0.5)));
    const int top = std::max(plot.top, pixelOf(g.toPixel(ui::AxisId::Left, r - 0.5)));
    const DynMatrix* matrix = m_Matrices[size_t(r - 1)];
    // Rows thinner than a pixel: only the first of them is drawn.
    if (bottom == previousBottom || !matrix) continue;
    previousBottom = bottom;
    rowBaselines(r - 1);
    const int columns = matrix->GetColCount();
    const int dyeRows = matrix->GetRowCount();
    const int last = columns - 1;
    int64_t previousK = -2;
    uint32_t pen = 0;
    for (int x = plot.left; x < plot.right; ++x) {
      const int64_t k = scans[size_t(x - plot.left)];
      if (k < 0) continue;
      if (k >= columns) break;
      if (k != previousK) {
        previousK = k;
        for (size_t i = 0; i < dyes.size(); ++i) {
          const int d = dyes[i];
          double v = dyeLowest[i];
          if (d < dyeRows) {
            const float* row = matrix->GetRow(d);
            v = row[k];
            // Takes the peak of the scans under the pixel, so a narrow band is not lost between
            // two sampled scans.
            if (perPixel > 1) {
              // The largest truncated value is the truncated largest one.
              const int from = int(std::max<int64_t>(0, k - before));
              const int to = int(std::min<int64_t>(k + after, last));
              float top = row[from];
              for (int j = from + 1; j <= to; ++j) top = std::max(top, row[j]);
              v = std::max(v, std::trunc(double(top)));
            }
          }
          // With grey levels 0 to 255, a range of 20 to 1020 and position 50, one unit is worth
          // 2.55 levels, so a value 40 above its baseline gives 102.
          const double level = m_GrayLow + (v - dyeLowest[i]) * levelScale;
          if (dyes.size() == 1) {
            const int l = int(std::clamp(std::trunc(level + 0.5), 0.0, 255.0));
            if (options.singleColorInGray) {
              const int c = options.grayBackWhite ? 255 - l : l;
              pen = rgb(c, c, c);
            } else {
              const ui::Color dc = ui::Color::fromTColor(colours[0]);
              pen = rgb(dc.r * l / 255, dc.g * l / 255, dc.b * l / 255);
            }
          } else {
            // Turns the level into a whole percentage for MixColors: level 102 gives 10200 / 255 =
            // 40.
            weights[i] = int32_t(std::clamp(std::trunc(level * 100.0), 0.0, 25500.0)) / 255;
          }
        }
        if (dyes.size() > 1)
          pen = ui::Color::fromTColor(MixColors(colours.data(), weights.data(), int(dyes.size()))).toRgb();
      }
      for (int y = top; y < bottom; ++y) out.image.set(x - plot.left, y - plot.top, pen);
    }
    if (options.startMarker) {
      const int x0 = pixelOf(g.toPixel(xAxis, m_Starts[size_t(r - 1)] * xScale));
      if (x0 >= plot.left && x0 < plot.right) out.marks.push_back({x0, top, bottom});
    }
  }
  return out;
}

int ClQcGelImage::RowAtValue(double value) const {
  if (!std::isfinite(value)) return -1;
  // Value 2.4 gives 1, the band from 1.5 to 2.5. The bounds are tested on the double, so a huge
  // value never reaches the cast.
  const double row = std::trunc(value - 0.5);
  return row >= 0 && row < GetRowCount() ? int(row) : -1;
}

std::string ClQcGelImage::HintText(int row) const {
  return "  " + std::to_string(row + 1) + ". -  " + NameAt(row) + "   ";
}

std::string ClQcGelImage::RowListText() const {
  std::string text;
  for (int r = 0; r < GetRowCount(); ++r) text += std::to_string(r + 1) + "\t" + NameAt(r) + "\r\n";
  return text;
}

int QcRowLabelStep(int rows, int plotHeight, double labelHeight, int separationPercent) {
  if (rows <= 1 || plotHeight <= 0) return 1;
  const double pitch = double(plotHeight) / rows;
  const double room = labelHeight * (1 + std::max(0, separationPercent) / 100.0);
  for (int power = 1;; power *= 10)
    for (const int m : {1, 2, 5}) {
      // With 100 rows on 400 pixels, labels 12 high and 25 percent separation, the room is 15 and
      // a row is 4 high, so steps 1 and 2 fail and 5 is returned.
      const int step = m * power;
      // A step of all the rows numbers one row, which always fits.
      if (step * pitch >= room || step >= rows) return step;
    }
}

ui::IPoint QcHintPosition(int x, int y, int hintWidth, int hintHeight, int chartWidth, int chartHeight) {
  int left = x + 1;
  int top = y + 18;
  if (top < 0) top = 0;
  // In a chart 300 high, a hint 20 high for a mouse at y 270 would run from 288 past the limit of
  // 296, so it moves up to 278.
  if (top + hintHeight >= chartHeight - 4) {
    top = chartHeight - hintHeight - 2;
    left += 8;
  }
  if (left < 0) left = 0;
  if (left + hintWidth >= chartWidth - 4) left = chartWidth - hintWidth - 3;
  return {left, top};
}
