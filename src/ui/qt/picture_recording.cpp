// picture_recording.cpp: a paint engine that keeps the calls a QPicture's engine would stream,
// and their playback with the QPicture's own rules (its transform, hints, fonts and text).
#include "ui/qt/picture_recording.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>

#include <QByteArray>
#include <QDataStream>
#include <QFontMetrics>
#include <QIODevice>
#include <QPaintEngine>
#include <QPicture>
#include <QTextLayout>
#include <QTextOption>

namespace ui {

namespace {

// A picture keeps a font as its stream form; what plays back is the font read from it.
QFont StreamedFont(const QFont& font) {
  QByteArray bytes;
  {
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << font;
  }
  QDataStream in(bytes);
  QFont read;
  in >> read;
  return read;
}

// What the last recording held, as room for the next.
struct RecordingSizes {
  size_t ops = 0, points = 0, transforms = 0, texts = 0;
};
RecordingSizes lastRecordingSizes;

template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace

class PictureRecordingEngine : public QPaintEngine {
 public:
  PictureRecordingEngine() : QPaintEngine(AllFeatures) {}

  bool begin(QPaintDevice*) override {
    // As on a QPicture, painting again starts the drawing anew.
    *rec_ = PictureRecording{};
    rec_->dpiX_ = dpiX_;
    rec_->dpiY_ = dpiY_;
    // Charts of one report draw alike: room for what the last one drew saves the regrowth.
    rec_->ops_.reserve(lastRecordingSizes.ops);
    rec_->points_.reserve(lastRecordingSizes.points);
    rec_->transforms_.reserve(lastRecordingSizes.transforms);
    rec_->texts_.reserve(lastRecordingSizes.texts);
    pens_.clear();
    brushes_.clear();
    setActive(true);
    return true;
  }
  bool end() override {
    lastRecordingSizes = {rec_->ops_.size(), rec_->points_.size(), rec_->transforms_.size(), rec_->texts_.size()};
    // A report keeps hundreds of recordings: each keeps what it holds, not the room it grew.
    rec_->ops_.shrink_to_fit();
    rec_->points_.shrink_to_fit();
    rec_->transforms_.shrink_to_fit();
    rec_->texts_.shrink_to_fit();
    setActive(false);
    return true;
  }
  Type type() const override { return QPaintEngine::Picture; }

  void updateState(const QPaintEngineState& state) override {
    // The order a QPicture records them in, which is the order they play back in.
    const DirtyFlags flags = state.state();
    if (flags & DirtyPen) add(PictureRecording::Pen{kept(pens_, state.pen())});
    if (flags & DirtyBrush) add(PictureRecording::Brush{kept(brushes_, state.brush())});
    if (flags & DirtyBrushOrigin) add(PictureRecording::BrushOrigin{state.brushOrigin()});
    if (flags & DirtyFont) add(PictureRecording::Font{streamed(state.font())});
    if (flags & DirtyBackground)
      add(PictureRecording::Background{state.backgroundBrush().color(), state.backgroundMode()});
    if (flags & DirtyTransform) {
      rec_->transforms_.push_back(state.transform());
      add(PictureRecording::Transform{rec_->transforms_.size() - 1});
    }
    if (flags & DirtyClipEnabled) add(PictureRecording::ClipEnabled{state.isClipEnabled()});
    if (flags & DirtyClipRegion) add(PictureRecording::ClipRegion{state.clipRegion(), state.clipOperation()});
    if (flags & DirtyClipPath) add(PictureRecording::ClipPath{state.clipPath(), state.clipOperation()});
    if (flags & DirtyHints) add(PictureRecording::Hints{state.renderHints()});
    if (flags & DirtyCompositionMode) add(PictureRecording::Composition{state.compositionMode()});
    if (flags & DirtyOpacity) add(PictureRecording::Opacity{double(state.opacity())});
  }

