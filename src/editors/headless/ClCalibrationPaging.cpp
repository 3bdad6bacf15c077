// ClCalibrationPaging.cpp: page start, frame reuse, chart geometry and the page scroll bar.
#include "editors/headless/ClCalibrationPaging.h"

#include <algorithm>

namespace {

int RowsFor(int n, int columns) { return columns > 0 ? (n + columns - 1) / columns : 0; }

}  // namespace

int ClCalibrationPaging::PageStart(int p, int n, int columns, int rows) {
  if (columns < 1 || p < 0) return 0;
  int start = p - p % columns;
  const int total = RowsFor(n, columns);
  const int row = p / columns + 1;
  if (total - row < rows) start -= (rows + row - total - 1) * columns;
  return std::max(0, start);
}

std::vector<ClCalibrationPaging::St_PageSlot> ClCalibrationPaging::PlanPage(int start, int columns, int rows,
                                                                            const std::vector<const void*>& rowSamples,
                                                                            std::vector<const void*>& pool) {
  std::vector<St_PageSlot> page;
  const int listRows = static_cast<int>(rowSamples.size());
  if (start < 0 || start >= listRows) return page;
  const int n = std::min(std::max(0, columns * rows), listRows - start);
  const auto first = rowSamples.begin() + start;
  const auto last = first + n;
  std::vector<bool> onPage(pool.size(), false);
  for (int k = start; k < start + n; ++k) {
    const void* sample = rowSamples[size_t(k)];
    St_PageSlot slot{k, -1, false};
    for (size_t f = 0; f < pool.size(); ++f)
      if (!onPage[f] && pool[f] == sample && sample) {
        slot.frame = static_cast<int>(f);
        break;
      }
    if (slot.frame < 0) {
      slot.rebuild = true;
      if (pool.size() < size_t(kMaxPooledFrames)) {
        slot.frame = static_cast<int>(pool.size());
        pool.push_back(nullptr);
        onPage.push_back(false);
      } else {
        // Taking a frame whose sample comes later on this page would rebuild that curve too.
        for (size_t f = 0; f < pool.size() && slot.frame < 0; ++f)
          if (!onPage[f] && std::find(first, last, pool[f]) == last) slot.frame = static_cast<int>(f);
        for (size_t f = 0; f < pool.size() && slot.frame < 0; ++f)
          if (!onPage[f]) slot.frame = static_cast<int>(f);
      }
      if (slot.frame < 0) break;  // unreachable with pages of at most kMaxPooledFrames charts
      pool[size_t(slot.frame)] = sample;
    }
    onPage[size_t(slot.frame)] = true;
    page.push_back(slot);
  }
  return page;
}

std::vector<ui::IRect> ClCalibrationPaging::LayoutCharts(int count, int n, int columns, int rows, int clientWidth,
                                                         int clientHeight) {
  std::vector<ui::IRect> rects;
  if (columns < 1 || rows < 1) return rects;
  const int needed = std::max(1, RowsFor(n, columns));
  const int h = clientHeight / std::min(rows, needed);
  const int w = n > 0 && n < columns ? clientWidth / n : clientWidth / columns;
  for (int i = 0; i < count; ++i) {
    const int left = w * (i % columns);
    const int top = h * (i / columns);
    rects.push_back({left, top, left + w, top + h});
  }
  return rects;
}

ClCalibrationPaging::St_ScrollBar ClCalibrationPaging::ScrollBar(int p, int n, int columns, int rows) {
  St_ScrollBar bar;
  if (columns < 1) return bar;
  const int total = RowsFor(n, columns);
  bar.maximum = std::max(1, total - rows + 1);
  bar.position = std::min(bar.maximum, std::max(0, p) / columns + 1);
  bar.pageSize = n > 0 ? columns * rows * bar.maximum / n : 0;
  if (bar.pageSize == 0) bar.pageSize = 1;
  return bar;
}
