// shape.h: a rectangle or a line drawn in a band.
#pragma once

#include "ui/core/report/control.h"

namespace ui::report {

enum class ShapeKind { Rectangle, HorizontalLine, VerticalLine };

// A line runs through the middle of the box. The pen width is in report pixels (1/96 inch), so
// a one-pixel pen prints the same on screen and on paper.
class Shape : public Control {
 public:
  void print(PrintContext& ctx) const override;

  ShapeKind shape = ShapeKind::Rectangle;
  Color penColor{};
  double penWidth = 1;
  PenStyle penStyle = PenStyle::Solid;
  Color brushColor{255, 255, 255};
  BrushStyle brushStyle = BrushStyle::Clear;
};

}  // namespace ui::report
