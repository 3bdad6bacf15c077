// ClAlleleData_calling.cpp - the allele call of a sample: candidates of every dye, marker filters, measures, bins, saturation marks.
#include <algorithm>
#include <cmath>

#include "panels/ClLocus.h"
#include "panels/ClPanel.h"
#include "panels/ClSizeStandard.h"
#include "processing/calling/CalledPeaks.h"
#include "processing/calling/CallingContext.h"
#include "processing/candidates/PeakCandidates.h"
#include "processing/data/ClAlleleData.h"
#include "processing/peaks/TracePeaks.h"
#include "processing/records/PeakSort.h"
#include "processing/records/St_DataProcOptions.h"

namespace {

// A null mask means that every dye is called. With a mask, a dye outside 0 to kDyeCount - 1 counts
// as not called, so the mask is never read past its end.
bool IsDyeCalled(const unsigned char* dyeMask, int dye) {
  if (!dyeMask) return true;
  return dye >= 0 && dye < kDyeCount && dyeMask[dye] != 0;
}

// Compared as unsigned, a negative value ranks above every non-negative one: MinUnsigned(3005, -2)
// is 3005.
std::int32_t MinUnsigned(std::int32_t a, std::int32_t b) {
  return static_cast<std::uint32_t>(a) <= static_cast<std::uint32_t>(b) ? a : b;
}

// The standard dye is searched between the first and the last size enabled for matching.
void StandardSearchRange(const ClSizeStandard* standard, int points, int& from, int& to) {
  // Without a standard, or with no size enabled, the search covers the trace less 5 points at each
  // end.
  from = 5;
  to = points - 5;
  if (!standard) return;
  const size_t count = std::min(standard->sizes.size(), standard->flags.size());
  for (size_t i = 0; i < count; ++i) {
    if (standard->flags[i] == 0) continue;
    // The margin is 5 points, half a base pair: a first enabled size of 75 starts the search at
    // 745, and a last one of 450 ends it at 4505 if the trace is long enough. A size of 0.5 would
    // give 0 and is raised to 5.
    from = MaxUnsigned(static_cast<std::int32_t>(standard->sizes[i] * 10 - 5), 5);
    break;
  }
  for (size_t i = count; i-- > 0;) {
    if (standard->flags[i] == 0) continue;
    to = MinUnsigned(static_cast<std::int32_t>(standard->sizes[i] * 10 + 5), points - 5);
    break;
  }
}

// Keeps the entries whose keep flag is set, in all parallel lists.
template <class... Lists>
void KeepWhere(const std::vector<char>& keep, Lists&... lists) {
  // Compacts in place and keeps the order. The write index never passes the read index, so no
  // entry is overwritten before it is read. Each list needs at least as many entries as keep.
  auto compact = [&keep](auto& list) {
    size_t out = 0;
    for (size_t k = 0; k < keep.size(); ++k)
      if (keep[k]) list[out++] = list[k];
    list.resize(out);
  };
  (compact(lists), ...);
}

// The ploidy filter over the whole table would also thin the peaks of dyes this call leaves
// alone: after a ladder call, the re-call of the standard dye would delete every ladder allele
// beyond the second of each marker. With a mask, only the called dyes' peaks take part, and the
// markers of the other dyes keep their records.
void ApplyDiploidFilterToCalledDyes(ClAlleleData& stage, ClPanel* panel, const unsigned char* dyeMask,
                                    float rejectScore) {
  std::vector<std::vector<int>>& records = stage.FilteredPositions[FilterDiploid];
  if (!dyeMask) {
    ApplyDiploidFilter(panel, stage.AllelePeaks, records, rejectScore);
    return;
  }
  std::vector<St_AllelePeak*>& all = stage.AllelePeaks.GetVector();
  // The partition is stable, so the called dyes' peaks reach the filter in the order they had in
  // the table.
  const auto split = std::stable_partition(all.begin(), all.end(),
                                           [dyeMask](const St_AllelePeak* p) { return IsDyeCalled(dyeMask, p->Dye); });
  const std::vector<St_AllelePeak*> others(split, all.end());
  // From here until they are put back, the other dyes' peaks are held only by the local list.
  // Every way out, an exception included, has to return them to the table or they are lost to it.
  all.erase(split, all.end());
  // The filter is handed the records of all markers, so the entries of dyes outside the mask are
  // restored from this copy. A marker that had no entry before gets an empty one.
  const std::vector<std::vector<int>> earlier = records;
  try {
    ApplyDiploidFilter(panel, stage.AllelePeaks, records, rejectScore);
  } catch (...) {
    all.insert(all.end(), others.begin(), others.end());
    throw;
  }
  all.insert(all.end(), others.begin(), others.end());
  if (!panel) return;
  for (int m = 0; m < panel->Loci.GetCount() && static_cast<size_t>(m) < records.size(); ++m)
    if (!IsDyeCalled(dyeMask, panel->Loci.GetAt(m)->DyeIndex))
      records[m] = static_cast<size_t>(m) < earlier.size() ? earlier[m] : std::vector<int>();
}

}  // namespace

