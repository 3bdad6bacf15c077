// image.h: a picture (a rendered chart) stretched over its box in a band.
#pragma once

#include <memory>

#include "ui/core/report/control.h"

namespace ui::report {

// The picture is shared: a report may hand the same chart to many pages. Without one the
// control prints nothing.
class Image : public Control {
 public:
  void print(PrintContext& ctx) const override {
    if (!picture || width <= 0 || height <= 0) return;
    const double x = ctx.origin.x + left, y = ctx.origin.y + top;
    ctx.list.picture({x, y, x + width, y + height}, picture);
  }

  std::shared_ptr<const Picture> picture;
};

}  // namespace ui::report
