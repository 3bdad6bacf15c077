// PictureRecordingTest.cpp: a drawing kept as a recording plays back to any device exactly
// what a QPicture of the same drawing plays back.
#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPicture>
#include <QPixmap>
#include <QStringList>
#include <QTextItem>
#include <functional>

#include "ui/qt/picture_recording.h"

namespace picture_recording_test {
namespace {

// Every call a device receives, written out, so that two playbacks can be compared call by call
// (what a PDF writer or a printer would be handed), at the resolution the device claims.
class CallLogEngine : public QPaintEngine {
 public:
  // Claiming all features keeps QPainter from emulating some drawing itself, so the log shows the
  // calls as they were made.
  CallLogEngine() : QPaintEngine(AllFeatures) {}
  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  Type type() const override { return QPaintEngine::User; }
  // One update can carry several changes, so each flag is tested on its own. Only changed state is
  // logged, which means that state set at a different point in the sequence makes two logs differ.
  void updateState(const QPaintEngineState& s) override {
    const DirtyFlags f = s.state();
    if (f & DirtyPen) log("pen", s.pen().color().name() + num(s.pen().widthF()) + num(s.pen().style()));
    if (f & DirtyBrush) log("brush", s.brush().color().name() + num(s.brush().style()));
    if (f & DirtyFont) log("font", s.font().toString());
    if (f & DirtyTransform) log("transform", transform(s.transform()));
    if (f & DirtyClipRegion) log("clip region", rects(s.clipRegion()) + num(s.clipOperation()));
    if (f & DirtyClipPath) log("clip path", rect(s.clipPath().boundingRect()) + num(s.clipOperation()));
    if (f & DirtyClipEnabled) log("clip on", num(s.isClipEnabled()));
    if (f & DirtyHints) log("hints", num(int(s.renderHints())));
    if (f & DirtyOpacity) log("opacity", num(s.opacity()));
    if (f & DirtyCompositionMode) log("composition", num(s.compositionMode()));
    if (f & DirtyBackground) log("background", s.backgroundBrush().color().name() + num(s.backgroundMode()));
  }
  // The mode is logged because polylines and polygons both arrive here. Lines and rectangles have
  // no override of their own: the base class turns them into calls that are overridden here.
  void drawPolygon(const QPointF* p, int n, PolygonDrawMode mode) override {
    QString points;
    for (int i = 0; i < n; ++i) points += point(p[i]);
    log("polygon", points + num(mode));
  }
  // Bounds and element count stand for the path; its control points are not logged, so differences
  // in shape within the same bounds are left to the pixel comparison.
  void drawPath(const QPainterPath& path) override { log("path", rect(path.boundingRect()) + num(path.elementCount())); }
  void drawEllipse(const QRectF& r) override { log("ellipse", rect(r)); }
  void drawPixmap(const QRectF& r, const QPixmap& pm, const QRectF& sr) override {
    // The first pixel is enough to identify the content, because the scene's pixmap and image are
    // each filled with one colour.
    log("pixmap", rect(r) + rect(sr) + num(pm.toImage().pixel(0, 0)));
  }
  void drawImage(const QRectF& r, const QImage& image, const QRectF& sr, Qt::ImageConversionFlags) override {
    log("image", rect(r) + rect(sr) + num(image.pixel(0, 0)));
  }
  void drawTextItem(const QPointF& p, const QTextItem& ti) override {
    // Width and ascent are logged besides the font, so text measured for another resolution shows
    // as a difference even when its string and position agree.
    log("text", point(p) + ti.text() + "|" + ti.font().toString() + num(ti.width()) + num(ti.ascent()));
  }

  QStringList calls;

