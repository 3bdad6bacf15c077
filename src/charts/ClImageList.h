// ClImageList.h: the images of a tool bar's buttons and menu entries, by index, all of one size.
#pragma once

#include <QIcon>
#include <QImage>
#include <vector>

namespace ui {
class DisplayList;
}

// Images are the program's own: drawn from display lists in image pixels, or given as images
// (scaled to the list's size). An index past the end gives an empty icon, so a button whose
// image is missing shows none rather than failing.
class ClImageList {
 public:
  explicit ClImageList(int width = 16, int height = 16) : m_Width(width), m_Height(height) {}

  // Returns the new image's index.
  int Add(const QImage& image);
  // Draws the list on a transparent image of the list's size; returns the new index.
  int AddDrawn(const ui::DisplayList& drawing);
  void Clear() { m_Images.clear(); }

  int Count() const { return int(m_Images.size()); }
  int Width() const { return m_Width; }
  int Height() const { return m_Height; }
  QImage Image(int index) const;
  QIcon Icon(int index) const;

 private:
  int m_Width;
  int m_Height;
  std::vector<QImage> m_Images;
};
