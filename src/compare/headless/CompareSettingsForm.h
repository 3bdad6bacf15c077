// CompareSettingsForm.h: the comparison settings dialog's fields and rules without widgets:
// loading a record, the enabling rules, the close check and storing back; and the record's
// load and save against the settings object.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "compare/headless/St_PeakCompareSetting.h"

class ClFragConfig;

struct CompareSettingsForm {
  // "Peak Compare Items"
  bool marker = false, dye = false, allele = false, size = false, height = false, area = false;
  bool quality = false, score = false, deleted = false, confirmed = false, comments = false;
  // Bits without a check box (5 and 12-31), kept as they came.
  uint32_t otherBits = 0;
  // "Peak Matched By": the En_PeakIdenticalType index.
  int matchType = PeakIdentDyeSize;
  // "Peak Comparison Threshold": the size in bp, the others in whole percent.
  std::string sizeText, heightText, areaText, scoreText;
  // A label, its "%" label and its edit share one flag; a disabled edit takes the group's colour.
  bool sizeEnabled = true, heightEnabled = true, areaEnabled = true, scoreEnabled = true;
};

enum class CompareSettingsField { Size, Height, Area, Score };

struct CompareSettingsError {
  std::string text;
  std::string caption;
  int flags = 0;
  CompareSettingsField field = CompareSettingsField::Size;
};

// The check boxes from the mask, the match type, the size with 1 decimal and each fraction as
// trunc(f x 100 + 0.5); then the enabling rules.
CompareSettingsForm LoadCompareSettingsForm(const St_PeakCompareSetting& setting);
// Height, area and score edits follow their check boxes; the size edit is the matching
// tolerance under types 1 and 2 and follows its check box only under type 0.
void ApplyCompareSettingsEnabling(CompareSettingsForm& form);
// Size as a float, then area, height and score as integers, disabled edits included; the
// first failure is the answer.
std::optional<CompareSettingsError> ValidateCompareSettings(const CompareSettingsForm& form);
// A validated form into the record; the percents become fractions (10 gives 0.1).
void StoreCompareSettings(const CompareSettingsForm& form, St_PeakCompareSetting& setting);

// The record from the settings object's "PrjCompare" fields, unless the match type was never
// stored (negative): the record then keeps what it has.
void LoadCompareSettings(const ClFragConfig& config, St_PeakCompareSetting& setting);
// All six values into the settings object; they reach the file with its next save.
void SaveCompareSettings(const St_PeakCompareSetting& setting, ClFragConfig& config);
