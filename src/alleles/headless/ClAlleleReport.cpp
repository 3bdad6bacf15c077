// ClAlleleReport.cpp: the allele report's records, style check, build dispatch, header lines,
// default names, shared peak tests and the "Peak Table" export.
#include "alleles/headless/ClAlleleReport.h"

#include <algorithm>
#include <cstring>
#include <ostream>
#include <sstream>

#include "alleles/headless/ClAlleleReportViewer.h"
#include "core/RunCursorSetup.h"
#include "model/ClProject.h"
#include "model/ClSample.h"
#include "model/NavigatorViews.h"
#include "model/PeakTableRows.h"
#include "model/St_ProjectSettings.h"
#include "panels/ClLocus.h"
#include "panels/ClPanel.h"
#include "panels/St_Peak.h"
#include "processing/data/ClAlleleData.h"
#include "ui/core/fit_width.h"
#include "ui/core/text_metrics.h"

namespace {

// Widths of header columns 0 to 3; no builder uses more header columns.
constexpr int kHeaderWidths[4] = {35, 110, 55, 50};

// Titles and default widths of the peak table columns, both indexed by the column number.
struct St_PeakColumnCatalogue {
  std::vector<std::string> titles;
  std::vector<int> widths;
};

const St_PeakColumnCatalogue& Catalogue() {
  // Built once, on the first call, and kept until the program ends, so the references handed out
  // by the accessors below stay valid.
  static const St_PeakColumnCatalogue catalogue = [] {
    // The model's function also resets the program's current column widths (the allele charts'
    // peak lists), which a report build must not do.
    int current[kPeakColumnCount];
    std::copy(std::begin(PeakColumnWidths), std::end(PeakColumnWidths), current);
    St_PeakColumnCatalogue c;
    GetDefaultPeakTableColumns(c.titles, c.widths);
    std::copy(std::begin(current), std::end(current), PeakColumnWidths);
    return c;
  }();
  return catalogue;
}

// Puts a CR before every LF without looking at what precedes it, so the input must use bare LF: an
// existing CR LF would become CR CR LF. The reserve is only a guess of one line break per 16
// characters.
std::string WithCrLf(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (char ch : text) {
    if (ch == '\n') out += '\r';
    out += ch;
  }
  return out;
}

}  // namespace

const std::vector<std::string>& PeakColumnTitles() { return Catalogue().titles; }
const std::vector<int>& PeakColumnDefaultWidths() { return Catalogue().widths; }
std::string PeakColumnTitle(int column) {
  return column >= 0 && column < kPeakColumnCount ? Catalogue().titles[size_t(column)] : std::string();
}

ClAlleleReport::St_AlleleCellData::St_AlleleCellData(ClSample* sample, int dye, int size)
    : St_CellData(sample, dye, size) {}

ClAlleleReport::St_AlleleCellData::St_AlleleCellData(ClSample* sample, ClLocus* locus)
    : St_CellData(sample, -1, -1), marker(locus) {
  if (locus) dye = locus->DyeIndex;
}

ClAlleleReport::St_AlleleCellData::St_AlleleCellData(ClSample* sample, St_AllelePeak* allelePeak, bool icon)
    : St_CellData(sample, -1, -1), peak(allelePeak), qualityIcon(icon ? 1 : 0) {
  if (allelePeak) {
    dye = allelePeak->Dye;
    // The cast cuts and does not round: a size of 123.46 becomes 1234 tenths.
    position = static_cast<int>(allelePeak->Size * 10.0f);
  }
}

// The inherited pointer is aimed at the report's own member, so both live equally long.
ClAlleleReport::ClAlleleReport(ClFragConfig& config) : reportSettings(config) { settings = &reportSettings; }

ClAlleleReport::~ClAlleleReport() {
  if (HasGrid()) table().model.clear();
}

bool ClAlleleReport::ClearGrid() {
  // The clicked cell has to be read before the grid and its records are emptied further down. The
  // guard keeps the cleared chart selection from coming back as a request to select a cell.
  if (const auto* clicked = static_cast<const St_AlleleCellData*>(GetCellData(clickedRow, clickedCol));
      clicked && clicked->GetSample() && alleleViewer) {
    selectionSyncGuard = true;
    alleleViewer->ClearPeakSelections();
    selectionSyncGuard = false;
  }
  // Cells held over from an earlier build could point at records that are about to be freed.
  heldCells_.clear();
  if (!ResetGrid()) return false;
  for (int c = 0; c < std::min(headerCols, 4); ++c) table().model.setColWidth(c, kHeaderWidths[c]);
  // Comes after ResetGrid, so that no grid cell still points at a record when the records are
  // freed.
  cellRecords.Clear();
  CopyViewerDyeVisibility();
  return true;
}

