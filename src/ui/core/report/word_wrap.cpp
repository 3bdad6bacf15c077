// word_wrap.cpp: greedy line breaking by measured width.
#include "ui/core/report/word_wrap.h"

namespace ui::report {

namespace {

// Length of the longest prefix of text that fits width (at least 1 for a non-empty text).
size_t fittingPrefix(const std::string& text, double width, const FontSpec& font, const TextMetrics& metrics) {
  size_t lo = 1, hi = text.size();
  if (metrics.width(font, text) <= width) return text.size();
  // Widths grow with the prefix, so a binary search finds the last one that fits.
  while (lo < hi) {
    size_t mid = (lo + hi + 1) / 2;
    if (metrics.width(font, text.substr(0, mid)) <= width)
      lo = mid;
    else
      hi = mid - 1;
  }
  return lo;
}

}  // namespace

std::vector<std::string> wrapLines(const std::vector<std::string>& lines, double width, const FontSpec& font,
                                   const TextMetrics& metrics) {
  std::vector<std::string> out;
  for (const std::string& line : lines) {
    std::string rest = line;
    if (rest.empty()) {
      out.emplace_back();
      continue;
    }
    while (!rest.empty()) {
      size_t n = fittingPrefix(rest, width, font, metrics);
      if (n >= rest.size()) {
        out.push_back(rest);
        break;
      }
      size_t cut = n;
      size_t blank = rest.rfind(' ', n);
      if (blank != std::string::npos && blank > 0) cut = blank;
      std::string head = rest.substr(0, cut);
      while (!head.empty() && head.back() == ' ') head.pop_back();
      if (head.empty()) {
        cut = n;
        head = rest.substr(0, n);
      }
      out.push_back(head);
      size_t next = rest.find_first_not_of(' ', cut);
      rest = next == std::string::npos ? std::string() : rest.substr(next);
    }
  }
  return out;
}

}  // namespace ui::report