// Runs in a fixed order: window, reference sigma, shape-checked table, removal of old peaks, new
// peaks, marks, sort, lists. An empty matrix or an unusable window returns false before any old
// peak is removed.
bool ClAlleleData::CallAlleles(ClPanel* panel, int standardDye, const std::vector<int>& standardSizes,
                               const St_DataProcOptions& options, const unsigned char* dyeMask,
                               const St_CallingContext* given) {
  const int rows = Data.GetRowCount();
  const int points = Data.GetColCount();
  if (rows < 1 || points < 1) return false;
  St_CallingContext scratch;
  const St_CallingContext& context = ResolveCallingContext(given, scratch);
  if (!Panel) Panel = panel;

  const bool hasStandard = standardDye >= 0 && standardDye < rows;
  // The shape check and the call read the same rows: each is prepared once.
  ClCallTraces traces(*this);
  const std::vector<int> none;
  // Without a valid standard row the estimate gets an empty trace and returns -1. The result is
  // either -1 or at least 10, so the test below stops exactly the failures, and
  // GetRow(standardDye) is reached only with a row that exists.
  const int window = EstimateStandardPeakWindow(hasStandard ? traces.Trace(standardDye) : none, standardSizes);
  if (window < 3) return false;
  if (MeasureStandardPeakSigma(Data.GetRow(standardDye), points, standardSizes, window))
    BuildShapeCheckedPeakTable(panel, standardDye, &traces);

  // Every list pointing into the table is emptied with the peaks it may point at; the calls
  // rebuild the lists and the sample the map.
  if (dyeMask) {
    // Runs backwards because a removal shifts the peaks behind it to lower indexes.
    for (int k = AllelePeaks.GetCount() - 1; k >= 0; --k)
      if (IsDyeCalled(dyeMask, AllelePeaks.GetAt(k)->Dye)) AllelePeaks.RemoveAt(k);
  } else {
    AllelePeaks.Clear();
  }
  ShownPeaks.clear();
  SizeStandardPeakMap.clear();
  MarkerPeaks.clear();
  MarkerPeaksKept.clear();

  if (!CallDyePeaks(panel, standardDye, options, dyeMask, &context, &traces)) return false;

  if (!SaturatedPeaks.empty() || !PossiblePullUps.empty()) {
    for (int k = AllelePeaks.GetCount() - 1; k >= 0; --k) {
      St_AllelePeak& peak = *AllelePeaks.GetAt(k);
      // Peaks of dyes outside the mask were not called again and keep the marks they have; the
      // standard dye gets none.
      if (peak.Dye == standardDye || !IsDyeCalled(dyeMask, peak.Dye)) continue;
      MarkSaturation(peak, SizeToTenths(peak.Size), SaturatedPeaks);
      MarkPossiblePullUp(peak, SizeToTenths(peak.Size), PossiblePullUps);
    }
  }
  // The lists are filled in table order and hold pointers into the table, so they are built last,
  // after the sort.
  SortAllelePeaks(AllelePeaks);
  UpdatePeakLists(&context);
  return true;
}

