// qt_text_metrics.cpp: text measuring through Qt's font metrics.
#include "ui/qt/qt_text_metrics.h"

#include <QFontMetricsF>
#include <QPaintDevice>

#include "ui/qt/qt_convert.h"

namespace ui {

namespace {
QFontMetricsF metricsFor(const FontSpec& font, const QPaintDevice* device) {
  QFont f = toQFont(font);
  return device ? QFontMetricsF(f, device) : QFontMetricsF(f);
}
}  // namespace

double QtTextMetrics::width(const FontSpec& font, const std::string& text) const {
  return metricsFor(font, device_).horizontalAdvance(toQString(text));
}

double QtTextMetrics::height(const FontSpec& font, const std::string&) const {
  QFontMetricsF m = metricsFor(font, device_);
  return m.ascent() + m.descent();
}

}  // namespace ui
