// painter.h: replays a display list on a QPainter with the class library's pixel rules.
#pragma once

#include <QImage>
#include <functional>

#include "ui/core/display_list.h"

class QPainter;

namespace ui {

// Program icons (image-list entries) by id; an unknown id gives a null image, drawn as nothing.
using IconSource = std::function<QImage(int iconId)>;

// Coordinates are multiplied by scale (1 for pixel lists; device dots per mm for pages). As on
// the class library's canvas, a rectangle's right and bottom edges are outside it and a line
// does not draw its end point. The painter's state is restored afterwards.
void paint(QPainter& painter, const DisplayList& list, double scale = 1.0, const IconSource& icons = {});

QImage toQImage(const RgbImage& image);

}  // namespace ui
