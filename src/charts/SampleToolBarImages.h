// SampleToolBarImages.h: the sample tool bar's button and dye-menu images, drawn as the
// program's own 16 x 16 glyphs.
#pragma once

class ClImageList;

// Indexes the tool bar's buttons and menu entries use.
namespace SampleToolBarImage {
inline constexpr int ShowColor = 0;  // the dyes follow at 1 .. 5
inline constexpr int ZoomIn = 6;
inline constexpr int ZoomOut = 7;
inline constexpr int Axis = 8;
inline constexpr int SpikeRemoval = 9;
inline constexpr int Saturation = 10;
inline constexpr int Smooth = 11;
inline constexpr int Baseline = 12;
inline constexpr int RefineMatrix = 13;
inline constexpr int BrowseAllColor = 14;
inline constexpr int RevPullUp = 15;
inline constexpr int Deviation = 16;
inline constexpr int Calibration = 17;
}  // namespace SampleToolBarImage

// Appends the 18 images in index order to an empty list.
void AddSampleToolBarImages(ClImageList& list);
