// CalibrationImagePlan.h: how the calibration dialog's charts are put on PNG pages: the chart
// grid, the number of files under the size limit, the charts of each file, the sample table
// beside them and the progress lines, all without a widget or an image.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/core/geometry.h"

struct St_ImagePlanInput {
  int charts = 0;        // one per score-list row
  int maxColumns = 3;
  int maxRows = 3;
  int maxMegabytes = 50;
  int containerWidth = 0;   // client size of the small-chart container
  int containerHeight = 0;
  std::string chosenFile;   // the name picked in the save dialog
};

struct St_ImageTableCell {
  ui::IRect rect;  // framed cell, right and bottom exclusive
  std::string text;
  bool selected = false;  // the selected row's cells are red
};

struct St_ImageFilePlan {
  std::string fileName;  // stem of the chosen name, "_k" with several files, ".png"
  int first = 0;         // list position of its first chart
  int count = 0;
  int height = 0;        // page height in pixels
};

struct St_ImageProgressLine {
  std::string text;
  int position = 0;
};

struct St_ImagePlan {
  bool ok = false;  // false: charts too small (h or W below 10), nothing is saved
  int columns = 0, rows = 0;
  int cellWidth = 0, cellHeight = 0;
  int pageWidth = 0;
  int chartsPerFile = 0;
  std::vector<St_ImageFilePlan> files;

  // Where the chart at list position p sits on its file's page.
  ui::IRect ChartRect(const St_ImageFilePlan& file, int p) const;
};

// The page grid and files. Every chart lands in a file: where the share per file times the
// number of files falls short of the charts, further files are added.
St_ImagePlan PlanCalibrationImages(const St_ImagePlanInput& in);

// The table of one file: header "No." (0..40) and "Sample Name" (40..495), 18 pixels high, then
// one row per chart with its 1-based list position and its file name.
std::vector<St_ImageTableCell> ImageTableCells(const St_ImageFilePlan& file, const std::vector<std::string>& names,
                                               int selectedRow);

// The progress messages in order: per chart "Processing:  <name>" at the file's position, per
// file "Saving:  <file>", and "All Done!" at 100.
std::vector<St_ImageProgressLine> ImageProgressLines(const St_ImagePlan& plan, const std::vector<std::string>& names);
