// MergeReportCell.cpp: the merged report's cell painter.
#include "compare/headless/MergeReportCell.h"

#include "compare/headless/MergeBandTable.h"
#include "panels/St_Peak.h"
#include "ui/core/color.h"
#include "ui/core/grid/grid_model.h"
#include "ui/core/grid/grid_types.h"
#include "ui/core/text_metrics.h"

// Paints one grid cell from back to front: the background over the whole rectangle, then the text,
// then the quality icon, with text and icon held inside a clip that is popped at the end. The bits
// in state pick the colours, and a fixed cell keeps its fixed look even when it is also selected.
// The data object attached to the cell, if there is one, decides whether an icon is drawn and
// which.
void DrawMergeReportCell(const ui::GridModel& grid, int fixedRows, int fixedCols, const ui::FontSpec& font, int col,
                         int row, const ui::IRect& rect, int state, ui::DrawContext& ctx) {
  // The cast is unchecked, so an object stored in this grid must be a St_MergeCellData; a null one
  // just means no icon.
  const auto* cell = static_cast<const St_MergeCellData*>(grid.object(col, row));
  const bool fixed = (state & ui::GridDraw::Fixed) != 0;
  const bool selected = (state & ui::GridDraw::Selected) != 0;
  const bool withIcon = !fixed && cell && cell->Peak && cell->Icon == 1;
  ui::IRect textRect = rect;
  if (withIcon) textRect.left += kMergeIconSize;

  ui::FontSpec f = font;
  f.color = selected && !fixed ? ui::Color{255, 255, 255} : ui::Color{0, 0, 0};
  const std::string& text = grid.cell(col, row);
  int x = textRect.left + 1;
  const int y = textRect.top + 1;
  if (col >= fixedCols && row >= fixedRows) {
    // In a 100 pixel cell, text 40 wide starts at left + 29; with an icon the area shrinks to 84
    // and it starts at left + 37. Text too wide to centre keeps the left start, so the clip cuts
    // its end.
    const int w = static_cast<int>(ctx.metrics.width(f, text));
    if (w < textRect.width() - 1) x = textRect.left + (textRect.width() - w) / 2 - 1;
  }
  const ui::DRect whole = ui::DRect::from(rect);
  ctx.list.setBrush(ui::Color::fromTColor(fixed      ? ui::tc::clBtnFace
                                          : selected ? ui::tc::clHighlight
                                                     : ui::tc::clWindow));
  if (rect.right > rect.left) ctx.list.fillRect(whole);
  ctx.list.pushClip(whole);
  ctx.list.setFont(f);
  ctx.list.setBrush(ui::Color{255, 255, 255}, ui::BrushStyle::Clear);
  if (!text.empty()) ctx.list.textOut(x, y, text);
  if (withIcon)
    ctx.list.icon(ui::DRect{double(rect.left + 1), double(rect.top + 1), double(rect.left + 1 + kMergeIconSize),
                            double(rect.top + 1 + kMergeIconSize)},
                  static_cast<int>(cell->Peak->GetQuality()));
  ctx.list.popClip();
}
