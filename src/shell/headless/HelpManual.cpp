// HelpManual.cpp: the manual's place.
#include "shell/headless/HelpManual.h"

std::string HelpManualPath(const std::string& programFolder) { return programFolder + "/" + kHelpManualName; }
