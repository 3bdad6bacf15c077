// ClusterReportGrid.h: the clustering reports' tables put on the shared string grid, and the
// sub-cluster grid's group colours painted over its cells.
#pragma once

#include "ui/core/display_list.h"
#include "ui/core/font.h"
#include "ui/core/geometry.h"
#include "ui/core/grid/grid_model.h"
#include "ui/core/text_metrics.h"

class ClusterReportTable;
class SubClusterReportTable;

// The cluster report: (n + 1) x (n + 1) cells with the numbers in one fixed row and column,
// rows 18 pixels, the number column 40 and the value columns 64 wide. Earlier cells are cleared.
void FillClusterReportGrid(ui::GridModel& model, const ClusterReportTable& table);

// The sub-cluster report: two fixed rows (marker, bin) and two fixed columns (group number,
// names), rows 20 pixels. The name column is wide enough for the longest name in the font
// (at least 120), the number column 40, the band columns 64.
void FillSubClusterReportGrid(ui::GridModel& model, const SubClusterReportTable& table, const ui::TextMetrics& metrics,
                              const ui::FontSpec& font);

// A band cell with text is filled in its group's colour and its text written over the fill
// where the grid's default drawing puts it; other cells are left as drawn.
void DrawSubClusterCell(const SubClusterReportTable& table, const ui::FontSpec& font, int col, int row,
                        const ui::IRect& rect, ui::DrawContext& ctx);
