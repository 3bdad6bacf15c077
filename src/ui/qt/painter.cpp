// painter.cpp: display-list replay on a QPainter. Qt's raster engine already leaves the end
// point of a one-pixel cosmetic line out, as LineTo does, so lines are drawn as given.
#include "ui/qt/painter.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <cmath>

#include "ui/qt/list_replay.h"
#include "ui/qt/qt_convert.h"

namespace ui {

QImage toQImage(const RgbImage& image) {
  QImage out(image.w, image.h, QImage::Format_RGB32);
  for (int y = 0; y < image.h; ++y) {
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < image.w; ++x) line[x] = 0xFF000000u | image.pixels[size_t(y) * size_t(image.w) + size_t(x)];
  }
  return out;
}

namespace {

class Replayer : public ListReplayer<Replayer> {
 public:
  Replayer(QPainter& p, double scale, const IconSource& icons)
      : ListReplayer(p), s_(scale), icons_(icons), recording_(p.device() && p.device()->devType() == QInternal::Picture) {
    applyPen();
    applyBrush();
    p_.setFont(toQFont(font_));
  }

  using ListReplayer::operator();
  void operator()(const dl::SetFont& f) {
    font_ = f.font;
    QFont font = toQFont(font_);
    if (font_.isPixels() && s_ != 1.0) font.setPixelSize(std::max(1, int(std::lround(font_.pixelSize() * s_))));
    p_.setFont(font);
  }
  void operator()(const dl::Rect& r) {
    QRectF q = rect(r.r);
    if (q.width() <= 0 || q.height() <= 0) return;
    // The outline runs along the inside of the right and bottom edges, as Rectangle does.
    if (pen_.style == PenStyle::Clear) {
      if (brush_.style != BrushStyle::Clear) fill(q);
      return;
    }
    ensurePen();
    p_.drawRect(q.adjusted(0, 0, -penWidth(), -penWidth()));
  }
  void operator()(const dl::FillRect& r) {
    if (brush_.style == BrushStyle::Clear) return;
    fill(rect(r.r));
  }
  void operator()(const dl::FrameRect& r) {
    fillFrame(p_, rect(r.r), toQColor(brush_.color), 1.0);
  }
  void operator()(const dl::Line& l) {
    if (pen_.style == PenStyle::Clear) return;
    ensurePen();
    QPointF a(l.a.x * s_, l.a.y * s_), b(l.b.x * s_, l.b.y * s_);
    p_.drawLine(a, b);
  }
  void operator()(const dl::Polyline& l) {
    if (pen_.style == PenStyle::Clear || l.points.size() < 2) return;
    ensurePen();
    QPolygonF poly;
    for (const DPoint& pt : l.points) poly << QPointF(pt.x * s_, pt.y * s_);
    p_.drawPolyline(poly);
  }
  void operator()(const dl::Polygon& g) {
    ensurePen();
    QPolygonF poly;
    for (const DPoint& pt : g.points) poly << QPointF(pt.x * s_, pt.y * s_);
    p_.drawPolygon(poly);
  }
  void operator()(const dl::Text& t) {
    ensurePen();
    QFontMetricsF m(p_.font(), p_.device());
    const QString text = toQString(t.text);
    const QPointF at(t.at.x * s_, t.at.y * s_);
    if (t.opaque) p_.fillRect(QRectF(at, QSizeF(m.horizontalAdvance(text), m.ascent() + m.descent())), toQColor(brush_.color));
    p_.save();
    p_.setPen(toQColor(font_.color));
    p_.drawText(QPointF(at.x(), at.y() + m.ascent()), text);
    p_.restore();
  }
  void operator()(const dl::Image& i) {
    QImage img = i.image ? toQImage(*i.image) : (icons_ ? icons_(i.iconId) : QImage());
    if (!img.isNull()) p_.drawImage(rect(i.r), img);
  }
  void operator()(const dl::PictureItem& pi) {
    const QtPicture* pic = playablePicture(pi);
    if (!pic) return;
    ensurePen();
    playPicture(p_, *pic, rect(pi.r), false);
  }
  void operator()(const dl::PushClip& c) {
    ensurePen();
    pushClip(rect(c.r));
  }
  void operator()(const dl::PopClip&) {
    if (!popClip()) return;
    // restore() also brings back the pen and brush of the push; the list's state wins.
    applyPen();
    applyBrush();
  }

 private:
  friend class ListReplayer<Replayer>;

  QRectF rect(const DRect& r) const { return QRectF(r.left * s_, r.top * s_, (r.right - r.left) * s_, (r.bottom - r.top) * s_); }
  double penWidth() const { return pen_.width <= 1 ? 1.0 : pen_.width * s_; }

  // A rectangle in the brush, no outline. On a picture QPainter's fillRect records the pen and
  // brush it sets and those it puts back around every rectangle; drawn without a pen, which is
  // what a picture plays back, a run of rectangles records the pen once and then rectangles.
  void fill(const QRectF& q) {
    if (!recording_) {
      p_.fillRect(q, p_.brush());
      return;
    }
    if (!penCleared_) {
      p_.setPen(Qt::NoPen);
      penCleared_ = true;
    }
    p_.drawRect(q);
  }
  // The list's pen again after rectangles drawn without one.
  void ensurePen() {
    if (penCleared_) applyPen();
  }

  void applyPen() {
    penCleared_ = false;
    applyListPen(p_, pen_, pen_.width <= 1 ? 0.0 : pen_.width * s_);
  }

  double s_;
  const IconSource& icons_;
  bool recording_;
  bool penCleared_ = false;
};

}  // namespace

void paint(QPainter& painter, const DisplayList& list, double scale, const IconSource& icons) {
  painter.save();
  Replayer r(painter, scale, icons);
  for (const DisplayItem& item : list.items()) std::visit(r, item);
  r.finish();
  painter.restore();
}

}  // namespace ui
