// report_paint.h: paints a laid-out report page (a display list in millimetres) on any device.
#pragma once

#include <QFont>

#include "ui/core/report/page.h"

class QPainter;
class QPaintDevice;

namespace ui {

// Maps millimetres to device pixels at dpi (dots per inch of the painted page: the device's
// resolution, or the screen's times a zoom) and sets fonts in points on the device with hinting
// off, so text runs as wide as ReportTextMetrics measured it. Pen widths are millimetres; any
// pen thinner than a device pixel draws one pixel. The painter's state is restored.
void paintPage(QPainter& painter, const report::Page& page, double dpi);

// A report font for a device of deviceDpi painted at dpi: point sizes scaled by dpi / deviceDpi,
// pixel sizes (1/96 inch) converted, hinting off.
QFont reportFont(const FontSpec& font, double dpi, double deviceDpi);

}  // namespace ui
