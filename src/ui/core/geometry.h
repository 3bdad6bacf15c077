// geometry.h: integer and real points and rectangles with the class library's rectangle rules.
#pragma once

#include <algorithm>

namespace ui {

struct IPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const IPoint&, const IPoint&) = default;
};

struct ISize {
  int w = 0;
  int h = 0;
  friend bool operator==(const ISize&, const ISize&) = default;
};

// Right and bottom are one past the last pixel, as in the class library: width = right - left.
// Arithmetic carried over from the original frames relies on that, so it never goes through
// QRect::right()/bottom().
struct IRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  int width() const { return right - left; }
  int height() const { return bottom - top; }
  bool isEmpty() const { return right <= left || bottom <= top; }
  // Half-open: the right and bottom edges are outside.
  bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  bool contains(IPoint p) const { return contains(p.x, p.y); }
  IRect inflated(int dx, int dy) const { return {left - dx, top - dy, right + dx, bottom + dy}; }
  IRect translated(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
  IRect intersected(const IRect& o) const {
    IRect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom)};
    if (r.isEmpty()) return {};
    return r;
  }
  static IRect fromSize(int left, int top, int w, int h) { return {left, top, left + w, top + h}; }
  friend bool operator==(const IRect&, const IRect&) = default;
};

struct DPoint {
  double x = 0;
  double y = 0;
  friend bool operator==(const DPoint&, const DPoint&) = default;
};

// A rectangle in real units (pixels for charts and grids, millimetres for report pages), with the
// same half-open meaning as IRect.
struct DRect {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;

  double width() const { return right - left; }
  double height() const { return bottom - top; }
  static DRect from(const IRect& r) { return {double(r.left), double(r.top), double(r.right), double(r.bottom)}; }
  friend bool operator==(const DRect&, const DRect&) = default;
};

}  // namespace ui
