// AllelePeakListRows.h: the rows of the allele chart's peak list: which peaks, in what order,
// their texts and text colours, the column widths, and the copied table text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/PeakTableRows.h"

struct St_AllelePeak;

// One list row: the peak, its place in the sample's peak table (-1 when absent), the caption
// (its number within its dye) and the 17 cell texts with one colour per text.
struct St_AllelePeakListRow {
  St_AllelePeak* Peak = nullptr;
  int TableIndex = -1;
  std::string Caption;
  PeakTableRow Texts;
  std::vector<uint32_t> Colors;
};

// The peaks of the shown dyes (dye order, list order within a dye), numbered from 1 per dye.
// dyeShown holds dyeCount flags; table is every peak of the sample.
std::vector<St_AllelePeakListRow> BuildAllelePeakListRows(const std::vector<St_AllelePeak*>& peaks,
                                                          const std::vector<St_AllelePeak*>& table, const bool* dyeShown,
                                                          int dyeCount, const std::string& sampleComment);
// Texts and colours of one row from its peak: black, the dye cell in the dye colour, the
// quality cell by its text; every cell grey for a deleted peak.
void FillAllelePeakListRow(St_AllelePeakListRow& row, const std::string& sampleComment);
std::vector<uint32_t> AllelePeakRowColors(const St_AllelePeak& peak, const PeakTableRow& texts);

// Width of peak-table column k (0..16) in the list: the shared width when it is shown, else 0.
int PeakListColumnWidth(int column);

// Each row's caption, then a tab and each cell, then "\n"; no header line; hidden columns too.
std::string PeakListCopyText(const std::vector<std::vector<std::string>>& rows);
