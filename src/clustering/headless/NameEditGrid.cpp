// NameEditGrid.cpp: the name editor's grid cells and column widths.
#include "clustering/headless/NameEditGrid.h"

#include <algorithm>

#include "ui/core/grid/grid_layout.h"

// Fills a two-column grid with keys and reads the typed names back. Keys start at row 1 and
// NameEditValues starts below the fixed rows, so value i belongs to key i as long as the single
// title row stays fixed.
void FillNameEditGrid(ui::GridModel& model, const std::vector<std::string>& keys) {
  model.clear();
  model.setColCount(2);
  model.setRowCount(static_cast<int>(keys.size()) + 1);
  model.setFixedCols(0);
  model.setFixedRows(1);
  model.setDefaultRowHeight(18);
  model.setColWidth(0, kNameEditKeyWidth);
  model.setColWidth(1, kNameEditValueWidth);
  model.setCell(0, 0, "Group Name");
  model.setCell(1, 0, "Modify Name");
  for (size_t r = 0; r < keys.size(); ++r) model.setCell(0, static_cast<int>(r) + 1, keys[r]);
}

std::vector<std::string> NameEditValues(const ui::GridModel& model) {
  std::vector<std::string> values;
  for (int r = model.fixedRows(); r < model.rowCount(); ++r) values.push_back(model.cell(1, r));
  return values;
}

int NameEditValueColumnWidth(int viewportWidth) {
  // A viewport of 800 leaves 632 less two line widths; a narrow one falls back to 310, and the
  // columns are then wider than the viewport.
  return std::max(kNameEditValueWidth, viewportWidth - kNameEditKeyWidth - 2 * ui::GridLayout::kLineWidth);
}

int NameEditGridWidth() { return kNameEditKeyWidth + kNameEditValueWidth + 2 * ui::GridLayout::kLineWidth; }

int NameEditValueRowAt(const ui::GridModel& model, int row) {
  return row >= model.fixedRows() && row < model.rowCount() ? row : -1;
}
