// ClusterGelImage.h: the gel image of the clustering window: one lane per dendrogram row, the
// selected dyes' traces in the gel window as grey or dye-coloured bands.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/ClMatrix.h"
#include "core/DyeTable.h"
#include "ui/core/color.h"
#include "ui/core/rgb_image.h"

struct St_ClusterGelInput {
  std::vector<int32_t> leafOrder;                  // trace index per dendrogram row
  std::vector<const ClMatrix<float>*> traces;      // dyes x columns; null rows draw nothing
  int gelStart = 0, gelEnd = 0;                    // trace columns of the window
  float minLevel = 0.0f, maxLevel = 0.0f;
  int grayScale = 89;                              // track bar position 0..99
  uint8_t selectDye[kDyeCount] = {};
  int width = 0, height = 0;                       // pixels of the image
  int firstLeafY = 0;                              // y of the first row's centre line
  float stepY = 0.0f;                              // pixels per row
};

// The image on a white ground. Row k (from 1) covers trunc(y0 + (k - 1.5) stepY) + 1 to
// trunc(y0 + (k - 0.5) stepY) - 1, clipped to the image. Without a selected dye, or without a
// width, it stays blank.
ui::RgbImage BuildClusterGelImage(const St_ClusterGelInput& in);

// The display colour of a dye (RGB): blue, green, yellow, red, orange; black for another index.
ui::Color GelDyeColor(int dye);
// "Gray Scale " + (100 - position) + "%": the track bar's hint.
std::string GrayScaleHint(int position);
