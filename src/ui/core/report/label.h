// label.h: one line of text in a band.
#pragma once

#include <string>

#include "ui/core/report/control.h"

namespace ui::report {

// With autoSize the label takes its text's extent and keeps its left edge, right edge or centre
// as its alignment says; alignToBand places it at the band's left, centre or right instead.
// A label without autoSize clips its text to its box. An opaque label fills its box with color.
class Label : public Control {
 public:
  void print(PrintContext& ctx) const override;
  // The text printed; system-data fields compute theirs per page.
  virtual std::string textFor(const SysValues& sys) const;

  std::string text;
  FontSpec font;
  Color color{255, 255, 255};
  Alignment alignment = Alignment::Left;
  bool alignToBand = false;
  bool autoSize = true;
  bool transparent = true;
};

}  // namespace ui::report
