// memo.cpp: memo wrapping, stretching and drawing.
#include "ui/core/report/memo.h"

#include <algorithm>

#include "ui/core/report/word_wrap.h"

namespace ui::report {

std::vector<std::string> Memo::printedLines(const TextMetrics& metrics) const {
  return wordWrap ? wrapLines(lines, width, font, metrics) : lines;
}

double Memo::printedHeight(const TextMetrics& metrics) const {
  if (!autoStretch) return height;
  // The line height is measured on a fixed sample, so empty lines take the same room: 5 lines of 4
  // mm need 20 mm and stretch a 12 mm memo to 20.
  const double needed = double(printedLines(metrics).size()) * metrics.height(font, "Xg");
  return std::max(height, needed);
}

void Memo::print(PrintContext& ctx) const {
  const std::vector<std::string> shown = printedLines(ctx.metrics);
  // This must match printedHeight, from which the band's height was worked out; otherwise the box
  // and the room kept for it would differ.
  const double h = autoStretch ? std::max(height, double(shown.size()) * ctx.metrics.height(font, "Xg")) : height;
  const DRect box{ctx.origin.x + left, ctx.origin.y + top, ctx.origin.x + left + width, ctx.origin.y + top + h};
  if (!transparent) {
    ctx.list.setBrush(color);
    ctx.list.fillRect(box);
  }
  // Leaving before pushClip keeps each push paired with the popClip at the end.
  if (shown.empty() || h <= 0) return;
  ctx.list.pushClip(box);
  ctx.list.setBrush(color, BrushStyle::Clear);
  ctx.list.setFont(font);
  const double lineHeight = ctx.metrics.height(font, "Xg");
  double y = box.top;
  for (const std::string& line : shown) {
    // A line that starts inside the box but ends below it is still drawn, and the clip cuts it.
    if (y >= box.bottom) break;
    double x = box.left;
    if (alignment != Alignment::Left) {
      // Negative for a line wider than the box, which then starts left of it and is clipped.
      const double free = width - ctx.metrics.width(font, line);
      x += alignment == Alignment::Right ? free : free / 2;
    }
    if (!line.empty()) ctx.list.textOut(x, y, line);
    y += lineHeight;
  }
  ctx.list.popClip();
}

}  // namespace ui::report
