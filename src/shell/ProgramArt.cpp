// ProgramArt.cpp: the program's own pictures, drawn at run time.
#include "shell/ProgramArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// A Gaussian peak train of one dye across the width, baseline at y0, heights scaled by h.
QPainterPath TracePath(double width, double y0, double h, const double* centres, const double* heights, int peaks,
                       double sigma) {
  QPainterPath path;
  for (int x = 0; x <= static_cast<int>(width); x += 2) {
    double y = 0;
    for (int i = 0; i < peaks; ++i) {
      const double d = (x - centres[i] * width) / sigma;
      y += heights[i] * std::exp(-0.5 * d * d);
    }
    const QPointF p(x, y0 - y * h);
    if (x == 0)
      path.moveTo(p);
    else
      path.lineTo(p);
  }
  return path;
}

void DrawTraces(QPainter& p, double w, double baseline, double height, double sigma, double penWidth) {
  static const double blueAt[] = {0.12, 0.16, 0.33, 0.37, 0.58, 0.61, 0.83};
  static const double blueH[] = {0.9, 0.75, 0.55, 0.6, 0.8, 0.4, 0.5};
  static const double greenAt[] = {0.22, 0.26, 0.45, 0.70, 0.74, 0.9};
  static const double greenH[] = {0.6, 0.7, 0.95, 0.45, 0.5, 0.35};
  static const double redAt[] = {0.08, 0.2, 0.32, 0.44, 0.56, 0.68, 0.8, 0.92};
  static const double redH[] = {0.3, 0.3, 0.3, 0.3, 0.3, 0.3, 0.3, 0.3};
  struct Dye {
    QColor color;
    const double* at;
    const double* h;
    int n;
  } dyes[] = {
      {QColor(255, 90, 70), redAt, redH, 8},
      {QColor(80, 220, 120), greenAt, greenH, 6},
      {QColor(90, 160, 255), blueAt, blueH, 7},
  };
  p.setRenderHint(QPainter::Antialiasing);
  for (const Dye& dye : dyes) {
    QPen pen(dye.color, penWidth);
    p.setPen(pen);
    p.drawPath(TracePath(w, baseline, height, dye.at, dye.h, dye.n, sigma));
  }
}

QImage Picture16(const std::function<void(QPainter&)>& draw) {
  QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  draw(p);
  return image;
}

}  // namespace

QImage BuiltInCoverPicture(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  QPainter p(&image);
  QLinearGradient ground(0, 0, width * 0.3, height);
  ground.setColorAt(0, QColor(10, 24, 48));
  ground.setColorAt(1, QColor(18, 70, 96));
  p.fillRect(image.rect(), ground);
  // A faint grid, as on a trace chart.
  p.setPen(QPen(QColor(255, 255, 255, 22), 1));
  for (int x = 0; x < width; x += std::max(1, width / 14)) p.drawLine(x, 0, x, height);
  for (int y = 0; y < height; y += std::max(1, height / 8)) p.drawLine(0, y, width, y);
  DrawTraces(p, width, height * 0.62, height * 0.38, std::max(1.0, width / 160.0), 2.0);
  p.setRenderHint(QPainter::TextAntialiasing);
  QFont title("Liberation Sans");
  title.setPixelSize(std::max(12, height / 7));
  title.setBold(true);
  p.setFont(title);
  p.setPen(Qt::white);
  const QRect titleBox(0, static_cast<int>(height * 0.66), width - width / 20, height / 6);
  p.drawText(titleBox, Qt::AlignRight | Qt::AlignVCenter, "Allotrace");
  QFont sub("Liberation Sans");
  sub.setPixelSize(std::max(8, height / 22));
  p.setFont(sub);
  p.setPen(QColor(190, 215, 235));
  const QRect subBox(0, titleBox.bottom(), width - width / 20, height / 10);
  p.drawText(subBox, Qt::AlignRight | Qt::AlignTop, "Fragment analysis of capillary electrophoresis data");
  return image;
}

QIcon ProgramIcon() {
  QIcon icon;
  for (int size : {16, 32, 48, 64}) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(14, 40, 70));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(0, 0, size, size), size / 6.0, size / 6.0);
    DrawTraces(p, size, size * 0.82, size * 0.62, size / 28.0, std::max(1.0, size / 16.0));
    p.end();
    icon.addPixmap(QPixmap::fromImage(image));
  }
  return icon;
}

