// GenoImageLayout.h: the genotype image of one sample's marker without the chart: its size,
// title, the table of called peaks drawn as a display list, and the file it may be saved to.
#pragma once

#include <string>
#include <vector>

#include "ui/core/display_list.h"

class ClLocus;
class ClSample;
class TextMetrics;

namespace geno {

inline constexpr int kWidth = 470;
inline constexpr int kChartHeight = 320;
inline constexpr int kChartTop = 18;
inline constexpr int kTableTop = kChartHeight + 18;
inline constexpr double kMarkerMargin = 5.0;  // bp each side of the marker

struct St_GenoImageRow {
  std::string Label, Size, Height, Score;
};

// The marker's peaks in table order that are not deleted and of quality Pass, Check or
// Non-RealPeak (names compared exactly).
std::vector<St_GenoImageRow> CollectRows(const ClSample& sample, const ClLocus& marker);
// 5 significant digits written with exactly decimals places; more than 5 digits before the
// point give scientific notation.
std::string FormatValue(double value, int decimals);
// 17 per row plus 365.
int ImageHeight(int rows);
// Sample name, "___", marker name, "(", trimmed "Plate ID", ")".
std::string Title(const ClSample& sample, const ClLocus& marker);
ui::FontSpec Font();
// The title at (8, 2) in the bold font.
void DrawTitle(ui::DrawContext& ctx, const std::string& title);
// The table at (0, top): titles, then one line per row, with the rule lines; nothing at all
// without rows.
void DrawMarkerTable(ui::DrawContext& ctx, const std::vector<St_GenoImageRow>& rows, int top);

// folder + "/" + "<sample>_<marker>.bmp" with both names made safe for one file name; empty
// when the result would not lie directly inside folder.
std::string BitmapPath(const std::string& folder, const std::string& sampleName, const std::string& markerName);

}  // namespace geno
