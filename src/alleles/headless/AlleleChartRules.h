// AlleleChartRules.h: the allele chart's rules that need no widget: panel binding, the title
// text, the chart/list split, the X and Y ranges of allele review, peak classes and counts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class ClPanel;
class ClSample;
struct St_AllelePeak;
class St_AllelePeakTable;

namespace ui {
class ChartSeries;
}

// "CF-EU..." and "CF-US..." panels (case as written, at least five characters) carry a second
// dye the review leaves out: every marker of dye 1 is switched off. Other panels are left alone.
bool IsCfPanelName(const std::string& name);
void DisableCfSecondDyeMarkers(ClPanel* panel);

// The file caption of the title bar: " -- Allelic Ladder" in blue for the project's ladder,
// " -- Call Size Failed" in red for another sample whose size call scored 0, else the file
// name in black.
struct St_SampleTitle {
  std::string Text;
  uint32_t Color = 0;
};
St_SampleTitle AlleleSampleTitle(const ClSample& sample);

// Chart and splitter heights for a view mode: 0 chart only, 1 both, any other mode the list
// alone. available is the frame height under the title bar.
struct St_ViewModeLayout {
  int ChartHeight = 0;
  int SplitterHeight = 0;
  bool SplitterVisible = false;
};
St_ViewModeLayout AlleleViewModeLayout(int mode, int available);

// The data's X range widened by 5 percent (at least 5 bp) a side, held to 0 .. lastX.
void AlleleDataXRange(float dataMinX, float dataMaxX, float lastX, float& min, float& max);

// The Y range when the axis follows the called peaks: the shown series' points in the X view
// set the bottom, the tallest called peak in view (when there is one) the top, with room of
// about 30 pixels above it. False when no series holds a point.
struct St_AlleleYInput {
  std::vector<const ui::ChartSeries*> Shown;  // the active dye series, dye order
  bool AnyPoints = false;                     // some series, shown or not, holds a point
  const bool* DyeShown = nullptr;             // by dye index, DyeCount entries
  int DyeCount = 0;
  const std::vector<St_AllelePeak*>* Peaks = nullptr;
  double XMin = 0, XMax = 0;
  int PlotHeight = 0;
};
bool AlleleDataYRange(const St_AlleleYInput& in, int& min, int& max);

// -1 pass, 0 check, 1 failed (only with a panel, else -1), -2 not a real peak.
int PeakQualityClass(int quality, bool hasPanel);
// More than limit peaks of the table in the peak's marker with the stored state of quality:
// 0 counts passed or confirmed peaks, 4 unconfirmed non-real peaks, others that exact code.
bool CountMatchingPeaks(const St_AllelePeakTable& table, const St_AllelePeak& peak, int quality, int limit);
