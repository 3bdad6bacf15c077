// color.cpp: class-library colour values to RGB, with the one table of system colours.
#include "ui/core/color.h"

namespace ui {

namespace {
struct SystemColor {
  uint32_t id;
  Color rgb;
};
// Fixed values (the classic desktop scheme) so screens, prints and tests do not depend on the
// desktop theme.
constexpr SystemColor kSystemColors[] = {
    {tc::clWindow, {0xFF, 0xFF, 0xFF}},
    {tc::clWindowText, {0x00, 0x00, 0x00}},
    {tc::clBtnFace, {0xF0, 0xF0, 0xF0}},
    {tc::clBtnShadow, {0xA0, 0xA0, 0xA0}},
    {tc::clBtnText, {0x00, 0x00, 0x00}},
    {tc::clHighlight, {0x33, 0x99, 0xFF}},
    {tc::clHighlightText, {0xFF, 0xFF, 0xFF}},
    {tc::clMenu, {0xF0, 0xF0, 0xF0}},
    {tc::clInfoBk, {0xFF, 0xFF, 0xE1}},
    {tc::clGradientActiveCaption, {0xB9, 0xD1, 0xEA}},
};
}  // namespace

Color Color::fromTColor(uint32_t tcolor) {
  if (tcolor == tc::clNone) return kNonePenColor;
  if ((tcolor & 0xFF000000u) != 0) {
    for (const SystemColor& s : kSystemColors)
      if (s.id == tcolor) return s.rgb;
    return Color{};
  }
  return Color{uint8_t(tcolor & 0xFF), uint8_t((tcolor >> 8) & 0xFF), uint8_t((tcolor >> 16) & 0xFF)};
}

}  // namespace ui
