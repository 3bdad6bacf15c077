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
  bool IsDyeVisible(int dye) const { return dye >= 0 && dye < 5 && dyeVisible[dye]; }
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
