// rgb_image.h: an RGB pixel image built headless (gel images, QC plot) and blitted by the Qt side.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/core/color.h"

namespace ui {

// Pixels are 0xRRGGBB, row-major from the top-left. Out-of-range reads give black and writes
// are ignored, so pixel-column code near the edges needs no extra checks.
struct RgbImage {
  int w = 0;
  int h = 0;
  std::vector<uint32_t> pixels;

  RgbImage() = default;
  RgbImage(int width, int height, uint32_t fill = 0)
      : w(width > 0 ? width : 0), h(height > 0 ? height : 0), pixels(size_t(w) * size_t(h), fill) {}
  bool isNull() const { return w == 0 || h == 0; }
  uint32_t at(int x, int y) const {
    return (x < 0 || y < 0 || x >= w || y >= h) ? 0 : pixels[size_t(y) * size_t(w) + size_t(x)];
  }
  void set(int x, int y, uint32_t rgb) {
    if (x >= 0 && y >= 0 && x < w && y < h) pixels[size_t(y) * size_t(w) + size_t(x)] = rgb;
  }
  void set(int x, int y, Color c) { set(x, y, c.toRgb()); }
  Color colorAt(int x, int y) const {
    uint32_t p = at(x, y);
    return Color{uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)};
  }
  friend bool operator==(const RgbImage&, const RgbImage&) = default;
};

}  // namespace ui
