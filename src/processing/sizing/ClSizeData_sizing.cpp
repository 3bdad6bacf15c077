// ClSizeData_sizing.cpp: the size call of the sized stage: match the size standard, then
// re-sample every dye onto one point per tenth of a base pair.
#include <algorithm>
#include <cmath>

#include "panels/ClSizeManager.h"
#include "panels/ClSizeStandard.h"
#include "processing/data/ClSizeData.h"
#include "processing/sizing/IntTrace.h"
#include "processing/sizing/SizeResample.h"
#include "processing/sizing/SizeStandardMatch.h"

namespace {

// The standards a run could carry instead of its own: the shipped and the user's libraries.
const std::vector<const ClSizeStandard*>& LibraryStandards() {
  static std::vector<const ClSizeStandard*> list;
  list.clear();
  for (ClSizeManager* library : {&ClSizeManager::StandardLibrary(), &ClSizeManager::CustomizedLibrary()})
    for (int i = 0; i < library->standards.GetCount(); ++i) list.push_back(library->standards.GetAt(i));
  return list;
}

}  // namespace

bool ClSizeData::CallSizes(const ClSizeStandard& standard, int standardDye, std::uint8_t method,
                           std::vector<St_Point>& points, std::int16_t& score,
                           std::uint16_t& rawScore, bool relativeDeviation) {
  if (!MatchSizeStandard(standard, standardDye, method, points, score, rawScore, relativeDeviation))
    return false;
  // A re-sampling that cannot be done is a failed size call, not a sized sample.
  if (ResampleToSizes(standardDye, method, points)) return true;
  MatchFailure = En_SizeMatchFailure::NoCurve;
  return false;
}

bool ClSizeData::MatchSizeStandard(const ClSizeStandard& standard, int standardDye,
                                   std::uint8_t method, std::vector<St_Point>& points,
                                   std::int16_t& score, std::uint16_t& rawScore,
                                   bool relativeDeviation) {
  MatchFailure = En_SizeMatchFailure::None;
  if (standardDye < 0 || standardDye >= Data.GetRowCount()) {
    points.clear();
    score = 0;
    rawScore = 0;
    MatchFailure = En_SizeMatchFailure::NoStandardDye;
    return false;
  }
  const std::vector<int> trace = TruncatedRow(Data, standardDye);
  const int n = static_cast<int>(trace.size());
  // An unset range (-1) means the whole trace.
  const int start = StartScan < 0 ? 0 : StartScan;
  const int end = EndScan < 0 || EndScan > n ? n : EndScan;
  const std::vector<int>* avoid =
      standardDye < static_cast<int>(PullUpLists.size()) ? &PullUpLists[standardDye] : nullptr;
  Quality = St_SizingQuality();
  if (!FindSizeStandardMatch(standard, trace, CandidateScans, start, end, points, score, rawScore,
                             relativeDeviation, &SaturatedRanges, avoid, &MatchFailure))
    return false;
  AssessSizing(standard, standardDye, points, method, relativeDeviation);
  return true;
}

void ClSizeData::AssessSizing(const ClSizeStandard& standard, int standardDye, const std::vector<St_Point>& points,
                              std::uint8_t method, bool relativeDeviation) {
  Quality = St_SizingQuality();
  if (standardDye < 0 || standardDye >= Data.GetRowCount()) return;
  const std::vector<int> trace = TruncatedRow(Data, standardDye);
  const int n = static_cast<int>(trace.size());
  // The tallest other dye at each candidate: a standard-dye peak under a far taller one is the
  // colour overlap of that one.
  std::vector<int> others(CandidateScans.size(), 0);
  for (size_t i = 0; i < CandidateScans.size(); ++i)
    for (int r = 0; r < Data.GetRowCount(); ++r) {
      if (r == standardDye) continue;
      const float* row = Data.GetRow(r);
      for (int c = std::max(0, CandidateScans[i] - 2); c <= std::min(n - 1, CandidateScans[i] + 2); ++c)
        others[i] = std::max(others[i], static_cast<int>(row[c]));
    }
  const int start = StartScan < 0 ? 0 : StartScan;
  const int end = EndScan < 0 || EndScan > n ? n : EndScan;
  // The alternatives are matched as this match was: the same pull-up scans are not preferred.
  const std::vector<int>* avoid =
      standardDye < static_cast<int>(PullUpLists.size()) ? &PullUpLists[standardDye] : nullptr;
  const St_SizingRun run{trace, start, end, CandidateScans, others, avoid, relativeDeviation, method};
  Quality = AssessSizingMatch(standard, run, points, LibraryStandards(), HoldToRivals);
}

