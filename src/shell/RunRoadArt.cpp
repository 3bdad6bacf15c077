// RunRoadArt.cpp: the pictures of the run road's dialogs and of the start page.
#include "shell/RunRoadArt.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <functional>

#include "charts/headless/DyeColors.h"
#include "ui/qt/qt_convert.h"

namespace {

QImage Picture(int size, const std::function<void(QPainter&)>& draw) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  draw(p);
  return image;
}

QColor DyeColor(int dye) { return ui::toQColor(ui::Color::fromTColor(DyeDisplayColors[dye % kDyeCount])); }

}  // namespace

QIcon IntensityCoefficientsIcon() {
  return QIcon(QPixmap::fromImage(Picture(16, [](QPainter& p) {
    const int heights[] = {12, 7, 10, 5, 9};
    for (int dye = 0; dye < 5; ++dye) p.fillRect(1 + dye * 3, 15 - heights[dye], 2, heights[dye], DyeColor(dye));
  })));
}

QIcon PanelEditorIcon() {
  return QIcon(QPixmap::fromImage(Picture(16, [](QPainter& p) {
    p.fillRect(1, 2, 14, 12, Qt::white);
    p.setPen(QColor(90, 90, 90));
    p.drawRect(QRectF(1.5, 2.5, 13, 11));
    p.fillRect(3, 4, 4, 3, QColor(70, 120, 220));
    p.fillRect(9, 4, 4, 3, QColor(40, 150, 60));
    for (int x : {3, 5, 7, 9, 11, 13}) p.fillRect(x, 9, 1, 3, QColor(60, 60, 60));
  })));
}

QIcon SizeStandardIcon() {
  return QIcon(QPixmap::fromImage(Picture(16, [](QPainter& p) {
    p.fillRect(6, 1, 4, 14, QColor(30, 30, 30));
    for (int y : {2, 4, 5, 7, 9, 10, 12, 14}) p.fillRect(6, y, 4, 1, QColor(255, 140, 0));
  })));
}

QIcon DyeIcon(int dye) {
  return QIcon(QPixmap::fromImage(Picture(12, [dye](QPainter& p) {
    p.setPen(QColor(60, 60, 60));
    p.setBrush(DyeColor(dye));
    p.drawRect(QRectF(0.5, 0.5, 11, 11));
  })));
}

QImage CalibrationPicture() {
  return Picture(48, [](QPainter& p) {
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(QColor(250, 230, 150));
    p.drawRect(QRectF(4.5, 18.5, 40, 12));
    for (int x = 8; x < 44; x += 4) p.drawLine(x, 19, x, x % 8 == 0 ? 26 : 23);
    QPainterPath peaks;
    peaks.moveTo(4, 14);
    for (int x = 4; x <= 44; ++x) peaks.lineTo(x, 14 - 8 * ((x % 9 < 2) ? 1.0 : 0.05));
    p.setPen(QPen(QColor(30, 60, 200), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(peaks);
    p.setPen(QPen(QColor(20, 150, 40), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(18, 38), QPointF(24, 44), QPointF(38, 32)}));
  });
}

QIcon StartPageTitleIcon() {
  return QIcon(QPixmap::fromImage(Picture(16, [](QPainter& p) {
    p.setBrush(QColor(255, 200, 40));
    p.setPen(QColor(150, 100, 0));
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
      const double r = i % 2 ? 3.0 : 7.0;
      const double a = -3.14159265 / 2 + i * 3.14159265 / 5;
      star << QPointF(8 + r * std::cos(a), 8 + r * std::sin(a));
    }
    p.drawPolygon(star);
  })));
}

QIcon StartPageLinkIcon(int kind) {
  return QIcon(QPixmap::fromImage(Picture(16, [kind](QPainter& p) {
    const QColor colors[] = {QColor(230, 170, 40), QColor(60, 130, 220), QColor(40, 160, 70), QColor(200, 60, 60)};
    p.setPen(Qt::NoPen);
    p.setBrush(colors[((kind % 4) + 4) % 4]);
    QPolygonF arrow({QPointF(3, 4), QPointF(9, 4), QPointF(9, 1), QPointF(15, 8), QPointF(9, 15), QPointF(9, 12),
                     QPointF(3, 12)});
    p.drawPolygon(arrow);
  })));
}
