// ClAlleleReport.h: the allele report without its widgets: its settings and cell records, the
// style check, and the builders of the Allele List, Peak Table, Marker Table and Allele Count
// that fill the report grid; the header lines, default names and the "Peak Table" export.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

#include "alleles/headless/ClReportGrid.h"
#include "alleles/headless/St_AlleleReportSettings.h"
#include "core/ClFragConfig.h"
#include "core/ClPointerArray.h"
#include "panels/St_PeakSite.h"
#include "ui/core/display_list.h"

class ClAlleleReportViewer;
class ClLocus;
struct St_AllelePeak;

// The report frame of the allele-call step: TAlleleReportFrame derives from this and from the
// report grid frame, which share ClReportGrid; the tests run it on a plain ui::Grid. Each build
// lays the table out as ClReportGrid says (header rows at the top, header columns at the left,
// data row i showing samples[rowOrder[i]], or data column i for the transposed Allele Count)
// and puts one cell record behind every filled cell.
//
// Cells are written as the class library's string grid keeps them: a cell beyond the current
// column or row count is kept all the same and appears when a later step of the same build
// adds its column or row (a vertical Marker Table's blank-marker symbol beyond the last allele
// column shows once a later sample needs that column).
class ClAlleleReport : public virtual ClReportGrid {
 public:
  // What the report keeps behind a cell. The report owns every record (cellRecords); the grid
  // only points at them, so a cell object is valid until the next build.
  struct St_AlleleCellData : St_CellData {
    // Sample, dye and size in tenths (-1 when none).
    St_AlleleCellData(ClSample* sample, int dye, int size);
    // A marker's cell: dye and size -1, then the marker's dye when there is a marker.
    St_AlleleCellData(ClSample* sample, ClLocus* marker);
    // A peak's cell: its dye and its size in tenths (bp x 10, truncated) when there is a peak.
    St_AlleleCellData(ClSample* sample, St_AllelePeak* peak, bool qualityIcon);

    ClSample* GetSample() const { return static_cast<ClSample*>(data); }

    St_AllelePeak* peak = nullptr;  // the peak the cell shows
    St_BinSite* binSite = nullptr;  // the bin site of a bin column
    ClLocus* marker = nullptr;      // the marker the cell names
    uint8_t qualityIcon = 0;        // the cell draws its peak's quality icon
  };

  // The settings record points into config (the program's settings object), which must outlive
  // the report.
  explicit ClAlleleReport(ClFragConfig& config = FragConfig);
  // Drops the grid's links to the records before the records go.
  virtual ~ClAlleleReport();

  // Operations the report grid frame calls through its own slots (same signatures).
  // Clears the charts' peak selections when the clicked cell shows a sample (the guard set
  // meanwhile), empties the grid to its header size with the header widths 35, 110, 55, 50,
  // frees the cell records and takes the viewer's dye flags again. False without a project.
  virtual bool ClearGrid();
  // "Allele Report", the project's header lines, "Report Style: " + the style's name, the
  // uncertain-only line when set, an empty line.
  virtual void WriteReportHeader(std::ostream& out);
  // The project's path with its file name's extension cut, + "_AlleleReport".
  virtual std::string GetDefaultFileName();
  // ClearGrid, then (with samples) the wait cursor and the style's builder; the table then has
  // at least one data row and one data column, and its header rows and columns fixed.
  virtual void BuildTable();
  // The Allele List for a project without a panel; for fragment and HID projects with a panel
  // the Allele List becomes the Marker Table; without a project the style is 0.
  virtual void ValidateReportStyle();

  // Own operations.
  // The transposed Allele Count: the samples run along the columns.
  virtual bool IsAlleleCountStyle() const;
  // The sample's shown allele peaks; every builder reads a sample's peaks through this.
  virtual const std::vector<St_AllelePeak*>& GetShownPeaks(ClSample* sample) const;

  // ---- Drawing, selection, opening and editing

  // The sort-by-marker key of one sample; keys compare field by field.
  struct St_MarkerScore {
    int primary = 0;           // minus the failing peaks of the marker, -5 without any peak of it
    int secondary = 0;         // minus the Check peaks
    float tertiary = 10000.0f; // the lowest score of the counted peaks
    friend bool operator>(const St_MarkerScore& a, const St_MarkerScore& b) {
      if (a.primary != b.primary) return a.primary > b.primary;
      if (a.secondary != b.secondary) return a.secondary > b.secondary;
      return a.tertiary > b.tertiary;
    }
  };

  // What the popup shows for the cell under the popup point.
  struct St_PopupState {
    ClLocus* marker = nullptr;  // the popup marker, also the new sortMarker
    std::string sortCaption;    // "Sort by Marker" (+ " " + the marker's name)
    bool sortEnabled = false;
    bool deleteBinColumnsVisible = false;
  };