int ClAlleleReport::FitSampleColumn(const ui::TextMetrics& metrics, int viewWidth) {
  if (!HasGrid()) return 0;
  ui::GridModel& m = table().model;
  if (m.colCount() < 2) return 0;
  const int designed = kHeaderWidths[1];
  std::vector<int> widths;
  // The cast cuts the fraction of the measured width; the added 1 makes up for it, so that the
  // text is not clipped.
  for (int r = 0; r < m.rowCount(); ++r) widths.push_back(int(metrics.width(table().font, m.cell(1, r))) + 1);
  // The cell's text starts 1 pixel in and keeps 1 free at its right, beside the grid line.
  const auto dragged = draggedWidths.find(1);
  // A dragged width is taken as it is. Otherwise the upper bound is half the view but at least the
  // designed 110: a view of 600 allows 300, while a view of 150 would allow 75 and is raised to
  // 110, which keeps the upper bound from falling below the lower one.
  const int width = dragged != draggedWidths.end()
                        ? dragged->second
                        : ui::FitWidth(widths, {4, designed, std::max(designed, viewWidth / 2)});
  m.setColWidth(1, width);
  return width;
}

void ClAlleleReport::WriteReportHeader(std::ostream& out) {
  out << "Allele Report\n";
  if (project) project->WriteReportHeader(out);
  out << "Report Style: " << reportSettings.GetName() << "\n";
  if (*reportSettings.ShowUncertainOnly) out << "Data Type: Show Uncertains Only\n";
  out << "\n";
}

std::string ClAlleleReport::GetDefaultFileName() {
  // Only the file name's extension goes: a point in a folder name must not cut the folder.
  return WithoutExtension(project ? project->FilePath : std::string()) + "_AlleleReport";
}

std::string ClAlleleReport::PeakTableFileName() const {
  return WithoutExtension(project ? project->FilePath : std::string()) + "_PeakTable";
}

void ClAlleleReport::BuildTable() {
  // The grid is emptied even when there are no samples, but then neither build hook is called.
  if (!ClearGrid() || samples.empty()) return;
  __RunCursorSetup cursor;
  OnBuildStarted();
  // Rows are added to the grid in growing blocks while a builder appends them one by one; the
  // table is cut to the rows written at the end.
  reservedRows_ = RowCount();
  // An unknown style writes no cells, yet the steps after the switch still leave a table of valid
  // shape.
  switch (reportSettings.style) {
    case StyleAlleleList: BuildAlleleList(); break;
    case StyleMarkerTable:
      if (reportSettings.IsVertical) BuildMarkerTableVertical();
      else BuildMarkerTableHorizontal();
      break;
    case StylePeakTable:
      if (reportSettings.PeakTableOptions->PeakTable_IsGroupedByMarker) BuildGroupedPeakTable();
      else BuildPeakTable();
      break;
    case StyleAlleleCount: BuildAlleleCount(); break;
    default: break;
  }
  const int rows = reservedRows_;
  // Must be reset before SetRowCount, which otherwise would only note the count and leave the
  // spare rows in the grid. If 37 rows were written into a grid grown to 64, this cuts it to 37.
  reservedRows_ = -1;
  SetRowCount(rows);
  // A builder may leave fewer columns than header columns (the grouped Peak Table after a
  // two-column style); the table still gets its one data column.
  if (RowCount() <= headerRows) SetRowCount(headerRows + 1);
  if (ColCount() <= headerCols) SetColCount(headerCols + 1);
  // Waits until the last size change, since each of those may still release held cells. What
  // remains lies outside the finished table and is dropped.
  heldCells_.clear();
  // Set only now that at least one row and one column beyond the headers exist.
  table().model.setFixedRows(headerRows);
  table().model.setFixedCols(headerCols);
  OnBuildFinished();
}

// Falls back to the Allele List first and restores more only where the project allows it. With a
// panel any other chosen style is kept, without checking its range; without a panel it is lost. A
// chosen Allele List turns into the Marker Table only for a fragment type project with a panel.
void ClAlleleReport::ValidateReportStyle() {
  const int chosen = reportSettings.style;
  reportSettings.style = StyleAlleleList;
  if (!project) return;
  const bool hasPanel = project->CurrentPanel != nullptr;
  if (chosen != StyleAlleleList && hasPanel) {
    reportSettings.style = chosen;
    return;
  }
  if (hasPanel && IsFragmentAnalysisType(project->AnalysisType)) reportSettings.style = StyleMarkerTable;
}

