// shape.cpp: shape drawing.
#include "ui/core/report/shape.h"

#include "ui/core/report/page.h"

namespace ui::report {

void Shape::print(PrintContext& ctx) const {
  const double x = ctx.origin.x + left, y = ctx.origin.y + top;
  // The pen width is converted to the list's millimetres: 1 becomes about 0.26 mm.
  ctx.list.setPen(penColor, penWidth * kMmPerPixel, penStyle);
  switch (shape) {
    case ShapeKind::Rectangle:
      ctx.list.setBrush(brushColor, brushStyle);
      ctx.list.rectangle({x, y, x + width, y + height});
      break;
    case ShapeKind::HorizontalLine:
      // Half the height down: a box 4 mm high at y = 10 gets its line at 12. The line is centred
      // there, and the brush is left as it was.
      ctx.list.line(x, y + height / 2, x + width, y + height / 2);
      break;
    case ShapeKind::VerticalLine:
      ctx.list.line(x + width / 2, y, x + width / 2, y + height);
      break;
  }
}

}  // namespace ui::report
