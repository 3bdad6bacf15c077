// ClAlleleReport_markers.cpp: the Marker Table, one row per sample (horizontal) or one row per
// sample and marker (vertical).
#include <cstring>

#include "alleles/headless/ClAlleleReport.h"
#include "core/TextUtils.h"
#include "model/ClProject.h"
#include "model/ClSample.h"
#include "panels/ClLocus.h"
#include "panels/ClPanel.h"
#include "panels/St_Peak.h"
#include "ui/core/number_text.h"

namespace {

// Builds the table of allele calls per marker, either with the markers as column blocks or with a
// row for each sample and marker. Both builders take their peaks from AlleleCandidates, let
// IsDiploidExtension decide whether a lone call is shown twice, and add the base from DyeLetter to
// the text. They collect the positions of confirmed repaired peaks in italicCells, which each
// clears at its start together with cellRecords. Samples and markers come from DisplayedSamples
// and ShownMarkers.
constexpr int kSnapshotType = 1;  // "SNaPshot" in the analysis-type table

bool PassOrCheck(const St_AllelePeak* peak) {
  const En_PeakQuality q = peak->GetQuality();
  return q == PeakPass || q == PeakCheck;
}

}  // namespace

// Picks the live peaks that match the marker in both dye and name. allPeaks, which may be null,
// receives the count before the quality settings apply, so a caller can tell a marker without
// peaks from one whose peaks were filtered out.
ClAlleleReport::PeakList ClAlleleReport::AlleleCandidates(ClSample* sample, ClLocus* marker, int* allPeaks) const {
  PeakList out;
  int all = 0;
  for (St_AllelePeak* peak : GetShownPeaks(sample)) {
    if (peak->Dye != marker->DyeIndex || peak->Deleted ||
        std::strncmp(peak->MarkerName, marker->MarkerTitle, sizeof peak->MarkerName) != 0)
      continue;
    ++all;
    if (*reportSettings.ShowUncertainOnly && peak->GetQuality() == PeakPass) continue;
    if (!*reportSettings.ShowPossiblyTrueAlleles && IsRejectedLowScore(peak)) continue;
    out.push_back(peak);
  }
  if (allPeaks) *allPeaks = all;
  return out;
}

bool ClAlleleReport::IsDiploidExtension() const {
  return reportSettings.FragmentOptions->Fragment_IsAutoExtendDiploid && project->CurrentPanel &&
         project->CurrentPanel->n_Ploidy == 2;
}

// Dyes 0 to 3 give G, A, C and T in that order. An empty result tells the callers to add no
// letter.
std::string ClAlleleReport::DyeLetter(int dye) const {
  // The fifth dye carries no base.
  if (project->AnalysisType != kSnapshotType || dye < 0 || dye >= 4) return std::string();
  return std::string(1, "GACT"[dye]);
}

