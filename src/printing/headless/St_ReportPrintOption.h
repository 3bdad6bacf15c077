// St_ReportPrintOption.h: what the "Print Report" dialog edits: the stored print options and what
// the requesting viewer lends the report.
#pragma once

#include <cstdint>

#include "core/ClFragConfig.h"

struct St_ReportPrintOption {
  St_PrintOptions Options;
  bool PrintTypeSelectable = true;  // false disables the print-type group
  bool RangeSelectable = true;      // false disables the sample-range group
  int16_t DyeCount = 0;             // only the first DyeCount dye boxes are enabled
  bool UseViewerYRange = true;      // print each chart with the requesting viewer's Y range
  bool ViewerAutoY = false;
  float XMin = -1.0f;  // the viewer's shared size range, base pairs
  float XMax = -1.0f;
  float YMin = -1.0f;  // the viewer's left-axis range
  float YMax = -1.0f;
  int8_t Action = 0;  // how the dialog closed: 0 "Preview", 1 "Ok" (print), -1 neither
};