bool ClAlleleReport::IsAlleleCountStyle() const {
  return reportSettings.style == StyleAlleleCount && reportSettings.IsVertical;
}

const std::vector<St_AllelePeak*>& ClAlleleReport::GetShownPeaks(ClSample* sample) const {
  return sample->AlleleData.ShownPeaks;
}

void ClAlleleReport::BindAlleleViewer(ClSampleViewer* boundViewer) {
  // A viewer of another type gives null here, and so no marker filter. The sort marker of the
  // earlier binding is dropped as well, since it may belong to another panel.
  alleleViewer = dynamic_cast<ClAlleleReportViewer*>(boundViewer);
  markerFilter = alleleViewer ? alleleViewer->GetCurrentMarker() : nullptr;
  selectionSyncGuard = false;
  sortMarker = nullptr;
}

const char* ClAlleleReport::GetMarkerComment(const std::string& markerName) const {
  if (!project || !project->CurrentPanel) return nullptr;
  // The comparison is exact, including case, and the result points into the marker, so it must not
  // be kept longer than the panel.
  for (const ClLocus* marker : project->CurrentPanel->Loci.GetVector())
    if (markerName == marker->MarkerTitle) return marker->MarkerComments;
  return nullptr;
}

bool ClAlleleReport::SavePeakTableText() {
  if (!project) return false;
  return SaveWithReportDialog(PeakTableFileName(), [this] {
    std::ostringstream text;
    text << "Peak Table\n";
    project->WriteReportHeader(text);
    project->Samples.ExportAlleleText(text, dyeVisible, true, true);
    // The parts above are joined first and converted in one pass, so each line break gets its CR
    // exactly once.
    return WithCrLf(text.str());
  });
}

std::string ClAlleleReport::SampleLabel(const ClSample* sample) const {
  return *reportSettings.ShowSampleFileName ? sample->GetFileName() : sample->Info.SampleName;
}

std::vector<ClLocus*> ClAlleleReport::ShownMarkers(bool useFilter) const {
  std::vector<ClLocus*> out;
  if (!project || !project->CurrentPanel) return out;
  // Keeps the panel's order. With useFilter false, or with no filter set, the dye's visibility
  // alone decides.
  for (ClLocus* marker : project->CurrentPanel->Loci.GetVector())
    if (IsDyeVisible(marker->DyeIndex) && (!useFilter || !markerFilter || marker == markerFilter))
      out.push_back(marker);
  return out;
}

const ClAlleleReport::PeakList* ClAlleleReport::MarkerPeaksOf(ClSample* sample, ClLocus* marker) const {
  const ClAlleleData& stage = sample->AlleleData;
  if (!stage.Panel) return nullptr;
  const std::vector<ClLocus*>& loci = stage.Panel->Loci.GetVector();
  // A ladder calls through a sub-panel of its own, whose markers are copies of the project's.
  auto at = std::find(loci.begin(), loci.end(), marker);
  // Tried only when the pointer itself is not in the list; a copy is recognised by dye and title
  // together, as the title alone could match a marker of another dye.
  if (at == loci.end())
    at = std::find_if(loci.begin(), loci.end(), [marker](const ClLocus* m) {
      return m->DyeIndex == marker->DyeIndex && std::strncmp(m->MarkerTitle, marker->MarkerTitle, sizeof m->MarkerTitle) == 0;
    });
  // The kept peak lists run parallel to the markers of the sample's own panel, so the index must
  // come from there: a marker third in a ladder's sub-panel uses list 2 wherever the project's
  // panel has it.
  const size_t index = static_cast<size_t>(at - loci.begin());
  // The list can be shorter than the panel, hence the second test.
  if (at == loci.end() || index >= stage.MarkerPeaksKept.size()) return nullptr;
  return &stage.MarkerPeaksKept[index];
}

// Hands the new record over to cellRecords, which keeps it until the next ClearGrid; the grid cell
// only borrows the pointer.
ClAlleleReport::St_AlleleCellData* ClAlleleReport::Record(St_AlleleCellData* record) {
  return cellRecords.Add(record);
}

void ClAlleleReport::SetCell(int col, int row, const std::string& text) {
  ui::GridModel& m = table().model;
  // Tests the grid's real size, which during a build can exceed RowCount, so a cell in a spare row
  // is written directly.
  if (col < m.colCount() && row < m.rowCount()) {
    m.setCell(col, row, text);
    return;
  }
  // A position has at most one held entry: a second text replaces the first, and a text joins an
  // object already held there. Text for column 6 of a five-column table waits here until the count
  // reaches 7.
  for (St_HeldCell& held : heldCells_)
    if (held.col == col && held.row == row) {
      held.text = text;
      held.hasText = true;
      return;
    }
  heldCells_.push_back({col, row, true, false, text, nullptr});
}

