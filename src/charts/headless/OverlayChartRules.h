// OverlayChartRules.h: the rules of the overlay chart frame without a widget: point index and X,
// the Y scaling of the traces, the colours of the mean and maximum traces, the gel image, the
// mode and dye buttons and the mouse read-out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/DyeTable.h"
#include "ui/core/chart/plot_geometry.h"
#include "ui/core/rgb_image.h"

class DynMatrix;

// Point index i lies at X = i x 0.1 (a tenth of a base pair in the sized stages).
double OverlaySizeToX(int index);
// X x 10, truncated toward zero.
int OverlayXToSize(double x);

// One trace row to scan for the Y range: its values and point count.
struct St_OverlayRow {
  const float* values = nullptr;
  int count = 0;
};
// The left axis of the trace modes over the points first .. last - 1 of each row (rows with
// fewer points, and null rows, add nothing), for a plot plotHeight pixels high. False (the axis
// stays) when there are no rows.
bool OverlayScaleY(const std::vector<St_OverlayRow>& rows, int first, int last, int plotHeight, double& lowest,
                   double& highest);

// The mean trace keeps the dye's colour unless it is dark (value below 50: same hue and
// saturation at value 120); the maximum trace has half the value of the dye's colour.
// Class-library colour values (0x00BBGGRR).
void OverlaySummaryColors(uint32_t dyeColor, uint32_t& meanColor, uint32_t& maxColor);

// The mode button cycles trace overlay (0), max and average (1), gel image (2); its image follows
// the dyes' and the all-dyes image.
inline int NextOverlayMode(int mode) { return (mode + 1) % 3; }
inline int OverlayModeImage(int mode) { return mode + kDyeCount + 1; }
// The Show Dye button: the entry to select after the checked one (the last wraps to 0), or -1
// when nothing changes (no entries, none checked).
int NextShownDyeEntry(const std::vector<bool>& checked);

// "152.3/1840" at a plot point inside both ranges (not negative); empty elsewhere, in gel
// mode, or on a plot without width.
std::string OverlayMouseLabel(const ui::PlotGeometry& g, int mode, int x, int y);

// The gel image over the plot rectangle (black where nothing is drawn): row r (from 1) is the
// trace of sample r - 1 between the left-axis pixels of r and r + 1, coloured per pixel column
// by the shown dye's intensity (dye < 0: a mix of every dye). A null trace, or one with fewer
// dye rows than the dye needs, draws nothing. grayPosition 1..100 is the percentage of the
// intensity range that reaches full brightness. Null without traces, points or an intensity
// range.
ui::RgbImage ComputeOverlayGel(const std::vector<const DynMatrix*>& traces, const ui::PlotGeometry& g, int shownDye,
                               int grayPosition, float lowest, float highest, int longestLength);
