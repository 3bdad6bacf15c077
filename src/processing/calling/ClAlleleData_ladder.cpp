// ClAlleleData_ladder.cpp - the call of an allelic ladder: one peak looked up in the window of every bin.
#include <algorithm>
#include <cstring>
#include <functional>

#include "core/CommentFlags.h"
#include "panels/ClLocus.h"
#include "panels/ClPanel.h"
#include "processing/calling/CalledPeaks.h"
#include "processing/calling/CallingContext.h"
#include "processing/data/ClAlleleData.h"
#include "processing/records/PeakSort.h"
#include "processing/records/St_DataProcOptions.h"

namespace {

struct St_LadderApex {
  const St_Allele* bin;
  int position;
  int height;
  int centre;
};

// The highest point of the bin's window, or its centre when that is a local top and the highest
// point has no peak shape. False when the bin has no peak. Every index read stays in the trace.
bool FindBinApex(const float* row, int points, const St_Allele& bin, St_LadderApex& apex) {
  const int c = SizeToTenths(bin.Size);
  if (c < 5 || c > points - 5) return false;
  const int lo = SizeToTenths(bin.Size - bin.Left_Binning);
  const int hi = SizeToTenths(bin.Size + bin.Right_Binning);
  int a = c;
  int height = static_cast<int>(row[c]);
  for (int x = std::max(lo + 1, 0); x <= std::min(hi - 1, points - 1); ++x) {
    if (row[x] > height) {
      a = x;
      height = static_cast<int>(row[x]);
    }
  }
  auto at = [&](int x) { return row[std::clamp(x, 0, points - 1)]; };
  const bool shaped = (row[a] >= at(a - 1) || at(a - 1) >= at(a - 2)) && (row[a] >= at(a + 1) || at(a + 1) >= at(a + 2));
  if (!shaped) {
    if (row[c] <= row[c - 1] || row[c] < row[c + 1]) return false;
    a = c;
    height = static_cast<int>(row[c]);
  }
  apex = {&bin, a, height, c};
  return true;
}


// One peak looked up in the window of every bin of the marker, appended as a "Ladder" peak of
// that bin when it stands out enough among the marker's peaks.
void AppendLadderPeaksOfMarker(St_AllelePeakTable& table, const ClAlleleData& stage, const ClLocus& marker,
                               const St_DataProcOptions& options, ClCallTraces& traces) {
  const int d = marker.DyeIndex;
  const int points = stage.Data.GetColCount();
  if (d < 0 || d >= stage.Data.GetRowCount() || points < 1) return;
  const float* row = stage.Data.GetRow(d);
  const std::vector<int>& trace = traces.Trace(d);
  std::vector<St_LadderApex> apexes;
  int counted = 0;
  for (const St_Allele* bin : marker.GetVector()) {
    ++counted;
    St_LadderApex apex{};
    if (FindBinApex(row, points, *bin, apex)) apexes.push_back(apex);
  }
  std::vector<int> positions;
  for (const St_LadderApex& apex : apexes) positions.push_back(apex.position);
  St_PeakMeasures measures;
  MeasurePeaks(trace, traces.Noise(d), positions, measures);

  int threshold = 50;
  if (!apexes.empty()) {
    std::vector<int> heights;
    for (const St_LadderApex& apex : apexes) heights.push_back(apex.height);
    std::sort(heights.begin(), heights.end(), std::greater<int>());
    const size_t k = static_cast<size_t>(std::min(counted, static_cast<int>(apexes.size())) * 2 / 3);
    threshold = static_cast<int>(heights[k] * 0.3);
  }
  const float lower = marker.LowerBoundary * 10;
  const float upper = marker.UpperBoundary * 10;
  for (size_t k = 0; k < apexes.size(); ++k) {
    const St_LadderApex& apex = apexes[k];
    const bool inside = lower < apex.position && apex.position < upper;
    if (!inside && apex.height < options.MinIntensity) continue;
    if (!(measures.scores[k] >= 0.2f) || apex.height < threshold) continue;
    St_AllelePeak* peak = AppendMeasuredPeak(table, d, trace, apex.position, apex.height, measures.starts[k],
                                             measures.ends[k], measures.scores[k]);
    peak->SetMarkerName(marker.MarkerTitle);
    peak->SetAlleleName(apex.bin->Label);
    peak->Difference = static_cast<float>((apex.position - apex.centre) * 0.1);
    AddCommentFlag(peak->Comment, "Ladder");
    peak->Quality = PeakPass;
  }
}

}  // namespace

bool ClAlleleData::CallLadderAlleles(ClPanel* ladderPanel, const std::vector<int>& standardSizes, int standardDye,
                                     const St_DataProcOptions& options, const St_CallingContext* context) {
  AllelePeaks.Clear();
  ShownPeaks.clear();
  SizeStandardPeakMap.clear();
  MarkerPeaks.clear();
  MarkerPeaksKept.clear();
  Panel = ladderPanel;

  const int rows = Data.GetRowCount();
  const int points = Data.GetColCount();
  // The markers of a dye, and the sizes of the standard one by one, read the same rows.
  ClCallTraces traces(*this);
  for (int d = 0; d < rows; ++d) {
    const float* row = Data.GetRow(d);
    if (d == standardDye) {
      const std::vector<int>& trace = traces.Trace(d);
      for (int s : standardSizes) {
        if (s < 0 || s >= points) continue;
        St_PeakMeasures measures;
        MeasurePeaks(trace, traces.Noise(d), {s}, measures);
        if (measures.scores[0] < 0.01f) continue;
        St_AllelePeak* peak = AppendMeasuredPeak(AllelePeaks, d, trace, s, static_cast<int>(row[s]),
                                                 measures.starts[0], measures.ends[0], measures.scores[0]);
        peak->Quality = PeakUnknown;
        peak->Difference = 0.0f;
      }
      continue;
    }
    if (!ladderPanel) continue;
    for (const ClLocus* marker : ladderPanel->Loci.GetVector())
      if (marker->DyeIndex == d) AppendLadderPeaksOfMarker(AllelePeaks, *this, *marker, options, traces);
  }
  SortAllelePeaks(AllelePeaks);
  UpdatePeakLists(context);
  return true;
}

bool ClAlleleData::CallLadderMarker(const ClLocus* marker, const St_DataProcOptions& options,
                                    const St_CallingContext* context) {
  if (!marker) return false;
  // The marker's old peaks go: its own labels, and whatever else its dye holds in its range.
  const int dye = marker->DyeIndex;
  const std::int32_t lo = SizeInTenthsHalfEven(marker->LowerBoundary);
  const std::int32_t hi = SizeInTenthsHalfEven(marker->UpperBoundary);
  for (int k = AllelePeaks.GetCount() - 1; k >= 0; --k) {
    const St_AllelePeak& peak = *AllelePeaks.GetAt(k);
    if (peak.Dye != dye) continue;
    const std::int32_t tenths = SizeInTenthsHalfEven(peak.Size);
    if (std::strcmp(peak.MarkerName, marker->MarkerTitle) == 0 || (tenths >= lo && tenths <= hi)) AllelePeaks.RemoveAt(k);
  }
  ClCallTraces traces(*this);
  AppendLadderPeaksOfMarker(AllelePeaks, *this, *marker, options, traces);
  SortAllelePeaks(AllelePeaks);
  UpdatePeakLists(context);
  return true;
}