  // The cell's texts over the grid's default drawing (the icon ids are quality codes). A name
  // in a header column that does not fit is cut at its end.
  void DrawReportCell(int col, int row, const ui::IRect& rect, int state, ui::DrawContext& ctx) const;
  // The whole text of a header-column cell that shows cut in rect; empty when it shows whole.
  std::string CutCellText(int col, int row, const ui::IRect& rect, const ui::TextMetrics& metrics) const;
  // Widens the sample column (column 1) to its longest name, up to half the grid's view, never
  // below its designed width; a width the user dragged stays. Returns the column's width.
  int FitSampleColumn(const ui::TextMetrics& metrics, int viewWidth);

  // Selects the grid cell that shows the sample and peak (peak null: the sample's row, or
  // column for the transposed Allele Count), scrolling it into view.
  virtual void SelectCellOf(ClSample* sample, St_AllelePeak* peak);
  // The sample's cell showing that bin site; the selection is collapsed to the current cell.
  virtual void SelectBinSiteCell(ClSample* sample, St_PeakSite* site);
  // The double click on the clicked cell (its sample's cell when it has no record): the viewer
  // shows the peak, bin site, chart or marker. ctrl: opening mode 2.
  void OpenClickedCell(bool ctrl);
  // One cell left (1), right (2), up (3) or down (4) within the data cells, then the double-click
  // action on the current cell.
  virtual void MoveSelection(int direction);
  // After the base's mouse-up: Alt on a peak cell shows the peak's info.
  void PeakInfoClick(const ui::GridMouse& e);
  // Ctrl + left click on a peak's cell (not in the Allele Count style, which has no peak of one
  // sample per cell to edit): the peak shown in its chart and the chart's Edit Allele opened on
  // it, as the report's help says. True when the click was one.
  bool EditAlleleClick(const ui::GridMouse& e);
  // Sets sortMarker from the cell under (mouseX, mouseY) and says what the popup shows.
  St_PopupState PreparePopup();
  // sortMode 0: the column sort (sortMarker dropped); 2: the sort by sortMarker.
  virtual void SortTable();
  // Rebuilds the table, sorted first when resort, keeping the place when resort or keepPosition.
  virtual void RefreshTable(bool resort, bool keepPosition);
  // The order of the samples by their key of sortMarker; false without a project or marker.
  bool SortSamplesByMarker(bool ascending, std::vector<int>& order);
  // The key of one sample for the marker (a ladder keeps the starting key).
  St_MarkerScore MarkerScoreOf(ClSample* sample, const ClLocus* marker) const;
  // "Sort by Marker": sortMode 2, then a sorted refresh when a sort marker is set.
  void SortByMarker(bool ascending);

  // The editing commands; each asks first and, when anything changed, runs the refresh after
  // an edit. True when peaks changed. kind 1 all, 2 undetermined, 3 checked peaks.
  bool DeleteSelectedPeaks(int kind);
  bool ConfirmSelectedPeaks();
  // Every shown sample that is neither disabled nor a ladder.
  bool DeleteAllUndetermined();
  bool ConfirmAllChecked();
  // A new peak measured at the current cell's bin site.
  bool InsertPeakAtBinSite();
  // The bin sites of the selected columns (rows when vertical) go; then a rebuild.
  void DeleteBinColumns();
  // The bin columns dialog through binSiteEditor; a refresh when it accepted.
  void EditBinColumns();
  // Position noted, project marked modified (alleles), position put back, charts reloaded,
  // table rebuilt at the same place.
  void RefreshAfterEdit();

  // The dialogs the report opens, given by the frame: the peak info (Alt+click) and the bin
  // columns dialog (customize flag, sites, dye count; true when accepted).
  std::function<void(ClSample*, St_AllelePeak*)> peakInfoPresenter;
  std::function<bool(bool& customize, ClPointerArray<St_BinSite>& sites, int dyeCount)> binSiteEditor;
  bool columnSortAscending = true;  // the popup's "Sort" direction
  bool markerSortAscending = true;  // the "Sort by Marker" direction

  // The binding's own part: the viewer as the allele viewer it is when it is one, the marker
  // filter from its tool bar, no guard, no sort marker.
  void BindAlleleViewer(ClSampleViewer* boundViewer);
  // Comments of the first panel marker of exactly that name; null without one or a panel.
  const char* GetMarkerComment(const std::string& markerName) const;
  // The project's path with its file name's extension cut, + "_PeakTable".
  std::string PeakTableFileName() const;
  // The "Peak Table" export: asks for a file (name box preset to PeakTableFileName), then writes
  // "Peak Table", the project's header lines and every sample's peak table (the visible dyes)
  // with CR LF line ends, through a temporary file renamed at the end. A file that cannot be
  // written is reported and nothing is left half written. False when nothing was saved.
  bool SavePeakTableText();

