// qt_convert.h: the only conversions between the program's types and Qt's (text, colour, font,
// rectangles).
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <string>

#include "ui/core/color.h"
#include "ui/core/font.h"
#include "ui/core/geometry.h"

namespace ui {

// Program text is 8-bit. Valid UTF-8 (file paths, anything typed in the GUI) is read as UTF-8;
// anything else (names in old trace files) as Windows-1252 (core/Utf8Text.h), so no byte is
// ever lost for display. fromQString always gives UTF-8.
QString toQString(const std::string& text);
std::string fromQString(const QString& text);

QColor toQColor(Color c);
Color fromQColor(const QColor& c);

// Families keep the forms' names; the ones without a metric-compatible alias on Linux are mapped
// here ("MS Sans Serif" -> Liberation Sans, "Courier" -> Liberation Mono), the others resolve
// through fontconfig (Arial -> Liberation Sans ...). Negative sizes are pixels, 0 is 8 pt.
QFont toQFont(const FontSpec& font);
QString installedFamily(const std::string& family);

// IRect keeps right/bottom exclusive; QRect's width is the same, its right() one less.
inline QRect toQRect(const IRect& r) { return QRect(r.left, r.top, r.width(), r.height()); }
inline IRect fromQRect(const QRect& r) { return IRect{r.x(), r.y(), r.x() + r.width(), r.y() + r.height()}; }

}  // namespace ui
