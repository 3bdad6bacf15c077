// ClAlleleReport_counts.cpp: the Allele Count: called peaks per sample and marker with the
// sample's total, samples down the rows or (vertical) along the columns.
#include <cstring>

#include "alleles/headless/ClAlleleReport.h"
#include "model/ClSample.h"
#include "panels/ClLocus.h"
#include "panels/St_Peak.h"

namespace {

// The stored code decides here, not the score: an unconfirmed peak stored as Undetermined or
// Unknown is no call, every other peak of the marker is one.
bool CountsAsCalled(const St_AllelePeak* peak) {
  return peak->Confirmed || (peak->Quality != PeakUndetermined && peak->Quality != PeakUnknown);
}

}  // namespace

void ClAlleleReport::BuildAlleleCount() {
  headerRows = 1;
  headerCols = 2;
  cellRecords.Clear();
  const std::vector<ClLocus*> markers = ShownMarkers(true);
  const int M = static_cast<int>(markers.size());
  const std::vector<ClSample*> shown = DisplayedSamples();
  const int n = static_cast<int>(shown.size());

  // Per sample: one text and record per marker, then the total's text (no record).
  struct St_Prepared {
    std::vector<std::string> texts;
    std::vector<St_AlleleCellData*> records;
  };
  std::vector<St_Prepared> prepared(shown.size());
  for (size_t i = 0; i < shown.size(); ++i) {
    ClSample* s = shown[i];
    if (s->IsDisabled()) continue;
    int total = 0;
    for (ClLocus* marker : markers) {
      int count = 0;
      for (const St_AllelePeak* peak : GetShownPeaks(s))
        if (peak->Dye == marker->DyeIndex && !peak->Deleted &&
            std::strncmp(peak->MarkerName, marker->MarkerTitle, sizeof peak->MarkerName) == 0 && CountsAsCalled(peak))
          ++count;
      total += count;
      prepared[i].texts.push_back(std::to_string(count));
      prepared[i].records.push_back(Record(new St_AlleleCellData(s, marker)));
    }
    prepared[i].texts.push_back(std::to_string(total));
    prepared[i].records.push_back(nullptr);
  }

  const int markerWidth = static_cast<int>(cellWidthUnit * 1.5);
  auto disabledCell = [this](ClSample* s, int col, int row) {
    St_AlleleCellData* disabled = Record(new St_AlleleCellData(s, -1, -1));
    disabled->flag = 1;
    SetCell(col, row, "Disabled: " + s->StatusMessage);
    SetObject(col, row, disabled);
  };

  if (!reportSettings.IsVertical) {
    SetRowCount(n + 1);
    SetColCount(M + 3);
    SetCell(0, 0, "No.");
    SetCell(1, 0, "Samples");
    SetCell(M + 2, 0, "Total Number");
    for (int j = 0; j < M; ++j) SetCell(2 + j, 0, markers[size_t(j)]->MarkerTitle);
    for (int col = 2; col < M + 3; ++col) table().model.setColWidth(col, markerWidth);
    for (int i = 0; i < n; ++i) {
      ClSample* s = shown[size_t(i)];
      const int row = i + 1;
      St_AlleleCellData* rowCell = Record(new St_AlleleCellData(s, -1, -1));
      SetCell(0, row, std::to_string(i + 1));
      SetCell(1, row, SampleLabel(s));
      SetObject(0, row, rowCell);
      SetObject(1, row, rowCell);
      if (s->IsDisabled()) {
        disabledCell(s, 2, row);
        continue;
      }
      for (int j = 0; j <= M; ++j) {
        SetCell(2 + j, row, prepared[size_t(i)].texts[size_t(j)]);
        SetObject(2 + j, row, prepared[size_t(i)].records[size_t(j)]);
      }
    }
    return;
  }

  // Transposed: one column per sample, one row per marker, the totals in the last row; the
  // samples carry no numbers here.
  SetColCount(n + 2);
  SetRowCount(M + 2);
  SetCell(0, 0, "No.");
  SetCell(1, 0, "Samples");
  SetCell(1, M + 1, "Total Number");
  for (int j = 0; j < M; ++j) {
    SetCell(0, 1 + j, std::to_string(j + 1));
    SetCell(1, 1 + j, markers[size_t(j)]->MarkerTitle);
  }
  for (int i = 0; i < n; ++i) {
    ClSample* s = shown[size_t(i)];
    const int col = 2 + i;
    SetCell(col, 0, SampleLabel(s));
    SetObject(col, 0, Record(new St_AlleleCellData(s, -1, -1)));
    table().model.setColWidth(col, markerWidth);
    if (s->IsDisabled()) {
      disabledCell(s, col, 1);
      continue;
    }
    for (int j = 0; j <= M; ++j) {
      SetCell(col, 1 + j, prepared[size_t(i)].texts[size_t(j)]);
      SetObject(col, 1 + j, prepared[size_t(i)].records[size_t(j)]);
    }
  }
}
