// CalibrationImagePlan.cpp: page grid, file split, table and progress of the chart images.
#include "editors/headless/CalibrationImagePlan.h"

#include <algorithm>

namespace {

constexpr int kTableRow = 18;
constexpr int kChartsLeft = 500;

std::string Stem(const std::string& path) {
  const size_t slash = path.find_last_of("/\\:");
  const size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
  return path.substr(0, dot);
}

}  // namespace

ui::IRect St_ImagePlan::ChartRect(const St_ImageFilePlan& file, int p) const {
  const int k = p - file.first;
  const int left = kChartsLeft + cellWidth * (k % columns);
  const int top = cellHeight * (k / columns);
  return {left, top, left + cellWidth, top + cellHeight};
}

St_ImagePlan PlanCalibrationImages(const St_ImagePlanInput& in) {
  St_ImagePlan plan;
  const int n = in.charts;
  if (n <= 0 || in.maxColumns <= 0 || in.maxRows <= 0 || in.maxMegabytes <= 0) return plan;
  const int c = std::min(in.maxColumns, n);
  const int r = (n + c - 1) / c;
  const int w = in.containerWidth;
  const int h = in.containerHeight / std::min(r, in.maxRows);
  plan.columns = c;
  plan.rows = r;
  plan.cellWidth = w / c;
  plan.cellHeight = h;
  plan.pageWidth = w + 510;
  if (h < 10 || w < 10) return plan;
  const int64_t pageHeight = std::max<int64_t>(int64_t(h) * r, in.containerHeight);
  const int64_t bytes = int64_t(plan.pageWidth) * pageHeight * 3;
  int files = static_cast<int>(bytes / (int64_t(in.maxMegabytes) * 1048576)) + 1;
  int perFile = n;
  if (files > 1) {
    perFile = n / files;
    while (perFile % c != 0) ++perFile;
  }
  while (int64_t(files) * perFile < n) ++files;
  plan.chartsPerFile = perFile;
  const std::string stem = Stem(in.chosenFile);
  for (int k = 0; k < files; ++k) {
    St_ImageFilePlan f;
    f.first = k * perFile;
    f.count = std::min(perFile, n - f.first);
    if (f.count <= 0) break;
    f.height = std::max(in.containerHeight, h * ((f.count + c - 1) / c));
    f.fileName = stem + (files > 1 ? '_' + std::to_string(k) : std::string()) + ".png";
    plan.files.push_back(f);
  }
  plan.ok = true;
  return plan;
}

std::vector<St_ImageTableCell> ImageTableCells(const St_ImageFilePlan& file, const std::vector<std::string>& names,
                                               int selectedRow) {
  std::vector<St_ImageTableCell> cells{{{0, 0, 40, kTableRow}, "No.", false},
                                       {{40, 0, 495, kTableRow}, "Sample Name", false}};
  for (int k = 0; k < file.count; ++k) {
    const int p = file.first + k;
    const int top = kTableRow * (k + 1);
    const bool selected = p == selectedRow;
    cells.push_back({{0, top, 40, top + kTableRow}, std::to_string(p + 1), selected});
    cells.push_back({{40, top, 495, top + kTableRow}, p < int(names.size()) ? names[size_t(p)] : std::string(), selected});
  }
  return cells;
}

std::vector<St_ImageProgressLine> ImageProgressLines(const St_ImagePlan& plan, const std::vector<std::string>& names) {
  std::vector<St_ImageProgressLine> lines;
  const int n = static_cast<int>(names.size());
  if (n == 0) return lines;
  for (const St_ImageFilePlan& f : plan.files) {
    for (int p = f.first; p < f.first + f.count; ++p)
      lines.push_back({"Processing:  " + names[size_t(p)], (f.first + 1) * 100 / n});
    lines.push_back({"Saving:  " + f.fileName, (f.first + f.count) * 100 / n});
  }
  lines.push_back({"All Done!", 100});
  return lines;
}
