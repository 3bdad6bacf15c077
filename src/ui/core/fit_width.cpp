// fit_width.cpp: first-show widths of lists, columns and panes from their texts.
#include "ui/core/fit_width.h"

#include <algorithm>

namespace ui {

namespace {

int Clamp(int width, const FitWidthRule& rule) {
  width = std::max(width, rule.minimum);
  if (rule.maximum > 0) width = std::min(width, rule.maximum);
  return width;
}

}  // namespace

int FitWidth(const std::vector<int>& textWidths, const FitWidthRule& rule, int storedWidth) {
  if (storedWidth > 0) return rule.maximum > 0 ? std::min(storedWidth, rule.maximum) : storedWidth;
  const int widest = textWidths.empty() ? 0 : *std::max_element(textWidths.begin(), textWidths.end());
  return Clamp(widest + rule.padding, rule);
}

}  // namespace ui
