// display_list.cpp: the display-list builder and its readable dump.
#include "ui/core/display_list.h"

#include <cstdio>
#include <sstream>

namespace ui {

void DisplayList::setPen(Color c, double width, PenStyle style) {
  pen_ = {c, width, style};
  items_.emplace_back(pen_);
}

void DisplayList::setBrush(Color c, BrushStyle style) {
  brush_ = {c, style};
  items_.emplace_back(brush_);
}

void DisplayList::setFont(const FontSpec& font) {
  font_ = font;
  items_.emplace_back(dl::SetFont{font});
}

void DisplayList::rectangle(const DRect& r) { items_.emplace_back(dl::Rect{r}); }
void DisplayList::fillRect(const DRect& r) { items_.emplace_back(dl::FillRect{r}); }
void DisplayList::frameRect(const DRect& r) { items_.emplace_back(dl::FrameRect{r}); }

void DisplayList::line(double x1, double y1, double x2, double y2) {
  items_.emplace_back(dl::Line{{x1, y1}, {x2, y2}});
  pos_ = {x2, y2};
}

void DisplayList::lineTo(double x, double y) { line(pos_.x, pos_.y, x, y); }

void DisplayList::polyline(std::vector<DPoint> points) {
  if (!points.empty()) pos_ = points.back();
  items_.emplace_back(dl::Polyline{std::move(points)});
}

void DisplayList::polygon(std::vector<DPoint> points) { items_.emplace_back(dl::Polygon{std::move(points)}); }

void DisplayList::textOut(double x, double y, const std::string& text) {
  items_.emplace_back(dl::Text{{x, y}, text, brush_.style == BrushStyle::Solid});
}

void DisplayList::image(const DRect& r, std::shared_ptr<const RgbImage> img) {
  items_.emplace_back(dl::Image{r, std::move(img), -1});
}

void DisplayList::icon(const DRect& r, int iconId) { items_.emplace_back(dl::Image{r, nullptr, iconId}); }

void DisplayList::picture(const DRect& r, std::shared_ptr<const Picture> pic) {
  items_.emplace_back(dl::PictureItem{r, std::move(pic)});
}

void DisplayList::pushClip(const DRect& r) { items_.emplace_back(dl::PushClip{r}); }
void DisplayList::popClip() { items_.emplace_back(dl::PopClip{}); }

void DisplayList::append(const DisplayList& other) {
  items_.insert(items_.end(), other.items_.begin(), other.items_.end());
  pen_ = other.pen_;
  brush_ = other.brush_;
  font_ = other.font_;
  pos_ = other.pos_;
}

void DisplayList::clear() {
  items_.clear();
  pen_ = {};
  brush_ = {};
  font_ = {};
  pos_ = {};
}

std::vector<DisplayList::PlacedText> DisplayList::texts() const {
  std::vector<PlacedText> out;
  FontSpec font;
  Color brush{255, 255, 255};
  for (const DisplayItem& item : items_) {
    if (auto* f = std::get_if<dl::SetFont>(&item)) font = f->font;
    if (auto* b = std::get_if<dl::SetBrush>(&item)) brush = b->color;
    if (auto* t = std::get_if<dl::Text>(&item)) out.push_back({t->at, t->text, font, brush, t->opaque});
  }
  return out;
}

namespace {
std::string num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}
std::string hex(Color c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "#%06X", unsigned(c.toRgb()));
  return buf;
}
std::string rect(const DRect& r) {
  return '(' + num(r.left) + "," + num(r.top) + ")-(" + num(r.right) + "," + num(r.bottom) + ")";
}
std::string points(const std::vector<DPoint>& pts) {
  std::string s;
  for (const DPoint& p : pts) s += " (" + num(p.x) + "," + num(p.y) + ")";
  return s;
}
const char* penStyle(PenStyle s) {
  switch (s) {
    case PenStyle::Solid: return "solid";
    case PenStyle::Dash: return "dash";
    case PenStyle::Dot: return "dot";
    case PenStyle::Clear: return "clear";
  }
  return "?";
}
const char* brushStyle(BrushStyle s) {
  switch (s) {
    case BrushStyle::Solid: return "solid";
    case BrushStyle::Clear: return "clear";
    case BrushStyle::Horizontal: return "horizontal";
  }
  return "?";
}

struct Describer {
  std::string operator()(const dl::SetPen& p) const {
    return std::string("pen ") + hex(p.color) + " w" + num(p.width) + " " + penStyle(p.style);
  }
  std::string operator()(const dl::SetBrush& b) const { return "brush " + hex(b.color) + " " + brushStyle(b.style); }
  std::string operator()(const dl::SetFont& f) const {
    std::string s = "font \"" + f.font.family + "\" " +
                    (f.font.isPixels() ? num(f.font.pixelSize()) + "px" : num(f.font.pointSize()) + "pt");
    if (f.font.bold) s += " bold";
    if (f.font.italic) s += " italic";
    if (f.font.underline) s += " underline";
    return s + " " + hex(f.font.color);
  }
  std::string operator()(const dl::Rect& r) const { return "rect " + rect(r.r); }
  std::string operator()(const dl::FillRect& r) const { return "fill " + rect(r.r); }
  std::string operator()(const dl::FrameRect& r) const { return "frame " + rect(r.r); }
  std::string operator()(const dl::Line& l) const {
    return "line (" + num(l.a.x) + "," + num(l.a.y) + ")-(" + num(l.b.x) + "," + num(l.b.y) + ")";
  }
  std::string operator()(const dl::Polyline& p) const { return "polyline" + points(p.points); }
  std::string operator()(const dl::Polygon& p) const { return "polygon" + points(p.points); }
  std::string operator()(const dl::Text& t) const {
    return "text (" + num(t.at.x) + "," + num(t.at.y) + ") \"" + t.text + "\"" + (t.opaque ? " opaque" : "");
  }
  std::string operator()(const dl::Image& i) const {
    if (!i.image) return "icon " + num(i.iconId) + " " + rect(i.r);
    return "image " + num(i.image->w) + "x" + num(i.image->h) + " " + rect(i.r);
  }
  std::string operator()(const dl::PictureItem& p) const { return "picture " + rect(p.r); }
  std::string operator()(const dl::PushClip& c) const { return "clip " + rect(c.r); }
  std::string operator()(const dl::PopClip&) const { return "unclip"; }
};
}  // namespace

std::string describe(const DisplayItem& item) { return std::visit(Describer{}, item); }

std::string describe(const DisplayList& list) {
  std::ostringstream out;
  for (const DisplayItem& item : list.items()) out << describe(item) << '\n';
  return out.str();
}

}  // namespace ui
