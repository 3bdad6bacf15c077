// NameEditGrid.h: the group name editor's key/value grid: its cells, its columns and which cell
// the in-place editor sits on.
#pragma once

#include <string>
#include <vector>

#include "ui/core/grid/grid_model.h"

// The key column's width; the value column is at least kNameEditValueWidth wide.
constexpr int kNameEditKeyWidth = 168;
constexpr int kNameEditValueWidth = 310;

// One fixed title row ("Group Name", "Modify Name"), then one row per key with an empty value;
// rows 18 pixels, columns 168 and 310.
void FillNameEditGrid(ui::GridModel& model, const std::vector<std::string>& keys);
// The "Modify Name" texts of the data rows, in row order.
std::vector<std::string> NameEditValues(const ui::GridModel& model);
// The value column takes what the viewport leaves beside the key column and the grid lines, so
// the grid fills the form; never less than its own width.
int NameEditValueColumnWidth(int viewportWidth);
// The viewport width that shows both columns whole.
int NameEditGridWidth();
// Only value cells can be current (they are the ones the editor sits on); a press on a key
// goes to the value beside it. Returns the row of the value cell, -1 for the title row or
// outside the rows.
int NameEditValueRowAt(const ui::GridModel& model, int row);
