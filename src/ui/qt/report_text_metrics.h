// report_text_metrics.h: text measuring for report layout, the same on screen, paper and images.
#pragma once

#include <QFontMetricsF>
#include <QImage>
#include <string>
#include <vector>

#include "ui/core/text_metrics.h"
#include "ui/qt/width_cache.h"

namespace ui {

// Measures at 1200 dpi with hinting off (as paintPage draws) and answers in millimetres, or in
// pixels of 96 to the inch for the report forms that measure in pixels. Metrics are kept per
// font, so a layout pays for each font once, and widths per font and text, since a report
// measures the same captions and numbers on every page.
class ReportTextMetrics : public TextMetrics {
 public:
  enum class Unit { Millimetres, Pixels96 };
  explicit ReportTextMetrics(Unit unit = Unit::Millimetres);
  double width(const FontSpec& font, const std::string& text) const override;
  double height(const FontSpec& font, const std::string& text) const override;

 private:
  struct Font {
    FontSpec spec;
    QFontMetricsF metrics;
    WidthCache widths;
  };
  Font& fontFor(const FontSpec& font) const;
  double toUnit(double dots) const;

  Unit unit_;
  QImage device_;
  mutable std::vector<Font> cache_;
};

}  // namespace ui
