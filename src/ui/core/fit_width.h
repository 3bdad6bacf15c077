// fit_width.h: how wide a list, column, pane or dialog opens so that its names are read whole:
// sized from its widest text at first show, kept within the screen, and a width the user
// dragged before wins over both.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace ui {

struct FitWidthRule {
  int padding = 0;  // added to the widest text: icons, indents, margins, a scroll bar
  int minimum = 0;  // the designed width: never narrower
  int maximum = 0;  // the room the screen leaves; 0 for none. Wins over minimum.
};

// The widest text + padding, at least minimum, at most maximum. A stored width (> 0, one the
// user dragged) is taken instead, narrower than minimum too, but at most maximum so that a
// width kept from a larger screen still fits this one.
int FitWidth(const std::vector<int>& textWidths, const FitWidthRule& rule, int storedWidth = 0);

// The text as it shows in width: whole when it fits, else cut at its end and ended with "..."
// (the start of a name says what it is). A character of several bytes is never split.
std::string ElideEnd(const std::string& text, double width, const std::function<double(const std::string&)>& measure);

}  // namespace ui
