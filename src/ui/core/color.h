// color.h: colours as the stored settings and the drawing code give them (class-library TColor).
#pragma once

#include <cstdint>

namespace ui {

// An opaque RGB colour. The class library stores colours as 0x00BBGGRR, so fromTColor(0xFF0000)
// is blue; toTColor gives that form back for settings files.
struct Color {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;

  static constexpr Color rgb(uint8_t r, uint8_t g, uint8_t b) { return Color{r, g, b}; }
  // System colours (values with the top byte 0xFF or 0x80) resolve through the table below.
  static Color fromTColor(uint32_t tcolor);
  constexpr uint32_t toTColor() const { return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16; }
  constexpr uint32_t toRgb() const { return uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b); }
  friend bool operator==(const Color&, const Color&) = default;
};

// Class-library colour constants (TColor values) the program uses.
namespace tc {
constexpr uint32_t clBlack = 0x000000;
constexpr uint32_t clMaroon = 0x000080;
constexpr uint32_t clGreen = 0x008000;
constexpr uint32_t clOlive = 0x008080;
constexpr uint32_t clNavy = 0x800000;
constexpr uint32_t clPurple = 0x800080;
constexpr uint32_t clTeal = 0x808000;
constexpr uint32_t clGray = 0x808080;
constexpr uint32_t clSilver = 0xC0C0C0;
constexpr uint32_t clRed = 0x0000FF;
constexpr uint32_t clLime = 0x00FF00;
constexpr uint32_t clYellow = 0x00FFFF;
constexpr uint32_t clBlue = 0xFF0000;
constexpr uint32_t clFuchsia = 0xFF00FF;
constexpr uint32_t clAqua = 0xFFFF00;
constexpr uint32_t clWhite = 0xFFFFFF;
constexpr uint32_t clMoneyGreen = 0xC0DCC0;
constexpr uint32_t clSkyBlue = 0xF0CAA6;
constexpr uint32_t clCream = 0xF0FBFF;
constexpr uint32_t clMedGray = 0xA4A0A0;
// System colours: resolved by fromTColor through one table (see color.cpp).
constexpr uint32_t clWindow = 0xFF000005;
constexpr uint32_t clWindowText = 0xFF000008;
constexpr uint32_t clBtnFace = 0xFF00000F;
constexpr uint32_t clBtnShadow = 0xFF000010;
constexpr uint32_t clBtnText = 0xFF000012;
constexpr uint32_t clHighlight = 0xFF00000D;
constexpr uint32_t clHighlightText = 0xFF00000E;
constexpr uint32_t clMenu = 0xFF000004;
constexpr uint32_t clInfoBk = 0xFF000018;
constexpr uint32_t clGradientActiveCaption = 0xFF00001B;
constexpr uint32_t clNone = 0x1FFFFFFF;
}  // namespace tc

// A pen of colour clNone (the parent chart frame's mouse cross) draws this grey.
constexpr Color kNonePenColor{0x80, 0x80, 0x80};

}  // namespace ui