QIcon ToolImage(En_MainAction action) {
  using A = En_MainAction;
  QImage image;
  switch (action) {
    case A::OpenData:  // a trace sheet
      image = Picture16([](QPainter& p) {
        p.fillRect(2, 1, 12, 14, Qt::white);
        p.setPen(QColor(110, 110, 110));
        p.drawRect(2, 1, 11, 13);
        p.setPen(QPen(QColor(30, 60, 230), 1.2));
        p.setRenderHint(QPainter::Antialiasing);
        const QPointF trace[] = {{3, 12}, {5, 12}, {6, 5}, {7, 12}, {9, 12}, {10, 8}, {11, 12}, {13, 12}};
        p.drawPolyline(trace, 8);
      });
      break;
    case A::OpenProject:  // an open folder
      image = Picture16([](QPainter& p) {
        p.setPen(QColor(140, 100, 20));
        p.setBrush(QColor(240, 200, 80));
        p.drawRect(1, 4, 12, 9);
        p.drawRect(1, 3, 5, 2);
        p.setBrush(QColor(250, 225, 130));
        const QPointF lid[] = {{3, 7}, {15, 7}, {13, 13}, {1, 13}};
        p.drawPolygon(lid, 4);
      });
      break;
    case A::Run:  // a green arrow head
      image = Picture16([](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QColor(20, 100, 30));
        p.setBrush(QColor(60, 180, 70));
        const QPointF head[] = {{4, 2}, {13, 8}, {4, 14}};
        p.drawPolygon(head, 3);
      });
      break;
    case A::PrintReport:  // a printer
      image = Picture16([](QPainter& p) {
        p.setPen(QColor(70, 70, 70));
        p.setBrush(Qt::white);
        p.drawRect(4, 1, 7, 5);
        p.setBrush(QColor(170, 170, 170));
        p.drawRect(1, 6, 13, 6);
        p.setBrush(Qt::white);
        p.drawRect(4, 10, 7, 5);
      });
      break;
    case A::UploadData:  // a database with an up arrow
      image = Picture16([](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QColor(40, 60, 110));
        p.setBrush(QColor(110, 150, 210));
        p.drawRect(1, 6, 9, 8);
        p.drawEllipse(QRectF(1, 4, 9, 4));
        p.setBrush(QColor(60, 180, 70));
        p.setPen(QColor(20, 100, 30));
        const QPointF arrow[] = {{12, 1}, {15.5, 6}, {13.5, 6}, {13.5, 12}, {10.5, 12}, {10.5, 6}, {8.5, 6}};
        p.drawPolygon(arrow, 7);
      });
      break;
    case A::MagicWizard:  // a wand with a star
      image = Picture16([](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(60, 40, 20), 2));
        p.drawLine(QPointF(2, 14), QPointF(10, 6));
        p.setPen(QColor(200, 150, 0));
        p.setBrush(QColor(250, 210, 40));
        const QPointF star[] = {{12, 1}, {13, 4}, {16, 4.5}, {13.5, 6.5}, {14.5, 9.5},
                                {12, 7.8}, {9.5, 9.5}, {10.5, 6.5}, {8, 4.5}, {11, 4}};
        p.drawPolygon(star, 10);
      });
      break;
    case A::SaveProject:  // a diskette
      image = Picture16([](QPainter& p) {
        p.setPen(QColor(20, 40, 90));
        p.setBrush(QColor(60, 100, 180));
        p.drawRect(1, 1, 13, 13);
        p.setBrush(Qt::white);
        p.drawRect(4, 1, 7, 5);
        p.setBrush(QColor(200, 200, 200));
        p.drawRect(3, 9, 9, 5);
      });
      break;
    case A::ShowNavigator:  // a tree
      image = Picture16([](QPainter& p) {
        p.setPen(QColor(60, 60, 60));
        p.drawLine(3, 3, 3, 12);
        p.drawLine(3, 7, 7, 7);
        p.drawLine(3, 12, 7, 12);
        p.fillRect(1, 1, 5, 4, QColor(230, 180, 40));
        p.fillRect(8, 5, 7, 4, QColor(70, 140, 220));
        p.fillRect(8, 10, 7, 4, QColor(70, 140, 220));
      });
      break;
    case A::ShowGelImage:  // gel lanes
      image = Picture16([](QPainter& p) {
        p.fillRect(1, 1, 14, 14, QColor(20, 20, 20));
        for (int lane = 0; lane < 3; ++lane)
          for (int band : {3, 6, 10, 12}) p.fillRect(2 + lane * 5, band + lane % 2, 3, 1, QColor(240, 240, 240));
      });
      break;
    case A::ShowReport:  // a table
      image = Picture16([](QPainter& p) {
        p.fillRect(1, 2, 14, 12, Qt::white);
        p.fillRect(1, 2, 14, 3, QColor(70, 110, 170));
        p.setPen(QColor(120, 120, 120));
        p.drawRect(1, 2, 13, 11);
        for (int y : {8, 11}) p.drawLine(1, y, 14, y);
        for (int x : {5, 10}) p.drawLine(x, 2, x, 13);
      });
      break;
    case A::ShowLastEvent:  // a list of lines with results
      image = Picture16([](QPainter& p) {
        p.fillRect(2, 1, 12, 14, Qt::white);
        p.setPen(QColor(110, 110, 110));
        p.drawRect(2, 1, 11, 13);
        for (int y : {4, 7, 10}) {
          p.setPen(QColor(60, 60, 60));
          p.drawLine(4, y, 8, y);
          p.setPen(y == 7 ? QColor(220, 30, 30) : QColor(30, 60, 230));
          p.drawLine(9, y, 11, y);
        }
      });
      break;
    default:
      return {};
  }
  return QIcon(QPixmap::fromImage(image));
}
