// CalledPeaks.cpp - measuring and marking the peaks the allele calls create.
#include "processing/calling/CalledPeaks.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/CommentFlags.h"
#include "processing/candidates/PeakCandidates.h"
#include "processing/data/ClMatrixData.h"
#include "processing/peaks/TracePeaks.h"
#include "processing/sizing/IntTrace.h"

// Measures peaks on integer copies of a stage's traces and marks the resulting table entries.
// ClCallTraces computes a dye's truncated trace, noise maxima and candidates on first request and
// keeps them, the latter two drawing on the trace. Positions found there go through MeasurePeaks
// for bounds and scores, which AppendMeasuredPeak stores along with an area. The marking functions
// then work on those entries, adding quality reasons and raising the quality to PeakCheck where it
// is lower.
std::vector<int> TruncatedTrace(const float* row, int points) {
  std::vector<int> trace(static_cast<size_t>(std::max(points, 0)));
  TruncateValues(row, points, trace.data());
  return trace;
}

// A negative bound means unset and is resolved separately from the other: -1 and 5000 give 0 to
// 5000, while 200 and -1 give 200 to the column count.
void CallingRange(const ClMatrixData& stage, int& start, int& end) {
  start = stage.StartScan < 0 ? 0 : stage.StartScan;
  end = stage.EndScan < 0 ? stage.Data.GetColCount() : stage.EndScan;
}

// Exact halves go to the even tenth: 12.25 gives 122.5 and so 122, 12.75 gives 127.5 and so 128.
std::int32_t SizeInTenthsHalfEven(float size) {
  const double tenths = std::nearbyint(static_cast<double>(size) * 10.0);  // default mode: halves to even
  // Written as a negated range test so that NaN fails it too; the cast below would be undefined
  // for such values.
  if (!(tenths > -2.0e9 && tenths < 2.0e9)) return 0;
  return static_cast<std::int32_t>(tenths);
}

void MeasurePeaks(const std::vector<int>& trace, int start, int end, const std::vector<int>& positions,
                  St_PeakMeasures& measures) {
  // The bounds must come first, because this score overload takes them as input.
  FindPeakBounds(trace, start, end, positions, measures.starts, measures.ends, 3, 30);
  ComputePeakScores(trace, start, end, positions, measures.scores, measures.probabilities, measures.starts,
                    measures.ends);
  // The score routine leaves its outputs alone for an empty list.
  measures.scores.resize(positions.size());
  measures.probabilities.resize(positions.size());
}

void MeasurePeaks(const std::vector<int>& trace, const St_NoiseMaxima& noise, const std::vector<int>& positions,
                  St_PeakMeasures& measures) {
  FindPeakBounds(trace, 0, 0, positions, measures.starts, measures.ends, 3, 30);
  ComputePeakScores(trace, noise, positions, measures.scores, measures.probabilities);
  // Keeps both lists parallel to positions; entries added here are zero.
  measures.scores.resize(positions.size());
  measures.probabilities.resize(positions.size());
}

ClCallTraces::ClCallTraces(const ClMatrixData& stage)
    : stage_(stage), rows_(static_cast<size_t>(std::max(stage.Data.GetRowCount(), 0))) {
  CallingRange(stage, start_, end_);
}

// The cached trace is not refreshed if the stage's data changes later. A dye outside the rows
// throws from at().
const std::vector<int>& ClCallTraces::Trace(int dye) {
  St_Row& row = rows_.at(static_cast<size_t>(dye));
  if (!row.hasTrace) {
    row.trace = TruncatedTrace(stage_.Data.GetRow(dye), stage_.Data.GetColCount());
    row.hasTrace = true;
  }
  return row.trace;
}

const St_NoiseMaxima& ClCallTraces::Noise(int dye) {
  St_Row& row = rows_.at(static_cast<size_t>(dye));
  if (!row.hasNoise) {
    FindNoiseMaxima(Trace(dye), start_, end_, row.noise);
    row.hasNoise = true;
  }
  return row.noise;
}

