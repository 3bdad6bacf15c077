// PainterTest.cpp: display lists replayed with the class library's pixel rules.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPicture>
#include <functional>

#include "ui/qt/painter.h"
#include "ui/qt/qt_convert.h"

namespace ui {
namespace {

// Replays the list on a white 20 by 20 image. The painter is ended before the image is returned,
// so nothing is still drawing on the pixels the test reads.
QImage render(const DisplayList& list) {
  QImage img(20, 20, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  paint(p, list);
  p.end();
  return img;
}

// Exact match only: a grey pixel from a smoothed edge counts as not black.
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
  // Columns and rows 9 and 10 lie on either side of the exclusive right and bottom edges, so a
  // rectangle one pixel too large fails here and one too small fails above.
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
  // Right and bottom are exclusive: {4, 4, 6, 6} is the four pixels with x and y in 4..5. The
  // checks at x = 6 and x = 3 would catch an outline or a shifted fill.
  list.fillRect({4, 4, 6, 6});
  QImage img = render(list);
  EXPECT_TRUE(black(img, 4, 4));
  EXPECT_TRUE(black(img, 5, 5));
  EXPECT_FALSE(black(img, 6, 5));
  EXPECT_FALSE(black(img, 3, 4));
}

// Charts reach reports as recorded pictures: a list recorded and played back paints what it
// paints straight, whatever follows its filled rectangles.
TEST(Painter, AListRecordedIntoAPicturePlaysBackItsOwnPixels) {
  const auto straight = [](const DisplayList& list) {
    QImage img(60, 40, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    paint(p, list);
    return img;
  };
  const auto recorded = [](const DisplayList& list) {
    QPicture picture;
    {
      // The block ends the painter, which completes the picture data before it is played back
      // below.
      QPainter p(&picture);
      paint(p, list);
    }
    QImage img(60, 40, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.drawPicture(0, 0, picture);
    return img;
  };
  const Color red{255, 0, 0}, grey{160, 160, 160}, blue{0, 0, 255};
  struct Row {
    const char* name;
    std::function<void(DisplayList&)> draw;
  };
  // Each row changes state or primitive right after a fill, where a pen, brush or clip that the
  // recording carried over wrongly would show.
  const Row rows[] = {
      {"fills then a line", [&](DisplayList& l) {
         l.setPen(red);
         l.setBrush(grey);
         l.fillRect({2, 2, 10, 30});
         l.fillRect({12, 2, 20, 30});
         l.line(2, 35, 50, 35);
       }},
      {"fills then an outlined rectangle and a polygon", [&](DisplayList& l) {
         l.setPen(blue);
         l.setBrush(grey);
         l.fillRect({2, 2, 8, 8});
         l.rectangle({10, 10, 30, 30});
         l.fillRect({32, 2, 40, 8});
         l.polygon({{40, 30}, {50, 20}, {58, 30}});
       }},
      {"a fill, a new brush, a fill, a polyline", [&](DisplayList& l) {
         l.setPen(red);
         l.setBrush(grey);
         l.fillRect({2, 2, 20, 20});
         // The second fill must take the new blue pattern, not the grey brush of the first, and
         // the polyline must still have the red pen.
         l.setBrush(blue, BrushStyle::Horizontal);
         l.fillRect({22, 2, 40, 20});
         l.polyline({{2, 30}, {20, 25}, {40, 38}});
       }},
      {"a rectangle without a pen, then one with it", [&](DisplayList& l) {
         l.setPen(red, 1, PenStyle::Clear);
         l.setBrush(grey);
         l.rectangle({2, 2, 20, 20});
         l.setPen(red);
         l.rectangle({22, 2, 40, 20});
       }},
      {"fills inside and after a clip", [&](DisplayList& l) {
         l.setPen(blue);
         l.setBrush(grey);
         // The clip cuts the first fill and line at column 29. The fill after popClip starts at
         // column 32, so it would vanish if the clip were still in force.
         l.pushClip({0, 0, 30, 40});
         l.fillRect({2, 2, 40, 20});
         l.line(2, 25, 50, 25);
         l.popClip();
         l.fillRect({32, 2, 50, 10});
         l.line(2, 30, 50, 30);
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    DisplayList list;
    row.draw(list);
    EXPECT_EQ(recorded(list), straight(list));
  }
}

TEST(QtConvert, TextRoundTripsUtf8AndShowsOtherBytesAsLatin1) {
  // C2 B5 is valid UTF-8 for the micro sign and comes back byte for byte. A lone E9 at the end of
  // the text is not valid UTF-8, so it is read as Latin-1 and equals the two-byte C3 A9.
  EXPECT_EQ(fromQString(toQString("Probe \xC2\xB5l")), "Probe \xC2\xB5l");
  EXPECT_EQ(toQString("caf\xE9"), QString::fromUtf8("caf\xC3\xA9"));
}

}  // namespace
}  // namespace ui
