// SizeEditRules.cpp: the size-standard editor's rules without widgets.
#include "editors/headless/SizeEditRules.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/TextUtils.h"
#include "panels/ClSizeStandard.h"

namespace {

// The height the tallest peak is scaled to, and also the height given to a size that has none
// stored.
constexpr int kDrawnHeight = 1000;

// An index outside the list is ignored, so the parallel lists of a standard may be shorter than
// its sizes when an entry is deleted.
template <typename T>
void EraseAt(std::vector<T>& list, int index) {
  if (index >= 0 && index < int(list.size())) list.erase(list.begin() + index);
}

// The position is clamped: a negative one inserts at the front, one past the end appends.
template <typename T>
void InsertAt(std::vector<T>& list, int position, const T& value) {
  list.insert(list.begin() + std::clamp(position, 0, int(list.size())), value);
}

// A size without a stored flag counts as enabled. The padding in InsertSizeAt and the text in
// SizeTableRow use the same default of 1 and should change together with it.
bool Enabled(const std::vector<int32_t>& flags, size_t i) { return i >= flags.size() || flags[i] != 0; }

}  // namespace

// Sizes are compared as whole tenths of a base pair, since floats that print alike may differ
// slightly. 75.3 becomes 753, the same unit as the y of a scan pair. Adding 0.5 before the cut
// rounds to the nearest tenth.
int SizeTenths(float size) { return int(size * 10 + 0.5f); }

// The maximum starts at 0, so an empty list and one without positive values both count as having
// no heights.
bool HasNoHeights(const std::vector<int32_t>& heights) {
  int32_t top = 0;
  for (int32_t h : heights) top = std::max(top, h);
  return std::abs(top) < 1;
}

std::vector<int32_t> DrawnSizeHeights(const std::vector<int32_t>& heights) {
  std::vector<int32_t> drawn = heights;
  // This branch also protects the code below: past it the list is not empty and its top is at
  // least 1, so max_element has a value and the division can't be by zero.
  if (HasNoHeights(heights)) {
    std::fill(drawn.begin(), drawn.end(), kDrawnHeight);
    return drawn;
  }
  const int32_t top = *std::max_element(heights.begin(), heights.end());
  const float r = float(kDrawnHeight) / float(top);
  // Heights already close to the target stay as they are. A top of 1050 gives r of about 0.95 and
  // no change; a top of 500 gives r = 2, so a height of 250 is drawn as 500.
  if (std::fabs(r - 1.0f) > 0.1f)
    for (int32_t& h : drawn) h = int32_t(float(h) * r);
  return drawn;
}

// Point i of the trace stands for i tenths of a base pair. Each enabled size adds a Gaussian with
// a sigma of 0.4, and bells that overlap are summed.
std::vector<float> BuildSizeTrace(const std::vector<float>& sizes, const std::vector<int32_t>& flags,
                                  const std::vector<int32_t>& heights) {
  if (sizes.empty()) return {};
  // The last size sets the length, so the sizes are expected in ascending order. A last size of
  // 500.0 gives 5000 points, from 0 to 499.9.
  const int n = int(sizes.back() * 10 + 0.5f);
  std::vector<float> trace(size_t(std::max(n, 0)), 0.0f);
  const double twoSigma2 = 2 * 0.4 * 0.4;
  for (size_t s = 0; s < sizes.size(); ++s) {
    if (!Enabled(flags, s)) continue;
    // Sizes beyond the end of the height list get the default height.
    const double h = s < heights.size() ? heights[s] : kDrawnHeight;
    // Only points within 10 bp of the size carry its bell.
    const int from = std::max(0, int(std::floor((sizes[s] - 10) * 10)));
    // The limits are clipped to the trace; for a window wholly outside it from exceeds to, and the
    // loop doesn't run.
    const int to = std::min(n - 1, int(std::ceil((sizes[s] + 10) * 10)));
    for (int i = from; i <= to; ++i) {
      const double x = i * 0.1;
      const double d = x - sizes[s];
      if (std::fabs(d) < 10) trace[size_t(i)] += float(h * std::exp(-d * d / twoSigma2));
    }
  }
  return trace;
}