  void drawEllipse(const QRectF& r) override { add(PictureRecording::Ellipse{r}); }
  void drawPath(const QPainterPath& path) override {
    if (!sendingState_) add(PictureRecording::Path{path});
  }
  void drawRects(const QRectF* rects, int count) override {
    // What the base engine records, a path for each rectangle, without making the paths: a
    // report's charts draw thousands of rectangles.
    if (state->penNeedsResolving() || state->brushNeedsResolving()) {
      QPaintEngine::drawRects(rects, count);
      return;
    }
    for (int i = 0; i < count; ++i) {
      const QRectF& r = rects[i];
      // The path of a rectangle without finite corners is empty, and left out.
      if (std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) && std::isfinite(r.height()))
        add(PictureRecording::RectPath{r});
    }
  }
  void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
    const size_t first = rec_->points_.size();
    if (mode == PolylineMode && count == 2) {
      rec_->points_.insert(rec_->points_.end(), points, points + 2);
      auto* lines = rec_->ops_.empty() ? nullptr : std::get_if<PictureRecording::Lines>(&rec_->ops_.back());
      if (lines && lines->first + 2 * lines->count == first)
        ++lines->count;
      else
        add(PictureRecording::Lines{first, 1});
      return;
    }
    rec_->points_.insert(rec_->points_.end(), points, points + std::max(count, 0));
    const size_t n = rec_->points_.size() - first;
    if (mode == PolylineMode) add(PictureRecording::Polyline{first, n});
    else add(PictureRecording::Polygon{first, n, mode != OddEvenMode});
  }
  void drawPixmap(const QRectF& r, const QPixmap& pm, const QRectF& sr) override {
    add(PictureRecording::Pixmap{std::make_shared<PictureRecording::PixmapCall>(PictureRecording::PixmapCall{r, pm, sr})});
  }
  void drawTiledPixmap(const QRectF& r, const QPixmap& pm, const QPointF& s) override {
    add(PictureRecording::TiledPixmap{
        std::make_shared<PictureRecording::TiledPixmapCall>(PictureRecording::TiledPixmapCall{r, pm, s})});
  }
  void drawImage(const QRectF& r, const QImage& image, const QRectF& sr, Qt::ImageConversionFlags flags) override {
    add(PictureRecording::Image{
        std::make_shared<PictureRecording::ImageCall>(PictureRecording::ImageCall{r, image, sr, flags})});
  }
  void drawTextItem(const QPointF& p, const QTextItem& ti) override {
    QString text = ti.text();
    // Glyphs without characters can only be kept as their outlines.
    if (text.isEmpty()) {
      QPaintEngine::drawTextItem(p, ti);
      return;
    }
    QFont font = ti.font();
    font.setUnderline(false);
    font.setStrikeOut(false);
    font.setOverline(false);
    rec_->texts_.push_back(PictureRecording::TextCall{p, std::move(text), streamed(font)});
    add(PictureRecording::Text{rec_->texts_.size() - 1});
  }

  // The painter sends its state with any drawing: an empty path, drawn while the engine looks
  // away, sends it and records nothing else.
  void sendState(QPainter& painter) {
    sendingState_ = true;
    painter.drawPath(QPainterPath());
    sendingState_ = false;
  }

  size_t opCount() const { return rec_->ops_.size(); }
  // The texts recorded from op `from` on, false when anything else was recorded among them.
  bool textsSince(size_t from, std::vector<PictureRecording::TextCall>& out) const {
    for (size_t i = from; i < rec_->ops_.size(); ++i) {
      const auto* text = std::get_if<PictureRecording::Text>(&rec_->ops_[i]);
      if (!text) return false;
      out.push_back(rec_->texts_[text->index]);
    }
    return true;
  }
  void addText(const PictureRecording::TextCall& call) {
    rec_->texts_.push_back(call);
    add(PictureRecording::Text{rec_->texts_.size() - 1});
  }
  int dpiX() const { return dpiX_; }
  int dpiY() const { return dpiY_; }

  void attach(PictureRecording* rec, int dpiX, int dpiY) {
    rec_ = rec;
    dpiX_ = dpiX;
    dpiY_ = dpiY;
  }

 private:
  template <class T>
  void add(T&& op) {
    rec_->ops_.emplace_back(std::forward<T>(op));
  }
  // A chart sets a handful of fonts many times; each distinct one is streamed once.
  QFont streamed(const QFont& font) {
    // Kept for the process (never destroyed, so no font outlives the application at exit).
    static auto* fonts = new std::vector<std::pair<QFont, QFont>>;
    std::vector<std::pair<QFont, QFont>>& fonts_ = *fonts;
    for (const auto& [in, out] : fonts_)
      if (font == in && font.resolveMask() == in.resolveMask()) return out;
    if (fonts_.size() >= kFontsKept) fonts_.erase(fonts_.begin());
    fonts_.emplace_back(font, StreamedFont(font));
    return fonts_.back().second;
  }

