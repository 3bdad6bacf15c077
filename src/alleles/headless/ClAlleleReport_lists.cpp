// ClAlleleReport_lists.cpp: the Allele List and the Peak Table, plain (peak or panel-bound
// layout) and grouped by marker.
#include <algorithm>
#include <cstring>

#include "alleles/headless/ClAlleleReport.h"
#include "model/ClProject.h"
#include "model/ClSample.h"
#include "model/PeakTableRows.h"
#include "panels/ClLocus.h"
#include "panels/ClPanel.h"
#include "panels/St_Allele.h"
#include "panels/St_Peak.h"

namespace {

// Builds three layouts of a project's peaks: a row of peak labels per sample, a row per peak with
// chosen columns, and a row per sample and marker with the peaks side by side. ListedPeaks and
// PassesPeakTableTests decide which peaks appear, and PutPeakRow writes one peak for both peak
// table layouts. Texts go in through SetCell, while SetObject attaches a record that leads from a
// cell back to its sample, peak or marker. cellRecords is cleared before a builder makes its first
// record.
int PeakColumnWidth(int column, int fallback) {
  return column >= 0 && column < kPeakColumnCount ? PeakColumnDefaultWidths()[size_t(column)] : fallback;
}

// Label is a fixed-size array that may be full and lack a terminator, so the scan stops at its
// size.
std::string BinLabel(const St_Allele* bin) { return std::string(bin->Label, strnlen(bin->Label, sizeof bin->Label)); }

}  // namespace

// The quality settings apply in every call, the marker name and size tests only on request.
// Deleted peaks and hidden dyes are not looked at here; the callers sort those out themselves.
bool ClAlleleReport::PassesPeakTableTests(const St_AllelePeak* peak, bool markerNameTest, bool sizeRange) const {
  if (*reportSettings.ShowUncertainOnly && peak->GetQuality() == PeakPass) return false;
  if (!*reportSettings.ShowPossiblyTrueAlleles && IsRejectedLowScore(peak)) return false;
  if (markerNameTest && peak->MarkerName[0] == 0) return false;
  if (sizeRange) {
    const St_PeakTableOptions& o = *reportSettings.PeakTableOptions;
    // Both ends are inside: with a range of 100 to 400, size 400 stays and 400.1 goes. The negated
    // form also rejects a size that is not a number.
    if (!(peak->Size >= float(o.PeakTable_SizeStart) && peak->Size <= float(o.PeakTable_SizeEnd))) return false;
  }
  return true;
}

// Keeps the order of GetShownPeaks and leaves out deleted peaks, hidden dyes and the sample's
// sizing standard. With peakTableTests false the marker name and size range options have no
// effect, but the quality settings still do.
ClAlleleReport::PeakList ClAlleleReport::ListedPeaks(ClSample* sample, bool peakTableTests) const {
  const St_PeakTableOptions& o = *reportSettings.PeakTableOptions;
  PeakList out;
  for (St_AllelePeak* peak : GetShownPeaks(sample)) {
    if (!IsDyeVisible(peak->Dye) || peak->Dye == sample->SizingState.StandardDye || peak->Deleted) continue;
    const bool passes = peakTableTests
                            ? PassesPeakTableTests(peak, o.PeakTable_IsAbideByPanel, o.PeakTable_IsInSizeRange)
                            : PassesPeakTableTests(peak, false, false);
    if (passes) out.push_back(peak);
  }
  return out;
}

// Fills one cell per entry of columns, starting at column first. The first cell gets a record of
// its own, made with true; the others share plainRecord, which the caller must have made for the
// same sample and peak.
void ClAlleleReport::PutPeakRow(ClSample* sample, St_AllelePeak* peak, const std::vector<int>& columns, int first,
                                int row, St_AlleleCellData* plainRecord) {
  PeakTableRow texts;
  FillPeakTableRow(peak, texts);
  SetPeakRowSampleComment(peak, texts, sample->StatusMessage.c_str());
  for (size_t c = 0; c < columns.size(); ++c) {
    const int column = columns[c];
    const int col = first + static_cast<int>(c);
    // The entries are column ids that index texts; an id out of range gives an empty cell.
    SetCell(col, row, column >= 0 && size_t(column) < texts.size() ? texts[size_t(column)] : std::string());
    SetObject(col, row, c == 0 ? Record(new St_AlleleCellData(sample, peak, true)) : plainRecord);
  }
}