// The trace must have ten points per base pair, as BuildSizeTrace makes it, because the bar's
// height is read at the size in tenths.
std::vector<St_SizeBar> BuildSizeBars(const std::vector<float>& sizes, const std::vector<int32_t>& flags,
                                      int selected, const std::vector<float>& trace) {
  std::vector<St_SizeBar> bars;
  for (size_t i = 0; i < sizes.size(); ++i) {
    const bool isSelected = int(i) == selected;
    // The selected size keeps its bar even when disabled, so the selection stays visible. Negative
    // sizes are left out in either case.
    if ((!Enabled(flags, i) && !isSelected) || sizes[i] < 0) continue;
    const int k = SizeTenths(sizes[i]);
    // A size whose index falls outside the trace gets a fixed height.
    const double y = k >= 0 && k < int(trace.size()) ? trace[size_t(k)] : 200.0;
    bars.push_back({sizes[i], y, isSelected});
  }
  return bars;
}

// Returns the distance to shift the axis, with the size ending up a tenth of the range inside the
// edge. With 100 to 200 visible, size 90 gives 90 - 110 = -20, so the axis shows 80 to 180. A
// visible size gives 0.
float SizeAxisScroll(float size, float visibleMin, float visibleMax) {
  const float border = (visibleMax - visibleMin) * 0.1f;
  if (size < visibleMin) return size - (visibleMin + border);
  if (size > visibleMax) return size - (visibleMax - border);
  return 0.0f;
}

// Rounds to the nearest multiple of 5 by integer division: 103 becomes 105 / 5 = 21 and so 105,
// while 102 becomes 104 / 5 = 20 and so 100.
int ProposedSizeFromSizeChart(double x) { return 5 * (int(x + 2.5) / 5); }

float ProposedSizeFromSelection(const std::vector<float>& sizes, int selected) {
  if (selected < 0 || selected >= int(sizes.size())) return 0.0f;
  return sizes[size_t(selected)] - 5.0f;
}

// Extrapolates from the nearest matched pair, taking one scan as a tenth of a base pair. With scan
// 3000 matched to 1000 tenths, scan 3055 gives 1055 tenths, cut to 105.
int ProposedSizeFromSample(int scan, const std::vector<St_Point>& pairs) {
  const St_Point* best = nullptr;
  // Pairs 10000 scans or more away are not used; if none is nearer, the proposal is 0.
  int distance = 10000;
  for (const St_Point& p : pairs)
    if (std::abs(scan - p.x) < distance) {
      distance = std::abs(scan - p.x);
      best = &p;
    }
  if (!best) return 0;
  return int((best->y + (scan - best->x)) * 0.1);
}

St_SizeInsert FindSizeInsertPosition(const std::vector<float>& sizes, float newSize) {
  const int t = SizeTenths(newSize);
  St_SizeInsert result;
  // The end position doubles as the sign that no larger size has been found, so only the first
  // larger one sets it. For 50, 75 and 100, a new 80 gets position 2. The loop runs on after that
  // to look for a duplicate.
  result.position = int(sizes.size());
  for (size_t i = 0; i < sizes.size(); ++i) {
    const int ti = SizeTenths(sizes[i]);
    if (ti == t) return {int(i), "There is already a standard peak at size " + FormatFloatFixed(newSize, 1)};
    if (ti > t && result.position == int(sizes.size())) result.position = int(i);
  }
  return result;
}

// The window runs from scan - 20 up to but not including scan + 20, clipped to the row. Among
// equal values the leftmost wins. If no point lies in the window, its lower end is returned, which
// need not be a valid index.
int HighestScanNear(const std::vector<float>& row, int scan) {
  const int from = std::max(0, scan - 20);
  const int to = std::min(int(row.size()), scan + 20);
  int best = from;
  for (int i = from; i < to; ++i)
    if (row[size_t(i)] > row[size_t(best)]) best = i;
  return best;
}

std::string CheckScanFree(const std::vector<St_Point>& pairs, int scan) {
  for (const St_Point& p : pairs)
    if (p.x == scan) return "This peak is already matched to a standard size!";
  return {};
}

// Size must rise with scan. With pairs (3000, 1000) and (3500, 1500), scan 3200 at 1200 tenths
// fits at position 1, but at 1600 it is refused because the later scan 3500 has the smaller size.
St_PairInsert FindPairInsertPosition(const std::vector<St_Point>& pairs, int scan, int tenths) {
  for (const St_Point& p : pairs)
    if (p.x == scan || (p.x >= scan && p.y < tenths) || (p.x <= scan && p.y > tenths))
      return {0, "Wrong size inserted!"};
  St_PairInsert result;
  result.position = int(pairs.size());
  for (size_t i = 0; i < pairs.size(); ++i)
    if (pairs[i].x > scan) {
      result.position = int(i);
      break;
    }
  return result;
}

