// page_view_layout.h: zoom and placement maths of the page view, without a widget.
#pragma once

#include "ui/core/geometry.h"

namespace ui::report {

inline constexpr int kMinZoom = 20;
inline constexpr int kMaxZoom = 1000;
// Grey border around the page in the view, in screen pixels.
inline constexpr int kPageViewBorder = 10;

// A page's extent in screen pixels (96 per inch) at a zoom in percent, at least 1.
ISize pagePixels(double widthMm, double lengthMm, int zoom);
int clampZoom(int zoom);
// The largest whole zoom at which the page and its border fit the viewport, or only its width;
// clamped to the view's range.
int zoomToFit(double widthMm, double lengthMm, ISize viewport);
int zoomToWidth(double widthMm, ISize viewport);
// The page's rectangle in the viewport: centred while it is smaller than the viewport, else
// shifted by the scroll position (scroll ranges are the page and border less the viewport).
IRect pageRect(ISize page, ISize viewport, IPoint scroll);

}  // namespace ui::report