bool ClAlleleData::CallDyePeaks(ClPanel* panel, int standardDye, const St_DataProcOptions& options,
                                const unsigned char* dyeMask, const St_CallingContext* given, ClCallTraces* prepared) {
  ClCallTraces own(*this);
  ClCallTraces& traces = prepared ? *prepared : own;
  St_CallingContext scratch;
  const St_CallingContext& context = ResolveCallingContext(given, scratch);
  const int markers = panel ? panel->Loci.GetCount() : 0;
  // Makes one entry per marker in each filter's record before the filters run. Resizing rather
  // than clearing keeps the entries of markers whose dye is not called this time.
  for (auto& record : FilteredPositions) record.resize(static_cast<size_t>(markers));

  const int rows = Data.GetRowCount();
  const int points = Data.GetColCount();
  for (int d = 0; d < rows; ++d) {
    if (!IsDyeCalled(dyeMask, d)) continue;
    const std::vector<int>& trace = traces.Trace(d);
    std::vector<int> positions;
    std::vector<int> heights;
    if (d != standardDye) {
      // A failed search leaves this dye without new peaks but does not stop the other dyes.
      if (!traces.Candidates(d, positions, heights)) continue;
    } else {
      int from = 0;
      int to = 0;
      StandardSearchRange(context.SizeStandard, points, from, to);
      if (!DetectTracePeaks(trace, from, to, positions, heights, 0, nullptr)) continue;
    }
    ApplyMarkerFiltersOfDye(panel, d, options, positions, heights, FilteredPositions);
    FilterPeaksOutsideMarkers(panel, options, d, positions, heights);

    St_PeakMeasures measures;
    // Only candidates that passed the marker filters are measured. Entry k of each measure belongs
    // to positions[k], so the lists have to be cut together afterwards; the probabilities are not
    // cut and no longer line up.
    MeasurePeaks(trace, traces.Noise(d), positions, measures);
    std::vector<char> keep(positions.size());
    for (size_t k = 0; k < positions.size(); ++k) keep[k] = IsCallableScore(measures.scores[k]);
    KeepWhere(keep, positions, heights, measures.starts, measures.ends, measures.scores);

    for (size_t k = 0; k < positions.size(); ++k) {
      const int p = positions[k];
      St_AllelePeak* peak = AppendMeasuredPeak(AllelePeaks, d, trace, p, trace[p], measures.starts[k],
                                               measures.ends[k], measures.scores[k]);
      // Size-standard peaks take no marker or bin, and their quality stays unknown whatever their
      // score.
      if (d == standardDye) {
        peak->Quality = PeakUnknown;
        peak->Difference = 0.0f;
        continue;
      }
      if (!panel) continue;
      const std::int32_t tenths = SizeInTenthsHalfEven(peak->Size);
      for (ClLocus* marker : panel->Loci.GetVector()) {
        if (marker->DyeIndex != d) continue;
        std::int32_t lo = 0;
        std::int32_t hi = 0;
        marker->GetBoundariesInTenths(lo, hi);
        // Both limits belong to the marker, and the first match in panel order wins. With markers
        // at 1000 to 1500 and 1500 to 2000, a peak at 1500 goes to the one listed first. A peak in
        // no range stays in the table without a marker name.
        if (tenths < lo || tenths > hi) continue;
        peak->SetMarkerName(marker->MarkerTitle);
        FindBinForPeak(*peak, *marker);
        break;
      }
    }
  }
  // Waits until all dyes are done, because the filter works on the finished table with its marker
  // names.
  if (context.DoDiploidFilter) ApplyDiploidFilterToCalledDyes(*this, panel, dyeMask, context.RejectScore);
  return true;
}

// Measures the width, in points, of one standard peak at 30% of its height, by walking left and
// right from its position.
int ClAlleleData::EstimateStandardPeakWindow(const std::vector<int>& standardTrace,
                                             const std::vector<int>& standardSizes) {
  if (standardTrace.empty()) return -1;
  if (standardSizes.empty()) return 10;
  const int n = static_cast<int>(standardTrace.size());
  // Takes the size about a third of the way up the list: with 16 sizes, 16 x 0.3 = 4.8 gives index
  // 4.
  const int c = standardSizes[static_cast<size_t>(standardSizes.size() * 0.3)];
  // A size beyond the trace has no peak to measure: no usable window.
  if (c < 0 || c >= n) return -1;
  // A height of 1000 gives a level of 300. With a zero or negative height the centre itself is
  // already at or below the level, so both walks stop at once and the minimum of 10 results.
  const int level = static_cast<int>(standardTrace[c] * 0.3);
  int left = 0;
  for (int i = c;; --i) {
    if (i < 0) {
      left = 0;
      break;
    }
    if (standardTrace[i] <= level) {
      left = i;
      break;
    }
    // Each walk is capped at 50 points, so a trace that stays above the level on both sides gives
    // a window of 100.
    if (i == c - 51) {
      left = c - 50;
      break;
    }
  }
  int right = 0;
  for (int i = c;; ++i) {
    if (i >= n) {
      right = 0;
      break;
    }
    if (standardTrace[i] <= level) {
      right = i;
      break;
    }
    if (i == c + 51) {
      right = c + 50;
      break;
    }
  }
  return std::max(right - left, 10);
}

// Sets ReferenceSigma to the median width of the standard peaks. On false it is left as it was,
// and CallAlleles then skips the shape check.
bool ClAlleleData::MeasureStandardPeakSigma(const float* standardRow, int points, const std::vector<int>& standardSizes,
                                            int window) {
  if (!standardRow || points < 1) return false;
  const int half = window / 2;
  // The width is odd so that the window is centred on s: a window of 10 gives half 5 and the 11
  // points s - 5 to s + 5, fewer at the trace ends.
  const int width = 2 * half + 1;
  std::vector<float> sigmas;
  std::vector<float> xs;
  std::vector<float> ys;
  for (int s : standardSizes) {
    if (s < 0 || s >= points) continue;  // the centre is read too
    xs.clear();
    ys.clear();
    for (int x = s - half; x <= s - half + width - 1; ++x) {
      if (x < 0 || x >= points) continue;
      xs.push_back(static_cast<float>(x));
      ys.push_back(standardRow[x]);
    }
    const float sigma = FitGaussianSigma(xs.data(), ys.data(), static_cast<int>(xs.size()), static_cast<float>(s),
                                         standardRow[s]);
    // Drops failed fits (-1.0) and also NaN, which would break the ordering the sort relies on.
    if (sigma > 0) sigmas.push_back(sigma);
  }
  if (sigmas.empty()) return false;
  std::sort(sigmas.begin(), sigmas.end());
  // The median keeps a few badly fitted peaks from moving the reference. With an even count it is
  // the upper middle value: index 2 of 4.
  ReferenceSigma = sigmas[sigmas.size() / 2];
  return true;
}