void DeleteSize(ClSizeStandard& standard, int index, std::vector<St_Point>& pairs) {
  if (index < 0 || index >= int(standard.sizes.size())) return;
  // Read before the erasing below, which removes the size needed to find its pair.
  const int tenths = SizeTenths(standard.sizes[size_t(index)]);
  EraseAt(standard.sizes, index);
  EraseAt(standard.flags, index);
  EraseAt(standard.comments, index);
  EraseAt(standard.heights, index);
  EraseAt(standard.widths, index);
  // Pairs hold no index into the sizes; the size in tenths is the only link.
  const auto pair = std::find_if(pairs.begin(), pairs.end(), [&](const St_Point& p) { return p.y == tenths; });
  if (pair != pairs.end()) pairs.erase(pair);
}

void InsertSizeAt(ClSizeStandard& standard, int position, float size, bool enabled, const std::string& comment,
                  int32_t height) {
  // The parallel lists may be shorter than the sizes in a standard built by hand; they are
  // padded first so each entry lands beside its size.
  const size_t n = standard.sizes.size();
  standard.flags.resize(std::max(standard.flags.size(), n), 1);
  standard.comments.resize(std::max(standard.comments.size(), n));
  standard.heights.resize(std::max(standard.heights.size(), n), kDrawnHeight);
  standard.widths.resize(std::max(standard.widths.size(), n), 0);
  InsertAt(standard.sizes, position, size);
  InsertAt(standard.flags, position, int32_t(enabled ? 1 : 0));
  InsertAt(standard.comments, position, comment);
  InsertAt(standard.heights, position, height);
  InsertAt(standard.widths, position, int32_t(0));
}

// The index must be valid for the sizes, which are read unchecked; only flag and comment have
// defaults. The first column counts from 1.
std::vector<std::string> SizeTableRow(const ClSizeStandard& standard, int index) {
  const size_t i = size_t(index);
  return {std::to_string(index + 1), FormatFloatFixed(standard.sizes[i], 1),
          std::to_string(i < standard.flags.size() ? standard.flags[i] : 1),
          i < standard.comments.size() ? standard.comments[i] : std::string()};
}

// Returns the text the cell should show after the edit, or nullopt when nothing was stored, as for
// the row number in column 0.
std::optional<std::string> ApplySizeCellText(ClSizeStandard& standard, int index, int column, const std::string& text) {
  if (index < 0 || index >= int(standard.sizes.size())) return std::nullopt;
  const size_t i = size_t(index);
  switch (column) {
    case 1: {
      const float size = float(StringToFloat(text));
      standard.sizes[i] = size;
      return FormatFloatFixed(size, 1);
    }
    case 2: {
      // Any nonzero number is stored as 1, so typing 7 shows 1.
      const int flag = StringToInteger(text) != 0 ? 1 : 0;
      // A short list is filled up with enabled flags first, so that index i exists and the sizes
      // before it keep their state.
      standard.flags.resize(std::max(standard.flags.size(), standard.sizes.size()), 1);
      standard.flags[i] = flag;
      return std::to_string(flag);
    }
    case 3:
      standard.comments.resize(std::max(standard.comments.size(), standard.sizes.size()));
      standard.comments[i] = text;
      return text;
    default:
      return std::nullopt;
  }
}

// When several bars lie within 5 pixels of x, the last one wins, not the nearest. Disabled sizes
// can't be hit.
int SizeAtPixel(const std::vector<float>& sizes, const std::vector<int32_t>& flags, const std::vector<double>& barPixels,
                double x) {
  int hit = -1;
  for (size_t i = 0; i < sizes.size() && i < barPixels.size(); ++i)
    if (Enabled(flags, i) && std::fabs(barPixels[i] - x) < 5) hit = int(i);
  return hit;
}

// Works in two steps: the pixel finds a pair, then the pair's tenths find the size. -1 means that
// no pair is near or that no size has its tenths.
int SizeOfPairAtPixel(const std::vector<float>& sizes, const std::vector<St_Point>& pairs,
                      const std::vector<double>& pairPixels, double x) {
  int pair = -1;
  for (size_t k = 0; k < pairs.size() && k < pairPixels.size(); ++k)
    if (std::fabs(pairPixels[k] - x) < 5) pair = int(k);
  if (pair < 0) return -1;
  for (size_t i = 0; i < sizes.size(); ++i)
    if (SizeTenths(sizes[i]) == pairs[size_t(pair)].y) return int(i);
  return -1;
}
