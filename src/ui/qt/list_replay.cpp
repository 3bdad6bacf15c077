// list_replay.cpp: the replay steps the pixel painter and the page painter share.
#include "ui/qt/list_replay.h"

#include <QBrush>
#include <QColor>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QRectF>

#include "ui/qt/qt_convert.h"
#include "ui/qt/qt_picture.h"

namespace ui {

void applyListPen(QPainter& painter, const dl::SetPen& pen, double width) {
  if (pen.style == PenStyle::Clear) {
    painter.setPen(Qt::NoPen);
    return;
  }
  QPen qpen(toQColor(pen.color));
  qpen.setWidthF(width);
  qpen.setStyle(pen.style == PenStyle::Dash ? Qt::DashLine : pen.style == PenStyle::Dot ? Qt::DotLine : Qt::SolidLine);
  // A flat cap ends the line at its end point; Qt's default square cap would add half the width.
  qpen.setCapStyle(Qt::FlatCap);
  qpen.setJoinStyle(Qt::MiterJoin);
  painter.setPen(qpen);
}

void applyListBrush(QPainter& painter, const dl::SetBrush& brush) {
  switch (brush.style) {
    case BrushStyle::Solid: painter.setBrush(toQColor(brush.color)); break;
    case BrushStyle::Clear: painter.setBrush(Qt::NoBrush); break;
    case BrushStyle::Horizontal: painter.setBrush(QBrush(toQColor(brush.color), Qt::HorPattern)); break;
  }
}

// QRectF's bottom and right are top plus height and left plus width, so the strips stay inside:
// for a 100 by 50 frame at (10, 20) with thickness 2, the lower strip starts at y 68 and the right
// one at x 108.
void fillFrame(QPainter& painter, const QRectF& r, const QColor& c, double thickness) {
  painter.fillRect(QRectF(r.left(), r.top(), r.width(), thickness), c);
  painter.fillRect(QRectF(r.left(), r.bottom() - thickness, r.width(), thickness), c);
  painter.fillRect(QRectF(r.left(), r.top(), thickness, r.height()), c);
  painter.fillRect(QRectF(r.right() - thickness, r.top(), thickness, r.height()), c);
}

const QtPicture* playablePicture(const dl::PictureItem& item) {
  auto* picture = dynamic_cast<const QtPicture*>(item.picture.get());
  if (!picture) return nullptr;
  const ISize size = picture->size();
  // playPicture() divides by both sizes, so an empty picture must be turned away here.
  return size.w > 0 && size.h > 0 ? picture : nullptr;
}

void playPicture(QPainter& painter, const QtPicture& picture, const QRectF& target, bool matchDevice) {
  const ISize size = picture.size();
  painter.save();
  painter.translate(target.topLeft());
  // Scaling follows the move, so the target's corner is not scaled: a 200 by 100 picture in a 400
  // by 300 target gets factors 2 and 3.
  painter.scale(target.width() / size.w, target.height() / size.h);
  // Cancels the resolution factor of playback: recorded at 96 dpi and played at 600, 6.25 times
  // 0.16 gives 1.
  if (const QPaintDevice* device = painter.device();
      matchDevice && device && device->logicalDpiX() > 0 && device->logicalDpiY() > 0)
    painter.scale(double(picture.logicalDpiX()) / device->logicalDpiX(),
                  double(picture.logicalDpiY()) / device->logicalDpiY());
  picture.play(painter);
  painter.restore();
}

}  // namespace ui
