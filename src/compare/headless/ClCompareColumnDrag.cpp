// ClCompareColumnDrag.cpp: the edge search and the width while dragging.
#include "compare/headless/ClCompareColumnDrag.h"

#include <cstdlib>

bool ClCompareColumnDrag::MouseMove(ui::Grid& grid, int x, int y) {
  if (&grid != grid_) {
    grid_ = &grid;
    dragging_ = false;
  }
  lastX_ = x;
  lastY_ = y;
  ui::GridModel& m = grid.model;
  if (dragging_) {
    if (edgeCol_ >= 0 && edgeCol_ < m.colCount()) {
      const int left = grid.layout.colLeft(edgeCol_);
      // Narrower than 3 pixels a column could no longer be caught again.
      if (left >= 0 && x - left > 2) m.setColWidth(edgeCol_, x - left);
    }
    return onEdge_;
  }
  onEdge_ = false;
  for (int c = 0; c + 1 < m.colCount(); ++c) {
    if (m.colWidth(c) < 1) continue;
    const ui::IRect r = grid.layout.cellRect(c, 0);
    if (r.right > r.left && std::abs(x - r.right) < 2) {
      edgeCol_ = c;
      onEdge_ = true;
      break;
    }
  }
  return onEdge_;
}

bool ClCompareColumnDrag::MouseDown(const ui::Grid& grid) {
  if (&grid == grid_ && onEdge_) dragging_ = true;
  return dragging_;
}