// The first pass gathers the peaks and widens the grid to the longest list, the second fills the
// rows. Sample i sits in row i + 1, below the headings.
void ClAlleleReport::BuildAlleleList() {
  headerRows = 1;
  headerCols = 2;
  const std::vector<ClSample*> shown = DisplayedSamples();
  if (shown.empty()) return;
  SetRowCount(static_cast<int>(shown.size()) + 1);
  std::vector<PeakList> listed(shown.size());
  size_t widest = 0;
  for (size_t i = 0; i < shown.size(); ++i) {
    if (shown[i]->IsDisabled()) continue;
    listed[i] = ListedPeaks(shown[i], false);
    // Only the excess over the widest list so far adds columns. Lists of 3, 2 and 5 peaks add AL
    // #1 to #3, then nothing, then #4 and #5, for 7 columns in all.
    if (listed[i].size() <= widest) continue;
    SetColCount(headerCols + static_cast<int>(listed[i].size()));
    for (size_t k = widest; k < listed[i].size(); ++k) {
      const int col = headerCols + static_cast<int>(k);
      SetCell(col, 0, "AL #" + std::to_string(k + 1));
      table().model.setColWidth(col, cellWidthUnit);
    }
    widest = listed[i].size();
  }
  cellRecords.Clear();
  for (size_t i = 0; i < shown.size(); ++i) {
    ClSample* s = shown[i];
    const int row = static_cast<int>(i) + 1;
    St_AlleleCellData* sampleCell = Record(new St_AlleleCellData(s, -1, -1));
    SetObject(0, row, sampleCell);
    SetObject(1, row, sampleCell);
    SetCell(0, row, std::to_string(i + 1));
    SetCell(1, row, SampleLabel(s));
    if (s->IsDisabled()) {
      // A separate record, because the flag must not reach sampleCell, which the first two columns
      // share.
      St_AlleleCellData* disabled = Record(new St_AlleleCellData(s, -1, -1));
      disabled->flag = 1;
      SetObject(2, row, disabled);
      SetCell(2, row, "Disabled: " + s->StatusMessage);
      continue;
    }
    for (size_t k = 0; k < listed[i].size(); ++k) {
      St_AllelePeak* peak = listed[i][k];
      const int col = 2 + static_cast<int>(k);
      SetObject(col, row, Record(new St_AlleleCellData(s, peak, true)));
      SetCell(col, row, peak->GetLabel());
    }
  }
}

