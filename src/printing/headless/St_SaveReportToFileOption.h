// St_SaveReportToFileOption.h: how the print preview saves a report's pages as image files; kept
// for the program run.
#pragma once

#include <cstdint>
#include <string>

struct St_SaveReportToFileOption {
  std::string Path;  // a full file path: its folder takes the images, its name is the page-numbered base
  int32_t Format = 0;  // 0 PNG, 1 JPEG
  int32_t Naming = 0;  // 0 named by sample name, 1 named by page number
  bool StartByPageNumber = false;  // sample-named files start with "Pg" and the page number
  std::string Context;  // set by the attached report; "CalibrationCharts" changes the dialog's wording
};

inline constexpr const char* kCalibrationChartsContext = "CalibrationCharts";
