// CalibrationHelp.h: the calibration dialog's help entries, shown as HTML in the help window.
#pragma once

#include <array>

inline constexpr const char* kCalibrationHelpCaption = "Calibration Action Help";
inline constexpr int kCalibrationHelpCount = 11;

struct St_CalibrationHelpEntry {
  const char* title;
  const char* text;
};

// In menu order; the two empty entries become separators in the menu and stay in "List All".
const std::array<St_CalibrationHelpEntry, kCalibrationHelpCount>& CalibrationHelpEntries();

// The help window for the entry with this tag; nothing for a tag outside 0..10 (separators).
void ShowCalibrationHelp(int tag);
// "List All": every title and text, the empty entries included.
void ShowAllCalibrationHelp();
