// CalibrationPrintPlan.cpp: options, print order, page grid and page rows of the chart print.
#include "editors/headless/CalibrationPrintPlan.h"

#include <algorithm>

void CaliPrintOptionForm::store(const CaliPrintOptionForm& form, bool preview, bool adjust,
                                St_CaliPrintOptions& options) {
  options.PrintCharts = form.Charts ? 1 : 0;
  options.PrintSampleList = form.SampleList ? 1 : 0;
  options.MaxColumns = form.MaxColumns;
  options.MaxChartsPerPage = form.MaxCharts;
  if (form.AsksToAdjust() && adjust) options.MaxColumns = form.MaxCharts;
  options.Output = preview ? 0 : 1;
  options.SortByFileName = form.SortIndex == 1 ? 1 : 0;
}

std::vector<int> CalibrationPrintOrder(const std::vector<int>& sampleOrder, const std::vector<std::string>& fileNames,
                                       bool byFileName) {
  if (!byFileName) return sampleOrder;
  // Only samples that have a chart are ordered, so the rows and the charts of a page stay in step.
  std::vector<int> order = sampleOrder;
  std::sort(order.begin(), order.end());
  auto name = [&](int i) -> const std::string& {
    static const std::string none;
    return i >= 0 && i < static_cast<int>(fileNames.size()) ? fileNames[size_t(i)] : none;
  };
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return name(a) < name(b); });
  return order;
}

St_CaliPrintLayout LayoutCalibrationPrint(const St_CaliPrintOptions& options, int chartObjects, double bandWidth,
                                          double bandHeight, double p, int longestName) {
  St_CaliPrintLayout l;
  const int perPage = std::max(1, options.MaxChartsPerPage);
  l.slotCount = std::min(perPage, chartObjects);
  l.pages = (chartObjects + perPage - 1) / perPage;
  l.columns = std::max(1, options.MaxColumns);
  l.title = {0, 0, 190 + p, 4 + p};
  l.software = {0, 4, 90.25 + p, 4 + p};
  l.project = {90.25, 4, 99.75 + p, 4 + p};
  l.operatorCell = {0, 8, 90.25 + p, 4 + p};
  l.reportTime = {90.25, 8, 99.75 + p, 4 + p};
  const double headerBottom = l.reportTime.top + l.reportTime.height;
  if (l.slotCount > 0) {
    const int rows = (l.slotCount + l.columns - 1) / l.columns;
    const double top = headerBottom + 4;
    const double rowHeight = (bandHeight - (headerBottom + 4 + 4)) / rows;
    const double colWidth = 190.0 / l.columns;
    for (int i = 0; i < l.slotCount; ++i)
      l.charts.push_back({l.title.left + (i % l.columns) * colWidth, top + (i / l.columns) * rowHeight, colWidth,
                          rowHeight});
  }
  const double right = l.title.left + l.title.width;
  double x = right + 10;
  const double available = bandWidth - right - 20;
  const double needed = longestName * 1.8 + 6 + 12;
  double nameWidth = 0;
  if (needed <= available) {
    nameWidth = available - 18;
  } else if (available + 15 <= needed) {
    x -= 5;
    nameWidth = available + 15 - 18;
  } else {
    x -= (needed - available) / 2;
    nameWidth = longestName * 1.8;
  }
  for (int j = 0; j <= l.slotCount; ++j) {
    const double top = l.title.top + 5.0 * j;
    l.numberCells.push_back({x, top, 6 + p, 5 + p});
    l.nameCells.push_back({x + 6, top, nameWidth + p, 5 + p});
    l.scoreCells.push_back({x + 6 + nameWidth, top, 12 + p, 5 + p});
  }
  return l;
}

std::string ShortenToWidth(std::string text, double width, const std::function<double(const std::string&)>& measure) {
  while (!text.empty() && measure(text) > width) text.pop_back();
  return text;
}

std::vector<St_CaliPrintSlot> CalibrationPageSlots(int page, int slotCount, const std::vector<int>& printOrder,
                                                   const std::vector<int>& sampleOrder) {
  std::vector<St_CaliPrintSlot> out(size_t(std::max(0, slotCount)));
  const int objects = static_cast<int>(sampleOrder.size());
  for (int r = 0; r < slotCount; ++r) {
    const int k = page * slotCount + r;
    if (k >= objects || k >= static_cast<int>(printOrder.size())) continue;
    St_CaliPrintSlot& s = out[size_t(r)];
    s.shown = true;
    s.number = std::to_string(r + 1);
    s.sampleIndex = printOrder[size_t(k)];
    const auto at = std::find(sampleOrder.begin(), sampleOrder.end(), s.sampleIndex);
    s.chartObject = at == sampleOrder.end() ? -1 : static_cast<int>(at - sampleOrder.begin());
  }
  return out;
}

std::string CalibrationPageName(const std::string& projectFile, int page) {
  std::string name = projectFile;
  const size_t slash = name.find_last_of("/\\:");
  if (slash != std::string::npos) name = name.substr(slash + 1);
  const size_t dot = name.find_last_of('.');
  if (dot != std::string::npos) name = name.substr(0, dot);
  return name + "_" + std::to_string(page + 1);
}
