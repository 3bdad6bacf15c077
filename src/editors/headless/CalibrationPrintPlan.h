// CalibrationPrintPlan.h: the print options of the calibration charts and the plan of their
// pages without widgets: the options form, the print order, the page grid in millimetres, the
// sample-list rows of a page and its name.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct St_CaliPrintOptions {
  uint8_t PrintSampleList = 1;
  uint8_t PrintCharts = 1;
  int MaxColumns = 3;
  int MaxChartsPerPage = 3;
  int8_t Output = -1;  // 0 preview, 1 print, -1 none
  uint8_t SortByFileName = 0;  // 0: the caller's order (by score)
};

// "Calibration Print": two checks, two spins and the sort radio group.
struct CaliPrintOptionForm {
  static constexpr int kMinColumns = 1, kMaxColumns = 6;
  static constexpr int kMinCharts = 1, kMaxCharts = 35;
  bool Charts = true;
  bool SampleList = true;
  int MaxColumns = 3;
  int MaxCharts = 3;
  int SortIndex = 0;  // 0 "Sort by Score", 1 "Sort by Filename"

  // "Max Col:" only while "Calibration Charts" is checked.
  bool MaxColumnsEnabled() const { return Charts; }
  // True when the charts per page are fewer than the columns: the adjust question is asked.
  bool AsksToAdjust() const { return MaxCharts < MaxColumns; }
  static constexpr const char* kAdjustQuestion =
      "The max value of chart per page is lower than the max column value.\nDo you want to adjust automatically by "
      "Allotrace?";
  // preview: the dialog ended with "&Preview" (else "&Ok      "); adjust: Yes to the question.
  static void store(const CaliPrintOptionForm& form, bool preview, bool adjust, St_CaliPrintOptions& options);
};

// The print order: the caller's order, or with sort by file name the same samples sorted by their
// file names (byte-wise, equal names in their array order).
std::vector<int> CalibrationPrintOrder(const std::vector<int>& sampleOrder, const std::vector<std::string>& fileNames,
                                       bool byFileName);

struct St_PrintRect {
  double left = 0, top = 0, width = 0, height = 0;
  friend bool operator==(const St_PrintRect&, const St_PrintRect&) = default;
};

struct St_CaliPrintLayout {
  int slotCount = 0;  // charts per page actually used
  int pages = 0;
  int columns = 1;
  St_PrintRect title, software, project, operatorCell, reportTime;
  std::vector<St_PrintRect> charts;  // one per slot
  // The sample list: rows 0 (header) .. slotCount.
  std::vector<St_PrintRect> numberCells, nameCells, scoreCells;
};

// bandWidth and bandHeight in mm (page less the 10 mm margins); p one band pixel in mm;
// longestName the longest file name of the array in characters.
St_CaliPrintLayout LayoutCalibrationPrint(const St_CaliPrintOptions& options, int chartObjects, double bandWidth,
                                          double bandHeight, double p, int longestName);

// The text cut character by character from its end until width(text) fits.
std::string ShortenToWidth(std::string text, double width, const std::function<double(const std::string&)>& measure);

// One sample-list row (or chart slot) of a page.
struct St_CaliPrintSlot {
  bool shown = false;
  std::string number;  // r + 1, restarting on every page
  int sampleIndex = -1;
  int chartObject = -1;  // position of the sample in the caller's order
};
std::vector<St_CaliPrintSlot> CalibrationPageSlots(int page, int slotCount, const std::vector<int>& printOrder,
                                                   const std::vector<int>& sampleOrder);

// "<project file name without folder and extension>_<page + 1>".
std::string CalibrationPageName(const std::string& projectFile, int page);
