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

// The band placeLabels fills: the labels' extent along the axis (left edges >= lo, right edges
// <= hi), the least space between two labels of a row, the rows it may open, and how far a
// label's centre may stand from the point it names (a leader line then joins them).
struct LabelBand {
  double lo = 0;
  double hi = 0;
  double gap = 0;
  int maxRows = 1;
  double maxShift = 0;
};

struct PlacedLabel {
  int row = -1;     // -1: no row has room within maxShift; the label is to be left out
  double left = 0;  // the left edge it is drawn at
};

// Places the spans, walked in input order (callers pass them from left to right), each in the
// lowest row where it fits: a label that would touch its row's last one pushes that row's run
// of touching labels aside, the run centred where its labels want to stand (least squares),
// as long as no label of the run then stands more than maxShift from its point and the run stays
// within lo .. hi. Labels keep their order in a row, so leader lines never cross; no two
// labels of a row come closer than gap.
std::vector<PlacedLabel> placeLabels(const std::vector<LabelSpan>& spans, const LabelBand& band);

// Rows used by a placeLabels result.
int rowsFilled(const std::vector<PlacedLabel>& placed);

}  // namespace ui
