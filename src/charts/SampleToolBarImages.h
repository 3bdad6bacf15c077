// SampleToolBarImages.h: the sample tool bar's button and dye-menu images, drawn as the
// program's own 16 x 16 glyphs.
#pragma once

#include "core/DyeTable.h"

class ClImageList;

// Indexes the tool bar's buttons and menu entries use.
namespace SampleToolBarImage {
inline constexpr int ShowColor = 0;  // the dyes follow at 1 .. kDyeCount
inline constexpr int ZoomIn = ShowColor + kDyeCount + 1;
inline constexpr int ZoomOut = ZoomIn + 1;
inline constexpr int Axis = ZoomIn + 2;
inline constexpr int SpikeRemoval = ZoomIn + 3;
inline constexpr int Saturation = ZoomIn + 4;
inline constexpr int Smooth = ZoomIn + 5;
inline constexpr int Baseline = ZoomIn + 6;
inline constexpr int RefineMatrix = ZoomIn + 7;
inline constexpr int BrowseAllColor = ZoomIn + 8;
inline constexpr int RevPullUp = ZoomIn + 9;
inline constexpr int Deviation = ZoomIn + 10;
inline constexpr int Calibration = ZoomIn + 11;
}  // namespace SampleToolBarImage

// Appends the images in index order, Calibration last, to an empty list.
void AddSampleToolBarImages(ClImageList& list);