// Without panel binding, each peak from ListedPeaks gives a row. With it, the rows follow the
// panel's markers and bins, so that a bin without a peak keeps its place.
void ClAlleleReport::BuildPeakTable() {
  headerRows = 1;
  headerCols = 2;
  cellRecords.Clear();
  const std::vector<int>& columns = *reportSettings.PeakTableColumn;
  SetRowCount(1);
  // One column beyond the sample name is kept even when no peak columns are chosen, since a sample
  // without rows writes its message into column 2.
  SetColCount(2 + std::max<int>(1, static_cast<int>(columns.size())));
  SetCell(0, 0, "");
  SetCell(1, 0, "Sample");
  for (size_t c = 0; c < columns.size(); ++c) {
    SetCell(2 + int(c), 0, PeakColumnTitle(columns[c]));
    table().model.setColWidth(2 + int(c), PeakColumnWidth(columns[c], cellWidthUnit));
  }
  const St_PeakTableOptions& options = *reportSettings.PeakTableOptions;
  const bool hideExtra = *reportSettings.HideExtraSampleName;
  // With the blank symbol switched off, the panel option still acts through ListedPeaks, which
  // then demands a marker name.
  const bool panelBound =
      project->CurrentPanel && options.PeakTable_IsAbideByPanel && *reportSettings.ShowSymbolForBlankMarker;
  const std::vector<ClSample*> shown = DisplayedSamples();
  // At most one row per shown peak or per bin, and one for a sample without any.
  int rowsAtMost = 1;
  for (ClSample* s : shown) {
    rowsAtMost += 1 + (panelBound ? 0 : static_cast<int>(GetShownPeaks(s).size()));
    if (panelBound)
      for (ClLocus* marker : project->CurrentPanel->Loci.GetVector()) rowsAtMost += marker->GetCount();
  }
  // An upper bound, as peaks are counted before the tests: two samples with 10 and 4 shown peaks
  // give 1 + 11 + 5 = 17.
  ReserveRows(rowsAtMost);

  for (size_t i = 0; i < shown.size(); ++i) {
    ClSample* s = shown[i];
    const std::string name = SampleLabel(s);
    int written = 0;
    // Number and name on every row, or with hideExtra on the sample's first row only.
    auto label = [&](int row) {
      // Reads written as the count before this row, so callers must increment it after calling
      // label. The number shown is the grid row, or with hideExtra the sample's position.
      if (!hideExtra) {
        SetCell(0, row, std::to_string(row));
        SetCell(1, row, name);
      } else if (written == 0) {
        SetCell(0, row, std::to_string(i + 1));
        SetCell(1, row, name);
      }
    };
    auto peakRow = [&](St_AllelePeak* peak) {
      const int row = AppendRow();
      St_AlleleCellData* plain = Record(new St_AlleleCellData(s, peak, false));
      label(row);
      SetObject(0, row, plain);
      SetObject(1, row, plain);
      PutPeakRow(s, peak, columns, 2, row, plain);
      ++written;
    };

    if (!s->IsDisabled() && !panelBound) {
      for (St_AllelePeak* peak : ListedPeaks(s, true)) peakRow(peak);
    } else if (!s->IsDisabled()) {
      for (ClLocus* marker : project->CurrentPanel->Loci.GetVector()) {
        if (!IsDyeVisible(marker->DyeIndex) || marker->DyeIndex == s->SizingState.StandardDye) continue;
        const PeakList* markerPeaks = MarkerPeaksOf(s, marker);
        for (St_Allele* bin : marker->GetVector()) {
          const std::string binLabel = BinLabel(bin);
          St_AllelePeak* found = nullptr;
          if (markerPeaks)
            for (St_AllelePeak* p : *markerPeaks)
              if (p->GetLabel() == binLabel) {
                found = p;
                break;
              }
          if (found && !found->Deleted) {
            // A peak that is present but fails the tests gives no row at all. The symbol row below
            // is for a bin whose peak is absent or deleted.
            if (PassesPeakTableTests(found, true, options.PeakTable_IsInSizeRange)) peakRow(found);
            continue;
          }
          // A bin without its peak: the bin's place, the symbol in the columns a peak would fill.
          const int row = AppendRow();
          St_AlleleCellData* markerCell = Record(new St_AlleleCellData(s, marker));
          label(row);
          SetObject(0, row, markerCell);
          SetObject(1, row, markerCell);
          for (size_t c = 0; c < columns.size(); ++c) {
            const int col = 2 + static_cast<int>(c);
            switch (columns[c]) {
              case ColDye:
                SetCell(col, row, DyeColorName(marker->DyeIndex));
                SetObject(col, row, markerCell);
                break;
              case ColMarker:
                SetCell(col, row, marker->MarkerTitle);
                SetObject(col, row, markerCell);
                break;
              case ColAllele: SetCell(col, row, binLabel); break;
              default: SetCell(col, row, *reportSettings.SymbolForBlankMarker); break;
            }
          }
          ++written;
        }
      }
    }
    if (written > 0) continue;
    // A disabled sample, or one without a row of its own, still shows once.
    const int row = AppendRow();
    St_AlleleCellData* sampleCell = Record(new St_AlleleCellData(s, -1, -1));
    SetCell(0, row, std::to_string(row));
    SetCell(1, row, name);
    SetCell(2, row, s->IsDisabled() ? s->StatusMessage : std::string("NIL"));
    for (int col = 0; col < 3; ++col) SetObject(col, row, sampleCell);
  }
}

