// St_ReportPrintOption.h: what the "Print Report" dialog edits: the stored print options and what
// the requesting viewer lends the report.
#pragma once

#include <cstdint>
#include <string>

#include "core/ClFragConfig.h"

struct St_ReportPrintOption {
  St_PrintOptions Options;
  bool PrintTypeSelectable = true;  // false disables the print-type group
  bool RangeSelectable = true;      // false disables the sample-range group
  int16_t DyeCount = 0;             // only the first DyeCount dye boxes are enabled
  bool UseViewerYRange = true;      // print each chart with the requesting viewer's Y range
  bool ViewerAutoY = false;
  // The marker chosen in the requesting viewer, empty for none: the charts then plot only its
  // dye over its range and the tables list only its peaks. Without one every chart plots the
  // sized range its table covers, whatever the viewer's zoom.
  std::string MarkerName;
  float XMin = -1.0f;  // the viewer's shared size range, base pairs
  float XMax = -1.0f;
  float YMin = -1.0f;  // the viewer's left-axis range
  float YMax = -1.0f;
  int8_t Action = 0;  // how the dialog closed: 0 "Preview", 1 "Ok" (print), -1 neither
};