  // A chart sets a few pens and brushes over and over, each time a new one: equal ones share
  // the first one kept, so the recording holds each once.
  template <class T>
  static const T& kept(std::vector<T>& seen, const T& value) {
    for (const T& k : seen)
      if (k == value) return k;
    if (seen.size() >= kLooksKept) seen.erase(seen.begin());
    seen.push_back(value);
    return seen.back();
  }

  PictureRecording* rec_ = nullptr;
  bool sendingState_ = false;
  std::vector<QPen> pens_;
  std::vector<QBrush> brushes_;
  static constexpr size_t kLooksKept = 8;
  int dpiX_ = 96;
  int dpiY_ = 96;
  static constexpr size_t kFontsKept = 16;
};

namespace {

void PlayText(QPainter& painter, const QPointF& at, const QString& recorded, const QFont& font) {
  // A single line that is never clipped, laid out left to right with the recorded font (at the
  // resolution it was recorded with), its top one whole-pixel ascent above the baseline.
  QString text = recorded;
  if (const qsizetype cut = text.lastIndexOf(QChar(0x9c)); cut >= 0) text = text.mid(cut + 1);
  for (QChar& c : text)
    if (c == u'\r' || c == u'\n' || c == u'\t') c = u' ';
  if (text.isEmpty()) return;
  const QFontMetrics fm(font);
  const QPointF top(at.x(), at.y() - fm.ascent());
  QTextLayout layout(text, font);
  QTextOption option;
  option.setTextDirection(Qt::LeftToRight);
  option.setAlignment(Qt::AlignLeft);
  layout.setTextOption(option);
  layout.setCacheEnabled(true);
  const qreal leading = QFontMetricsF(font).leading();
  qreal height = -leading;
  layout.beginLayout();
  for (;;) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    line.setLineWidth(0x01000000);
    height += leading;
    line.setPosition(QPointF(0., height));
    height += line.height();
  }
  layout.endLayout();
  for (int i = 0; i < layout.lineCount(); ++i) layout.lineAt(i).draw(&painter, top);
}

}  // namespace

bool recordsPicture(QPainter& painter) {
  return painter.isActive() && dynamic_cast<PictureRecordingEngine*>(painter.paintEngine()) != nullptr;
}

bool recordText(QPainter& painter, const QRect& rect, int flags, const QString& text) {
  auto* engine = dynamic_cast<PictureRecordingEngine*>(painter.paintEngine());
  if (!engine || !painter.isActive()) return false;
  // What drawText leaves out, before it sends the state.
  if (text.isEmpty() || painter.pen().style() == Qt::NoPen) return true;
  engine->sendState(painter);
  // What one call of drawText recorded, kept for the next call of the same text in the same
  // font, box and flags at the same resolution.
  struct TextStamp {
    QFont font;
    QRect rect;
    int flags;
    int dpiX, dpiY;
    bool reusable;
    std::vector<PictureRecording::TextCall> calls;
  };
  constexpr size_t kTextsKept = 4096;
  constexpr size_t kStampsPerText = 16;
  // Kept for the process, as the streamed fonts.
  static auto* kept = new std::unordered_map<QString, std::vector<TextStamp>>;
  const QFont font = painter.font();
  auto& all = *kept;
  if (all.size() >= kTextsKept && all.find(text) == all.end()) all.clear();
  std::vector<TextStamp>& stamps = all[text];
  for (const TextStamp& stamp : stamps) {
    if (stamp.rect != rect || stamp.flags != flags || stamp.dpiX != engine->dpiX() || stamp.dpiY != engine->dpiY() ||
        !(stamp.font == font) || stamp.font.resolveMask() != font.resolveMask())
      continue;
    if (stamp.reusable)
      for (const PictureRecording::TextCall& call : stamp.calls) engine->addText(call);
    else
      painter.drawText(rect, flags, text);
    return true;
  }
  if (stamps.size() >= kStampsPerText) stamps.erase(stamps.begin());
  const size_t from = engine->opCount();
  painter.drawText(rect, flags, text);
  TextStamp stamp{font, rect, flags, engine->dpiX(), engine->dpiY(), false, {}};
  stamp.reusable = engine->textsSince(from, stamp.calls);
  stamps.push_back(std::move(stamp));
  return true;
}

