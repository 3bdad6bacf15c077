// ClAlleleData_marker.cpp - re-calling the peaks of one marker after the user changed it.
#include "panels/ClLocus.h"
#include "panels/ClPanel.h"
#include "processing/calling/CalledPeaks.h"
#include "processing/calling/CallingContext.h"
#include "processing/candidates/PeakCandidates.h"
#include "processing/data/ClAlleleData.h"
#include "processing/peaks/TracePeaks.h"
#include "processing/records/PeakSort.h"
#include "processing/records/St_DataProcOptions.h"

// Removes the dye's peaks in the marker's stored range, searches that same range again and
// measures, names and marks what it finds. Peaks elsewhere in the table are not called again.
bool ClAlleleData::CallMarkerPeaks(ClLocus* marker, int /*standardDye*/, const St_DataProcOptions& options,
                                   const St_CallingContext* given) {
  if (!marker) return false;
  St_CallingContext scratch;
  const St_CallingContext& context = ResolveCallingContext(given, scratch);
  if (!Panel) Panel = context.Panel;

  // The stored range first: reading the current one brings the stored boundaries up to date.
  const std::int32_t lo0 = SizeInTenthsHalfEven(marker->LowerBoundary);
  const std::int32_t hi0 = SizeInTenthsHalfEven(marker->UpperBoundary);
  std::int32_t lo = 0;
  std::int32_t hi = 0;
  marker->GetBoundariesInTenths(lo, hi);

  const int dye = marker->DyeIndex;
  auto inStoredRange = [&](const St_AllelePeak& peak) {
    const std::int32_t tenths = SizeInTenthsHalfEven(peak.Size);
    return peak.Dye == dye && tenths >= lo0 && tenths <= hi0;
  };
  bool removed = false;
  // Backwards, since each removal moves the later peaks down by one.
  for (int k = AllelePeaks.GetCount() - 1; k >= 0; --k) {
    if (!inStoredRange(*AllelePeaks.GetAt(k))) continue;
    AllelePeaks.RemoveAt(k);
    removed = true;
  }
  // The lists must never point at the peaks just deleted, also when the call stops below.
  if (removed) UpdatePeakLists(&context);

  const int rows = Data.GetRowCount();
  const int points = Data.GetColCount();
  if (dye < 0 || dye >= rows || points < 1) return false;
  const std::vector<int> trace = TruncatedTrace(Data.GetRow(dye), points);
  std::vector<int> positions;
  std::vector<int> heights;
  // The stored range is searched, not the current one, so peaks the marker no longer covers are
  // found again too. A failure here leaves the old peaks removed.
  if (!FindPeakCandidates(trace, lo0, hi0, positions, heights, false, 50)) return false;

  std::vector<int> insidePositions;
  std::vector<int> insideHeights;
  std::vector<int> outsidePositions;
  std::vector<int> outsideHeights;
  // Becomes the place in the outside list where the inside candidates go back, so that positions
  // stay in order.
  size_t first = positions.size();
  for (size_t k = 0; k < positions.size(); ++k) {
    if (positions[k] >= lo && positions[k] <= hi) {
      // For positions 95, 120, 130, 210 and a range of 100 to 200, the outside list holds one
      // entry when 120 arrives. That fixes first at 1, and 120 and 130 return between 95 and 210.
      first = std::min(first, outsidePositions.size());
      insidePositions.push_back(positions[k]);
      insideHeights.push_back(heights[k]);
    } else {
      outsidePositions.push_back(positions[k]);
      outsideHeights.push_back(heights[k]);
    }
  }
  if (!insidePositions.empty()) {
    // These lists are dropped after the filters have run; the stage's FilteredPositions is not
    // touched by this call.
    std::vector<int> scratchLists[4];
    ApplyMarkerPeakFilters(*marker, options, insidePositions, insideHeights, scratchLists[0], scratchLists[1],
                           scratchLists[2], scratchLists[3]);
    outsidePositions.insert(outsidePositions.begin() + static_cast<long>(first), insidePositions.begin(),
                            insidePositions.end());
    outsideHeights.insert(outsideHeights.begin() + static_cast<long>(first), insideHeights.begin(),
                          insideHeights.end());
  }
  positions.swap(outsidePositions);
  heights.swap(outsideHeights);
  FilterPeaksOutsideRange(options, lo, hi, positions, heights);

  int start = 0, end = 0;
  // Noise is taken over the stage's calling range and not the marker's, as in the full call, so
  // that scores stay comparable with it.
  CallingRange(*this, start, end);
  St_PeakMeasures measures;
  MeasurePeaks(trace, start, end, positions, measures);
  for (size_t k = 0; k < positions.size(); ++k) {
    if (!IsCallableScore(measures.scores[k])) continue;
    const int p = positions[k];
    St_AllelePeak* peak =
        AppendMeasuredPeak(AllelePeaks, dye, trace, p, trace[p], measures.starts[k], measures.ends[k], measures.scores[k]);
    // A peak outside the current range stays in the table, but without this marker's name or a
    // bin.
    if (p < lo || p > hi) continue;
    peak->SetMarkerName(marker->MarkerTitle);
    FindBinForPeak(*peak, *marker);
  }
  // Runs after the new peaks have their marker names and before the marks, so no removed peak is
  // marked.
  if (context.DoDiploidFilter) ApplyDiploidFilterToMarker(*marker, options, AllelePeaks);

  if (!SaturatedPeaks.empty() || !PossiblePullUps.empty()) {
    for (St_AllelePeak* peak : AllelePeaks.GetVector()) {
      // Limits the marks to the range that was just called again; the other peaks keep theirs.
      if (!inStoredRange(*peak)) continue;
      MarkSaturation(*peak, SizeInTenthsHalfEven(peak->Size), SaturatedPeaks);
      MarkPossiblePullUp(*peak, SizeInTenthsHalfEven(peak->Size), PossiblePullUps);
    }
  }
  SortAllelePeaks(AllelePeaks);
  // Rebuilt after the filter and the sort, because the lists point into the table and follow its
  // order.
  UpdatePeakLists(&context);
  return true;
}
