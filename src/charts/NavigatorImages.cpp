// NavigatorImages.cpp: the tree pictures, painted rather than shipped so they stay the
// program's own and sharp at 16 x 16.
#include "charts/NavigatorImages.h"

#include <QPainter>
#include <QPainterPath>

#include "charts/headless/NavigatorImageIndex.h"

namespace {

// Paints the navigator tree's pictures with QPainter and serves them by index. Small painters for
// the globe, folder, page, tick and ladder mark are combined in Paint, which fills one list; the
// first call of NavigatorImages runs it and keeps the result for the life of the program.
// NavigatorIcon turns two list entries into pixmaps for the normal and selected states.
constexpr int kSize = 16;

struct PageColors {
  QColor fill, edge, lines;
};

// The values follow the member order: fill, edge, lines.
const PageColors kWhitePage{QColor(0xFF, 0xFF, 0xFF), QColor(0x70, 0x70, 0x70), QColor(0xA8, 0xA8, 0xA8)};
const PageColors kGreenPage{QColor(0x7C, 0xD0, 0x7C), QColor(0x1E, 0x6E, 0x23), QColor(0x2E, 0x8B, 0x36)};
const PageColors kYellowPage{QColor(0xFF, 0xE2, 0x4D), QColor(0x9A, 0x78, 0x00), QColor(0xB8, 0x92, 0x10)};
const PageColors kRedPage{QColor(0xF2, 0x5C, 0x5C), QColor(0x9E, 0x10, 0x10), QColor(0xB0, 0x20, 0x20)};

// A new QImage holds undefined pixels, so the transparent fill is what makes the unpainted parts
// see-through.
QImage Blank() {
  QImage image(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

void Page(QPainter& p, const PageColors& c) {
  // A sheet with its top-right corner folded, a few lines of text on it.
  QPainterPath sheet;
  // Coordinates end in .5 so that a pen one unit wide covers whole pixels: a line at x = 2.5 fills
  // the column from 2 to 3 and stays crisp under antialiasing.
  sheet.moveTo(2.5, 1.5);
  sheet.lineTo(9.5, 1.5);
  sheet.lineTo(12.5, 4.5);
  sheet.lineTo(12.5, 14.5);
  sheet.lineTo(2.5, 14.5);
  sheet.closeSubpath();
  p.setPen(QPen(c.edge, 1));
  p.setBrush(c.fill);
  p.drawPath(sheet);
  QPainterPath fold;
  // The path is left open, so the pen draws only the two inner edges of the fold, while the brush
  // fills the triangle as if it were closed.
  fold.moveTo(9.5, 1.5);
  fold.lineTo(9.5, 4.5);
  fold.lineTo(12.5, 4.5);
  p.setBrush(c.fill.lighter(130));
  p.drawPath(fold);
  p.setPen(QPen(c.lines, 1));
  // Four lines, at 6.5, 8.5, 10.5 and 12.5; the first ends at x = 8.5 and the others at 10.5.
  for (int y : {6, 8, 10, 12}) p.drawLine(QPointF(4.5, y + 0.5), QPointF(y == 6 ? 8.5 : 10.5, y + 0.5));
}

void Tick(QPainter& p, const QColor& color) {
  // A light halo first, so the tick reads on a page of its own colour.
  QPainterPath tick;
  tick.moveTo(6.5, 10.0);
  tick.lineTo(9.5, 13.5);
  tick.lineTo(15.0, 5.5);
  p.setBrush(Qt::NoBrush);
  // The halo's pen is twice as wide as the tick's, 4.4 against 2.2, which leaves a rim of 1.1 on
  // either side once the tick is drawn over the same path.
  p.setPen(QPen(QColor(0xFF, 0xFF, 0xFF, 0xE8), 4.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(tick);
  p.setPen(QPen(color, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(tick);
}

void LadderMark(QPainter& p) {
  QFont font("Liberation Sans");
  // A size in pixels rather than points keeps the letters the same on screens of any resolution.
  font.setPixelSize(6);
  font.setBold(true);
  p.setFont(font);
  p.setPen(QColor(0x10, 0x10, 0x90));
  p.drawText(QRectF(2.5, 1.5, 9, 6), Qt::AlignLeft | Qt::AlignTop, "LD");
}

QImage Globe() {
  QImage image = Blank();
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // The window: a frame with its caption bar.
  p.setPen(QPen(QColor(0x40, 0x50, 0x70), 1));
  p.setBrush(QColor(0xF4, 0xF6, 0xFA));
  p.drawRect(QRectF(0.5, 0.5, 15, 15));
  // Starts inside the one-pixel frame, so the caption bar does not cover the border.
  p.fillRect(QRectF(1, 1, 14, 3), QColor(0x2A, 0x5C, 0xB8));
  // The globe: sea, land and two meridians.
  const QRectF ball(3.5, 5, 9, 9);
  p.setPen(QPen(QColor(0x10, 0x3C, 0x80), 1));
  p.setBrush(QColor(0x3C, 0x8C, 0xE6));
  p.drawEllipse(ball);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x4C, 0xB0, 0x4C));
  // Both land masses share one path; each has its own moveTo and closeSubpath, so no edge joins
  // them.
  QPainterPath land;
  land.moveTo(5.5, 7.5);
  land.cubicTo(7.0, 6.0, 8.5, 7.5, 7.8, 9.0);
  land.cubicTo(7.2, 10.5, 5.0, 10.5, 5.0, 9.0);
  land.closeSubpath();
  land.moveTo(9.0, 10.0);
  land.cubicTo(10.5, 9.5, 11.8, 10.5, 11.0, 12.0);
  land.cubicTo(10.2, 13.2, 8.8, 12.6, 9.0, 10.0);
  land.closeSubpath();
  p.drawPath(land);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(0xFF, 0xFF, 0xFF, 0x90), 0.8));
  p.drawEllipse(QRectF(6.0, 5.2, 4.0, 8.6));
  p.drawLine(QPointF(3.8, 9.5), QPointF(12.2, 9.5));
  return image;
}

// A closed folder is the rear panel alone in the front colour plus a highlight line. An open one
// darkens that panel and draws the sheet and the flap over it.
QImage Folder(bool open) {
  QImage image = Blank();
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor edge(0x9A, 0x6A, 0x00);
  const QColor back(0xE8, 0xB2, 0x2E);
  const QColor front(0xFF, 0xD6, 0x5A);
  // Back panel with its tab.
  QPainterPath rear;
  rear.moveTo(1.5, 3.5);
  rear.lineTo(6.0, 3.5);
  rear.lineTo(7.5, 5.0);
  rear.lineTo(13.5, 5.0);
  rear.lineTo(13.5, 13.5);
  rear.lineTo(1.5, 13.5);
  rear.closeSubpath();
  p.setPen(QPen(edge, 1));
  p.setBrush(open ? back : front);
  p.drawPath(rear);
  if (open) {
    // The front flap tilts forward: a sheet shows inside.
    p.setPen(QPen(QColor(0x90, 0x90, 0x90), 0.8));
    p.setBrush(Qt::white);
    // The sheet spans y = 5.5 to 10.5 and the flap, drawn later, starts at 7.5, so only the
    // sheet's upper part stays visible.
    p.drawRect(QRectF(3.5, 5.5, 8.5, 5));
    QPainterPath flap;
    flap.moveTo(1.5, 13.5);
    flap.lineTo(4.0, 7.5);
    flap.lineTo(15.5, 7.5);
    flap.lineTo(13.0, 13.5);
    flap.closeSubpath();
    p.setPen(QPen(edge, 1));
    p.setBrush(front);
    p.drawPath(flap);
  } else {
    p.setPen(QPen(front.lighter(115), 1));
    p.drawLine(QPointF(2.5, 6.5), QPointF(12.5, 6.5));
  }
  return image;
}

// The layers go from back to front: page, ladder letters, tick. A null tick leaves the page
// unticked.
QImage PageImage(const PageColors& colors, const QColor* tick, bool ladder) {
  QImage image = Blank();
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  Page(p, colors);
  if (ladder) LadderMark(p);
  if (tick) Tick(p, *tick);
  return image;
}

QImage Prohibited() {
  QImage image = Blank();
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor red(0xD0, 0x10, 0x10);
  p.setPen(QPen(red, 2.2));
  p.setBrush(Qt::white);
  p.drawEllipse(QRectF(2.0, 2.0, 12.0, 12.0));
  // The bar's ends lie about 5.4 from the centre (8, 8), under the ring of radius 6, so bar and
  // ring join without a gap.
  p.drawLine(QPointF(4.2, 4.2), QPointF(11.8, 11.8));
  return image;
}

std::vector<QImage> Paint() {
  const QColor black(0x10, 0x10, 0x10);
  const QColor green(0x0E, 0x8A, 0x1C);
  const QColor yellow(0xD8, 0xA4, 0x00);
  const QColor red(0xD0, 0x10, 0x10);
  const QColor blue(0x1E, 0x50, 0xD8);
  // Sized up front because the entries are set by index; one that is not assigned would stay a
  // null image.
  std::vector<QImage> images(NavigatorImage::Count);
  images[NavigatorImage::Root] = Globe();
  images[NavigatorImage::ClosedFolder] = Folder(false);
  images[NavigatorImage::OpenFolder] = Folder(true);
  // Each page colour takes two neighbouring entries, the plain page at its index and the ticked
  // one right after it, so these pairs must stay adjacent.
  images[NavigatorImage::WhitePage] = PageImage(kWhitePage, nullptr, false);
  images[NavigatorImage::WhitePage + 1] = PageImage(kWhitePage, &black, false);
  images[NavigatorImage::GreenPage] = PageImage(kGreenPage, nullptr, false);
  images[NavigatorImage::GreenPage + 1] = PageImage(kGreenPage, &green, false);
  images[NavigatorImage::YellowPage] = PageImage(kYellowPage, nullptr, false);
  images[NavigatorImage::YellowPage + 1] = PageImage(kYellowPage, &yellow, false);
  images[NavigatorImage::RedPage] = PageImage(kRedPage, nullptr, false);
  images[NavigatorImage::RedPage + 1] = PageImage(kRedPage, &red, false);
  images[NavigatorImage::BlueTick] = PageImage(kWhitePage, &blue, false);
  images[NavigatorImage::Disabled] = Prohibited();
  // The order of this array sets the indexes: LadderTickFirst + 0 is white, + 1 green, + 2 yellow
  // and + 3 red, all with the blue tick.
  const PageColors* ladderPages[] = {&kWhitePage, &kGreenPage, &kYellowPage, &kRedPage};
  for (int i = 0; i < 4; ++i) images[NavigatorImage::LadderTickFirst + i] = PageImage(*ladderPages[i], &blue, true);
  return images;
}

// The bounds check comes before the list access, so a negative or too large index gives a null
// pixmap.
QPixmap PixmapOf(int index) {
  const std::vector<QImage>& images = NavigatorImages();
  if (index < 0 || index >= static_cast<int>(images.size())) return QPixmap();
  return QPixmap::fromImage(images[index]);
}

}  // namespace

const std::vector<QImage>& NavigatorImages() {
  // A local static is initialised once, on the first call, even when several threads call at the
  // same time.
  static const std::vector<QImage> images = Paint();
  return images;
}

QIcon NavigatorIcon(int image, int selectedImage) {
  QIcon icon;
  icon.addPixmap(PixmapOf(image), QIcon::Normal);
  icon.addPixmap(PixmapOf(selectedImage), QIcon::Selected);
  return icon;
}