// Fills a table of its own beside AllelePeaks, with only the peaks whose width is near
// ReferenceSigma, which must be set before.
bool ClAlleleData::BuildShapeCheckedPeakTable(ClPanel* panel, int standardDye, ClCallTraces* prepared) {
  ClCallTraces own(*this);
  ClCallTraces& traces = prepared ? *prepared : own;
  ShapeCheckedPeaks.Clear();
  ShapeCheckedMarkerPeaks.assign(static_cast<size_t>(panel ? panel->Loci.GetCount() : 0), PeakList());
  const int rows = Data.GetRowCount();
  const int points = Data.GetColCount();
  const float ref = ReferenceSigma;
  for (int d = 0; d < rows; ++d) {
    if (d == standardDye) continue;
    const float* row = Data.GetRow(d);
    const std::vector<int>& trace = traces.Trace(d);
    std::vector<int> positions;
    std::vector<int> heights;
    if (!traces.Candidates(d, positions, heights)) continue;
    St_PeakMeasures measures;
    MeasurePeaks(trace, traces.Noise(d), positions, measures);
    std::vector<char> keep(positions.size());
    // Looser than IsCallableScore: only a negative score drops the candidate, and a NaN score
    // stays.
    for (size_t k = 0; k < positions.size(); ++k) keep[k] = !(measures.scores[k] < 0);
    KeepWhere(keep, positions, heights, measures.starts, measures.ends, measures.scores);

    std::vector<float> xs;
    std::vector<float> ys;
    for (size_t k = 0; k < positions.size(); ++k) {
      xs.clear();
      ys.clear();
      for (int x = std::max(measures.starts[k], 0); x <= std::min(measures.ends[k], points - 1); ++x) {
        xs.push_back(static_cast<float>(x));
        ys.push_back(row[x]);
      }
      const int p = positions[k];
      const float sigma = FitGaussianSigma(xs.data(), ys.data(), static_cast<int>(xs.size()), static_cast<float>(p), row[p]);
      // With a reference of 4, a sigma of 2 is too narrow (ratio 2) and 17 too wide (4.25), while
      // 2.5 passes (1.6). A failed fit of -1 gives a negative ratio and is kept.
      keep[k] = !((sigma < ref && ref / sigma > 1.7f) || (sigma > ref && sigma / ref > 4.0f));
    }
    // KeepWhere loops over the flags, so they are first cut to the length the lists have had since
    // the score filter; otherwise it would read past their ends.
    keep.resize(positions.size());
    KeepWhere(keep, positions, heights, measures.starts, measures.ends, measures.scores);

    // Peaks from this index on belong to the current dye, so the marker loop need not test the dye
    // of each peak.
    const int first = ShapeCheckedPeaks.GetCount();
    for (size_t k = 0; k < positions.size(); ++k)
      AppendMeasuredPeak(ShapeCheckedPeaks, d, trace, positions[k], trace[positions[k]], measures.starts[k],
                         measures.ends[k], measures.scores[k]);
    if (!panel) continue;
    for (int m = 0; m < panel->Loci.GetCount(); ++m) {
      ClLocus& marker = *panel->Loci.GetAt(m);
      if (marker.DyeIndex != d) continue;
      const std::int32_t lo = SizeToTenths(marker.LowerBoundary);
      const std::int32_t hi = SizeToTenths(marker.UpperBoundary);
      for (int k = first; k < ShapeCheckedPeaks.GetCount(); ++k) {
        St_AllelePeak* peak = ShapeCheckedPeaks.GetAt(k);
        // The search does not stop at the first marker: a peak inside two overlapping ranges
        // enters both lists and keeps the name of the later marker.
        if (peak->SizeTenths < lo || peak->SizeTenths > hi) continue;
        peak->SetMarkerName(marker.MarkerTitle);
        FindBinForPeak(*peak, marker);
        ShapeCheckedMarkerPeaks[static_cast<size_t>(m)].push_back(peak);
      }
    }
  }
  return true;
}
