// control.h: what every report control has (a place in its band, an enabled flag) and what it
// gets when its band prints.
#pragma once

#include <string>

#include "ui/core/display_list.h"
#include "ui/core/text_metrics.h"

namespace ui::report {

// The values system-data fields print, fixed for one page.
struct SysValues {
  std::string title;
  std::string dateTime;
  int pageNumber = 0;
};

// Where and with what a band's controls print: origin is the band's top-left on the paper
// (millimetres), bandWidth and bandHeight its printed size.
struct PrintContext {
  DisplayList& list;
  const TextMetrics& metrics;
  DPoint origin;
  double bandWidth = 0;
  double bandHeight = 0;
  const SysValues& sys;
};

// Position and size are millimetres relative to the band's top-left corner.
class Control {
 public:
  virtual ~Control() = default;
  // The height the control takes when printed; only stretching memos differ from height.
  virtual double printedHeight(const TextMetrics& metrics) const {
    (void)metrics;
    return height;
  }
  // Adds the control's drawing; called only for enabled controls.
  virtual void print(PrintContext& ctx) const = 0;

  double left = 0;
  double top = 0;
  double width = 0;
  double height = 0;
  bool enabled = true;
};

enum class Alignment { Left, Center, Right };

}  // namespace ui::report
