// SampleReportWalk.h: the order in which the printed sample report visits samples, dye charts
// and peak rows, with the texts of each record, the page names and the wrapped project comments.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "model/PeakTableRows.h"
#include "printing/headless/St_ReportPrintOption.h"

class ClLocus;
class ClPanel;
class ClProject;
class ClSample;
struct St_AllelePeak;

namespace ui::report {
struct PageSetup;
}

// The dye names by dye index.
extern const char* const kReportDyeNames[5];

// The largest point size from largest down to smallest at which every line (its trailing spaces
// left out) is at most width wide by measure(points, text); smallest when none is.
int FitLinePoints(const std::vector<std::string>& lines, double width, int largest, int smallest,
                  const std::function<double(int points, const std::string& text)>& measure);

// Walks one report run. Positions are -1 before the first record; Reset starts a run again.
// Grouped by dye together with mixed dyes is walked as not grouped.
class ClSampleReportWalk {
 public:
  // Width of a text in pixels (the comments memo's font).
  using WidthFunc = std::function<double(const std::string&)>;

  explicit ClSampleReportWalk(const St_ReportPrintOption& options);

  // The list in use: the selection for "Selected Samples"; otherwise the project's samples in
  // order, the disabled ones only when showDisabled. No project gives an empty list.
  void CollectSamples(ClProject* project, const std::vector<ClSample*>* selection, bool showDisabled);
  // Positions -1, the chart toggle off, no page seen yet.
  void Reset();

  bool Grouped() const;
  bool Mixed() const { return options_.Options.IsMixDye; }
  int DyeCount() const { return options_.DyeCount; }
  bool DyeSelected(int dye) const { return dye >= 0 && dye < 5 && options_.Options.IsShowDyeByColor[dye]; }

  // The next sample record; false ends the report. startPage tells that a new dye group begins
  // on a new page.
  bool NextSample(bool& startPage);
  // The next chart record of the current sample (its peak rows cleared); false when no more.
  bool NextColorChart();
  // Whether the current chart record prints (an unselected dye of an unmixed sample does not,
  // nor, with a marker chosen, another dye than the marker's).
  bool ChartPrints() const;
  // The marker chosen in the viewer, in the current sample's panel; null for none.
  ClLocus* ChosenMarker() const;
  // Whether a dye is plotted on the current chart.
  bool DyePlotted(int dye) const;
  // The chart's peaks in table order (deleted peaks included), as the options choose them.
  void CollectPeakRows();
  bool NextPeakRow();
  bool ShowSizeAxisLabels() const;
  bool ShowMarkerBars() const { return options_.Options.IsPrintMarkers; }
  // The page's name, appended to the list: the sample's file name without extension for the
  // first page it names, "_01", "_02" added for its further pages (a sample that begins on a page
  // named after the sample before it gets its plain name on its next page); empty before the
  // first sample. Clashes with other names are left to the export.
  std::string StartPage();

  ClSample* CurrentSample() const;
  int GetFirstPeakColumn() const { return Mixed() ? 0 : 1; }

  // ---- Texts of the sample record
  std::string SampleIndexText() const;
  static std::string LadderText(const ClSample& sample);
  static std::string RunText(const ClSample& sample);
  std::string FileLabelText(const ClSample& sample) const;
  // "Disabled", the comments, or "Size call failed."; empty when the sample prints no line.
  static std::string StatusLine(const ClSample& sample);

  // ---- Texts of the chart record
  // "Dye: Blue", "Dye: Blue, Red" or "Dye: All", without the peak count.
  std::string DyeLabelText() const;
  std::string DyeLabelWithCount() const { return DyeLabelText() + " - " + std::to_string(PeakRows.size()) + " peaks"; }
  std::string FileLabel() const;
  std::string PeakTitleLine() const;
  // The line of the current peak row (its PeakRowPart-th), or the first of the row at index row.
  std::string PeakRowLine(const ClPanel* panel) const;
  std::string PeakRowLineAt(int row, const ClPanel* panel) const;
  // Every line of the row at index row: one, unless its quality reasons go past LineChars.
  std::vector<std::string> PeakRowLinesAt(int row, const ClPanel* panel) const;
  // Whether the current sample record is followed by at least one printed chart record.
  bool SampleHasCharts() const;
  // The line of a row of cells, numbered from 1.
  std::string PeakLine(int number, const PeakTableRow& cells) const;
  // The same broken into lines of at most LineChars characters (none with LineChars 0): the
  // quality reasons, the last column, go on under their column, broken after a comma or a
  // space, so that a long reason prints whole at the table's type.
  std::vector<std::string> PeakLines(int number, const PeakTableRow& cells) const;
  // Characters of a column: width / 6, at least the title's length + 1.
  int ColumnChars(int column) const;

  static ClLocus* FindMarker(const ClPanel* panel, const std::string& name);
  // Room on the page for height millimetres below the current position.
  static bool HasRoomFor(double height, const ui::report::PageSetup& page, double currentY);

  // Wraps text to widthPx - 5 pixels: at the last space, or after the character that overflows
  // a line without one (a CR LF right after such a cut is dropped). An empty text gives no lines.
  void WrapProjectComments(int widthPx, const std::string& text, const WidthFunc& measure);

  std::vector<ClSample*> Samples;
  int SamplePos = -1;
  int Dye = -1;
  int PeakRow = -1;
  int PeakRowPart = 0;  // the line of the current row
  int LineChars = 0;    // characters a table line may take; 0 for any number
  std::vector<St_AllelePeak*> PeakRows;
  std::vector<std::string> Titles;
  std::vector<int> Widths;
  bool ChartOnPage = false;
  int NamedSamplePos = -1;  // the sample that gave a page its plain name last
  int Continuation = 0;
  std::vector<std::string> PageNames;
  std::vector<std::string> CommentLines;
  bool ForcedBreak = false;

 private:
  const St_ReportPrintOption& options_;
  bool chartGiven_ = false;  // grouped by dye: the sample's one chart has been given
};
