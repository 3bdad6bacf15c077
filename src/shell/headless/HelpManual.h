// HelpManual.h: where "&Help" looks for the manual and what it says when the manual is missing.
#pragma once

#include <string>

inline constexpr const char* kHelpManualName = "Allotrace Help.pdf";
inline constexpr const char* kHelpManualMissing =
    "Help file cannot be found!\nPlease make sure the file 'Allotrace Help.pdf' is placed in the program directory.";

// The manual beside the program's shipped resources.
std::string HelpManualPath(const std::string& programFolder);
// What "&Help" says when the desktop has no program to show the manual with.
std::string HelpViewerMissing(const std::string& manualPath);