bool ClCallTraces::Candidates(int dye, std::vector<int>& positions, std::vector<int>& heights) {
  St_Row& row = rows_.at(static_cast<size_t>(dye));
  if (!row.hasCandidates) {
    // The result is cached along with the lists, so a failed search is not repeated either.
    row.found = FindPeakCandidates(Trace(dye), start_, end_, row.positions, row.heights, false, 50);
    row.hasCandidates = true;
  }
  positions = row.positions;
  heights = row.heights;
  return row.found;
}

St_AllelePeak* AppendMeasuredPeak(St_AllelePeakTable& table, int dye, const std::vector<int>& trace, int position,
                                  int height, int start, int end, float score) {
  St_AllelePeak* peak = table.AddNew();
  peak->Dye = dye;
  peak->SizeTenths = position;
  peak->Size = static_cast<float>(position * 0.1);
  peak->Height = height;
  peak->Start = start;
  peak->End = end;
  peak->Score = score;
  peak->Area = static_cast<std::int32_t>(ComputePeakArea(trace, position, start, end, 0.2f));
  return peak;
}

void MarkSaturation(St_AllelePeak& peak, int p, const std::vector<ST_SaturatePeak>& saturated) {
  for (const ST_SaturatePeak& sat : saturated) {
    // Both plateau ends are exclusive: a plateau from 100 to 104 covers 101 to 103. The loop goes
    // on after a match, so one peak can collect marks from several plateaus.
    if (!(sat.PlateauStart < p && p < sat.PlateauEnd)) continue;
    if (sat.Dye != peak.Dye) {
      AddCommentFlag(peak.Comment, "SAT (Pullup)");
      peak.Score = 1.1f;
      peak.QualityReasons.push_back(ReasonSaturationPullup);
    } else {
      AddCommentFlag(peak.Comment, sat.Repair == 1 ? "SAT (Repaired)" : "SAT");
      if (peak.Quality < PeakCheck) peak.Quality = PeakCheck;
      peak.QualityReasons.push_back(ReasonSaturationRepaired);
      // Straight to the field: the peak is confirmed by the repair, not by the user.
      if (peak.AlleleName[0] != 0) peak.Confirmed = true;
    }
  }
}

bool MarkPossiblePullUp(St_AllelePeak& peak, int p, const std::vector<St_PossiblePullUp>& possible) {
  // No two peaks of one dye are resolved closer than half a base pair, and a peak's apex on the
  // size axis lies within a few tenths of its scan's size.
  constexpr int kReach = 5;
  const St_PossiblePullUp* nearest = nullptr;
  for (const St_PossiblePullUp& r : possible)
    if (r.Dye == peak.Dye && std::abs(r.Position - p) <= kReach &&
        (!nearest || std::abs(r.Position - p) < std::abs(nearest->Position - p)))
      nearest = &r;
  if (!nearest) return false;
  if (std::find(peak.QualityReasons.begin(), peak.QualityReasons.end(), uint16_t(ReasonPossiblePullup)) ==
      peak.QualityReasons.end())
    peak.QualityReasons.push_back(ReasonPossiblePullup);
  peak.PullUpSource = nearest->SourceDye;
  peak.PullUpRatio = nearest->Ratio;
  if (peak.Quality < PeakCheck) peak.Quality = PeakCheck;
  return true;
}

float FitGaussianSigma(const float* xs, const float* ys, int count, float centre, float height) {
  if (std::fabs(height) < 0.001f || count < 2) return -1.0f;
  double a = 0.0;
  double b = 0.0;
  for (int i = 0; i < count; ++i) {
    const double dx = static_cast<double>(xs[i]) - centre;
    // Capped at 1 so that a point above the apex height cannot add a negative term to b.
    const double r = std::min(static_cast<double>(ys[i]) / height, 1.0);
    if (dx > 0 && r > 0.00001) {
      a += dx * dx;
      b += -2.0 * std::log(r);
    }
  }
  // b stays near zero when no point qualifies or the flank is flat; -1 then reports that there is
  // no width.
  return b >= 0.001 ? static_cast<float>(std::sqrt(a / b)) : -1.0f;
}
