// page_view_layout.cpp: zoom and placement maths of the page view.
#include "ui/core/report/page_view_layout.h"

#include <algorithm>
#include <cmath>

#include "ui/core/report/page.h"

namespace ui::report {

namespace {
// 25.4 mm give 96 pixels.
double pixelsAt100(double mm) { return mm / kMmPerPixel; }
}  // namespace

int clampZoom(int zoom) { return std::clamp(zoom, kMinZoom, kMaxZoom); }

ISize pagePixels(double widthMm, double lengthMm, int zoom) {
  const double f = zoom / 100.0;
  return {std::max(1, int(std::lround(pixelsAt100(widthMm) * f))), std::max(1, int(std::lround(pixelsAt100(lengthMm) * f)))};
}

int zoomToFit(double widthMm, double lengthMm, ISize viewport) {
  if (widthMm <= 0 || lengthMm <= 0) return 100;
  // The border is taken off on both sides: a viewport 640 wide leaves 620 for a 215.9 mm page of
  // 816 pixels, a factor of about 0.76.
  const double fw = (viewport.w - 2 * kPageViewBorder) / pixelsAt100(widthMm);
  const double fh = (viewport.h - 2 * kPageViewBorder) / pixelsAt100(lengthMm);
  // Rounding down keeps the page from outgrowing the viewport; a viewport narrower than its
  // borders gives a negative factor, which the clamp lifts to kMinZoom.
  return clampZoom(int(std::floor(std::min(fw, fh) * 100)));
}

int zoomToWidth(double widthMm, ISize viewport) {
  if (widthMm <= 0) return 100;
  return clampZoom(int(std::floor((viewport.w - 2 * kPageViewBorder) / pixelsAt100(widthMm) * 100)));
}

IRect pageRect(ISize page, ISize viewport, IPoint scroll) {
  auto place = [](int size, int view, int offset) {
    const int total = size + 2 * kPageViewBorder;
    // An 816 pixel page in a view of 1000 starts at 92. A page that does not fit starts at 10 with
    // scroll 0, and moves left or up as the scroll grows.
    return total <= view ? (view - size) / 2 : kPageViewBorder - offset;
  };
  const int x = place(page.w, viewport.w, scroll.x), y = place(page.h, viewport.h, scroll.y);
  return IRect::fromSize(x, y, page.w, page.h);
}

}  // namespace ui::report