void PictureRecording::play(QPainter& painter) const {
  painter.save();
  painter.translate(QPointF(0, 0));
  QTransform world = painter.transform();
  if (const QPaintDevice* device = painter.device())
    world.scale(qreal(device->logicalDpiX()) / qreal(dpiX_), qreal(device->logicalDpiY()) / qreal(dpiY_));
  painter.setTransform(world);
  const Overloaded visit{
      [&](const Pen& o) { painter.setPen(o.pen); },
      [&](const Brush& o) { painter.setBrush(o.brush); },
      [&](const BrushOrigin& o) { painter.setBrushOrigin(o.at); },
      [&](const Font& o) { painter.setFont(o.font); },
      [&](const Background& o) {
        painter.setBackground(o.color);
        painter.setBackgroundMode(o.mode);
      },
      [&](const Transform& o) { painter.setTransform(transforms_[o.index] * world, false); },
      [&](const ClipEnabled& o) { painter.setClipping(o.on); },
      [&](const ClipRegion& o) { painter.setClipRegion(o.region, o.op); },
      [&](const ClipPath& o) { painter.setClipPath(o.path, o.op); },
      [&](const Hints& o) {
        // A picture keeps only these two hints.
        painter.setRenderHint(QPainter::Antialiasing, bool(o.hints & QPainter::Antialiasing));
        painter.setRenderHint(QPainter::SmoothPixmapTransform, bool(o.hints & QPainter::SmoothPixmapTransform));
      },
      [&](const Composition& o) { painter.setCompositionMode(o.mode); },
      [&](const Opacity& o) { painter.setOpacity(o.opacity); },
      [&](const Ellipse& o) { painter.drawEllipse(o.r); },
      [&](const Path& o) { painter.drawPath(o.path); },
      [&](const RectPath& o) {
        QPainterPath path;
        path.addRect(o.r);
        painter.drawPath(path);
      },
      [&](const Polyline& o) { painter.drawPolyline(points_.data() + o.first, int(o.count)); },
      [&](const Lines& o) {
        for (size_t i = 0; i < o.count; ++i) painter.drawPolyline(points_.data() + o.first + 2 * i, 2);
      },
      [&](const Polygon& o) {
        painter.drawPolygon(points_.data() + o.first, int(o.count), o.winding ? Qt::WindingFill : Qt::OddEvenFill);
      },
      [&](const Pixmap& o) { painter.drawPixmap(o.call->r, o.call->pixmap, o.call->source); },
      [&](const TiledPixmap& o) { painter.drawTiledPixmap(o.call->r, o.call->pixmap, o.call->offset); },
      [&](const Image& o) { painter.drawImage(o.call->r, o.call->image, o.call->source, o.call->flags); },
      [&](const Text& o) {
        const TextCall& t = texts_[o.index];
        PlayText(painter, t.at, t.text, t.font);
      },
  };
  for (const Op& op : ops_) std::visit(visit, op);
  painter.restore();
}

PictureRecorder::PictureRecorder() : engine_(std::make_unique<PictureRecordingEngine>()) {
  const QPicture probe;
  dpiX_ = probe.logicalDpiX();
  dpiY_ = probe.logicalDpiY();
}

PictureRecorder::~PictureRecorder() = default;

QPaintEngine* PictureRecorder::paintEngine() const {
  // The recording is made on begin; the recorder hands it out in take().
  if (!recording_) recording_ = std::make_shared<PictureRecording>();
  engine_->attach(recording_.get(), dpiX_, dpiY_);
  return engine_.get();
}

int PictureRecorder::devType() const { return QInternal::Picture; }

std::shared_ptr<const PictureRecording> PictureRecorder::take() {
  std::shared_ptr<const PictureRecording> out = std::move(recording_);
  recording_.reset();
  if (!out) out = std::make_shared<PictureRecording>();
  return out;
}

int PictureRecorder::metric(PaintDeviceMetric m) const {
  // What an empty QPicture answers while it records.
  switch (m) {
    case PdmWidth:
    case PdmHeight:
    case PdmWidthMM:
    case PdmHeightMM:
      return 0;
    case PdmDpiX:
    case PdmPhysicalDpiX:
      return dpiX_;
    case PdmDpiY:
    case PdmPhysicalDpiY:
      return dpiY_;
    case PdmNumColors:
      return 16777216;
    case PdmDepth:
      return 24;
    case PdmDevicePixelRatio:
      return 1;
    case PdmDevicePixelRatioScaled:
      return int(devicePixelRatioFScale());
    default:
      return QPaintDevice::metric(m);
  }
}

}  // namespace ui