// Markers form the outer loop because columns can only be appended at the right edge: a marker's
// block must reach its full width over all samples before the next marker starts. Without a panel
// the table keeps just the sample columns.
void ClAlleleReport::BuildMarkerTableHorizontal() {
  cellRecords.Clear();
  binSites.Clear();
  reportSettings.IsCustomizeBinColumns = false;
  italicCells.clear();
  headerRows = 1;
  headerCols = 2;
  const std::vector<ClSample*> shown = DisplayedSamples();
  SetColCount(2);
  SetRowCount(static_cast<int>(shown.size()) + 1);
  if (shown.empty()) return;
  for (size_t i = 0; i < shown.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    St_AlleleCellData* rowCell = Record(new St_AlleleCellData(shown[i], -1, -1));
    SetCell(0, row, std::to_string(i + 1));
    SetCell(1, row, SampleLabel(shown[i]));
    SetObject(0, row, rowCell);
    SetObject(1, row, rowCell);
  }
  if (!project->CurrentPanel) return;

  const int markerWidth = static_cast<int>(cellWidthUnit * 1.5);
  const bool diploid = IsDiploidExtension();
  int k = 0;
  for (ClLocus* marker : ShownMarkers(true)) {
    ++k;
    // The marker's block starts at the current right edge; its cells are addressed from c0 on.
    const int c0 = ColCount();
    St_AlleleCellData* markerCell = Record(new St_AlleleCellData(nullptr, marker));
    SetColCount(c0 + 1);
    SetCell(c0, 0, marker->MarkerTitle);
    SetObject(c0, 0, markerCell);
    table().model.setColWidth(c0, markerWidth);
    int n = 1;
    // Columns beyond the marker's first have the marker's record and no header text.
    auto widen = [&](int count) {
      // n is the width the block has reached, so a smaller count changes nothing. With n = 1, a
      // sample with 3 candidates adds two columns and later samples with 3 add none.
      for (; n < count; ++n) {
        SetColCount(ColCount() + 1);
        SetObject(ColCount() - 1, 0, markerCell);
        table().model.setColWidth(ColCount() - 1, markerWidth);
      }
    };
    for (size_t i = 0; i < shown.size(); ++i) {
      ClSample* s = shown[i];
      const int row = static_cast<int>(i) + 1;
      if (s->IsDisabled()) {
        // Every marker writes the text into the same place: the first marker's first column.
        St_AlleleCellData* disabled = Record(new St_AlleleCellData(s, -1, -1));
        disabled->flag = 1;
        SetCell(headerCols, row, "Disabled: " + s->StatusMessage);
        SetObject(headerCols, row, disabled);
        continue;
      }
      if (s->IsAllelicLadder()) {
        // A ladder row carries one text for the whole row, so it is written during the first
        // marker only.
        if (k != 1) continue;
        St_AlleleCellData* ladder = Record(new St_AlleleCellData(s, -1, -1));
        ladder->flag = 1;
        if (ColCount() < headerCols + 1) SetColCount(headerCols + 1);
        SetCell(headerCols, row, s->LadderSample == s ? "Ladder" : "Ladder Sample");
        SetObject(headerCols, row, ladder);
        continue;
      }
      PeakList candidates = AlleleCandidates(s, marker);
      // A lone accepted peak stands for two equal alleles: a single 12 is shown as 12 and 12.
      if (diploid && candidates.size() == 1 && PassOrCheck(candidates[0])) candidates.push_back(candidates[0]);
      // A pair of one accepted peak and one PeakNonRealPeak shows the accepted one twice, with the
      // copy beside it and the order kept: 12 and a non-real 14 become 12, 12, 14. This does not
      // depend on the diploid setting.
      if (candidates.size() == 2) {
        const En_PeakQuality first = candidates[0]->GetQuality();
        const En_PeakQuality second = candidates[1]->GetQuality();
        if (PassOrCheck(candidates[0]) && second == PeakNonRealPeak) candidates.insert(candidates.begin(), candidates[0]);
        else if (first == PeakNonRealPeak && PassOrCheck(candidates[1])) candidates.push_back(candidates[1]);
      }
      if (candidates.empty()) {
        if (*reportSettings.ShowSymbolForBlankMarker) SetCell(c0, row, *reportSettings.SymbolForBlankMarker);
        // The blank cell still gets a record, so it leads to its sample and marker even when no
        // symbol is shown.
        SetObject(c0, row, Record(new St_AlleleCellData(s, marker)));
        continue;
      }
      widen(static_cast<int>(candidates.size()));
      for (size_t j = 0; j < candidates.size(); ++j) {
        St_AllelePeak* peak = candidates[j];
        const int col = c0 + static_cast<int>(j);
        const std::string letter = DyeLetter(marker->DyeIndex);
        SetCell(col, row, letter.empty() ? peak->GetLabel() : peak->GetLabel() + "(" + letter + ")");
        if (IsConfirmedRepairedPeak(peak)) italicCells.emplace_back(col, row);
        St_AlleleCellData* cell = Record(new St_AlleleCellData(s, peak, true));
        cell->marker = marker;
        SetObject(col, row, cell);
      }
      // The star takes the place of a second allele, so the block needs two columns even if no
      // sample has two candidates.
      if (candidates.size() == 1 && candidates[0]->GetQuality() == PeakUndetermined) {
        widen(2);
        SetCell(c0 + 1, row, "*");
      }
    }
  }
}

