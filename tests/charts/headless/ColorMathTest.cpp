// ColorMathTest.cpp: RGB <-> HSV conversions and the weighted colour mix.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "charts/headless/ColorMath.h"

namespace {

// Hue is in degrees, saturation runs from 0 to 1, and value keeps the 0 to 255 scale of the
// channels. A colour with three equal channels has no hue and reports -1, so callers must not
// treat every returned hue as an angle.
TEST(RgbToHsv, HueSaturationAndValueOfTheChannels) {
  struct Row {
    const char* name;
    float r, g, b;
    float hue, saturation, value;
  };
  // Orange: red is largest and blue smallest, so the hue is 60 * (128 - 0) / 255 = 30.117647.
  // Magenta gives 60 * (0 - 255) / 255 = -60, and adding 360 makes 300.
  const Row rows[] = {
      {"red", 255, 0, 0, 0, 1, 255},
      {"green", 0, 255, 0, 120, 1, 255},
      {"blue", 0, 0, 255, 240, 1, 255},
      {"magenta wraps below 0 to 300", 255, 0, 255, 300, 1, 255},
      {"orange (the dye's 0x0080FF)", 255, 128, 0, 30.117647f, 1, 255},
      {"dark navy keeps its hue", 0, 0, 128, 240, 1, 128},
      {"black has no hue", 0, 0, 0, -1, 0, 0},
      {"grey has no hue", 128, 128, 128, -1, 0, 128},
      {"half saturated cyan", 100, 200, 200, 180, 0.5f, 200},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    float h = 0, s = 0, v = 0;
    RgbToHsv(row.r, row.g, row.b, h, s, v);
    EXPECT_NEAR(h, row.hue, 1e-4);
    EXPECT_NEAR(s, row.saturation, 1e-6);
    EXPECT_FLOAT_EQ(v, row.value);
  }
}

TEST(HsvToRgb, SectorsAndTheGreyCase) {
  struct Row {
    const char* name;
    float hue, saturation, value;
    float r, g, b;
  };
  // Hue 90 lies halfway through sector 1, so red has fallen to half of 200 while green stays at
  // 200. With saturation 0.5 the lowest channel is 200 * (1 - 0.5) = 100, as in the sector 4 row.
  const Row rows[] = {
      {"saturation 0 is grey whatever the hue", 200, 0, 77, 77, 77, 77},
      {"saturation 0 with an undefined hue", -1, 0, 128, 128, 128, 128},
      {"sector 0: red", 0, 1, 255, 255, 0, 0},
      {"sector 1: yellow-green", 90, 1, 200, 100, 200, 0},
      {"sector 2: green", 120, 1, 255, 0, 255, 0},
      {"sector 3: cyan-blue", 210, 1, 200, 0, 100, 200},
      {"sector 4: blue-magenta", 270, 0.5f, 200, 150, 100, 200},
      {"sector 5: magenta-red", 330, 1, 200, 200, 0, 100},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // No expected channel is negative, so an output that is left unwritten fails.
    float r = -1, g = -1, b = -1;
    HsvToRgb(r, g, b, row.hue, row.saturation, row.value);
    EXPECT_NEAR(r, row.r, 1e-3);
    EXPECT_NEAR(g, row.g, 1e-3);
    EXPECT_NEAR(b, row.b, 1e-3);
  }
}

TEST(HsvToRgb, BringsBackWhatRgbToHsvTook) {
  for (const uint32_t c : {0xFF0000u, 0x008000u, 0x0000FFu, 0x0080FFu, 0x336699u, 0xC0C0C0u}) {
    SCOPED_TRACE(c);
    // Red sits in the low byte: 0x336699 unpacks to red 153, green 102, blue 51.
    const float r = float(c & 0xFF), g = float(c >> 8 & 0xFF), b = float(c >> 16 & 0xFF);
    float h = 0, s = 0, v = 0, r2 = 0, g2 = 0, b2 = 0;
    RgbToHsv(r, g, b, h, s, v);
    HsvToRgb(r2, g2, b2, h, s, v);
    EXPECT_NEAR(r2, r, 1e-3);
    EXPECT_NEAR(g2, g, 1e-3);
    EXPECT_NEAR(b2, b, 1e-3);
  }
}

TEST(MixColors, WeightedSumScaledBackWhenTooBright) {
  struct Row {
    const char* name;
    std::vector<uint32_t> colours;
    std::vector<int32_t> percents;
    uint32_t mixed;
  };
  // Truncating each term gives 3 * 50 / 100 = 1 twice, so 2; summing first would give 3.
  const Row rows[] = {
      {"red and blue at 100 percent", {0x0000FF, 0xFF0000}, {100, 100}, 0xFF00FF},
      {"two whites at 100 percent scale back to 255", {0xFFFFFF, 0xFFFFFF}, {100, 100}, 0xFFFFFF},
      {"weights below 100 darken", {0xFFFFFF}, {50}, 0x7F7F7F},
      {"each term is truncated before the sum", {0x000003, 0x000003}, {50, 50}, 0x000002},
      // Red 255 + 255 = 510 scales by 255 / 510: green 128 becomes 64.
      {"the brightest channel sets the scale", {0x0000FF, 0x0080FF}, {100, 100}, 0x0040FF},
      {"no colours give black", {}, {}, 0x000000},
      {"a zero weight leaves a colour out", {0x00FF00, 0x0000FF}, {100, 0}, 0x00FF00},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(MixColors(row.colours.data(), row.percents.data(), int(row.colours.size())), row.mixed);
  }
}

// The all-negative cases fail if a maximum is started from 0 instead of from an argument.
TEST(Max3AndMin3, PickTheExtremeOfThree) {
  EXPECT_EQ(Max3Float(1.5f, -2, 1.25f), 1.5f);
  EXPECT_EQ(Max3Float(-3, -2, -1), -1);
  EXPECT_EQ(Min3Float(1.5f, -2, 1.25f), -2);
  EXPECT_EQ(Min3Float(3, 2, 1), 1);
  EXPECT_EQ(Max3Int(7, 9, 8), 9);
  EXPECT_EQ(Max3Int(-7, -9, -8), -7);
}

}  // namespace
