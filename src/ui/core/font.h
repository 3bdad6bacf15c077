// font.h: a font as the frames name it (family, size, style, colour), independent of the toolkit.
#pragma once

#include <string>

#include "ui/core/color.h"

namespace ui {

// Size follows the class library: a positive size is in points, a negative height -n is n
// pixels, and 0 means the default 8 pt (so a "+2" on it gives 10 pt). Families keep the names
// the forms use ("MS Sans Serif", "Courier", "Arial" ...); the Qt side maps them to installed fonts.
struct FontSpec {
  std::string family = "MS Sans Serif";
  int size = 8;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  Color color{};

  static FontSpec points(std::string family, int pt) { FontSpec f; f.family = std::move(family); f.size = pt; return f; }
  static FontSpec pixels(std::string family, int px) { FontSpec f; f.family = std::move(family); f.size = -px; return f; }
  bool isPixels() const { return size < 0; }
  int pixelSize() const { return -size; }
  // Points, with 0 read as 8; meaningless for pixel sizes.
  int pointSize() const { return size == 0 ? 8 : size; }
  friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

}  // namespace ui
