// display_list.h: recorded canvas drawing that headless code produces and the Qt side replays.
#pragma once

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "ui/core/color.h"
#include "ui/core/font.h"
#include "ui/core/geometry.h"
#include "ui/core/rgb_image.h"

namespace ui {

class TextMetrics;

enum class PenStyle { Solid, Dash, Dot, Clear };
enum class BrushStyle { Solid, Clear, Horizontal };

// A picture made elsewhere (a rendered chart on the Qt side); the list only carries it.
class Picture {
 public:
  virtual ~Picture() = default;
  virtual ISize size() const = 0;
};

namespace dl {
struct SetPen {
  Color color{};
  double width = 1;
  PenStyle style = PenStyle::Solid;
};
struct SetBrush {
  Color color{255, 255, 255};
  BrushStyle style = BrushStyle::Solid;
};
struct SetFont {
  FontSpec font;
};
// Outline with the pen, fill with the brush (Rectangle).
struct Rect {
  DRect r;
};
// Fill with the brush, no outline (FillRect).
struct FillRect {
  DRect r;
};
// One-unit outline in the brush colour (FrameRect).
struct FrameRect {
  DRect r;
};
// The end point is not drawn (LineTo).
struct Line {
  DPoint a, b;
};
struct Polyline {
  std::vector<DPoint> points;
};
struct Polygon {
  std::vector<DPoint> points;
};
// x, y is the top-left of the text cell; opaque fills the text background with the brush.
struct Text {
  DPoint at;
  std::string text;
  bool opaque = false;
};
struct Image {
  DRect r;
  std::shared_ptr<const RgbImage> image;  // null when iconId names a program icon
  int iconId = -1;
};
struct PictureItem {
  DRect r;
  std::shared_ptr<const Picture> picture;
};
struct PushClip {
  DRect r;
};
struct PopClip {};
}  // namespace dl

using DisplayItem = std::variant<dl::SetPen, dl::SetBrush, dl::SetFont, dl::Rect, dl::FillRect, dl::FrameRect,
                                 dl::Line, dl::Polyline, dl::Polygon, dl::Text, dl::Image, dl::PictureItem,
                                 dl::PushClip, dl::PopClip>;

// An ordered list of primitives in double coordinates. Pen, brush and font carry over from item
// to item as on a canvas, so drawing code translates canvas calls one for one; the builder also
// tracks them so that textOut knows whether the brush makes the text opaque.
class DisplayList {
 public:
  void setPen(Color c, double width = 1, PenStyle style = PenStyle::Solid);
  void setBrush(Color c, BrushStyle style = BrushStyle::Solid);
  void setFont(const FontSpec& font);
  void rectangle(const DRect& r);
  void fillRect(const DRect& r);
  void frameRect(const DRect& r);
  void line(double x1, double y1, double x2, double y2);
  void moveTo(double x, double y) { pos_ = {x, y}; }
  void lineTo(double x, double y);
  void polyline(std::vector<DPoint> points);
  void polygon(std::vector<DPoint> points);
  void textOut(double x, double y, const std::string& text);
  void image(const DRect& r, std::shared_ptr<const RgbImage> img);
  void icon(const DRect& r, int iconId);
  void picture(const DRect& r, std::shared_ptr<const Picture> pic);
  void pushClip(const DRect& r);
  void popClip();
  void append(const DisplayList& other);
  void clear();

  const std::vector<DisplayItem>& items() const { return items_; }
  bool empty() const { return items_.empty(); }
  size_t size() const { return items_.size(); }
  const dl::SetPen& pen() const { return pen_; }
  const dl::SetBrush& brush() const { return brush_; }
  const FontSpec& font() const { return font_; }

  // Every text item in order, with the font in force: what tests usually check.
  struct PlacedText {
    DPoint at;
    std::string text;
    FontSpec font;
    Color brush;
    bool opaque;
  };
  std::vector<PlacedText> texts() const;

 private:
  std::vector<DisplayItem> items_;
  dl::SetPen pen_;
  dl::SetBrush brush_;
  FontSpec font_;
  DPoint pos_;
};

// One item per line, readable in test failure output.
std::string describe(const DisplayList& list);
std::string describe(const DisplayItem& item);

// What drawing hooks and cell painters get: where to draw and how to measure.
struct DrawContext {
  DisplayList& list;
  const TextMetrics& metrics;
};

}  // namespace ui
