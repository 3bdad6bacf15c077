// grid.cpp: the wiring of a grid's parts, and its painting into a display list.
#include "ui/core/grid/grid.h"

#include <vector>

#include "ui/core/color.h"

namespace ui {

Grid::Grid() {
  model.setObserver([this](GridChange change) {
    if (change == GridChange::Structure) layout.clamp();
    if (changed) changed(change);
  });
  layout.setObserver([this] {
    if (changed) changed(GridChange::TopLeft);
  });
}

namespace {

struct Shown {
  int index;
  int start;  // left or top pixel
  int size;   // width or height, lines excluded
};

// Fixed lines darker than the data lines, so headers read as headers.
const Color kFixedLine = Color::fromTColor(tc::clGray);
const Color kDataLine = Color::fromTColor(tc::clSilver);
const Color kWhite{255, 255, 255};

void line(DisplayList& out, const Color& c, int left, int top, int right, int bottom) {
  if (right <= left || bottom <= top) return;
  out.setBrush(c);
  out.fillRect(DRect{double(left), double(top), double(right), double(bottom)});
}

}  // namespace

void drawGrid(const Grid& grid, const TextMetrics& metrics, bool focused, DisplayList& out) {
  const GridModel& m = grid.model;
  const GridLayout& layout = grid.layout;
  const ISize vp = layout.viewport();
  out.setPen(Color{0, 0, 0});
  out.setBrush(Color::fromTColor(tc::clWindow));
  out.fillRect(DRect{0, 0, double(vp.w), double(vp.h)});

  // The shown rows and columns; 0-wide columns are not painted.
  std::vector<Shown> rows, cols;
  auto addRows = [&](int from, int to) {
    for (int r = from; r < to; ++r) {
      const int y = layout.rowTop(r);
      if (y < 0) break;
      rows.push_back({r, y, m.rowHeight()});
    }
  };
  addRows(0, m.fixedRows());
  addRows(layout.topRow(), m.rowCount());
  auto addCols = [&](int from, int to) {
    for (int c = from; c < to; ++c) {
      const int x = layout.colLeft(c);
      if (x < 0) break;
      if (m.colWidth(c) > 0) cols.push_back({c, x, m.colWidth(c)});
    }
  };
  addCols(0, m.fixedCols());
  addCols(layout.leftCol(), m.colCount());
  if (rows.empty() || cols.empty()) return;

  const GridRect sel = m.selection();
  const GridCoord cur = m.current();
  const bool focusAsSelected = m.options.drawFocusSelected || m.options.rowSelect;
  DrawContext ctx{out, metrics};
  for (const Shown& row : rows) {
    for (const Shown& col : cols) {
      const int c = col.index, r = row.index;
      const IRect rc{col.start, row.start, col.start + col.size, row.start + row.size};
      const bool fixed = c < m.fixedCols() || r < m.fixedRows();
      int state = fixed ? GridDraw::Fixed : 0;
      if (!fixed && sel.contains(c, r)) state |= GridDraw::Selected;
      if (!fixed && focused && cur == GridCoord{c, r}) state |= GridDraw::Focused;
      const bool highlighted = (state & GridDraw::Selected) && (!(state & GridDraw::Focused) || focusAsSelected);
      out.pushClip(DRect::from(rc));
      if (m.options.defaultDrawing) {
        out.setBrush(Color::fromTColor(fixed ? tc::clBtnFace : highlighted ? tc::clHighlight : tc::clWindow));
        out.fillRect(DRect::from(rc));
        if (fixed) {
          line(out, kWhite, rc.left, rc.top, rc.right, rc.top + 1);
          line(out, kWhite, rc.left, rc.top, rc.left + 1, rc.bottom);
        }
        FontSpec font = grid.font;
        if (highlighted) font.color = Color::fromTColor(tc::clHighlightText);
        out.setFont(font);
        out.setBrush(kWhite, BrushStyle::Clear);
        const std::string& text = m.cell(c, r);
        if (!text.empty()) out.textOut(rc.left + 2, rc.top + 2, text);
        if ((state & GridDraw::Focused) && !focusAsSelected) {
          out.setPen(Color{0, 0, 0}, 1, PenStyle::Dot);
          out.rectangle(DRect::from(rc));
          out.setPen(Color{0, 0, 0});
        }
      }
      if (grid.drawCell) grid.drawCell(c, r, rc, state, ctx);
      out.popClip();
    }
  }

  // Grid lines: right of every shown column and below every shown row, darker in the fixed area.
  const int right = cols.back().start + cols.back().size + GridLayout::kLineWidth;
  const int bottom = rows.back().start + rows.back().size + GridLayout::kLineWidth;
  int fixedBottom = 0, fixedRight = 0;
  for (const Shown& row : rows)
    if (row.index < m.fixedRows()) fixedBottom = row.start + row.size + GridLayout::kLineWidth;
  for (const Shown& col : cols)
    if (col.index < m.fixedCols()) fixedRight = col.start + col.size + GridLayout::kLineWidth;
  for (const Shown& col : cols) {
    const int x = col.start + col.size;
    if (col.index < m.fixedCols()) {
      line(out, kFixedLine, x, 0, x + 1, bottom);
    } else {
      line(out, kFixedLine, x, 0, x + 1, fixedBottom);
      line(out, kDataLine, x, fixedBottom, x + 1, bottom);
    }
  }
  for (const Shown& row : rows) {
    const int y = row.start + row.size;
    if (row.index < m.fixedRows()) {
      line(out, kFixedLine, 0, y, right, y + 1);
    } else {
      line(out, kFixedLine, 0, y, fixedRight, y + 1);
      line(out, kDataLine, fixedRight, y, right, y + 1);
    }
  }
}

}  // namespace ui
