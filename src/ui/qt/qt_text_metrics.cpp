// qt_text_metrics.cpp: text measuring through Qt's font metrics.
#include "ui/qt/qt_text_metrics.h"

#include <QPaintDevice>

#include "ui/qt/qt_convert.h"

// The resolution a font made without a device takes (Qt's own, exported but not in its public
// headers): a screen change moves it, and with it every width.
Q_GUI_EXPORT int qt_defaultDpiX();
Q_GUI_EXPORT int qt_defaultDpiY();

namespace ui {

namespace {

// Measured texts kept per font before the font's widths start again (a grid measures whatever
// its cells hold).
constexpr size_t kMaxWidthsPerFont = 4096;

bool sameMeasure(const FontSpec& a, const FontSpec& b) {
  return a.size == b.size && a.bold == b.bold && a.italic == b.italic && a.underline == b.underline &&
         a.family == b.family;
}

}  // namespace

QtTextMetrics::Font& QtTextMetrics::fontFor(const FontSpec& font) const {
  const int dpiX = device_ ? device_->logicalDpiX() : qt_defaultDpiX();
  const int dpiY = device_ ? device_->logicalDpiY() : qt_defaultDpiY();
  for (Font& f : fonts_)
    if (f.dpiX == dpiX && f.dpiY == dpiY && sameMeasure(f.spec, font)) return f;
  const QFont q = toQFont(font);
  fonts_.push_back(Font{font, dpiX, dpiY, device_ ? QFontMetricsF(q, device_) : QFontMetricsF(q), {}});
  return fonts_.back();
}

double QtTextMetrics::width(const FontSpec& font, const std::string& text) const {
  Font& f = fontFor(font);
  if (auto it = f.widths.find(text); it != f.widths.end()) return it->second;
  if (f.widths.size() >= kMaxWidthsPerFont) f.widths.clear();
  const double w = f.metrics.horizontalAdvance(toQString(text));
  f.widths.emplace(text, w);
  return w;
}

double QtTextMetrics::height(const FontSpec& font, const std::string&) const {
  const QFontMetricsF& m = fontFor(font).metrics;
  return m.ascent() + m.descent();
}

}  // namespace ui
