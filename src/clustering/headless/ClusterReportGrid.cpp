// ClusterReportGrid.cpp: report tables to grid cells, sizes and the group fills.
#include "clustering/headless/ClusterReportGrid.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "clustering/headless/ClusterReportTable.h"
#include "clustering/headless/SubClusterReportTable.h"

namespace {

using Cells = std::vector<std::vector<std::string>>;

// Both report grids are filled through this: it clears the model, sizes it to the longest row and
// the number of rows, and copies the cells. The tables index by row and then column while the
// model takes the column first, so the two are swapped in setCell. Shorter rows leave their last
// cells unset.
void PutCells(ui::GridModel& model, const Cells& cells, int fixedCols, int fixedRows) {
  size_t columns = 0;
  for (const auto& row : cells) columns = std::max(columns, row.size());
  model.clear();
  model.setColCount(static_cast<int>(columns));
  model.setRowCount(static_cast<int>(cells.size()));
  model.setFixedCols(fixedCols);
  model.setFixedRows(fixedRows);
  for (size_t r = 0; r < cells.size(); ++r)
    for (size_t c = 0; c < cells[r].size(); ++c) model.setCell(static_cast<int>(c), static_cast<int>(r), cells[r][c]);
}

}  // namespace

void FillClusterReportGrid(ui::GridModel& model, const ClusterReportTable& table) {
  model.setDefaultColWidth(64);
  model.setDefaultRowHeight(18);
  PutCells(model, table.Cells(), 1, 1);
  model.setColWidth(0, 40);
}

void FillSubClusterReportGrid(ui::GridModel& model, const SubClusterReportTable& table, const ui::TextMetrics& metrics,
                              const ui::FontSpec& font) {
  model.setDefaultColWidth(64);
  model.setDefaultRowHeight(20);
  PutCells(model, table.Cells(), 2, 2);
  // Single column widths are set after PutCells, which clears the model and sets its column count.
  model.setColWidth(0, 40);
  // Measured in the given font and rounded up, plus 8 pixels: a name 130.2 wide gives 131 + 8 =
  // 139, while one of 100 leaves the minimum of 120.
  int widest = 120;
  for (const auto& row : table.Cells())
    if (row.size() > 1)
      widest = std::max(widest, static_cast<int>(std::ceil(metrics.width(font, row[1]))) + 8);
  model.setColWidth(1, widest);
}

void DrawSubClusterCell(const SubClusterReportTable& table, const ui::FontSpec& font, int col, int row,
                        const ui::IRect& rect, ui::DrawContext& ctx) {
  // StyleAt takes the row first, unlike this function's own arguments.
  const auto style = table.StyleAt(row, col);
  if (!style) return;
  ui::DisplayList& out = ctx.list;
  out.setBrush(style->fill);
  out.fillRect(ui::DRect::from(rect));
  // The colour goes into a copy, so the caller's font stays as it is.
  ui::FontSpec ink = font;
  ink.color = style->text;
  out.setFont(ink);
  out.setBrush(style->fill, ui::BrushStyle::Clear);
  // The indexes are not checked here; this relies on StyleAt giving a style only for cells that
  // exist.
  out.textOut(rect.left + 2, rect.top + 2, table.Cells()[static_cast<size_t>(row)][static_cast<size_t>(col)]);
}
