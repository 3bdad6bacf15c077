// allele_chart_drawing.h: what the allele chart paints besides its traces (peak columns,
// selection marks, marker bars, bin ticks, allele labels, labels at the peaks, base letters),
// produced as display lists, with the margins the label band and the marker rows need.
#pragma once

#include <functional>
#include <set>
#include <vector>

#include "ui/core/chart/chart.h"
#include "ui/core/geometry.h"

class ClLocus;
class ClPanel;
class ClSample;
struct St_AllelePeak;
struct St_PeakSite;

// One allele label drawn last: its peak and one rectangle per text line, for hit tests.
struct St_AllelePeakRect {
  St_AllelePeak* Peak = nullptr;
  std::vector<ui::IRect> Rects;
};

// One marker bar drawn last, for hit tests.
struct St_MarkerBarRect {
  ClLocus* Marker = nullptr;
  ui::IRect Rect;
};

// The state of one allele chart that the drawing reads. The frame fills it before each draw;
// the two callbacks are the frame's virtual peak filters, so derived frames keep their say.
struct St_AlleleChartScene {
  static constexpr int kDyeSlots = 11;

  ClSample* Sample = nullptr;
  ClPanel* Panel = nullptr;  // the sample's panel, null when it has none
  int SeriesCount = 0;
  bool DyeShown[kDyeSlots] = {};  // the dye's series exists and is active
  int StandardDye = -1;
  bool SpectruMedix = false;  // read from a SpectruMedix file: its standard dye is labelled too
  const std::vector<St_AllelePeak*>* Peaks = nullptr;  // the display list of peaks, size order
  const std::vector<St_AllelePeak*>* Selected = nullptr;
  const St_PeakSite* CurrentSite = nullptr;
  const std::vector<int>* MarkerScales = nullptr;  // per panel marker; may be empty
  std::function<bool(const St_AllelePeak*)> IsPeakShown;
  std::function<int(const St_AllelePeak*)> QualityClass;
  const ui::Chart* Chart = nullptr;  // the chart drawn on, for its axes' label settings
  ui::AxisId XAxis = ui::AxisId::Top;
  bool ShowMarkers = true;
  bool ShowPeakMarks = true;
  bool ShowPeakColumns = true;
  bool ShowSelectionMarks = true;
  bool FilledMarkerBars = true;
  bool ShowLabelBoxes = true;
  bool ShowStandardDye = false;
  bool ShowBins = true;
  int LabelFontSize = 8;
  uint32_t LabelFontColor = 0;
  int MarkerFontSize = 8;

  bool IsSelected(const St_AllelePeak* peak) const;
  bool PeakShown(const St_AllelePeak* peak) const { return !IsPeakShown || IsPeakShown(peak); }
  // The peaks of one dye in list order.
  std::vector<St_AllelePeak*> PeaksOfDye(int dye) const;
};

// Font of the chart canvas the drawing starts from.
inline constexpr const char* kAlleleCanvasFont = "Arial";

