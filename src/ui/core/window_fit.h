// window_fit.h: where a top-level window goes so that all of it, frame included, lies on the
// screen's available area.
#pragma once

#include "ui/core/geometry.h"

namespace ui {

// What the window manager adds around the client area.
struct FrameMargins {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

struct WindowFit {
  IRect client;         // the client area's new place and size
  bool scroll = false;  // the contents' least size does not fit: they need scroll bars
};

// A window larger than the area shrinks to it, down to its least client size; where even that
// is larger, the window takes the area and its contents scroll. A window reaching past an edge
// moves in, its frame's top-left corner kept on the area. A window that fits stays as it is.
WindowFit fitWindow(const IRect& client, const FrameMargins& frame, const ISize& least, const IRect& available);

}  // namespace ui
