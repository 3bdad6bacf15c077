// report_text_metrics.cpp: report text measuring at 1200 dpi.
#include "ui/qt/report_text_metrics.h"

#include "ui/qt/qt_convert.h"
#include "ui/qt/report_paint.h"

namespace ui {

namespace {
constexpr double kDpi = 1200.0;
}  // namespace

ReportTextMetrics::ReportTextMetrics(Unit unit) : unit_(unit), device_(1, 1, QImage::Format_RGB32) {
  const int dotsPerMetre = int(kDpi / 0.0254 + 0.5);
  device_.setDotsPerMeterX(dotsPerMetre);
  device_.setDotsPerMeterY(dotsPerMetre);
}

ReportTextMetrics::Font& ReportTextMetrics::fontFor(const FontSpec& font) const {
  for (Font& f : cache_)
    if (f.spec == font) return f;
  cache_.push_back(Font{font, QFontMetricsF(reportFont(font, kDpi, kDpi), &device_), {}});
  return cache_.back();
}

double ReportTextMetrics::toUnit(double dots) const {
  return unit_ == Unit::Millimetres ? dots * 25.4 / kDpi : dots * 96.0 / kDpi;
}

double ReportTextMetrics::width(const FontSpec& font, const std::string& text) const {
  Font& f = fontFor(font);
  return f.widths.get(text, [&](const std::string& t) { return toUnit(f.metrics.horizontalAdvance(toQString(t))); });
}

double ReportTextMetrics::height(const FontSpec& font, const std::string&) const {
  const QFontMetricsF& m = fontFor(font).metrics;
  return toUnit(m.ascent() + m.descent());
}

}  // namespace ui
