// ClCompareColumnDrag.h: column resizing by dragging a column's right edge in any row of either
// grid of the comparison window, shared by both grids.
#pragma once

#include "ui/core/grid/grid.h"

// The edge test looks at X only, so a column can be sized from any row. A move over another
// grid than the last one forgets a drag in progress.
class ClCompareColumnDrag {
 public:
  // Returns true when the pointer rests on an edge (the split cursor shows).
  bool MouseMove(ui::Grid& grid, int x, int y);
  // A press on the remembered grid while on an edge starts the drag; true when it did.
  bool MouseDown(const ui::Grid& grid);
  // Any release ends it.
  void MouseUp() { dragging_ = false; }

  bool IsDragging() const { return dragging_; }
  bool IsOnEdge() const { return onEdge_; }
  int EdgeColumn() const { return edgeCol_; }

 private:
  const ui::Grid* grid_ = nullptr;
  bool dragging_ = false;
  bool onEdge_ = false;
  int edgeCol_ = -1;
  int lastX_ = 0;
  int lastY_ = 0;
};
