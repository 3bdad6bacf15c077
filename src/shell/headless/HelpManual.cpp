// HelpManual.cpp: the manual's place.
#include "shell/headless/HelpManual.h"

std::string HelpManualPath(const std::string& programFolder) { return programFolder + "/" + kHelpManualName; }

std::string HelpViewerMissing(const std::string& manualPath) {
  return "The manual cannot be shown: no program to open PDF files is set up on this computer.\n"
         "Please open it yourself: " +
         manualPath;
}
