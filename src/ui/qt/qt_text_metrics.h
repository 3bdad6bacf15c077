// qt_text_metrics.h: text measuring through Qt's font metrics, at the dpi of a paint device.
#pragma once

#include "ui/core/text_metrics.h"

class QPaintDevice;

namespace ui {

// Measures in the pixels of the given device (the screen when none), as the drawing will.
class QtTextMetrics : public TextMetrics {
 public:
  explicit QtTextMetrics(const QPaintDevice* device = nullptr) : device_(device) {}
  double width(const FontSpec& font, const std::string& text) const override;
  double height(const FontSpec& font, const std::string& text) const override;

 private:
  const QPaintDevice* device_;
};

}  // namespace ui
