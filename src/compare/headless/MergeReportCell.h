// MergeReportCell.h: how one cell of the merged report grid is painted: its text one pixel in,
// centred in the data area when it fits, and the peak's quality icon at the left of an allele
// cell that asks for one.
#pragma once

#include "ui/core/display_list.h"
#include "ui/core/font.h"
#include "ui/core/geometry.h"

namespace ui {
class GridModel;
}

inline constexpr int kMergeIconSize = 16;

// fixedRows and fixedCols are the report's own counts (the data area starts there); state holds
// the ui::GridDraw bits. The icon's id is the peak's quality code.
void DrawMergeReportCell(const ui::GridModel& grid, int fixedRows, int fixedCols, const ui::FontSpec& font, int col,
                         int row, const ui::IRect& rect, int state, ui::DrawContext& ctx);
