// report_paint.cpp: page replay for paper, PDF, images and the preview. Unlike the pixel painter
// it works in real units: a page list is millimetres and a device may have 1200 dots an inch.
#include "ui/qt/report_paint.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>

#include "ui/qt/painter.h"
#include "ui/qt/qt_convert.h"
#include "ui/qt/qt_picture.h"

namespace ui {

QFont reportFont(const FontSpec& spec, double dpi, double deviceDpi) {
  QFont font = toQFont(spec);
  if (spec.isPixels())
    font.setPixelSize(std::max(1, int(std::lround(spec.pixelSize() * dpi / 96.0))));
  else
    font.setPointSizeF(spec.pointSize() * dpi / std::max(1.0, deviceDpi));
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}

namespace {

// The resolution report text is measured at (ReportTextMetrics).
constexpr double kLayoutDpi = 1200.0;

class PageReplayer {
 public:
  PageReplayer(QPainter& p, double dpi) : p_(p), dpi_(dpi), s_(dpi / 25.4) {
    const QPaintDevice* device = p.device();
    deviceDpi_ = device ? device->logicalDpiY() : 96.0;
    p_.setRenderHint(QPainter::Antialiasing, false);
    p_.setRenderHint(QPainter::TextAntialiasing, true);
    applyPen();
    applyBrush();
    applyFont();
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
    applyFont();
  }
  void operator()(const dl::Rect& r) {
    QRectF q = rect(r.r);
    if (q.width() <= 0 || q.height() <= 0) return;
    if (brush_.style != BrushStyle::Clear) p_.fillRect(q, p_.brush());
    if (pen_.style == PenStyle::Clear) return;
    // The outline lies inside the rectangle, as on the report forms.
    const double half = devicePenWidth() / 2;
    p_.save();
    p_.setBrush(Qt::NoBrush);
    p_.drawRect(q.adjusted(half, half, -half, -half));
    p_.restore();
  }
  void operator()(const dl::FillRect& r) {
    if (brush_.style != BrushStyle::Clear) p_.fillRect(rect(r.r), p_.brush());
  }
  void operator()(const dl::FrameRect& r) {
    QRectF q = rect(r.r);
    const double one = std::max(1.0, s_ * 25.4 / 96.0);
    const QColor c = toQColor(brush_.color);
    p_.fillRect(QRectF(q.left(), q.top(), q.width(), one), c);
    p_.fillRect(QRectF(q.left(), q.bottom() - one, q.width(), one), c);
    p_.fillRect(QRectF(q.left(), q.top(), one, q.height()), c);
    p_.fillRect(QRectF(q.right() - one, q.top(), one, q.height()), c);
  }
  void operator()(const dl::Line& l) {
    if (pen_.style != PenStyle::Clear) p_.drawLine(point(l.a), point(l.b));
  }
  void operator()(const dl::Polyline& l) {
    if (pen_.style == PenStyle::Clear || l.points.size() < 2) return;
    p_.drawPolyline(polygon(l.points));
  }
  void operator()(const dl::Polygon& g) { p_.drawPolygon(polygon(g.points)); }
  void operator()(const dl::Text& t) {
    const QString text = toQString(t.text);
    const QPointF at = point(t.at);
    // Text is laid out at the measuring resolution and scaled to the device, so a line ends
    // where ReportTextMetrics said on every target: glyph advances rounded to a 96-dpi pixel
    // would otherwise run a long line a few pixels longer than it was wrapped for.
    const double shrink = dpi_ / kLayoutDpi;
    p_.save();
    p_.translate(at);
    p_.scale(shrink, shrink);
    p_.setFont(reportFont(font_, kLayoutDpi, deviceDpi_));
    const QFontMetricsF m(p_.font(), p_.device());
    if (t.opaque) p_.fillRect(QRectF(0, 0, m.horizontalAdvance(text), m.ascent() + m.descent()), toQColor(brush_.color));
    p_.setPen(toQColor(font_.color));
    p_.drawText(QPointF(0, m.ascent()), text);
    p_.restore();
  }
  void operator()(const dl::Image& i) {
    if (i.image) p_.drawImage(rect(i.r), toQImage(*i.image));
  }
  void operator()(const dl::PictureItem& pi) {
    auto* pic = dynamic_cast<const QtPicture*>(pi.picture.get());
    if (!pic) return;
    const ISize size = pic->size();
    if (size.w <= 0 || size.h <= 0) return;
    const QRectF target = rect(pi.r);
    p_.save();
    p_.translate(target.topLeft());
    p_.scale(target.width() / size.w, target.height() / size.h);
    // A picture plays back scaled by the device's resolution over its own; the box already
    // says how large it is to be.
    if (const QPaintDevice* device = p_.device(); device && device->logicalDpiX() > 0 && device->logicalDpiY() > 0)
      p_.scale(double(pic->logicalDpiX()) / device->logicalDpiX(), double(pic->logicalDpiY()) / device->logicalDpiY());
    pic->play(p_);
    p_.restore();
  }
  void operator()(const dl::PushClip& c) {
    p_.save();
    p_.setClipRect(rect(c.r), p_.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    ++clipDepth_;
  }
  void operator()(const dl::PopClip&) {
    if (clipDepth_ == 0) return;
    --clipDepth_;
    p_.restore();
    // restore() brings back the state of the push; the list's own state wins.
    applyPen();
    applyBrush();
    applyFont();
  }
  void finish() {
    for (; clipDepth_ > 0; --clipDepth_) p_.restore();
  }

 private:
  QPointF point(const DPoint& p) const { return {p.x * s_, p.y * s_}; }
  QRectF rect(const DRect& r) const { return {r.left * s_, r.top * s_, (r.right - r.left) * s_, (r.bottom - r.top) * s_}; }
  QPolygonF polygon(const std::vector<DPoint>& points) const {
    QPolygonF poly;
    poly.reserve(qsizetype(points.size()));
    for (const DPoint& pt : points) poly << point(pt);
    return poly;
  }
  double devicePenWidth() const { return std::max(1.0, pen_.width * s_); }

  void applyPen() {
    if (pen_.style == PenStyle::Clear) {
      p_.setPen(Qt::NoPen);
      return;
    }
    QPen pen(toQColor(pen_.color));
    const double w = pen_.width * s_;
    pen.setWidthF(w <= 1 ? 0.0 : w);  // 0: cosmetic, one device pixel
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
  void applyFont() { p_.setFont(reportFont(font_, dpi_, deviceDpi_)); }

  QPainter& p_;
  double dpi_;
  double s_;
  double deviceDpi_ = 96;
  dl::SetPen pen_;
  dl::SetBrush brush_;
  FontSpec font_;
  int clipDepth_ = 0;
};

}  // namespace

void paintPage(QPainter& painter, const report::Page& page, double dpi) {
  painter.save();
  PageReplayer r(painter, dpi);
  for (const DisplayItem& item : page.list.items()) std::visit(r, item);
  r.finish();
  painter.restore();
}

}  // namespace ui
