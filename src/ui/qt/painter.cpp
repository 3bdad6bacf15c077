// painter.cpp: display-list replay on a QPainter. Qt's raster engine already leaves the end
// point of a one-pixel cosmetic line out, as LineTo does, so lines are drawn as given.
#include "ui/qt/painter.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <cmath>

#include "ui/qt/qt_convert.h"
#include "ui/qt/qt_picture.h"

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

class Replayer {
 public:
  Replayer(QPainter& p, double scale, const IconSource& icons)
      : p_(p), s_(scale), icons_(icons), recording_(p.device() && p.device()->devType() == QInternal::Picture) {
    p_.setRenderHint(QPainter::Antialiasing, false);
    p_.setRenderHint(QPainter::TextAntialiasing, true);
    applyPen();
    applyBrush();
    p_.setFont(toQFont(font_));
  }

  void operator()(const dl::SetPen& pen) {
    pen_ = pen;
    applyPen();
  }
  void operator()(const dl::SetBrush& brush) {
    brush_ = brush;
    applyBrush();
  }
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
    QRectF q = rect(r.r);
    QColor c = toQColor(brush_.color);
    const double one = 1.0;
    p_.fillRect(QRectF(q.left(), q.top(), q.width(), one), c);
    p_.fillRect(QRectF(q.left(), q.bottom() - one, q.width(), one), c);
    p_.fillRect(QRectF(q.left(), q.top(), one, q.height()), c);
    p_.fillRect(QRectF(q.right() - one, q.top(), one, q.height()), c);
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
    auto* pic = dynamic_cast<const QtPicture*>(pi.picture.get());
    if (!pic) return;
    const ISize size = pic->size();
    if (size.w <= 0 || size.h <= 0) return;
    QRectF target = rect(pi.r);
    ensurePen();
    p_.save();
    p_.translate(target.topLeft());
    p_.scale(target.width() / size.w, target.height() / size.h);
    pic->play(p_);
    p_.restore();
  }
  void operator()(const dl::PushClip& c) {
    ensurePen();
    p_.save();
    p_.setClipRect(rect(c.r), p_.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    ++clipDepth_;
  }
  void operator()(const dl::PopClip&) {
    if (clipDepth_ == 0) return;
    --clipDepth_;
    p_.restore();
    // restore() also brings back the pen and brush of the push; the list's state wins.
    applyPen();
    applyBrush();
  }

  void finish() {
    while (clipDepth_ > 0) {
      --clipDepth_;
      p_.restore();
    }
  }

 private:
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
    if (pen_.style == PenStyle::Clear) {
      p_.setPen(Qt::NoPen);
      return;
    }
    QPen pen(toQColor(pen_.color));
    pen.setWidthF(pen_.width <= 1 ? 0.0 : pen_.width * s_);  // 0: cosmetic one device pixel
    pen.setStyle(pen_.style == PenStyle::Dash ? Qt::DashLine : pen_.style == PenStyle::Dot ? Qt::DotLine : Qt::SolidLine);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    p_.setPen(pen);
  }
  void applyBrush() {
    switch (brush_.style) {
      case BrushStyle::Solid: p_.setBrush(toQColor(brush_.color)); break;
      case BrushStyle::Clear: p_.setBrush(Qt::NoBrush); break;
      case BrushStyle::Horizontal: p_.setBrush(QBrush(toQColor(brush_.color), Qt::HorPattern)); break;
    }
  }

  QPainter& p_;
  double s_;
  const IconSource& icons_;
  dl::SetPen pen_;
  dl::SetBrush brush_;
  FontSpec font_;
  int clipDepth_ = 0;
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
