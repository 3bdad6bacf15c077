// GenoImageLayout.cpp: title, table rows and drawing, and the file path of a genotype image.
#include "alleles/headless/GenoImageLayout.h"

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "core/ClFragConfig.h"
#include "core/TextUtils.h"
#include "model/ClSample.h"
#include "panels/ClLocus.h"
#include "panels/PanelText.h"
#include "panels/St_Peak.h"
#include "ui/core/text_metrics.h"

namespace geno {

// Filters the sample's peaks by marker title, deletion and quality, and turns the numbers into
// text here, so that DrawMarkerTable only measures and places strings. The size count of the
// result is what ImageHeight expects as its row count.
std::vector<St_GenoImageRow> CollectRows(const ClSample& sample, const ClLocus& marker) {
  std::vector<St_GenoImageRow> rows;
  const std::string name = marker.MarkerTitle;
  for (const St_AllelePeak* p : sample.AlleleData.AllelePeaks.GetVector()) {
    if (name != p->MarkerName || p->Deleted) continue;
    const int q = p->GetQuality();
    if (q != PeakPass && q != PeakCheck && q != PeakNonRealPeak) continue;
    rows.push_back({p->GetLabel(), FormatValue(p->Size, FragConfig.DecimalPrecision), FormatValue(p->Height, 0),
                    FormatValue(p->Score, 1)});
  }
  return rows;
}

// Rounds by printing to five significant digits and parsing that back, then prints the rounded
// value. With 2 decimals, 123.456 gives "123.46" and 12345.67 gives "12346.00". NaN and infinities
// become "0".
std::string FormatValue(double value, int decimals) {
  if (!std::isfinite(value)) return "0";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.4e", value);
  const double rounded = std::strtod(buf, nullptr);
  // Tested after rounding: 99999.6 has become 100000 by now and is written as "1.0000E+05".
  if (std::fabs(rounded) >= 100000.0) {
    std::snprintf(buf, sizeof buf, "%.4E", rounded);
    return buf;
  }
  // The clamp matters at both ends: printf treats a negative precision as omitted and would print
  // six decimals, and 18 keeps the longest result well inside buf.
  std::snprintf(buf, sizeof buf, "%.*f", std::clamp(decimals, 0, 18), rounded);
  return buf;
}

// Must follow the steps of DrawMarkerTable. For a table drawn at kTableTop (338), the last rule
// lies at 338 + 19 + 17 * rows; two rows end at 391 in an image 399 high, which leaves 8 pixels
// below.
int ImageHeight(int rows) { return 17 * rows + 365; }

std::string Title(const ClSample& sample, const ClLocus& marker) {
  return sample.GetSampleName() + "___" + marker.MarkerTitle + "(" + paneltext::Trim(sample.Info.GetValue("Plate ID")) + ")";
}

ui::FontSpec Font() {
  ui::FontSpec f = ui::FontSpec::points("Arial", 8);
  f.bold = true;
  return f;
}

void DrawTitle(ui::DrawContext& ctx, const std::string& title) {
  ctx.list.setFont(Font());
  ctx.list.setBrush(ui::Color{255, 255, 255}, ui::BrushStyle::Clear);
  ctx.list.textOut(8, 2, title);
}

void DrawMarkerTable(ui::DrawContext& ctx, const std::vector<St_GenoImageRow>& rows, int top) {
  if (rows.empty()) return;
  static const char* const kTitles[4] = {"Allele Label", "Size", "Height", "Score"};
  const ui::FontSpec font = Font();
  auto width = [&](const std::string& t) { return int(std::trunc(ctx.metrics.width(font, t))); };
  auto cell = [](const St_GenoImageRow& r, int k) -> const std::string& {
    return k == 0 ? r.Label : k == 1 ? r.Size : k == 2 ? r.Height : r.Score;
  };
  // Each column is as wide as its widest text, title included, so all texts must be measured
  // before the first one is drawn.
  int w[4];
  for (int k = 0; k < 4; ++k) {
    w[k] = width(kTitles[k]);
    for (const St_GenoImageRow& r : rows) w[k] = std::max(w[k], width(cell(r, k)));
  }
  ui::DisplayList& list = ctx.list;
  list.setFont(font);
  list.setBrush(ui::Color{255, 255, 255}, ui::BrushStyle::Clear);
  list.setPen(ui::Color{0, 0, 0});
  int y = 4;
  int x = 8;
  for (int k = 0; k < 4; ++k) {
    list.textOut(x, top + y, kTitles[k]);
    x += w[k] + 10;
    list.line(x, top + y, x, top + y + 15);
    // No gap follows the last column, so x stays on the right border, where the horizontal rules
    // end.
    if (k < 3) x += 10;
  }
  y += 15;
  list.line(8, top + y, x, top + y);
  for (const St_GenoImageRow& r : rows) {
    x = 8;
    y += 2;
    for (int k = 0; k < 4; ++k) {
      list.textOut(x, top + y, cell(r, k));
      x += w[k] + 10;
      // Starts 2 pixels above the text to make up for the step added to y, so the vertical rules
      // join up from row to row.
      list.line(x, top + y - 2, x, top + y + 15);
      if (k < 3) x += 10;
    }
    y += 15;
    list.line(8, top + y, x + 1, top + y);
  }
}

std::string BitmapPath(const std::string& folder, const std::string& sampleName, const std::string& markerName) {
  std::string name = paneltext::SafeFileNamePart(sampleName) + "_" + paneltext::SafeFileNamePart(markerName) + ".bmp";
  std::string path = folder;
  // An empty folder gets no slash, which would otherwise turn the path into one at the root.
  if (!path.empty() && path.back() != '/') path += '/';
  path += name;
  // Checks the finished path as well as the cleaned parts; callers must take an empty string as no
  // usable file.
  return paneltext::IsDirectlyInside(folder, path) ? path : std::string();
}

}  // namespace geno