// Appends a row for each sample and marker and widens the grid as longer candidate lists turn up.
// Disabled samples and a sample that is its own ladder get no rows.
void ClAlleleReport::BuildMarkerTableVertical() {
  headerRows = 1;
  headerCols = 3;
  SetColCount(3);
  SetRowCount(1);
  SetCell(0, 0, "");
  SetCell(1, 0, "Sample");
  SetCell(2, 0, "Marker");
  cellRecords.Clear();
  italicCells.clear();
  const St_FragmentOptions& f = *reportSettings.FragmentOptions;
  // The area is shown but, as the stored layout has it, does not widen the column.
  const int alleleWidth = cellWidthUnit * (int(f.Fragment_IsShowAlleleName) + int(f.Fragment_IsShowAlleleSize) +
                                           int(f.Fragment_IsShowAlleleHeight) + int(f.Fragment_isShowAlleleScore));
  const bool diploid = IsDiploidExtension();
  const bool hideExtra = *reportSettings.HideExtraSampleName;
  const std::vector<ClLocus*> markers = ShownMarkers(true);
  const std::vector<ClSample*> shown = DisplayedSamples();
  int counter = 0;
  for (size_t i = 0; i < shown.size(); ++i) {
    ClSample* s = shown[i];
    if (s->IsDisabled() || s->LadderSample == s) continue;
    St_AlleleCellData* sampleCell = Record(new St_AlleleCellData(s, -1, -1));
    bool first = true;
    for (ClLocus* marker : markers) {
      St_AlleleCellData* markerCell = Record(new St_AlleleCellData(s, marker));
      int allPeaks = 0;
      PeakList candidates = AlleleCandidates(s, marker, &allPeaks);
      std::vector<std::string> symbols;
      // Tests the count before filtering: a marker whose peaks were all filtered out stays empty
      // and gets no symbol. Symbols and candidates therefore never share a row.
      if (allPeaks == 0 && *reportSettings.ShowSymbolForBlankMarker)
        symbols.push_back(*reportSettings.SymbolForBlankMarker);
      if (diploid) {
        // In a diploid panel the blank symbol is doubled like a lone call, one for each expected
        // allele.
        if (candidates.size() == 1 && PassOrCheck(candidates[0])) candidates.push_back(candidates[0]);
        else if (symbols.size() == 1) symbols.push_back(symbols[0]);
      }
      for (int col = ColCount(); col < headerCols + static_cast<int>(candidates.size()); ++col) {
        SetColCount(col + 1);
        table().model.setColWidth(col, alleleWidth);
      }
      const int row = AppendRow();
      ++counter;
      if (!hideExtra || first) {
        // With hideExtra the number is the sample's position in shown, so skipped samples leave
        // gaps. Otherwise it counts the rows written.
        SetCell(0, row, std::to_string(hideExtra ? int(i) + 1 : counter));
        SetCell(1, row, SampleLabel(s));
        first = false;
      }
      SetObject(0, row, sampleCell);
      SetObject(1, row, sampleCell);
      SetCell(2, row, marker->MarkerTitle);
      SetObject(2, row, markerCell);
      for (size_t j = 0; j < candidates.size(); ++j) {
        St_AllelePeak* peak = candidates[j];
        std::string text = f.Fragment_IsShowAlleleName ? peak->GetLabel() : std::string();
        std::vector<std::string> fields;
        if (f.Fragment_IsShowAlleleName && !DyeLetter(marker->DyeIndex).empty())
          fields.push_back(DyeLetter(marker->DyeIndex));
        if (f.Fragment_IsShowAlleleSize) fields.push_back(FormatFloatFixed(peak->Size, 1));
        if (f.Fragment_IsShowAlleleHeight) fields.push_back(std::to_string(peak->Height));
        if (f.Fragment_IsShowAlleleArea) fields.push_back(std::to_string(peak->Area));
        if (f.Fragment_isShowAlleleScore) {
          // Half up to one decimal, as whole tenths.
          const int tenths = static_cast<int>(peak->Score * 100 + 5) / 10;
          fields.push_back(ui::formatCompact(tenths * 0.1, 1));
        }
        // With name, size and height switched on, the text reads like "12 (151.2, 830)".
        for (size_t n = 0; n < fields.size(); ++n) text += (n == 0 ? " (" : ", ") + fields[n];
        if (!fields.empty()) text += ")";
        const int col = headerCols + static_cast<int>(j);
        SetCell(col, row, text);
        if (IsConfirmedRepairedPeak(peak)) italicCells.emplace_back(col, row);
        SetObject(col, row, Record(new St_AlleleCellData(s, peak, true)));
      }
      for (size_t j = 0; j < symbols.size(); ++j) {
        SetCell(headerCols + static_cast<int>(j), row, symbols[j]);
        SetObject(headerCols + static_cast<int>(j), row, markerCell);
      }
    }
  }
  // Written last, because the number of allele columns is known only after all rows are done.
  for (int col = headerCols; col < ColCount(); ++col) SetCell(col, 0, "Allele#" + std::to_string(col - headerCols + 1));
}
