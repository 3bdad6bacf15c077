// IntensityCorrectionForm.h: the "Data Intensity Correction" dialog without its widgets: the
// correction switch and the per-dye coefficients as their edits show them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/DyeTable.h"
#include "shell/headless/FormError.h"

inline constexpr int kCorrectionDyes = kDyeCount;

struct IntensityCorrectionForm {
  bool DoCorrection = false;
  std::array<std::string, kCorrectionDyes> Coefficients;
  // The dyes the samples have; the others stay disabled but are still checked and stored.
  std::array<bool, kCorrectionDyes> Enabled{};

  // Shows the stored switch and coefficients, so reopening and pressing OK keeps them; a stored
  // coefficient that is not a number above 0 shows as "1".
  static IntensityCorrectionForm load(uint8_t doCorrection, const float (&coefficients)[kCorrectionDyes], int dyeCount);
  // Edit by edit in dye order, the disabled ones too: "Please input a float number" for a text
  // that is no number (or none a float can hold: "nan", "inf", 1e40), "Please input a float
  // number larger than 0" for zero and negatives. field is the edit's dye index.
  static std::optional<St_FormError> validate(const IntensityCorrectionForm& form);
  // Only after validate passed.
  static void store(const IntensityCorrectionForm& form, uint8_t& doCorrection, float (&coefficients)[kCorrectionDyes]);
};
