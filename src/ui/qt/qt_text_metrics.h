// qt_text_metrics.h: text measuring through Qt's font metrics, at the dpi of a paint device.
#pragma once

#include <QFontMetricsF>
#include <string>
#include <vector>

#include "ui/core/text_metrics.h"
#include "ui/qt/width_cache.h"

class QPaintDevice;

namespace ui {

// Measures in the pixels of the given device (the screen when none), as the drawing will.
// Widths are kept per font, resolution and text: chart layout measures the same tick labels
// again and again, and shaping them is most of its time.
class QtTextMetrics : public TextMetrics {
 public:
  explicit QtTextMetrics(const QPaintDevice* device = nullptr) : device_(device) {}
  double width(const FontSpec& font, const std::string& text) const override;
  double height(const FontSpec& font, const std::string& text) const override;

 private:
  struct Font {
    FontSpec spec;
    int dpiX = 0;
    int dpiY = 0;
    QFontMetricsF metrics;
    WidthCache widths;
  };
  Font& fontFor(const FontSpec& font) const;

  const QPaintDevice* device_;
  mutable std::vector<Font> fonts_;
};

}  // namespace ui