 private:
  // Seventeen significant digits tell any two doubles apart, so a small rounding difference
  // between the playbacks is not hidden. The leading space separates the values.
  static QString num(double v) { return " " + QString::number(v, 'g', 17); }
  static QString point(const QPointF& p) { return num(p.x()) + num(p.y()); }
  static QString rect(const QRectF& r) { return point(r.topLeft()) + point(r.bottomRight()); }
  static QString rects(const QRegion& region) {
    QString out;
    for (const QRect& r : region) out += rect(r);
    return out;
  }
  static QString transform(const QTransform& t) {
    return num(t.m11()) + num(t.m12()) + num(t.m21()) + num(t.m22()) + num(t.dx()) + num(t.dy());
  }
  void log(const char* what, const QString& args) { calls << QString(what) + args; }
};

class CallLogDevice : public QPaintDevice {
 public:
  explicit CallLogDevice(int dpi) : dpi_(dpi) {}
  QPaintEngine* paintEngine() const override { return &engine_; }
  QStringList calls() const { return engine_.calls; }

 protected:
  // The size in millimetres follows from the claimed resolution, to keep the metrics consistent:
  // 2000 pixels at 600 dpi give 84 mm, cut down to a whole number.
  int metric(PaintDeviceMetric m) const override {
    switch (m) {
      case PdmWidth:
      case PdmHeight:
        return 2000;
      case PdmWidthMM:
      case PdmHeightMM:
        return int(2000 * 25.4 / dpi_);
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY:
        return dpi_;
      case PdmNumColors:
        return 16777216;
      case PdmDepth:
        return 32;
      case PdmDevicePixelRatio:
        return 1;
      case PdmDevicePixelRatioScaled:
        // Qt carries a fractional pixel ratio as an integer multiplied by this scale, so a ratio
        // of 1 is the scale itself and not a plain 1.
        return int(devicePixelRatioFScale());
    }
    return 0;
  }

