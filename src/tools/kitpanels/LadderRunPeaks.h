// LadderRunPeaks.h: the peaks of a kit's ladder run as the program sizes them.
#pragma once

#include <string>

#include "LadderInfoPanel.h"

// Opens the run alone, marks it as the plate's ladder (so that no pull-up step cuts its peaks),
// runs it under the size standard file and gives its peaks by dye. False with the reason in
// error when the run cannot be read or does not size at full score.
bool SizeLadderRun(const std::string& runPath, const std::string& sizeStandardPath, LadderPeaksByDye& peaks,
                   std::string& error);
