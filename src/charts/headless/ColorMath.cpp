// ColorMath.cpp: RGB <-> HSV and the weighted colour mix.
#include "charts/headless/ColorMath.h"

#include <algorithm>
#include <cmath>

// Converts colours between RGB and HSV and blends several weighted colours into one. The
// conversions split the hue circle into six sectors of 60 degrees, chosen by the largest channel
// one way and by the hue the other. The blend is separate integer arithmetic on packed colours.
float Max3Float(float a, float b, float c) { return std::max(a, std::max(b, c)); }

float Min3Float(float a, float b, float c) { return std::min(a, std::min(b, c)); }

int Max3Int(int a, int b, int c) { return std::max(a, std::max(b, c)); }

void RgbToHsv(float r, float g, float b, float& hue, float& saturation, float& value) {
  value = Max3Float(r, g, b);
  const float m = Min3Float(r, g, b);
  if (value == 0) {
    saturation = 0;
    hue = -1;
    return;
  }
  const float d = value - m;
  saturation = d / value;
  if (d == 0) {
    hue = -1;
    return;
  }
  if (r == value)
    hue = (g - b) / d;
  else if (g == value)
    hue = (b - r) / d + 2;
  else
    hue = (r - g) / d + 4;
  hue *= 60;
  // A red maximum with more blue than green comes out negative: 255, 0, 128 gives about -30,
  // stored as 330.
  if (hue < 0) hue += 360;
}

void HsvToRgb(float& r, float& g, float& b, float hue, float saturation, float value) {
  if (saturation == 0) {
    r = g = b = value;
    return;
  }
  const float h = hue / 60;
  const int i = int(std::floor(h));
  const float f = h - float(i);
  const float p = (1 - saturation) * value;
  const float q = (1 - saturation * f) * value;
  const float t = (1 - (1 - f) * saturation) * value;
  switch (i) {
    case 0: r = value, g = t, b = p; break;
    case 1: r = q, g = value, b = p; break;
    case 2: r = p, g = value, b = t; break;
    case 3: r = p, g = q, b = value; break;
    case 4: r = t, g = p, b = value; break;
    // Sector 5, from 300 degrees. The hue must stay below 360: 360 itself gives sector 6 and lands
    // here with blue as high as red.
    default: r = value, g = p, b = q; break;
  }
}

uint32_t MixColors(const uint32_t* colours, const int32_t* percents, int count) {
  int sum[3] = {0, 0, 0};
  for (int k = 0; k < count; ++k)
    for (int ch = 0; ch < 3; ++ch) {
      const int channel = int((colours[k] >> (8 * ch)) & 0xFF);
      // 64 bits: a weight of several thousand percent must not overflow the product.
      sum[ch] += int(int64_t(channel) * percents[k] / 100);
    }
  const int m = Max3Int(sum[0], sum[1], sum[2]);
  if (m > 255) {
    // One factor for all three keeps their proportions: sums of 510, 255 and 0 become 255, 127 and
    // 0.
    const float scale = 255.0f / float(m);
    for (int& s : sum) s = int(float(s) * scale);
  }
  return uint32_t(sum[0]) | uint32_t(sum[1]) << 8 | uint32_t(sum[2]) << 16;
}
