// AllelePeakListRows.cpp: peak-list rows, colours, widths and the copied text.
#include "alleles/headless/AllelePeakListRows.h"

#include <algorithm>

#include "charts/headless/DyeColors.h"
#include "core/ClFragConfig.h"
#include "panels/St_Peak.h"
#include "processing/records/PeakSort.h"

namespace {
// Turns a sample's peaks into list rows and the rows into copied text. Building walks the shown
// dyes, finds each peak's place in the full table, and then fills the row's texts and colours
// through the same function that can refill a single row later. Colours depend on the finished
// texts, so a changed peak needs both redone together.
constexpr uint32_t kGrey = 0x808080;
}

std::vector<St_AllelePeakListRow> BuildAllelePeakListRows(const std::vector<St_AllelePeak*>& peaks,
                                                          const std::vector<St_AllelePeak*>& table, const bool* dyeShown,
                                                          int dyeCount, const std::string& sampleComment) {
  std::vector<St_AllelePeakListRow> rows;
  std::vector<St_AllelePeak*> ofDye;
  for (int d = 0; d < dyeCount; ++d) {
    if (!dyeShown[d]) continue;
    SelectPeaksByDye(d, peaks, ofDye, false);
    for (size_t i = 0; i < ofDye.size(); ++i) {
      St_AllelePeakListRow row;
      row.Peak = ofDye[i];
      // Matched by pointer, so peaks and table must refer to the same peak objects, not to copies.
      auto it = std::find(table.begin(), table.end(), row.Peak);
      row.TableIndex = it == table.end() ? -1 : int(it - table.begin());
      // The index restarts with each dye, so two shown dyes both have a row captioned 1.
      row.Caption = std::to_string(i + 1);
      FillAllelePeakListRow(row, sampleComment);
      rows.push_back(std::move(row));
    }
  }
  return rows;
}

void FillAllelePeakListRow(St_AllelePeakListRow& row, const std::string& sampleComment) {
  if (!row.Peak) return;
  FillPeakTableRow(row.Peak, row.Texts);
  SetPeakRowSampleComment(row.Peak, row.Texts, sampleComment.c_str());
  SetPeakRowMarkerComment(row.Peak, row.Texts, nullptr);
  // Must come last: the quality colour is chosen from the text that the calls above wrote.
  row.Colors = AllelePeakRowColors(*row.Peak, row.Texts);
}

std::vector<uint32_t> AllelePeakRowColors(const St_AllelePeak& peak, const PeakTableRow& texts) {
  std::vector<uint32_t> colors(texts.size(), 0);
  // Returning here keeps the dye and quality colours from overwriting the grey.
  if (peak.Deleted) {
    std::fill(colors.begin(), colors.end(), kGrey);
    return colors;
  }
  if (colors.size() > size_t(ColDye))
    colors[ColDye] = peak.Dye >= 0 && peak.Dye < kDyeColorSlots ? DyeDrawColors[peak.Dye] : 0;
  // The size tests let a short or empty text row through without writing past the colours.
  if (colors.size() > size_t(ColQuality)) {
    const std::string& q = texts[ColQuality];
    uint32_t c = 0;
    // The comparison is exact and case-sensitive; any other text keeps colour 0.
    if (q == "Pass")
      c = 0x8000;
    else if (q == "Check")
      c = 0x2294DF;
    else if (q == "Undetermined" || q == "Non-RealPeak")
      c = 0xFF;
    colors[ColQuality] = c;
  }
  return colors;
}

int PeakListColumnWidth(int column) {
  // Checked first because column indexes both shared arrays below.
  if (column < 0 || column >= kPeakColumnCount) return 0;
  return PeakColumnVisible[column] ? PeakColumnWidths[column] : 0;
}

std::string PeakListCopyText(const std::vector<std::vector<std::string>>& rows) {
  std::string text;
  for (const std::vector<std::string>& row : rows) {
    for (size_t k = 0; k < row.size(); ++k) {
      // The tab goes before every cell but the first, so {"1", "A", ""} becomes "1\tA\t\n" and an
      // empty cell still holds its column.
      if (k > 0) text += '\t';
      text += row[k];
    }
    text += '\n';
  }
  return text;
}
