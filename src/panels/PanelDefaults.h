// PanelDefaults.h - constants of the panel model that other subsystems read too.
#pragma once

#include <cstdint>

// Left and right width of a new bin, bp.
inline constexpr float DefaultBinWidth = 0.5f;

// Most room a marker boundary may leave beyond its outermost bin edge, bp.
inline constexpr float LocusBoundaryMargin = 2.0f;

// The program's default maximum intensity, shared with the processing options.
inline constexpr std::int32_t DefaultMaxIntensity = 32760;
