// PainterTest.cpp: display lists replayed with the class library's pixel rules.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "ui/qt/painter.h"
#include "ui/qt/qt_convert.h"

namespace ui {
namespace {

QImage render(const DisplayList& list) {
  QImage img(20, 20, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  paint(p, list);
  p.end();
  return img;
}

bool black(const QImage& img, int x, int y) { return img.pixelColor(x, y) == QColor(Qt::black); }

TEST(Painter, RectangleAndLineLeaveTheirLastPixelOut) {
  DisplayList list;
  list.setPen(Color{0, 0, 0});
  list.setBrush(Color{255, 255, 255}, BrushStyle::Clear);
  list.rectangle({2, 2, 10, 10});  // outline on columns 2..9
  list.line(2, 15, 10, 15);        // pixels 2..9
  QImage img = render(list);
  EXPECT_TRUE(black(img, 2, 2));
  EXPECT_TRUE(black(img, 9, 9));
  EXPECT_FALSE(black(img, 10, 9));
  EXPECT_FALSE(black(img, 9, 10));
  EXPECT_FALSE(black(img, 5, 5));  // clear brush: inside untouched
  EXPECT_TRUE(black(img, 2, 15));
  EXPECT_TRUE(black(img, 9, 15));
  EXPECT_FALSE(black(img, 10, 15));
}

TEST(Painter, FillRectCoversExactlyItsPixels) {
  DisplayList list;
  list.setBrush(Color{0, 0, 0});
  list.fillRect({4, 4, 6, 6});
  QImage img = render(list);
  EXPECT_TRUE(black(img, 4, 4));
  EXPECT_TRUE(black(img, 5, 5));
  EXPECT_FALSE(black(img, 6, 5));
  EXPECT_FALSE(black(img, 3, 4));
}

TEST(QtConvert, TextRoundTripsUtf8AndShowsOtherBytesAsLatin1) {
  EXPECT_EQ(fromQString(toQString("Probe \xC2\xB5l")), "Probe \xC2\xB5l");
  EXPECT_EQ(toQString("caf\xE9"), QString::fromUtf8("caf\xC3\xA9"));
}

}  // namespace
}  // namespace ui
