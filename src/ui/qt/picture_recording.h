// picture_recording.h: drawing recorded as Qt calls kept in memory, played back exactly as a
// QPicture of the same drawing plays back, without the picture's stream and checksum.
#pragma once

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPixmap>
#include <QPointF>
#include <QRegion>
#include <QString>
#include <QTransform>
#include <memory>
#include <variant>
#include <vector>

namespace ui {

class PictureRecording {
 public:
  // Plays the drawing on painter as QPainter::drawPicture(0, 0, ...) would play a QPicture that
  // recorded the same calls: the same painter calls, in the same order, with the same values.
  void play(QPainter& painter) const;
  // The resolution the drawing was recorded at (a QPicture's).
  int logicalDpiX() const { return dpiX_; }
  int logicalDpiY() const { return dpiY_; }
  bool empty() const { return ops_.empty(); }

 private:
  friend class PictureRecorder;
  friend class PictureRecordingEngine;
  friend bool recordText(QPainter&, const QRect&, int, const QString&);

  struct Pen { QPen pen; };
  struct Brush { QBrush brush; };
  struct BrushOrigin { QPointF at; };
  struct Font { QFont font; };
  struct Background { QColor color; Qt::BGMode mode; };
  struct Transform { size_t index; };  // into transforms_
  struct ClipEnabled { bool on; };
  struct ClipRegion { QRegion region; Qt::ClipOperation op; };
  struct ClipPath { QPainterPath path; Qt::ClipOperation op; };
  struct Hints { QPainter::RenderHints hints; };
  struct Composition { QPainter::CompositionMode mode; };
  struct Opacity { double opacity; };
  struct Ellipse { QRectF r; };
  struct Path { QPainterPath path; };
  // A rectangle a QPicture keeps as a path of its own: played back as that path, made then.
  struct RectPath { QRectF r; };
  // Points are kept in one array for the whole drawing: a chart's traces are thousands of them.
  struct Polyline { size_t first; size_t count; };
  // Two-point polylines one after another (a chart's ticks and grid), each played as its own.
  struct Lines { size_t first; size_t count; };
  struct Polygon { size_t first; size_t count; bool winding; };
  struct PixmapCall { QRectF r; QPixmap pixmap; QRectF source; };
  struct TiledPixmapCall { QRectF r; QPixmap pixmap; QPointF offset; };
  struct ImageCall { QRectF r; QImage image; QRectF source; Qt::ImageConversionFlags flags; };
  struct TextCall { QPointF at; QString text; QFont font; };
  // The large and the rare calls are kept apart, so that every call stays small.
  struct Pixmap { std::shared_ptr<const PixmapCall> call; };
  struct TiledPixmap { std::shared_ptr<const TiledPixmapCall> call; };
  struct Image { std::shared_ptr<const ImageCall> call; };
  struct Text { size_t index; };  // into texts_
  using Op = std::variant<Pen, Brush, BrushOrigin, Font, Background, Transform, ClipEnabled, ClipRegion, ClipPath,
                          Hints, Composition, Opacity, Ellipse, Path, RectPath, Polyline, Lines, Polygon, Pixmap, TiledPixmap,
                          Image, Text>;

  std::vector<Op> ops_;
  std::vector<QPointF> points_;
  std::vector<QTransform> transforms_;
  std::vector<TextCall> texts_;
  int dpiX_ = 96;
  int dpiY_ = 96;
};

// On a painter open on a PictureRecorder: records what painter.drawText(rect, flags, text)
// records, laying the text out only the first time a font, box, flags and text come together (a
// report's charts repeat their tick labels). False, with nothing drawn, on any other painter.
bool recordText(QPainter& painter, const QRect& rect, int flags, const QString& text);
// The painter is open on a PictureRecorder.
bool recordsPicture(QPainter& painter);

// A paint device that records into a PictureRecording what a QPicture would record: a QPainter
// opened on it sees the same device (type, resolution, features) as on a QPicture.
class PictureRecorder : public QPaintDevice {
 public:
  PictureRecorder();
  ~PictureRecorder() override;
  PictureRecorder(const PictureRecorder&) = delete;
  PictureRecorder& operator=(const PictureRecorder&) = delete;

  QPaintEngine* paintEngine() const override;
  int devType() const override;
  // What was recorded so far; the recorder starts a new recording after.
  std::shared_ptr<const PictureRecording> take();

 protected:
  int metric(PaintDeviceMetric m) const override;

 private:
  std::unique_ptr<class PictureRecordingEngine> engine_;
  mutable std::shared_ptr<PictureRecording> recording_;
  int dpiX_;
  int dpiY_;
};

}  // namespace ui