  int cellWidthUnit = 50;             // the width from which the builders derive column widths
  ClLocus* markerFilter = nullptr;    // not owned; set: Marker Table, Allele Count and grouped
                                      // Peak Table show this marker only
  bool selectionSyncGuard = false;    // while set, requests to select a cell are ignored
  St_AlleleReportSettings reportSettings;
  ClPointerArray<St_AlleleCellData> cellRecords;  // every cell record of the current table
  ClPointerArray<St_BinSite> binSites;            // the bin sites shown as columns
  ClAlleleReportViewer* alleleViewer = nullptr;   // not owned; the bound viewer as allele viewer
  ClLocus* sortMarker = nullptr;                  // not owned; the marker of the sort by marker
  std::vector<std::pair<int, int>> italicCells;   // (column, row) of cells drawn in italics
  std::function<void(St_AllelePeak*)> peakSelectedNotifier;
  bool editable = true;  // the editing commands work only while set

 protected:
  // The frame's form work around a build that has samples: before the builder and after the
  // table is finished.
  virtual void OnBuildStarted() {}
  virtual void OnBuildFinished() {}
  // The Ctrl key is down (a moved selection opens its cell as a double click with Ctrl would).
  virtual bool CtrlHeld() const { return false; }

 private:
  using PeakList = std::vector<St_AllelePeak*>;

  void BuildAlleleList();
  void BuildPeakTable();
  void BuildGroupedPeakTable();
  void BuildMarkerTableHorizontal();
  void BuildMarkerTableVertical();
  void BuildAlleleCount();

  // The samples in display order (rowOrder entries that still name a sample).
  std::vector<ClSample*> DisplayedSamples() const;
  // The sample's name column: its file name or the run information's sample name.
  std::string SampleLabel(const ClSample* sample) const;
  // The panel's markers whose dye is visible and which pass the marker filter (when useFilter).
  std::vector<ClLocus*> ShownMarkers(bool useFilter) const;
  bool IsDyeVisible(int dye) const { return dye >= 0 && dye < kDyeCount && dyeVisible[dye]; }
  // The shown peaks a sample lists in the Allele List and the plain Peak Table.
  PeakList ListedPeaks(ClSample* sample, bool peakTableTests) const;
  // The uncertain-only, low-score and (when sizeRange) size-range tests of the peak tables.
  bool PassesPeakTableTests(const St_AllelePeak* peak, bool markerNameTest, bool sizeRange) const;
  // The sample's kept peaks of a panel marker (the allele stage's per-marker list); null when
  // the sample has none for it.
  const PeakList* MarkerPeaksOf(ClSample* sample, ClLocus* marker) const;
  // The Marker Table's allele candidates before the completion steps; allPeaks counts the
  // sample's peaks of the marker before the quality and score filters.
  PeakList AlleleCandidates(ClSample* sample, ClLocus* marker, int* allPeaks = nullptr) const;
  bool IsDiploidExtension() const;
  // The base of a SNaPshot dye (G, A, C, T); empty for other projects and for the fifth dye.
  std::string DyeLetter(int dye) const;
  // One peak's cells of the selected columns from column first on; the first gets the peak
  // cell with the quality icon, the others plainRecord.
  void PutPeakRow(ClSample* sample, St_AllelePeak* peak, const std::vector<int>& columns, int first, int row,
                  St_AlleleCellData* plainRecord);
  St_AlleleCellData* Record(St_AlleleCellData* record);

  // The grid's cells as the builders write them (see the class comment).
  void SetCell(int col, int row, const std::string& text);
  void SetObject(int col, int row, St_CellData* object);
  void SetColCount(int count);
  void SetRowCount(int count);
  int ColCount() const;
  int RowCount() const;
  int AppendRow();
  // During a build: room for this many rows at once (a builder that appends many rows one by
  // one knows about how many it will write).
  void ReserveRows(int count);
  struct St_HeldCell {
    int col, row;
    bool hasText, hasObject;
    std::string text;
    St_CellData* object;
  };
  void ReleaseHeldCells();
  std::vector<St_HeldCell> heldCells_;
  int reservedRows_ = -1;  // during a build: the rows written; the grid may hold more
};

// The peak's score is below the current project's reject score (NaN counts as below); false
// when no project is current.
bool IsRejectedLowScore(const St_AllelePeak* peak);
// A confirmed, named peak repaired after saturation (quality reason SR).
bool IsConfirmedRepairedPeak(const St_AllelePeak* peak);

// The 17 peak-table column titles and default widths, by column index. Unlike the model's
// GetDefaultPeakTableColumns this leaves the program's current column widths alone.
const std::vector<std::string>& PeakColumnTitles();
const std::vector<int>& PeakColumnDefaultWidths();
// The title of a column index, empty for one outside the catalogue.
std::string PeakColumnTitle(int column);
