// IntensityCorrectionForm.cpp: the coefficients dialog's values and checks.
#include "shell/headless/IntensityCorrectionForm.h"

#include <cmath>

#include "core/TextUtils.h"
#include "shell/headless/FloatEntry.h"

namespace {

// nullopt for a text that is no number or overflows a float.
std::optional<float> FloatValue(const std::string& text) {
  try {
    return ParseFloatEntry(text);
  } catch (const EConvertError&) {
    return std::nullopt;
  }
}

}  // namespace

IntensityCorrectionForm IntensityCorrectionForm::load(uint8_t doCorrection, const float (&coefficients)[kCorrectionDyes],
                                                      int dyeCount) {
  IntensityCorrectionForm form;
  form.DoCorrection = doCorrection != 0;
  for (int i = 0; i < kCorrectionDyes; ++i) {
    // A stored coefficient no edit would accept (a damaged file) shows as 1, or OK could never pass
    // for the disabled edit of a dye the samples lack.
    const float c = coefficients[i];
    form.Coefficients[static_cast<size_t>(i)] = std::isfinite(c) && c > 0 ? FloatText(c) : "1";
    form.Enabled[static_cast<size_t>(i)] = i < dyeCount;
  }
  return form;
}

std::optional<St_FormError> IntensityCorrectionForm::validate(const IntensityCorrectionForm& form) {
  for (int i = 0; i < kCorrectionDyes; ++i) {
    const std::optional<float> value = FloatValue(form.Coefficients[static_cast<size_t>(i)]);
    if (!value) return St_FormError{"Please input a float number", "Error", MsgBox::kOk | MsgBox::kIconWarning, i};
    if (!(*value > 0))
      return St_FormError{"Please input a float number larger than 0", "Error", MsgBox::kOk | MsgBox::kIconWarning, i};
  }
  return std::nullopt;
}

void IntensityCorrectionForm::store(const IntensityCorrectionForm& form, uint8_t& doCorrection,
                                    float (&coefficients)[kCorrectionDyes]) {
  doCorrection = form.DoCorrection ? 1 : 0;
  for (int i = 0; i < kCorrectionDyes; ++i)
    coefficients[i] = FloatValue(form.Coefficients[static_cast<size_t>(i)]).value_or(1.0f);
}
