// label_rows.h: stacks text labels of a chart into rows so that no two in a row touch: each
// label takes the lowest row whose last label ends far enough to its left.
#pragma once

#include <vector>

namespace ui {

// A label's extent along the axis, in pixels (doubles, so that a caller can keep its own
// rounding out of the comparison).
struct LabelSpan {
  double centre = 0;
  double width = 0;
  double left() const { return centre - width / 2; }
  double right() const { return centre + width / 2; }
};

// The row of each span, in input order: the lowest row r < maxRows whose last label's right
// edge plus gap lies strictly left of the span's left edge; an empty row always fits. A span
// that fits in none of the rows gets -1 and is to be left out (drawing it would cover another).
// Spans are walked in input order, so callers pass them from left to right. maxRows < 1 gives
// every span -1.
std::vector<int> stackLabels(const std::vector<LabelSpan>& spans, double gap, int maxRows);

// Rows used by a stackLabels result (the largest row + 1; 0 when none is placed).
int rowsUsed(const std::vector<int>& rows);

}  // namespace ui
