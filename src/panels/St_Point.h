// St_Point.h - a pair of signed 32-bit integers: sizing points (scan, size in tenths) and scan ranges (first, last).
#pragma once

#include <cstdint>

struct St_Point {
  std::int32_t x = 0;
  std::int32_t y = 0;

  St_Point() = default;
  St_Point(std::int32_t px, std::int32_t py) : x(px), y(py) {}

  friend bool operator==(const St_Point&, const St_Point&) = default;
};
