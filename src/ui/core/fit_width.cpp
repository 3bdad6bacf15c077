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

std::string ElideEnd(const std::string& text, double width, const std::function<double(const std::string&)>& measure) {
  if (measure(text) <= width) return text;
  std::string kept = text;
  while (!kept.empty() && measure(kept + "...") > width) {
    while (kept.size() > 1 && (static_cast<unsigned char>(kept.back()) & 0xC0) == 0x80) kept.pop_back();
    kept.pop_back();
  }
  return kept + "...";
}

}  // namespace ui
