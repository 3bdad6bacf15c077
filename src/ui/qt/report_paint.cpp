// report_paint.cpp: page replay for paper, PDF, images and the preview. Unlike the pixel painter
// it works in real units: a page list is millimetres and a device may have 1200 dots an inch.
#include "ui/qt/report_paint.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "ui/qt/list_replay.h"
#include "ui/qt/painter.h"
#include "ui/qt/qt_convert.h"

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

class PageReplayer : public ListReplayer<PageReplayer> {
 public:
  PageReplayer(QPainter& p, double dpi) : ListReplayer(p), dpi_(dpi), s_(dpi / 25.4) {
    const QPaintDevice* device = p.device();
    deviceDpi_ = device ? device->logicalDpiY() : 96.0;
    applyPen();
    applyBrush();
    applyFont();
  }

  using ListReplayer::operator();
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
    fillFrame(p_, rect(r.r), toQColor(brush_.color), std::max(1.0, s_ * 25.4 / 96.0));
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
    // A picture plays back scaled by the device's resolution over its own; the box already
    // says how large it is to be.
    if (const QtPicture* pic = playablePicture(pi)) playPicture(p_, *pic, rect(pi.r), true);
  }
  void operator()(const dl::PushClip& c) {
    pushClip(rect(c.r));
  }
  void operator()(const dl::PopClip&) {
    if (!popClip()) return;
    // restore() brings back the state of the push; the list's own state wins.
    applyPen();
    applyBrush();
    applyFont();
  }
 private:
  friend class ListReplayer<PageReplayer>;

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
    // Anything thinner than a device pixel draws one.
    const double w = pen_.width * s_;
    applyListPen(p_, pen_, w <= 1 ? 0.0 : w);
  }
  void applyFont() { p_.setFont(reportFont(font_, dpi_, deviceDpi_)); }

  double dpi_;
  double s_;
  double deviceDpi_ = 96;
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