 private:
  int dpi_;
  // Mutable because paintEngine() is const but must hand out a pointer through which the log is
  // written. Each device owns its engine, so two playbacks never share a log.
  mutable CallLogEngine engine_;
};

// A chart's kinds of drawing, and the state changes around them.
void DrawScene(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setRenderHint(QPainter::TextAntialiasing, false);  // a picture keeps only two hints
  p.fillRect(QRectF(0, 0, 300, 200), Qt::white);
  // A pen of width 0 is cosmetic: it stays one pixel wide however the playback is scaled.
  p.setPen(QPen(QColor(0, 0, 255), 0));
  QPointF trace[50];
  // A zigzag with fractional x positions: i = 3 gives x = 26.5 and y = 150 - 111 % 90 = 129.
  for (int i = 0; i < 50; ++i) trace[i] = QPointF(10 + i * 5.5, 150 - (i * 37 % 90));
  p.drawPolyline(trace, 50);
  p.drawLine(QLineF(10, 180, 290, 180));
  // Ticks: lines in one call and one after another, a two-point polyline among them, and a
  // line of no length, which a round cap draws as a point.
  const QLineF ticks[] = {{20, 180, 20, 185}, {40, 180, 40, 185}, {60, 182, 60, 182}, {80, 180, 80, 185}};
  p.drawLines(ticks, 4);
  p.drawLine(QLineF(100, 180, 100, 186));
  // The short polyline from (10, 150) to (15.5, 113) stands between two single lines, so
  // neighbouring lines cannot be gathered across it without changing the order of calls.
  p.drawPolyline(trace, 2);
  p.drawLine(QLineF(120, 180, 120, 186));
  p.setPen(QPen(QColor(0, 0, 255), 3, Qt::SolidLine, Qt::RoundCap));
  p.drawLines(ticks, 4);
  p.setPen(QPen(Qt::red, 1.5, Qt::DashLine));
  // The log writes colour names without alpha, so the half transparency of this yellow is compared
  // by the pixel test only.
  p.setBrush(QColor(255, 255, 0, 128));
  p.drawRect(QRectF(20.5, 20.25, 60, 30));
  p.drawEllipse(QRectF(100, 20, 40, 25));
  QPolygonF star;
  // A step of 2.513 radians is about two fifths of a circle, so the outline crosses itself. The
  // middle of the star is then empty with odd-even fill and filled with winding fill.
  for (int i = 0; i < 5; ++i) star << QPointF(200 + 30 * std::cos(i * 2.513), 50 + 30 * std::sin(i * 2.513));
  p.drawPolygon(star, Qt::OddEvenFill);
  p.drawPolygon(star.translated(40, 0), Qt::WindingFill);
  QPainterPath path;
  path.moveTo(30, 100);
  path.cubicTo(60, 60, 90, 140, 120, 100);
  p.drawPath(path);

  // Clip, antialiasing, opacity and pen all change inside this block, and the restore must undo
  // them together. The line starts and ends outside the clip, so a lost clip shows as extra
  // pixels.
  p.save();
  p.setClipRect(QRectF(150, 90, 100, 60));
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setOpacity(0.6);
  p.setPen(QPen(QColor(0, 128, 0), 2));
  p.drawLine(QLineF(140, 80, 260, 160));
  p.restore();

  QFont font("DejaVu Sans");
  font.setPointSizeF(8.5);
  p.setFont(font);
  p.setPen(Qt::black);
  // A tab and a carriage return inside one string, at a fractional position: both routes must
  // treat them alike.
  p.drawText(QPointF(12.3, 195.7), "100 bp\tA\rB");
  // Right alignment makes the text's position depend on its measured width, so a difference in
  // font metrics moves it.
  p.drawText(QRectF(150, 170, 100, 20), Qt::AlignRight | Qt::AlignVCenter, "D8S1179 12,13");
  p.save();
  p.translate(280, 120);
  // Turned by -90 degrees, the text runs upwards from (280, 120), like the title of a vertical
  // axis.
  p.rotate(-90);
  QFont bold = font;
  bold.setBold(true);
  bold.setUnderline(true);
  p.setFont(bold);
  p.drawText(QPointF(0, 0), "Height (RFU)");
  p.restore();
  // In opaque mode the background brush is painted behind the text. The mode is set back
  // afterwards so that later drawing does not depend on it.
  p.setBackgroundMode(Qt::OpaqueMode);
  p.setBackground(QColor(200, 220, 255));
  p.drawText(QPointF(60, 60), "opaque");
  p.setBackgroundMode(Qt::TransparentMode);

  QImage image(8, 6, QImage::Format_RGB32);
  image.fill(QColor(10, 200, 30));
  // The 8 by 6 image is stretched to 16 by 12, so source and target rectangles differ and both
  // have to survive.
  p.drawImage(QRectF(260, 10, 16, 12), image);
  QPixmap pixmap(5, 5);
  pixmap.fill(QColor(120, 40, 160));
  p.drawPixmap(QRectF(280, 10, 10, 10), pixmap, QRectF(0, 0, 5, 5));
  // Many rectangles in one call, one without finite corners, under pens and brushes set again
  // to what they were, and a brush that takes each rectangle's bounds.
  const QRectF bars[] = {{30, 150, 4, 20}, {40, 140, 4, 30}, {50, qQNaN(), 4, 10}, {60, 160, 0, 10}};
  for (int i = 0; i < 3; ++i) {
    p.setPen(QPen(QColor(0, 0, 128), 1));
    p.setBrush(QColor(255, 0, 0));
    p.drawRects(bars, 4);
    p.setPen(QPen(QColor(0, 128, 0), 2));
    p.setBrush(QColor(0, 0, 255));
    p.drawRect(QRectF(70 + i * 10, 150, 5, 5));
  }
  QLinearGradient fade(0, 0, 1, 0);
  // The gradient runs from 0 to 1 across each object's own bounds: the first bar fades over x =
  // 30..34 and the second over 40..44, even though one call draws both.
  fade.setCoordinateMode(QGradient::ObjectBoundingMode);
  fade.setColorAt(0, Qt::red);
  fade.setColorAt(1, Qt::blue);
  p.setBrush(fade);
  p.drawRects(bars, 2);
  // Comes last because the mode is not set back: anything drawn after it would be multiplied too.
  p.setCompositionMode(QPainter::CompositionMode_Multiply);
  p.fillRect(QRectF(0, 0, 40, 40), QColor(128, 128, 128));
}

QPicture AsQPicture() {
  QPicture picture;
  QPainter p(&picture);
  DrawScene(p);
  return picture;
}

std::shared_ptr<const ui::PictureRecording> AsRecording() {
  ui::PictureRecorder recorder;
  {
    // The painter must be gone before take(), so that the recording is complete when it is handed
    // over.
    QPainter p(&recorder);
    DrawScene(p);
  }
  return recorder.take();
}

// Where a report puts a chart: moved and scaled into its box.
void PlaceInBox(QPainter& p) {
  // Translating before scaling leaves the offset itself unscaled: the point (10, 180) lands at
  // (30, 328). The unequal factors would bring out swapped axes.
  p.translate(12.5, 40);
  p.scale(1.75, 1.6);
}

TEST(PictureRecording, PlaysBackTheSameCallsAsAQPictureOnEveryResolution) {
  const QPicture picture = AsQPicture();
  const auto recording = AsRecording();
  ASSERT_FALSE(recording->empty());
  // Point-sized fonts are turned into pixels by the resolution of the device painted on, so the
  // two recordings must claim the same one to be comparable.
  EXPECT_EQ(recording->logicalDpiX(), picture.logicalDpiX());
  for (int dpi : {96, 150, 600, 1200}) {
    SCOPED_TRACE(dpi);
    CallLogDevice viaPicture(dpi), viaRecording(dpi);
    {
      QPainter p(&viaPicture);
      PlaceInBox(p);
      p.drawPicture(0, 0, picture);
    }
    {
      QPainter p(&viaRecording);
      PlaceInBox(p);
      recording->play(p);
    }
    // Guards the comparison below: two empty or nearly empty logs would also be equal.
    ASSERT_GT(viaPicture.calls().size(), 40);
    EXPECT_EQ(viaRecording.calls(), viaPicture.calls());
  }
}

TEST(PictureRecording, PaintsTheSamePixelsAsAQPicture) {
  const QPicture picture = AsQPicture();
  const auto recording = AsRecording();
  for (int dpi : {96, 150, 300}) {
    SCOPED_TRACE(dpi);
    const auto paint = [&](const std::function<void(QPainter&)>& draw) {
      QImage image(700, 500, QImage::Format_RGB32);
      // Qt keeps an image's resolution in dots per metre; adding 0.5 rounds to the nearest, so 96
      // dpi becomes 3780. It is set before the painter opens, since playback depends on the
      // device's resolution.
      image.setDotsPerMeterX(int(dpi / 0.0254 + 0.5));
      image.setDotsPerMeterY(int(dpi / 0.0254 + 0.5));
      image.fill(Qt::white);
      QPainter p(&image);
      PlaceInBox(p);
      draw(p);
      return image;
    };
    // Pixels cover what the call log leaves out, such as alpha, gradient colours and the exact
    // shape of paths.
    const QImage a = paint([&](QPainter& p) { p.drawPicture(0, 0, picture); });
    const QImage b = paint([&](QPainter& p) { recording->play(p); });
    EXPECT_EQ(a, b);
  }
}

// Texts recorded through recordText, which lays each out once, play back as the same texts drawn
// with drawText on a QPicture: in their own font, box and flags, under the state set before.
TEST(PictureRecording, TextsRecordedOnceEachPlayBackAsDrawn) {
  QFont plain("DejaVu Sans");
  plain.setPointSizeF(8);
  QFont bold = plain;
  bold.setBold(true);
  QFont underlined = plain;
  underlined.setUnderline(true);
  struct Call {
    const QFont* font;
    QRect box;
    int flags;
    const char* text;
  };
  // The second to fourth rows each differ from the first in one thing: font, box or flags. A reuse
  // that overlooked one of them would play back the wrong text. The rest add clipping, an
  // underline and an empty string.
  const Call calls[] = {
      {&plain, {0, 0, 30, 12}, Qt::TextDontClip | Qt::AlignHCenter, "100"},
      {&bold, {0, 0, 30, 12}, Qt::TextDontClip | Qt::AlignHCenter, "100"},
      {&plain, {10, 5, 30, 12}, Qt::TextDontClip | Qt::AlignHCenter, "100"},
      {&plain, {0, 0, 30, 12}, Qt::TextDontClip | Qt::AlignRight, "100"},
      {&plain, {0, 0, 30, 12}, Qt::AlignLeft, "clipped text"},
      {&underlined, {0, 0, 30, 12}, Qt::TextDontClip, "250"},
      {&plain, {0, 0, 30, 12}, Qt::TextDontClip, ""},
  };
  const auto draw = [&](QPainter& p, bool viaRecordText) {
    // Three rounds: the later ones reuse what the first recorded.
    for (int round = 0; round < 3; ++round) {
      int i = 0;
      for (const Call& c : calls) {
        // Colour and transform change with every call and round, so a reused text must take them
        // from the painter and not from its first recording. In round 1, the third call is moved
        // to (85, 30) and then rotated.
        p.setPen(QColor(round * 60, i * 30, 0));
        p.setTransform(QTransform::fromTranslate(5 + i * 40, 10 + round * 20));
        if (round == 1) p.rotate(30);
        p.setFont(*c.font);
        if (viaRecordText)
          EXPECT_TRUE(ui::recordText(p, c.box, c.flags, c.text));
        else
          p.drawText(c.box, c.flags, c.text);
        ++i;
      }
      // Without a pen, the two routes must still agree. The result of recordText is not checked
      // here, only what is played back.
      p.setPen(Qt::NoPen);
      if (viaRecordText)
        ui::recordText(p, calls[0].box, calls[0].flags, calls[0].text);
      else
        p.drawText(calls[0].box, calls[0].flags, calls[0].text);
    }
    p.resetTransform();
    // Drawn after the texts to bring out any painter state that recordText left changed.
    p.drawLine(0, 0, 5, 5);
  };
  QPicture picture;
  {
    QPainter p(&picture);
    draw(p, false);
  }
  ui::PictureRecorder recorder;
  {
    QPainter p(&recorder);
    EXPECT_TRUE(ui::recordsPicture(p));
    draw(p, true);
  }
  const auto recording = recorder.take();
  CallLogDevice viaPicture(96), viaRecording(96);
  {
    QPainter p(&viaPicture);
    p.drawPicture(0, 0, picture);
  }
  {
    QPainter p(&viaRecording);
    recording->play(p);
  }
  ASSERT_GT(viaPicture.calls().size(), 40);
  EXPECT_EQ(viaRecording.calls(), viaPicture.calls());
  QImage image(10, 10, QImage::Format_RGB32);
  // A painter on a plain image does not record, so both functions must answer false.
  QPainter other(&image);
  EXPECT_FALSE(ui::recordsPicture(other));
  EXPECT_FALSE(ui::recordText(other, QRect(0, 0, 5, 5), 0, "x"));
}

TEST(PictureRecording, PaintingAgainStartsTheDrawingAnew) {
  ui::PictureRecorder recorder;
  {
    QPainter p(&recorder);
    p.drawLine(0, 0, 10, 10);
  }
  {
    // Beginning a second painter on the same recorder drops what the first one recorded.
    QPainter p(&recorder);
    p.fillRect(QRect(0, 0, 4, 4), Qt::black);
  }
  const auto recording = recorder.take();
  QImage image(20, 20, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter p(&image);
    recording->play(p);
  }
  // The fill covers pixels 0..3, so (2, 2) belongs to it, while (8, 8) lies only on the diagonal
  // of the dropped line.
  EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::black));
  EXPECT_EQ(image.pixelColor(8, 8), QColor(Qt::white));  // the first drawing's line is gone
  // take() hands the drawing over and leaves the recorder empty; a second call still returns a
  // recording, not a null pointer.
  EXPECT_TRUE(recorder.take()->empty());
}

}  // namespace
}  // namespace picture_recording_test
