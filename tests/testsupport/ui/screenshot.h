// screenshot.h: writes a widget's picture under <build>/screenshots for review.
#pragma once

#include <string>

class QWidget;
class QImage;

namespace ui::testing {

// Shows the widget (at size w x h when given), lets its layout settle without an event loop,
// grabs it and writes <build>/screenshots/<name>.png ("sub/name" makes the folder). Returns the
// file's path, or an empty string when the picture could not be written.
std::string shot(QWidget& widget, const std::string& name, int w = 0, int h = 0);
// Writes an image made elsewhere (a rendered page or chart) the same way.
std::string shotImage(const QImage& image, const std::string& name);
// True when the PNG exists and holds more than one colour.
bool isNonBlankPng(const std::string& path);
std::string screenshotDir();

}  // namespace ui::testing
