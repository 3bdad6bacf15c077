// St_PageSetupOption.h: paper, margins and orientation of printed reports, as the page setup
// dialog edits them and the print preview keeps them for the run.
#pragma once

#include <cstdint>

#include "printing/headless/PaperSizeTable.h"

// Lengths are hundredths of a millimetre; width and height are the paper in portrait.
struct St_PageSetupOption {
  int PaperIndex = kLetterPaperIndex;
  int Width = 21590;
  int Height = 27940;
  int MarginLeft = 1440;
  int MarginTop = 1500;
  int MarginRight = 1440;
  int MarginBottom = 1500;
  bool Portrait = true;
  uint8_t ReportKind = 0;  // set by the previewed report; 1, 2 and 3 are landscape-only

  bool LandscapeOnly() const { return ReportKind >= 1 && ReportKind <= 3; }
};
