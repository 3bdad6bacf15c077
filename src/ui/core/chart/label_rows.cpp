// label_rows.cpp: first-fit stacking of chart labels into rows.
#include "ui/core/chart/label_rows.h"

#include <algorithm>

namespace ui {

std::vector<int> stackLabels(const std::vector<LabelSpan>& spans, double gap, int maxRows) {
  std::vector<int> rows(spans.size(), -1);
  if (maxRows < 1) return rows;
  // The right edge of the last label of each row opened so far.
  std::vector<double> ends;
  for (size_t i = 0; i < spans.size(); ++i) {
    const LabelSpan& s = spans[i];
    size_t r = 0;
    while (r < ends.size() && !(ends[r] + gap < s.left())) ++r;
    if (r == ends.size()) {
      if (int(r) >= maxRows) continue;
      ends.push_back(s.right());
    } else {
      ends[r] = s.right();
    }
    rows[i] = int(r);
  }
  return rows;
}

int rowsUsed(const std::vector<int>& rows) {
  int most = -1;
  for (int r : rows) most = std::max(most, r);
  return most + 1;
}

}  // namespace ui