// Grey columns behind the peaks, red triangles under the selected peaks and the marked site,
// and the site's label under the plot. Nothing without a plot, an X range or a Y range.
void DrawPeakColumns(ui::ChartDrawContext& ctx, const St_AlleleChartScene& scene);
// The marker bars of the shown dyes with their scale marks and bin ticks; asks for the top
// margin the bars need; bars, when given, gets the bars drawn. Nothing without markers shown
// or a panel.
void DrawMarkerBars(ui::ChartDrawContext& ctx, const St_AlleleChartScene& scene, std::vector<St_MarkerBarRect>* bars = nullptr);
// True when markers of two different shown dyes cover the same sizes, so that their bars would
// be drawn over one another in the one bar row.
bool MarkersOfDyesOverlap(const St_AlleleChartScene& scene);
// The bars want one row per dye: the multi-line setting, or bars of dyes that overlap. They get
// them while the rows take at most a fifth of the chart's height; the label band then gives
// each dye its row as far as its own share allows.
bool UseMarkerRows(const St_AlleleChartScene& scene);
// Where the marker bars put the plot's top: in dye rows or one row, the top margin they ask for
// and the plot's top edge that results (the pixels above the plot).
struct St_MarkerBarsLayout {
  bool inRows = false;
  int topMargin = 0;
  int plotTop = 0;
};
St_MarkerBarsLayout MarkerBarsLayout(const ui::ChartDrawContext& ctx, const St_AlleleChartScene& scene);
// The least share of the chart's height, in percent, that the trace keeps: the label band
// takes what the marker bars and the axes leave of the rest. A printed chart is read with its
// table beside it and has no zoom to show the calls without room: its labels get more.
inline constexpr int kTraceSharePercent = 60;
inline constexpr int kPrintTraceSharePercent = 50;
// The allele labels in the band under the plot, none over another: one row per shown dye (all
// labels, or bars in dye rows) while the rows fit, else one band for every dye; a row's labels
// stand beside their peaks with leader lines where they would touch. The layer settings bound
// the rows of a band (one without layers; MaxAlleleLabelLayer on screen; any in print), and so
// does the room the trace leaves (kTraceSharePercent, kPrintTraceSharePercent). A label that finds no room is not
// drawn: its peak gets a mark at the foot of the plot, and the chart's top-left corner the
// count of such calls. Fills rects with the labels drawn and unlabelled, when given, with the
// marked peaks; asks for the bottom margin of the band, in pixels, at least 3 % of the chart.
void DrawAlleleLabels(ui::ChartDrawContext& ctx, const St_AlleleChartScene& scene, std::vector<St_AllelePeakRect>& rects,
                      std::vector<St_AllelePeak*>* unlabelled = nullptr);
// The marks of labels left out for want of room: a small maroon triangle at the foot of the plot
// over each x, and their count beside the same triangle in the chart's top-left corner (left of
// the axis labels, which start at the plot). Nothing without xs. The panel editor uses it too.
void DrawUnlabelledMarks(ui::DrawContext& ctx, const ui::IRect& plot, const std::vector<int>& xs);
// Size, height, area and score labels at the peaks, kept from overlapping one another.
void DrawPeakLabelsOnTrace(ui::ChartDrawContext& ctx, const St_AlleleChartScene& scene);
// SNaPshot: the base letter of each peak's dye above the plot.
void DrawBaseLetters(ui::ChartDrawContext& ctx, const St_AlleleChartScene& scene);

// The dyes that get a marker row: with markers shown and a panel, the shown dyes (below the
// series count) that hold a marker; otherwise the count is the series count and dyes is left.
int GetMarkerDyes(const St_AlleleChartScene& scene, std::set<int>* dyes = nullptr);

// One marker's bar above the plot with its name, cut at the plot edges; false, with nothing
// drawn, when the marker has no bins, there is no plot or X range, or the cut bar cannot hold
// the name. out gets the bar's rectangle when drawn. The panel editor uses it too.
// The pixels a bar's name may take, left to right: the part of its bar that no bar drawn after
// it in its row covers. The name keeps inside its bar either way and is cut at its end to fit.
struct St_NameRoom {
  int left = 0, right = 0;
};
bool DrawMarkerBar(ui::ChartDrawContext& ctx, const ui::Chart* chart, ui::AxisId axis, ClLocus* marker, ui::IRect* out,
                   bool highlighted, bool active, bool filled, int fontSize = 8, const St_NameRoom* room = nullptr);
// The same bar in its dye's row (one row per dye of markerDyes), outlined in the dye colour.
bool DrawMarkerBarInRows(ui::ChartDrawContext& ctx, const ui::Chart* chart, ui::AxisId axis, ClLocus* marker,
                         ui::IRect* out, bool highlighted, bool active, bool filled, const std::set<int>& markerDyes,
                         const St_NameRoom* room = nullptr);
// Ticks and coloured strips at the top and bottom edge of the plot for each bin in view.
void DrawBinTicks(ui::ChartDrawContext& ctx, const ui::Chart* chart, ui::AxisId axis, ClLocus* marker);

// The X pixel of a size: trunc((s - min) x scale) + plot left.
int SizeToPixel(const ui::PlotGeometry& g, ui::AxisId axis, double size);
