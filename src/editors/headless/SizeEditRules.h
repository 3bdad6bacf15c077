// SizeEditRules.h: the size-standard editor's rules without widgets: the synthetic trace and its
// bars, the proposed size of "Insert Size", the checks of a new size and its matched pair, the
// size table's cells and the hit tests of both charts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "panels/St_Point.h"

class ClSizeStandard;

// Sizes are compared in rounded tenths of a base pair.
int SizeTenths(float size);

// The heights the synthetic trace is drawn with: all 1000 when none is above 0; scaled so the
// largest is 1000 when that changes them by more than 10 %; else as they are.
std::vector<int32_t> DrawnSizeHeights(const std::vector<int32_t>& heights);
// All heights 0 (or none above 0): the drawn copy is then filled with 1000.
bool HasNoHeights(const std::vector<int32_t>& heights);

// One value per 0.1 bp from 0 up to the last size: a bell of width 0.4 bp per enabled size,
// summed within 10 bp. heights run parallel to sizes (missing ones count as 1000).
std::vector<float> BuildSizeTrace(const std::vector<float>& sizes, const std::vector<int32_t>& flags,
                                  const std::vector<int32_t>& heights);

struct St_SizeBar {
  float size = 0;
  double y = 0;
  bool selected = false;
};
// A bar for each size that is enabled or selected and not negative, at the trace's height
// there (200 past its end).
std::vector<St_SizeBar> BuildSizeBars(const std::vector<float>& sizes, const std::vector<int32_t>& flags,
                                      int selected, const std::vector<float>& trace);
// How far the top axis scrolls so that the selected size shows with a 10 % border; 0 when it
// is already in view.
float SizeAxisScroll(float size, float visibleMin, float visibleMax);

// "Insert Size" after a right click in the size chart at X bp: the nearest multiple of 5.
int ProposedSizeFromSizeChart(double x);
// "Insert Size" reached otherwise: the selected size minus 5, or 0 without a selection.
float ProposedSizeFromSelection(const std::vector<float>& sizes, int selected);
// "Insert Size" on the sample chart at scan: the nearest pair's size shifted a tenth of a bp per
// scan of distance (ties keep the first pair); 0 without pairs.
int ProposedSizeFromSample(int scan, const std::vector<St_Point>& pairs);

// Where a new size goes in the ascending sizes, or the refusal "There is already a standard
// peak at size <size>" when one has its rounded tenths.
struct St_SizeInsert {
  int position = 0;
  std::string error;
};
St_SizeInsert FindSizeInsertPosition(const std::vector<float>& sizes, float newSize);

// The scan of the highest value of row within scan - 20 .. scan + 19 (the first highest wins).
int HighestScanNear(const std::vector<float>& row, int scan);

// Where the pair (scan, tenths) goes among the pairs ordered by scan, or the refusal: the same
// scan already matched ("This peak is already matched to a standard size!") or an order that
// the sizes would break ("Wrong size inserted!").
struct St_PairInsert {
  int position = 0;
  std::string error;
};
St_PairInsert FindPairInsertPosition(const std::vector<St_Point>& pairs, int scan, int tenths);
// The refusal of a scan that a pair already holds; empty when it is free.
std::string CheckScanFree(const std::vector<St_Point>& pairs, int scan);

// Removes size index from every per-size list that reaches it and the first pair of its tenths.
void DeleteSize(ClSizeStandard& standard, int index, std::vector<St_Point>& pairs);
// Inserts a size at position with its flag, comment, height and width 0 into the lists.
void InsertSizeAt(ClSizeStandard& standard, int position, float size, bool enabled, const std::string& comment,
                  int32_t height);

// The size table: texts of one row (columns "No.", "Size", "Enabled", "Comments").
std::vector<std::string> SizeTableRow(const ClSizeStandard& standard, int index);
// A cell edit of row index: column 1 the size, 2 the flag, 3 the comment. Returns the text the
// cell shows afterwards, or nothing for a column that is not editable or a row outside the
// sizes. A bad number throws the conversion error and changes nothing.
std::optional<std::string> ApplySizeCellText(ClSizeStandard& standard, int index, int column, const std::string& text);

// Hit tests over pixel positions (already converted by the chart): the last enabled size whose
// bar lies less than 5 px from x; -1 for none.
int SizeAtPixel(const std::vector<float>& sizes, const std::vector<int32_t>& flags, const std::vector<double>& barPixels,
                double x);
// The last pair whose peak lies less than 5 px from x, then the first size of its tenths; -1.
int SizeOfPairAtPixel(const std::vector<float>& sizes, const std::vector<St_Point>& pairs,
                      const std::vector<double>& pairPixels, double x);
