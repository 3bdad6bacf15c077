// DyeTable.h: the dyes a run may hold, by dye index, and their names.
#pragma once

// Dye indexes run 0..5. The sixth dye of six-dye kits comes after "Orange", so that every dye
// index 0..4 stored by a five-dye build keeps its meaning.
inline constexpr int kDyeCount = 6;
inline constexpr const char* DyeColorNames[kDyeCount] = {"Blue", "Green", "Yellow", "Red", "Orange", "Purple"};
// The dye index of "Purple", the sixth dye.
inline constexpr int kSixthDye = 5;
