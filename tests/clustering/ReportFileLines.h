// ReportFileLines.h: saved-report text files written line by line, and grid rows read back,
// for the clustering input tests.
#pragma once

#include <string>
#include <vector>

#include "testsupport/TestSupport.h"
#include "ui/core/grid/grid_model.h"

namespace clustertest {

using Lines = std::vector<std::string>;

// Writes lines joined by CR LF (crlf) or LF, each line ended; returns the file's path.
inline std::string WriteLines(const testsupport::TempDir& dir, const std::string& name, const Lines& lines,
                              bool crlf = true) {
  std::string text;
  for (const std::string& l : lines) text += l + (crlf ? "\r\n" : "\n");
  const std::string path = dir / name;
  testsupport::WriteText(path, text);
  return path;
}

// A grid row's texts without its empty tail.
inline std::vector<std::string> Row(const ui::GridModel& grid, int row) {
  std::vector<std::string> cells;
  for (int c = 0; c < grid.colCount(); ++c) cells.push_back(grid.cell(c, row));
  while (!cells.empty() && cells.back().empty()) cells.pop_back();
  return cells;
}

}  // namespace clustertest
