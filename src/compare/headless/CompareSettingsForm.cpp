// CompareSettingsForm.cpp: the comparison settings dialog's rules.
#include "compare/headless/CompareSettingsForm.h"

#include "core/ClFragConfig.h"
#include "core/TextUtils.h"
#include "core/UserMessages.h"

namespace {

// Carries the comparison settings between the stored record, the dialog's form and the
// configuration. Loading turns mask bits into check boxes and fractions into percent texts;
// storing reverses this and relies on ValidateCompareSettings having passed the texts first. One
// table links each box to its bit, and loading, masking and storing all walk it. Bits without a
// box travel through the form unchanged.
struct BoxBit {
  bool CompareSettingsForm::*box;
  int bit;
};
// A new check box needs its row here; without one its bit would be carried along in otherBits and
// the box would have no effect on the mask.
constexpr BoxBit kBoxes[] = {
    {&CompareSettingsForm::marker, PeakCmpMarker},     {&CompareSettingsForm::allele, PeakCmpAllele},
    {&CompareSettingsForm::dye, PeakCmpDye},           {&CompareSettingsForm::size, PeakCmpSize},
    {&CompareSettingsForm::height, PeakCmpHeight},     {&CompareSettingsForm::area, PeakCmpArea},
    {&CompareSettingsForm::quality, PeakCmpQuality},   {&CompareSettingsForm::score, PeakCmpScore},
    {&CompareSettingsForm::deleted, PeakCmpDeleted},   {&CompareSettingsForm::confirmed, PeakCmpConfirmed},
    {&CompareSettingsForm::comments, PeakCmpComments},
};

uint32_t BoxMask() {
  uint32_t mask = 0;
  for (const BoxBit& b : kBoxes) mask |= PeakCmpBit(b.bit);
  return mask;
}

// Adding 0.5 before the cut rounds to the nearest percent: 0.29 held as a float is just under 29
// percent and would otherwise show as 28. Finer values are lost, as 0.125 shows as 13 and is
// stored back as 0.13.
std::string PercentText(float fraction) { return std::to_string(static_cast<int>(double(fraction) * 100.0 + 0.5)); }

}  // namespace

CompareSettingsForm LoadCompareSettingsForm(const St_PeakCompareSetting& setting) {
  CompareSettingsForm form;
  for (const BoxBit& b : kBoxes) form.*(b.box) = (setting.CompareItems & PeakCmpBit(b.bit)) != 0;
  form.otherBits = setting.CompareItems & ~BoxMask();
  form.matchType = setting.PeakIdenticalType;
  form.sizeText = FormatFloatFixed(setting.MaxSizeDiff, 1);
  form.heightText = PercentText(setting.MaxHeightDiff);
  form.areaText = PercentText(setting.MaxAreaDiff);
  form.scoreText = PercentText(setting.MaxScoreDiff);
  // Runs last because it reads the boxes and the match type set above.
  ApplyCompareSettingsEnabling(form);
  return form;
}

void ApplyCompareSettingsEnabling(CompareSettingsForm& form) {
  form.heightEnabled = form.height;
  form.areaEnabled = form.area;
  form.scoreEnabled = form.score;
  // The size limit also serves the two match types that use size, so it stays editable for them
  // even when size is not among the compared items.
  form.sizeEnabled = form.matchType == PeakIdentMarkerSize || form.matchType == PeakIdentDyeSize || form.size;
}

std::optional<CompareSettingsError> ValidateCompareSettings(const CompareSettingsForm& form) {
  auto error = [](const char* text, CompareSettingsField field) {
    return CompareSettingsError{text, "Error", MsgBox::kOk | MsgBox::kIconWarning, field};
  };
  // Only the conversion matters here and its value is dropped. The first bad text ends the check,
  // in the order size, area, height, score.
  try {
    StringToFloat(form.sizeText);
  } catch (const EConvertError&) {
    return error("Invalid float number!", CompareSettingsField::Size);
  }
  const struct {
    const std::string& text;
    CompareSettingsField field;
  } integers[] = {{form.areaText, CompareSettingsField::Area},
                  {form.heightText, CompareSettingsField::Height},
                  {form.scoreText, CompareSettingsField::Score}};
  // Texts of disabled fields are checked as well, since StoreCompareSettings converts them all.
  for (const auto& edit : integers) {
    try {
      StringToInteger(edit.text);
    } catch (const EConvertError&) {
      return error("Invalid integer number!", edit.field);
    }
  }
  return std::nullopt;
}

void StoreCompareSettings(const CompareSettingsForm& form, St_PeakCompareSetting& setting) {
  // Box bits are masked out of otherBits again, so a cleared box cannot be overruled by a bit left
  // there.
  uint32_t mask = form.otherBits & ~BoxMask();
  for (const BoxBit& b : kBoxes)
    if (form.*(b.box)) mask |= PeakCmpBit(b.bit);
  setting.CompareItems = mask;
  setting.PeakIdenticalType = static_cast<int8_t>(form.matchType);
  // The conversions throw on a bad text, and by then the mask and match type are already written;
  // validating beforehand avoids a half-changed setting.
  setting.MaxSizeDiff = static_cast<float>(StringToFloat(form.sizeText));
  // The text holds whole percent, so "15" becomes 0.15.
  setting.MaxHeightDiff = static_cast<float>(StringToInteger(form.heightText) * 0.01);
  setting.MaxAreaDiff = static_cast<float>(StringToInteger(form.areaText) * 0.01);
  setting.MaxScoreDiff = static_cast<float>(StringToInteger(form.scoreText) * 0.01);
}

void LoadCompareSettings(const ClFragConfig& config, St_PeakCompareSetting& setting) {
  // A negative type means the configuration holds no comparison settings, and everything in
  // setting keeps its present value.
  if (config.PeakIdenticalType < 0) return;
  // Only the low byte counts: 258 becomes 2.
  setting.PeakIdenticalType = static_cast<int8_t>(config.PeakIdenticalType & 0xFF);
  setting.MaxSizeDiff = config.MaxSizeDiff;
  setting.MaxHeightDiff = config.MaxHeightDiffThreshold;
  setting.MaxAreaDiff = config.MaxAreaDiffThreshold;
  setting.MaxScoreDiff = config.MaxScoreDiffThreshold;
  setting.CompareItems = static_cast<uint32_t>(config.PeakCompareParaData);
}

void SaveCompareSettings(const St_PeakCompareSetting& setting, ClFragConfig& config) {
  config.PeakIdenticalType = setting.PeakIdenticalType;
  config.MaxSizeDiff = setting.MaxSizeDiff;
  config.MaxHeightDiffThreshold = setting.MaxHeightDiff;
  config.MaxAreaDiffThreshold = setting.MaxAreaDiff;
  config.MaxScoreDiffThreshold = setting.MaxScoreDiff;
  // The mask is kept as a signed number; with its top bit set it is stored as a negative value,
  // and LoadCompareSettings turns that back into the same bits.
  config.PeakCompareParaData = static_cast<int>(setting.CompareItems);
}
