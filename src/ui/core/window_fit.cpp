// window_fit.cpp: a top-level window's place and size within the screen's available area.
#include "ui/core/window_fit.h"

#include <algorithm>

namespace ui {

namespace {

// One axis: start and length of the client, the frame before and after it, the least length
// and the area. Returns the new start and length; scroll when the least length does not fit.
void fitAxis(int& start, int& length, int before, int after, int least, int areaStart, int areaLength, bool& scroll) {
  const int room = std::max(1, areaLength - before - after);
  if (least > room) scroll = true;
  length = std::min(length, room);
  const int frameStart = std::clamp(start - before, areaStart, areaStart + areaLength - (length + before + after));
  start = frameStart + before;
}

}  // namespace

WindowFit fitWindow(const IRect& client, const FrameMargins& frame, const ISize& least, const IRect& available) {
  WindowFit fit;
  int x = client.left, w = client.width(), y = client.top, h = client.height();
  fitAxis(x, w, frame.left, frame.right, least.w, available.left, available.width(), fit.scroll);
  fitAxis(y, h, frame.top, frame.bottom, least.h, available.top, available.height(), fit.scroll);
  fit.client = {x, y, x + w, y + h};
  return fit;
}

}  // namespace ui
