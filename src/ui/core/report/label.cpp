// label.cpp: placing, filling and clipping a label's text.
#include "ui/core/report/label.h"

namespace ui::report {

std::string Label::textFor(const SysValues&) const { return text; }

void Label::print(PrintContext& ctx) const {
  const std::string shown = textFor(ctx.sys);
  const double textWidth = ctx.metrics.width(font, shown);
  const double w = autoSize ? textWidth : width;
  const double h = autoSize ? ctx.metrics.height(font, shown) : height;
  double x = left;
  if (alignToBand) {
    // The label's own left plays no part here; only the band's width and the label's width place
    // it.
    x = alignment == Alignment::Left ? 0 : alignment == Alignment::Right ? ctx.bandWidth - w : (ctx.bandWidth - w) / 2;
  } else if (autoSize) {
    // The edge named by the alignment stays put: left 10, width 30 and a text 20 wide,
    // right-aligned, give x = 20, so the right edge remains at 40.
    x = alignment == Alignment::Left ? left : alignment == Alignment::Right ? left + width - w : left + (width - w) / 2;
  }
  const DRect box{ctx.origin.x + x, ctx.origin.y + top, ctx.origin.x + x + w, ctx.origin.y + top + h};
  if (!transparent) {
    ctx.list.setBrush(color);
    ctx.list.fillRect(box);
  }
  // An opaque label has filled its box by now, even without a text.
  if (shown.empty()) return;
  double textX = box.left;
  if (!autoSize && !alignToBand) {
    if (alignment == Alignment::Right) textX = box.right - textWidth;
    if (alignment == Alignment::Center) textX = box.left + (w - textWidth) / 2;
  }
  // A right-aligned or centred text that is too wide starts left of the box, so both sides need
  // the clip.
  const bool clip = !autoSize && (textWidth > w || textX < box.left);
  if (clip) ctx.list.pushClip(box);
  // The brush is set only when it is not Clear already, which keeps repeated brush changes out of
  // the list.
  if (ctx.list.brush().style != BrushStyle::Clear) ctx.list.setBrush(color, BrushStyle::Clear);
  ctx.list.setFont(font);
  ctx.list.textOut(textX, box.top, shown);
  if (clip) ctx.list.popClip();
}

}  // namespace ui::report
