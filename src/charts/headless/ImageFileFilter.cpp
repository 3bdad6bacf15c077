// ImageFileFilter.cpp: the save-dialog filter of the image formats.
#include "charts/headless/ImageFileFilter.h"

std::string GetImageFileFilter() {
  static const char* const names[] = {"PNG file", "JPEG file", "BMP file"};
  static const char* const extensions[] = {".png", ".jpg", ".bmp"};
  std::string filter;
  for (int i = 0; i < 3; ++i) {
    if (i > 0) filter += "|";
    filter += std::string(names[i]) + "(" + extensions[i] + ")|*" + extensions[i];
  }
  return filter;
}
