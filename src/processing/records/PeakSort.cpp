// PeakSort.cpp: peak comparison under the program-wide keys, sorting and selection by dye.
#include "processing/records/PeakSort.h"

#include <algorithm>

#include "core/ClFragConfig.h"

namespace {

int Sign(long long difference) { return difference < 0 ? -1 : (difference > 0 ? 1 : 0); }

// The integer part of the size difference in hundredths of a bp; NaN compares equal.
int CompareSizes(const St_AllelePeak& a, const St_AllelePeak& b) {
  const float hundredths = (a.Size - b.Size) * 100.0f;
  if (hundredths >= 1.0f) return 1;
  if (hundredths <= -1.0f) return -1;
  return 0;
}

int CompareField(const St_AllelePeak& a, const St_AllelePeak& b, int key) {
  switch (key) {
    case SortBySize: return CompareSizes(a, b);
    case SortByHeight: return Sign(static_cast<long long>(a.Height) - b.Height);
    case SortByArea: return Sign(static_cast<long long>(a.Area) - b.Area);
    default: return Sign(static_cast<long long>(a.Dye) - b.Dye);
  }
}

}  // namespace

int ComparePeaks(const St_AllelePeak* const* a, const St_AllelePeak* const* b) {
  const St_AllelePeak& x = **a;
  const St_AllelePeak& y = **b;
  if (int c = CompareField(x, y, FragConfig.PeakSortKey1)) return c;
  const int secondary = FragConfig.PeakSortKey2;
  if (secondary == SortByDye || secondary == SortByHeight || secondary == SortByArea) {
    if (int c = CompareField(x, y, secondary)) return c;
  }
  return CompareSizes(x, y);
}

// A merge sort: the size step treats near sizes as equal, which is not a consistent order,
// and std::sort may then run past the range; std::stable_sort stays inside it.
void SortPeaks(std::vector<St_AllelePeak*>& peaks, int primaryKey, int secondaryKey) {
  const int savedPrimary = FragConfig.PeakSortKey1;
  const int savedSecondary = FragConfig.PeakSortKey2;
  FragConfig.PeakSortKey1 = primaryKey;
  FragConfig.PeakSortKey2 = secondaryKey;
  std::stable_sort(peaks.begin(), peaks.end(),
                   [](const St_AllelePeak* a, const St_AllelePeak* b) {
                     return ComparePeaks(&a, &b) < 0;
                   });
  FragConfig.PeakSortKey1 = savedPrimary;
  FragConfig.PeakSortKey2 = savedSecondary;
}

void SortAllelePeaks(St_AllelePeakTable& list) {
  SortPeaks(list.GetVector(), SortByDye, SortBySize);
}

int SelectPeaksByDye(int dye, const std::vector<St_AllelePeak*>& peaks,
                     std::vector<St_AllelePeak*>& out, bool skipDeleted) {
  out.clear();
  for (St_AllelePeak* peak : peaks) {
    if ((dye < 0 || peak->Dye == dye) && !(skipDeleted && peak->Deleted)) out.push_back(peak);
  }
  return static_cast<int>(out.size());
}

int SelectPeaksByFlag(const bool (&dyeFlags)[kDyeCount], const std::vector<St_AllelePeak*>& peaks,
                      std::vector<St_AllelePeak*>& out, bool skipDeleted) {
  out.clear();
  for (St_AllelePeak* peak : peaks) {
    const bool dyeOn = peak->Dye >= 0 && peak->Dye < kDyeCount && dyeFlags[peak->Dye];
    if (dyeOn && !(skipDeleted && peak->Deleted)) out.push_back(peak);
  }
  return static_cast<int>(out.size());
}
