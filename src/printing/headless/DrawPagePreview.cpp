// DrawPagePreview.cpp: the page picture in integer pixels, as the dialog's canvas draws it.
#include "printing/headless/DrawPagePreview.h"

#include <algorithm>

// Builds the page preview as a list of drawing commands, from back to front: background, sheet,
// hatched print area, shadow. An area or page without size yields the background alone, which also
// avoids dividing by zero.
ui::DisplayList DrawPagePreview(const St_PageSetupOption& page, const ui::IRect& area) {
  using ui::Color;
  ui::DisplayList list;
  list.setBrush(Color::fromTColor(ui::tc::clBtnFace));
  list.fillRect(ui::DRect::from(area));
  const int size = int(area.width() * 0.94);
  const int longest = std::max(page.Width, page.Height);
  if (size <= 0 || longest <= 0) return list;
  // Scaling by the longer side lets the sheet fit in either orientation. With size 100, a 200 x
  // 400 page has scale 0.25 and becomes 50 x 100, or 100 x 50 in landscape.
  const double scale = double(size) / longest;
  int w = int(page.Width * scale), h = int(page.Height * scale);
  if (!page.Portrait) std::swap(w, h);
  const int left = area.left + (size - w) / 2, right = area.left + (size + w) / 2;
  const int top = area.top + (size - h) / 2, bottom = area.top + (size + h) / 2;
  list.setPen(Color{0, 0, 0});
  list.setBrush(Color{255, 255, 255});
  list.rectangle({double(left), double(top), double(right), double(bottom)});
  list.setPen(Color{128, 128, 128});
  list.setBrush(Color{0, 0, 0}, ui::BrushStyle::Horizontal);
  list.rectangle({double(left + int(page.MarginLeft * scale)), double(top + int(page.MarginTop * scale)),
                  double(right - int(page.MarginRight * scale)), double(bottom - int(page.MarginBottom * scale))});
  // The shadow is a twentieth of the square wide; its L shape starts that far below the top and
  // right of the left edge, so it looks offset.
  const int s = size / 20;
  list.setPen(Color{0, 0, 0});
  list.setBrush(Color{0, 0, 0});
  list.polygon({{double(right), double(top + s)},
                {double(right), double(bottom)},
                {double(left + s), double(bottom)},
                {double(left + s), double(bottom + s)},
                {double(right + s), double(bottom + s)},
                {double(right + s), double(top + s)}});
  return list;
}
