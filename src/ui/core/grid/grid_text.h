// grid_text.h: a grid's cells as tab-separated text (saved reports, Copy) and the row sort order.
#pragma once

#include <string>
#include <vector>

#include "ui/core/grid/grid_model.h"

namespace ui {

// A cell text as one field of a tab-separated line: every tab, CR and LF in it becomes one
// blank, so a sample name or comment read from a trace file cannot shift the columns of a
// saved report that the clustering input reads back. Nothing else is quoted or changed.
std::string tableField(const std::string& text);

// Every row of the grid from row 0, each cell from column 0 followed by a tab (the line ends in
// a tab), each line ended by CR LF. Fields as tableField. Empty for a grid without rows.
std::string writeTableText(const GridModel& grid);

// The report grid frame's Copy: first each header row (0 to headerRows - 1), then each row of
// the selection; a line holds the cells of header columns 1 to headerCols - 1, then the cells of
// the selection's columns, each followed by a tab, and ends in CR LF. Column 0 is never copied;
// header columns inside the selection appear twice; the header cells of the header rows come
// out empty (only their tabs). Fields as tableField.
std::string copyText(const GridModel& grid, const GridRect& selection, int headerRows, int headerCols);

// The permutation p of a shell sort (gaps n/2, n/4, ..., 1; a pair is swapped only when the
// first key is strictly greater), so that keys[p[0]], keys[p[1]], ... ascend. Not stable.
// Descending is the ascending result reversed, ties included.
std::vector<int> shellSortOrder(std::vector<std::string> keys, bool ascending);
std::vector<int> shellSortOrder(std::vector<double> keys, bool ascending);

// Sort keys from cell texts. Text keys compare byte by byte as unsigned 8-bit characters (upper
// case before lower case, a prefix before the longer text); numeric keys are the texts read as
// numbers, an empty text or one that is not a number ("Disabled: ...", "Ladder") counting as 0.
std::vector<double> numericKeys(const std::vector<std::string>& texts);

}  // namespace ui