// The peaks of a marker stand in groups of m columns from column 3 on. Peak k, counted from 0,
// starts at 3 + k * m, so with m = 4 the third peak starts at column 11.
void ClAlleleReport::BuildGroupedPeakTable() {
  headerRows = 1;
  headerCols = 3;
  cellRecords.Clear();
  SetCell(0, 0, "");
  SetCell(1, 0, "Sample");
  SetCell(2, 0, "Marker");
  if (!project->CurrentPanel) return;
  const std::vector<int>& columns = *reportSettings.MarkerGroupedPeakTableColumn;
  const size_t m = columns.size();
  const bool hideExtra = *reportSettings.HideExtraSampleName;
  const bool sizeRange = reportSettings.PeakTableOptions->PeakTable_IsInSizeRange;
  size_t widest = 0;
  const std::vector<ClSample*> shown = DisplayedSamples();

  for (size_t i = 0; i < shown.size(); ++i) {
    ClSample* s = shown[i];
    const std::string name = SampleLabel(s);
    // Added before the markers are looked at, so a sample that is disabled or has no marker to
    // show still appears. The first marker shown reuses this row; later ones append their own.
    const int firstRow = AppendRow();
    // Column 3 must exist for a status message or blank symbol even if no peak has widened the
    // grid yet.
    if (ColCount() <= 3) SetColCount(4);
    St_AlleleCellData* sampleCell = Record(new St_AlleleCellData(s, -1, -1));
    SetCell(0, firstRow, std::to_string(firstRow));
    SetCell(1, firstRow, name);
    SetObject(0, firstRow, sampleCell);
    SetObject(1, firstRow, sampleCell);
    if (s->IsDisabled()) {
      SetCell(3, firstRow, s->StatusMessage);
      SetObject(3, firstRow, sampleCell);
      continue;
    }
    bool firstMarker = true;
    for (ClLocus* marker : project->CurrentPanel->Loci.GetVector()) {
      if (!IsDyeVisible(marker->DyeIndex) || marker->DyeIndex == s->SizingState.StandardDye) continue;
      if (markerFilter && marker != markerFilter) continue;
      PeakList kept;
      // Set before the tests run, so a marker whose named peaks are all filtered out gets an empty
      // row, while the symbol is left to a marker with no named peak.
      bool anyNamed = false;
      if (const PeakList* markerPeaks = MarkerPeaksOf(s, marker))
        for (St_AllelePeak* p : *markerPeaks) {
          if (p->Deleted || p->MarkerName[0] == 0) continue;
          anyNamed = true;
          if (PassesPeakTableTests(p, true, sizeRange)) kept.push_back(p);
        }
      if (kept.empty() && !*reportSettings.ShowSymbolForBlankMarker) continue;
      const int row = firstMarker ? firstRow : AppendRow();
      St_AlleleCellData* markerCell = Record(new St_AlleleCellData(s, marker));
      if (!hideExtra) {
        SetCell(0, row, std::to_string(row));
        SetCell(1, row, name);
      } else if (firstMarker) {
        SetCell(0, row, std::to_string(i + 1));
        SetCell(1, row, name);
      }
      firstMarker = false;
      SetObject(0, row, sampleCell);
      SetObject(1, row, sampleCell);
      SetCell(2, row, marker->MarkerTitle);
      SetObject(2, row, markerCell);
      // With m = 4, going from 1 peak to 3 sets 3 + 12 = 15 columns and writes headings for #2 and
      // #3 only.
      if (kept.size() > widest) {
        SetColCount(3 + static_cast<int>(m * kept.size()));
        for (size_t k = widest; k < kept.size(); ++k)
          for (size_t c = 0; c < m; ++c) {
            const int col = 3 + static_cast<int>(k * m + c);
            SetCell(col, 0, PeakColumnTitle(columns[c]) + "#" + std::to_string(k + 1));
            // The first column of each peak is wider, so its quality icon leaves room for the text.
            table().model.setColWidth(col, PeakColumnWidth(columns[c], cellWidthUnit) + (c == 0 ? 16 : 0));
          }
        widest = kept.size();
      }
      for (size_t k = 0; k < kept.size(); ++k)
        PutPeakRow(s, kept[k], columns, 3 + static_cast<int>(k * m), row,
                   Record(new St_AlleleCellData(s, kept[k], false)));
      if (!anyNamed) {
        SetCell(3, row, *reportSettings.SymbolForBlankMarker);
        SetObject(3, row, markerCell);
      }
    }
  }
}
