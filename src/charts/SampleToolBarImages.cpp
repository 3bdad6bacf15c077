// SampleToolBarImages.cpp: the glyphs of the sample tool bar, drawn from display lists.
#include "charts/SampleToolBarImages.h"

#include <vector>

#include "charts/ClImageList.h"
#include "charts/headless/DyeColors.h"
#include "ui/core/display_list.h"

namespace {

using ui::Color;
using ui::DisplayList;

// Builds the tool bar's glyphs as display lists, one small function per picture, and hands them to
// an image list. The functions share the ink and trace colours and some shapes, such as the peak
// that the spike and baseline glyphs draw over. AddSampleToolBarImages sets the order, and that
// order is what the SampleToolBarImage indexes rely on.
const Color kInk = Color::rgb(0x20, 0x20, 0x40);
const Color kTrace = Color::rgb(0x00, 0x40, 0xC0);

DisplayList glass(bool plus) {
  DisplayList d;
  d.setPen(kInk, 2);
  d.setBrush(Color::rgb(0xE8, 0xF4, 0xFF));
  d.rectangle({2, 2, 11, 11});
  d.line(10, 10, 15, 15);
  d.setPen(kInk, 1);
  d.line(4, 6, 9, 6);
  // The horizontal stroke is common to both glasses; this vertical one turns the minus into a
  // plus.
  if (plus) d.line(6, 4, 6, 9);
  return d;
}

DisplayList peak(Color c, bool cut) {
  DisplayList d;
  d.setPen(c, 1);
  // The y axis points down, so the smaller value is the higher apex: 2 for the full peak, 4 for
  // the cut one.
  d.polyline({{1, 14}, {5, 13}, {7, cut ? 4.0 : 2.0}, {9, 13}, {15, 14}});
  return d;
}

DisplayList dyeSwatch(Color c) {
  DisplayList d;
  d.setPen(Color::rgb(0x40, 0x40, 0x40));
  d.setBrush(c);
  d.rectangle({2, 2, 14, 14});
  return d;
}

DisplayList showColor() {
  DisplayList d;
  const uint32_t dyes[4] = {DyeDisplayColors[0], DyeDisplayColors[1], DyeDisplayColors[2], DyeDisplayColors[3]};
  for (int i = 0; i < 4; ++i) {
    d.setPen(Color::rgb(0x40, 0x40, 0x40));
    d.setBrush(Color::fromTColor(dyes[i]));
    // Lays the four squares out two by two: i = 3 gives x = 8 and y = 8, a square from 8 to 15.
    const double x = 1 + (i % 2) * 7, y = 1 + (i / 2) * 7;
    d.rectangle({x, y, x + 7, y + 7});
  }
  return d;
}

DisplayList axis() {
  DisplayList d;
  d.setPen(kInk, 1);
  d.line(3, 1, 3, 13);
  d.line(3, 13, 15, 13);
  d.line(1, 4, 3, 1);
  d.line(13, 11, 15, 13);
  d.setPen(kTrace, 1);
  d.polyline({{4, 11}, {7, 5}, {9, 10}, {12, 7}, {14, 9}});
  return d;
}

DisplayList spike() {
  DisplayList d = peak(kTrace, false);
  d.setPen(Color::rgb(0xD0, 0x00, 0x00), 2);
  d.line(3, 3, 12, 12);
  return d;
}

DisplayList saturation() {
  DisplayList d;
  d.setPen(kTrace, 1);
  // The top is flat at y = 3, the same height as the dotted limit line drawn below.
  d.polyline({{1, 14}, {4, 13}, {6, 3}, {10, 3}, {12, 13}, {15, 14}});
  d.setPen(Color::rgb(0xD0, 0x00, 0x00), 1, ui::PenStyle::Dot);
  d.line(1, 3, 15, 3);
  return d;
}

DisplayList smooth() {
  DisplayList d;
  d.setPen(kTrace, 1);
  d.polyline({{1, 12}, {3, 10}, {5, 7}, {8, 5}, {11, 7}, {13, 10}, {15, 12}});
  return d;
}

DisplayList baseline() {
  DisplayList d = peak(kTrace, false);
  d.setPen(Color::rgb(0x00, 0x80, 0x00), 1);
  d.line(1, 15, 15, 15);
  return d;
}

DisplayList pullUp(bool manual) {
  DisplayList d;
  d.setPen(Color::fromTColor(DyeDrawColors[0]), 1);
  d.polyline({{1, 14}, {4, 13}, {5, 2}, {7, 13}, {15, 14}});
  d.setPen(Color::fromTColor(DyeDrawColors[1]), 1);
  // The second trace has its small bump at x = 5, right under the first trace's tall peak, and
  // runs one pixel lower so that both stay visible.
  d.polyline({{1, 15}, {4, 15}, {5, 10}, {7, 15}, {15, 15}});
  d.setPen(kInk, 1);
  if (manual) {
    d.line(10, 3, 14, 3);
    d.line(10, 6, 14, 6);
    d.line(10, 9, 14, 9);
  } else {
    d.line(12, 2, 12, 9);
    d.line(9, 6, 12, 9);
    d.line(15, 6, 12, 9);
  }
  return d;
}

DisplayList allColors() {
  DisplayList d;
  for (int i = 0; i < 4; ++i) {
    // The third trace takes colour entry 4 instead of 2; the others use their own index.
    d.setPen(Color::fromTColor(DyeDrawColors[i == 2 ? 4 : i]), 1);
    // The base lines fall at 4, 7.5, 11 and 14.5, and each peak rises 3 above its own.
    const double y = 3.5 * i + 4;
    d.polyline({{1, y}, {5, y}, {7, y - 3}, {9, y}, {15, y}});
  }
  return d;
}

DisplayList deviation() {
  DisplayList d;
  d.setPen(kTrace, 1);
  d.polyline({{1, 14}, {5, 14}, {7, 2}, {9, 14}, {15, 14}});
  d.setPen(kInk, 1);
  d.textOut(9, 1, "\"");
  return d;
}

DisplayList calibration() {
  DisplayList d;
  d.setPen(kInk, 1);
  d.setBrush(Color::rgb(0xFF, 0xF0, 0xB0));
  d.rectangle({1, 5, 15, 11});
  // Ruler marks at x = 3, 6, 9 and 12: the odd ones reach down to 9, the even ones to 8.
  for (int x = 3; x < 15; x += 3) d.line(x, 5, x, x % 2 ? 9 : 8);
  return d;
}

}  // namespace

// The position in this sequence is the image's index, so a new glyph needs its constant in
// SampleToolBarImage at the same place. The swatches take 1 to kDyeCount, which puts the plus
// glass at ZoomIn = kDyeCount + 1.
void AddSampleToolBarImages(ClImageList& list) {
  std::vector<DisplayList> images;
  images.push_back(showColor());
  for (int d = 0; d < kDyeCount; ++d) images.push_back(dyeSwatch(Color::fromTColor(DyeDisplayColors[d])));
  images.push_back(glass(true));
  images.push_back(glass(false));
  images.push_back(axis());
  images.push_back(spike());
  images.push_back(saturation());
  images.push_back(smooth());
  images.push_back(baseline());
  images.push_back(pullUp(false));
  images.push_back(allColors());
  images.push_back(pullUp(true));
  images.push_back(deviation());
  images.push_back(calibration());
  for (const DisplayList& d : images) list.AddDrawn(d);
}