void ClAlleleReport::SetObject(int col, int row, St_CellData* object) {
  ui::GridModel& m = table().model;
  if (col < m.colCount() && row < m.rowCount()) {
    m.setObject(col, row, object);
    return;
  }
  for (St_HeldCell& held : heldCells_)
    if (held.col == col && held.row == row) {
      held.object = object;
      held.hasObject = true;
      return;
    }
  // Marked as having no text, so that releasing it does not blank a text the cell has received in
  // the meantime.
  heldCells_.push_back({col, row, false, true, std::string(), object});
}

void ClAlleleReport::ReleaseHeldCells() {
  ui::GridModel& m = table().model;
  auto inside = [&m](const St_HeldCell& held) { return held.col < m.colCount() && held.row < m.rowCount(); };
  for (const St_HeldCell& held : heldCells_) {
    // Cells still outside stay held for a later growth of the table.
    if (!inside(held)) continue;
    if (held.hasText) m.setCell(held.col, held.row, held.text);
    if (held.hasObject) m.setObject(held.col, held.row, held.object);
  }
  // Uses the same test as the loop, so exactly the cells just written are removed.
  heldCells_.erase(std::remove_if(heldCells_.begin(), heldCells_.end(), inside), heldCells_.end());
}

void ClAlleleReport::SetColCount(int count) {
  table().model.setColCount(count);
  if (!heldCells_.empty()) ReleaseHeldCells();
}

void ClAlleleReport::SetRowCount(int count) {
  ui::GridModel& m = table().model;
  // Outside a build the count goes straight to the grid. During one only the written count
  // follows, and the grid never shrinks.
  if (reservedRows_ < 0) {
    m.setRowCount(count);
  } else {
    // Rows beyond the count written so far hold nothing a later row would not write: cells
    // written there appear when the count reaches them, as held cells do.
    reservedRows_ = std::max(0, count);
    // Doubling keeps appending cheap: going from 10 to 11 rows makes the grid 20 rows long, and
    // the next nine appends need no resize.
    if (reservedRows_ > m.rowCount()) m.setRowCount(std::max(reservedRows_, 2 * m.rowCount()));
  }
  if (!heldCells_.empty()) ReleaseHeldCells();
}

void ClAlleleReport::ReserveRows(int count) {
  ui::GridModel& m = table().model;
  // Enlarges the grid only. reservedRows_ stays as it is, so RowCount and the next AppendRow are
  // not affected.
  if (reservedRows_ >= 0 && count > m.rowCount()) m.setRowCount(count);
}

int ClAlleleReport::ColCount() const { return table().model.colCount(); }
// During a build this is the number of rows written and not the grid's size, which includes the
// spare ones.
int ClAlleleReport::RowCount() const { return reservedRows_ >= 0 ? reservedRows_ : table().model.rowCount(); }

// Returns the index of the new row: with 3 rows present the count becomes 4 and the result is 3.
int ClAlleleReport::AppendRow() {
  SetRowCount(RowCount() + 1);
  return RowCount() - 1;
}

bool IsRejectedLowScore(const St_AllelePeak* peak) {
  if (!gCurrentSettings) return false;
  // Written as a negated >= because every comparison with NaN is false, so a plain < would let
  // such a score through. A score equal to the reject score is not rejected.
  return !(peak->Score >= gCurrentSettings->Options.RejectScore);
}

bool IsConfirmedRepairedPeak(const St_AllelePeak* peak) {
  const std::vector<uint16_t>& reasons = peak->QualityReasons;
  return peak->Confirmed && peak->AlleleName[0] != 0 &&
         std::find(reasons.begin(), reasons.end(), uint16_t(ReasonSaturationRepaired)) != reasons.end();
}

std::vector<ClSample*> ClAlleleReport::DisplayedSamples() const {
  // Samples collected anew while a project runs may be fewer than the display order names.
  std::vector<ClSample*> out;
  out.reserve(rowOrder.size());
  // Keeps the display order and skips indexes without a sample: the order 2, 0, 5 with three
  // samples gives samples 2 and 0.
  for (int index : rowOrder)
    if (index >= 0 && static_cast<size_t>(index) < samples.size()) out.push_back(samples[size_t(index)]);
  return out;
}
