// band.cpp: a band's printed height.
#include "ui/core/report/band.h"

#include <algorithm>

namespace ui::report {

double Band::printedHeight(const TextMetrics& metrics) const {
  double grow = 0;
  for (const auto& control : controls_) {
    if (!control->enabled) continue;
    // The largest growth counts, not the sum: memos growing by 4 and 6 mm make the band 6 mm
    // taller.
    grow = std::max(grow, control->printedHeight(metrics) - control->height);
  }
  return height + grow;
}

}  // namespace ui::report
