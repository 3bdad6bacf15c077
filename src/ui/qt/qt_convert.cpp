// qt_convert.cpp: text encoding, colours and fonts between the program and Qt.
#include "ui/qt/qt_convert.h"

#include "core/Utf8Text.h"

namespace ui {

// The same rule as the text the database client sends, so a name reads alike on screen and there.
QString toQString(const std::string& text) { return QString::fromStdString(ToUtf8(text)); }

std::string fromQString(const QString& text) { return text.toStdString(); }

QColor toQColor(Color c) { return QColor(c.r, c.g, c.b); }
Color fromQColor(const QColor& c) { return Color{uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue())}; }

QString installedFamily(const std::string& family) {
  if (family == "MS Sans Serif") return QStringLiteral("Liberation Sans");
  if (family == "Courier") return QStringLiteral("Liberation Mono");
  return toQString(family);
}

QFont toQFont(const FontSpec& spec) {
  QFont font(installedFamily(spec.family));
  if (spec.isPixels())
    font.setPixelSize(spec.pixelSize() > 0 ? spec.pixelSize() : 1);
  else
    font.setPointSize(spec.pointSize() > 0 ? spec.pointSize() : 8);
  font.setBold(spec.bold);
  font.setItalic(spec.italic);
  font.setUnderline(spec.underline);
  return font;
}

}  // namespace ui
