// ColorMath.h: colour conversions between RGB and hue/saturation/value (used to brighten dark
// dye colours) and a weighted mix of colours (grey-scale and average bands).
#pragma once

#include <cstdint>

float Max3Float(float a, float b, float c);
float Min3Float(float a, float b, float c);
int Max3Int(int a, int b, int c);

// Channels 0 .. 255. Hue in degrees [0, 360), or -1 where it is undefined (black, greys);
// saturation 0 .. 1; value on the channels' scale.
void RgbToHsv(float r, float g, float b, float& hue, float& saturation, float& value);
// Saturation 0 gives the value in all channels whatever the hue.
void HsvToRgb(float& r, float& g, float& b, float hue, float saturation, float value);

// Colours are class-library values (0x00BBGGRR). Each channel sums channel x percent / 100 per
// colour, each term truncated before it is added; when the largest sum passes 255 all three
// are scaled down to it. Weights summing below 100 darken, and nothing scales them up. The
// channels are not clamped below: a negative weight spills into the bytes above, as it always
// did. No colours give black.
uint32_t MixColors(const uint32_t* colours, const int32_t* percents, int count);
