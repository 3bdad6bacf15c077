// SortSampleForm.h: the "Sort Sample Options" dialog's fields over the [SortSample] settings.
#pragma once

#include <array>
#include <cstdint>
#include <string>

class ClFragConfig;

// The sort keys by the index the order settings store.
inline constexpr std::array<const char*, 5> kSortKeyNames = {"Sample Type", "File Name", "Lane Number", "Well ID",
                                                             "Size Score"};

struct SortSampleForm {
  // Selected entries of "First Order:" .. "Third Order:"; -1 for none.
  std::array<int, 3> Orders = {-1, -1, -1};
  bool Ascend = false;
  bool CaseSensitive = false;
  bool DisabledToBottom = false;
  bool ApplyGroup = false;
  bool IgnoreSeparators = false;
  std::string Separators;
  bool SeparatorsEnabled = false;

  // An order outside the key table leaves its list without a selection.
  static SortSampleForm load(const ClFragConfig& config);
  // The separators edit is enabled exactly when "Ignore Separators in File Name:" is checked.
  static void enabling(SortSampleForm& form);
  // The OK close. The separators are taken only while their check box is checked, so the old
  // text survives unchecking.
  static void store(const SortSampleForm& form, ClFragConfig& config);
};
