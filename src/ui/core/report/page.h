// page.h: the paper a report is laid out on, and one laid-out page.
#pragma once

#include "ui/core/display_list.h"

namespace ui::report {

// One pixel of the report forms (1/96 inch) in millimetres.
inline constexpr double kMmPerPixel = 25.4 / 96.0;

enum class Orientation { Portrait, Landscape };

// Paper and margins in millimetres. Width and length are the page as laid out: a landscape
// report is given its paper already turned, so the engine never swaps them.
struct PageSetup {
  double paperWidth = 215.9;
  double paperLength = 279.4;
  Orientation orientation = Orientation::Portrait;
  double leftMargin = 12.0;
  double topMargin = 13.0;
  double rightMargin = 12.0;
  double bottomMargin = 13.0;

  double bandWidth() const { return paperWidth - leftMargin - rightMargin; }
};

// A finished page: its number (from 1), its paper and its drawing in millimetres from the
// paper's top-left corner. Painting belongs to the targets.
struct Page {
  int number = 0;
  double width = 0;
  double length = 0;
  DisplayList list;
};

}  // namespace ui::report
