// memo.h: several lines of text in a band, optionally wrapped and stretching its band.
#pragma once

#include <string>
#include <vector>

#include "ui/core/report/control.h"

namespace ui::report {

// Lines print from the top of the box, one text height apart, clipped to the box. With
// wordWrap they are broken to the box's width first. With autoStretch the box grows to hold
// every line (it never shrinks below its height) and its band grows by as much.
class Memo : public Control {
 public:
  double printedHeight(const TextMetrics& metrics) const override;
  void print(PrintContext& ctx) const override;
  // The lines as printed (wrapped when asked).
  std::vector<std::string> printedLines(const TextMetrics& metrics) const;

  std::vector<std::string> lines;
  FontSpec font;
  Color color{255, 255, 255};
  Alignment alignment = Alignment::Left;
  bool wordWrap = false;
  bool autoStretch = false;
  bool transparent = true;
};

}  // namespace ui::report
