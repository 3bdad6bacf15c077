// qt_text_metrics.cpp: text measuring through Qt's font metrics.
#include "ui/qt/qt_text_metrics.h"

#include <QGuiApplication>
#include <QPaintDevice>
#include <QScreen>

#include "ui/qt/qt_convert.h"

namespace ui {

namespace {

// A font made without a device measures at the primary screen's resolution: a screen change
// moves it, and with it every width.
int screenDpi(bool horizontal) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return 0;
  return qRound(horizontal ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY());
}

bool sameMeasure(const FontSpec& a, const FontSpec& b) {
  return a.size == b.size && a.bold == b.bold && a.italic == b.italic && a.underline == b.underline &&
         a.family == b.family;
}

}  // namespace

QtTextMetrics::Font& QtTextMetrics::fontFor(const FontSpec& font) const {
  const int dpiX = device_ ? device_->logicalDpiX() : screenDpi(true);
  const int dpiY = device_ ? device_->logicalDpiY() : screenDpi(false);
  for (Font& f : fonts_)
    if (f.dpiX == dpiX && f.dpiY == dpiY && sameMeasure(f.spec, font)) return f;
  const QFont q = toQFont(font);
  fonts_.push_back(Font{font, dpiX, dpiY, device_ ? QFontMetricsF(q, device_) : QFontMetricsF(q), {}});
  return fonts_.back();
}

double QtTextMetrics::width(const FontSpec& font, const std::string& text) const {
  Font& f = fontFor(font);
  return f.widths.get(text, [&](const std::string& t) { return f.metrics.horizontalAdvance(toQString(t)); });
}

double QtTextMetrics::height(const FontSpec& font, const std::string&) const {
  const QFontMetricsF& m = fontFor(font).metrics;
  return m.ascent() + m.descent();
}

}  // namespace ui
