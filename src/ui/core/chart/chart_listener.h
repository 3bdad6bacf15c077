// chart_listener.h: how a chart tells its one view that it must redraw or pop a menu up.
#pragma once

class QMenu;

namespace ui {

class ChartListener {
 public:
  // Anything but the overlay changed: lay out, prepare and replot (coalesced by the view).
  virtual void chartChanged() = 0;
  // Only the overlay changed: its layer alone is redrawn.
  virtual void overlayChanged() = 0;
  // The right button was released with auto-popup on; x, y in chart pixels.
  virtual void popupMenu(QMenu* menu, int x, int y) = 0;

 protected:
  ~ChartListener() = default;
};

}  // namespace ui
