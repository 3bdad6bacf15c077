// DyeColors.h: the display colours of the dyes by dye index, as class-library colour values
// (0x00BBGGRR), shared by every chart frame.
#pragma once

#include <cstdint>

#include "core/DyeTable.h"

// Chart frames hold up to 11 dye series; entries past the six dyes are black, so a frame with
// more rows than dyes still reads inside the table.
inline constexpr int kDyeColorSlots = 11;

// The sixth dye, "Purple", is violet (R 160, G 0, B 192): its hue lies halfway between blue's and
// red's, and it is lighter than the black that yellow is drawn in, so it reads apart from all
// five on screen and on a printed page.
inline constexpr uint32_t kPurpleDyeColor = 0xC000A0;
// Traces on white: yellow is drawn black ("Blue", "Green", "Yellow", "Red", "Orange", "Purple").
inline constexpr uint32_t DyeDrawColors[kDyeColorSlots] = {0xFF0000, 0x008000, 0x000000, 0x0000FF, 0x0080FF,
                                                           kPurpleDyeColor};
// Gel images and dye labels: yellow is shown yellow.
inline constexpr uint32_t DyeDisplayColors[kDyeColorSlots] = {0xFF0000, 0x008000, 0x00FFFF, 0x0000FF, 0x0080FF,
                                                              kPurpleDyeColor};