bool ClSizeData::ResampleToSizes(int standardDye, std::uint8_t method,
                                 const std::vector<St_Point>& points) {
  const int rows = Data.GetRowCount();
  if (standardDye < 0 || standardDye >= rows || Data.GetColCount() == 0) return false;

  // Every dye is re-sampled before anything is installed: when one of them cannot be, the
  // stage stays indexed by scan as a whole instead of mixing scans and sizes.
  // The sizing curve is the same for every dye: it is evaluated once.
  const bool curve = points.size() >= 3;
  // Work buffers kept between samples (one thread): the same few sizes come back every time.
  static St_SizingGrid grid;
  ClMatrix<float> resampled;
  if (curve) {
    // Every dye gives the same outcome on one grid, and all rows come out of one length.
    MakeSizingGrid(points, method, grid);
    if (ResampleRowsInto(grid, Data.GetMatrix()->GetRows(), rows, Data.GetColCount(), resampled) ==
        En_ResampleResult::Unchanged)
      return false;
  } else {
    std::vector<std::vector<int>>& sized = SharedIntRows(rows);
    for (int pass = 0; pass < rows; ++pass) {
      const int r = pass == 0 ? standardDye : (pass <= standardDye ? pass - 1 : pass);
      TruncateRowInto(Data, r, sized[r]);
      if (ResampleTrace(points, sized[r], method) == En_ResampleResult::Unchanged) return false;
    }
    const int n = static_cast<int>(sized[standardDye].size());
    if (n < 1) return false;
    resampled.Resize(rows, n);
    for (int r = 0; r < rows; ++r) {
      const int copy = std::min(n, static_cast<int>(sized[r].size()));
      float* row = resampled[r];
      for (int t = 0; t < copy; ++t) row[t] = static_cast<float>(sized[r][t]);
      std::fill(row + copy, row + n, 0.0f);
    }
  }
  const int n = resampled.ColCount();
  Data.GetMatrix()->Swap(resampled);
  EndScan = n;

  for (ST_SaturatePeak& peak : SaturatedPeaks) {
    // Evaluated in ascending order, as the interpolations require.
    std::vector<double> scans = {double(peak.PlateauStart), double(peak.Apex), double(peak.PlateauEnd)};
    std::sort(scans.begin(), scans.end());
    std::vector<double> tenths;
    const bool ok = InterpolateSizes(points, method, scans, tenths);
    auto map = [&](std::int32_t scan) {
      if (!ok) return 0;
      const size_t i = static_cast<size_t>(std::find(scans.begin(), scans.end(), double(scan)) - scans.begin());
      return static_cast<int>(tenths[i]);
    };
    const int apex = map(peak.Apex), first = map(peak.PlateauStart), last = map(peak.PlateauEnd);
    peak.Apex = apex;
    peak.PlateauStart = first;
    peak.PlateauEnd = last;
  }
  // The close pull-up calls follow their peaks onto the size axis; one that has no size there is
  // dropped with its peak.
  if (!PossiblePullUps.empty()) {
    std::vector<St_PossiblePullUp> kept = PossiblePullUps;
    std::sort(kept.begin(), kept.end(),
              [](const St_PossiblePullUp& a, const St_PossiblePullUp& b) { return a.Position < b.Position; });
    std::vector<double> scans, tenths;
    for (const St_PossiblePullUp& p : kept) scans.push_back(p.Position);
    PossiblePullUps.clear();
    if (InterpolateSizes(points, method, scans, tenths) && tenths.size() == kept.size())
      for (size_t i = 0; i < kept.size(); ++i) {
        if (!(tenths[i] >= 0.0 && tenths[i] < n)) continue;
        kept[i].Position = static_cast<std::int32_t>(std::lround(tenths[i]));
        PossiblePullUps.push_back(kept[i]);
      }
  }
  return true;
}
