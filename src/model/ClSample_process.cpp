// ClSample_process.cpp: raw-data processing, the size call and the calibration check of one sample.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/ClFragConfig.h"
#include "core/NumericRoutines.h"
#include "model/ClSample.h"
#include "model/CurrentProject.h"
#include "model/ShellPrompts.h"
#include "model/St_ProjectSettings.h"
#include "panels/ClSizeStandard.h"
#include "processing/sizing/SizeStandardMatch.h"

namespace {

constexpr float kMaxIntensity = 32760.0f;

// Without project settings these three switches read as 0, so the optional steps they control stay
// off.
uint8_t ProjectEnhancedSubtract() { return gCurrentSettings ? gCurrentSettings->DoEnhancedSubtract : 0; }
uint8_t ProjectEnhancedPullup() { return gCurrentSettings ? gCurrentSettings->DiploidFilter.EnhancedPullup : 0; }
uint8_t ProjectLargeSizeModify() { return gCurrentSettings ? gCurrentSettings->DoLargeSizeModify : 0; }

// Height of a trace column as the calibration check reads it; 0 outside the trace.
float Height(const float* row, int columns, double position) {
  // The cast drops the fraction, so position 120.9 reads column 120.
  int c = static_cast<int>(position);
  return (row && c >= 0 && c < columns) ? row[c] : 0.0f;
}

// Depth of the deepest column within 5 columns (half a bp) on each side below the top at q,
// averaged over the two sides.
int Prominence(const float* row, int columns, double q) {
  // Written as !(q >= 0) so that a NaN position is refused along with negative ones.
  if (!row || columns <= 0 || !(q >= 0) || q >= columns) return 0;
  int top = static_cast<int>(q);
  int lo = std::max(0, static_cast<int>(q - 5));
  int hi = std::min(columns - 1, static_cast<int>(q + 5));
  int left = 0, right = 0;
  // With q = 100 the columns 95 to 105 are searched. A top of 900 with a lowest value of 300 on
  // the left and 700 on the right gives (600 + 200) / 2 = 400. A side with no lower column counts
  // as 0.
  for (int j = lo; j < q; ++j) left = std::max(left, static_cast<int>(row[top] - row[j]));
  for (int j = hi; j > q; --j) right = std::max(right, static_cast<int>(row[top] - row[j]));
  return (left + right) / 2;
}

// Sizes (tenths) are related to the saturated scan ranges through the sizing curve: a range's
// first and last scan are turned into sizes with the same points the check works with, so a
// size is "saturated" when its scan lies inside a clipped run of the trace.
bool InSaturatedRegion(const std::vector<St_Point>& sizeRanges, double position) {
  // Stopping at the first range that starts beyond the position is right only for ranges sorted by
  // x, which SaturatedSizeRanges ensures. Both ends of a range count as inside.
  for (const St_Point& r : sizeRanges) {
    if (r.x > position) break;
    if (position <= r.y) return true;
  }
  return false;
}

// With fewer than three sizing points the list is empty, so the calibration check treats no size
// as saturated.
std::vector<St_Point> SaturatedSizeRanges(const std::vector<St_Point>& scanRanges, const std::vector<St_Point>& points,
                                          int method) {
  std::vector<St_Point> out;
  if (scanRanges.empty() || points.size() < 3) return out;
  std::vector<double> x, y, q, r;
  for (const St_Point& p : points) x.push_back(p.x), y.push_back(p.y);
  for (const St_Point& s : scanRanges) {
    // Scans before the first or after the last point have no size on the curve.
    double a = std::clamp<double>(s.x, x.front(), x.back()), b = std::clamp<double>(s.y, x.front(), x.back());
    // A range wholly outside the points collapses to one end when clamped: with points from 1000
    // to 5000, the range 200 to 600 becomes 1000 to 1000 and is skipped. A one-scan range within
    // the points also has a == b but is kept.
    if (a == b && (s.y < x.front() || s.x > x.back())) continue;
    q = {a, b};
    r.assign(2, 0.0);
    bool ok = method == 1 ? InterpolateCurve(static_cast<int>(x.size()), x.data(), y.data(), 2, q.data(), r.data())
                          : InterpolateCurveAt(x, y, q, r);
    // Rounding outward keeps the whole clipped run covered: 1203.4 to 1210.2 becomes 1203 to 1211.
    if (ok) out.emplace_back(static_cast<int32_t>(std::floor(r[0])), static_cast<int32_t>(std::ceil(r[1])));
  }
  std::sort(out.begin(), out.end(), [](const St_Point& a, const St_Point& b) { return a.x < b.x; });
  return out;
}

}  // namespace

// Runs the enabled steps on the data of the given stage. Valid-range detection works on RawData
// before the copy, so the copy starts from the detected range. If the stage's data is RawData
// itself, the steps change the raw trace in place.
void ClSample::ProcessRawData(const St_DataProcOptions& options, int stage) {
  if (options.AutoRawDataRange) RawData.DetectValidDataRange(SizingState.StandardDye, SizeStandard);
  ClMatrixData* target = GetData(stage);
  if (target != &RawData) static_cast<ClMatrixData&>(*target) = RawData;
  const bool enhanced = ProjectEnhancedSubtract() != 0;
  if (options.DoBaseline) target->SubtractBaseline(enhanced);
  if (options.DoSaturateCorrect) target->RepairSaturation(SizingState.StandardDye);
  if (options.DoSpikeRemoval) target->RemoveSpikes();
  if (options.DoSmooth) {
    if (options.EnhancedSmooth != 0) {
      // Enhanced smoothing works on a trace whose baseline has been subtracted again after the
      // repair and spike steps; the subtraction below then follows the smoothing in either mode.
      if (options.DoBaseline) target->SubtractBaseline(enhanced);
      target->Smooth(80, false);
    } else {
      target->Smooth(75, true);
    }
  }
  if (options.DoBaseline) target->SubtractBaseline(enhanced);
  if (options.DoPullup) {
    target->RefinePullUpMatrix(FileType == TraceFileAbif || FileType == TraceFileSpectruMedix);
    // An allelic ladder puts alleles of different dyes on one scan by design (Identifiler's FGA 29
    // and 30 under D16S539 8 and 9): the enhanced step would flatten the weaker ones as pull-up,
    // and the panel is moved onto the ladder's alleles, so ladders keep their traces.
    if (ProjectEnhancedPullup() && !IsAllelicLadder())
      target->DetectPullUpPeaks(SizingState.StandardDye, SizeStandard, Info.DyeWavelengths);
  }
}

// Sizes the trace in SizeData, by kept points or by a new match, and passes it to AlleleData.
// SizeData is cleared at the end, so it has to be filled again by ProcessRawData before further
// sizing, as CheckCalibration does.
bool ClSample::CallSizes(const St_DataProcOptions& options) {
  bool result = true;
  SizeCallFailure = En_SizeMatchFailure::None;
  SetCurrentProjectModified(ChangeSizing);
  // Without a size standard there is nothing to match: the call succeeds with a score of 100 and
  // no points.
  if (!SizeStandard) {
    SizingState.Quality = 100;
    SizingPoints.clear();
  } else {
    bool useOld = false;
    // Only a calibration made with this very standard can be kept; points of another one (by
    // name or by enabled sizes) are sized again whatever the prompt would say, and it is not
    // asked for them.
    const bool sameStandard = !SizedUnderOtherStandard && SizeStandard->HoldsSizingPoints(SizingPoints);
    // A failed call clears the points and sets the score to 0, so its remains are never offered as
    // an old calibration.
    if (!SizingPoints.empty() && SizingState.Quality > 0 && sameStandard) {
      // The answer is kept in FragConfig and serves later samples without asking again. If the
      // prompt returns false, the flag stays unset and the next such sample asks once more.
      if (!FragConfig.IsOldCalibrationAsked)
        FragConfig.IsOldCalibrationAsked = ShellPrompts().UseOldCalibration(FragConfig.UseOldCalibration);
      useOld = FragConfig.UseOldCalibration;
    }
    if (useOld) {
      // The kept points are used as they are; a failed re-sampling counts as a failed call.
      result = SizeData.ResampleToSizes(SizingState.StandardDye, static_cast<uint8_t>(options.SizeAlignMethod),
                                        SizingPoints);
      SizeData.MatchFailure = result ? En_SizeMatchFailure::None : En_SizeMatchFailure::NoCurve;
    } else {
      SizingState.RefinedSizing = 0;
      if (ProjectLargeSizeModify() || IsMegaBaceSample()) {
        result = MatchSizeStandard(options);
      } else {
        // The match takes the raw score as an unsigned 16-bit value while the sample keeps a
        // signed one, hence the local and the casts both ways.
        uint16_t raw = static_cast<uint16_t>(SizingState.RawMatchScore);
        result = SizeData.CallSizes(*SizeStandard, SizingState.StandardDye, static_cast<uint8_t>(options.SizeAlignMethod),
                                    SizingPoints, SizingState.Quality, raw, false);
        SizingState.RawMatchScore = static_cast<int16_t>(raw);
      }
    }
    SizingAssessment = St_SizingQuality();
    if (result && !useOld) {
      // The score the sample keeps is the sizing quality, not the match's own score: the match
      // score chooses among candidates, the quality says whether the chosen one can be trusted.
      SizingAssessment = SizeData.Quality;
      // Up to here Quality holds the match score. It moves to SizeMatchScore, which
      // CheckCalibration needs as the score to beat, before Quality is overwritten: a match of 82
      // assessed at 64 leaves 82 and 64, and an assessment of 0 is stored as 1.
      SizeMatchScore = SizingState.Quality;
      // A completed call keeps a positive score: 0 reads as never sized.
      SizingState.Quality = std::max<int16_t>(1, SizingAssessment.score);
    }
    if (!result) {
      // The failed step, kept for the run's line before the score is cleared.
      SizeCallFailure = SizeData.MatchFailure != En_SizeMatchFailure::None ? SizeData.MatchFailure
                                                                            : En_SizeMatchFailure::NoCurve;
      // The score must be saved before it is zeroed. Clearing the points also makes the scan range
      // below fall back to the whole trace.
      FailedSizeScore = SizingState.Quality;
      SizingState.Quality = 0;
      SizingPoints.clear();
    }
  }
  SizedUnderOtherStandard = false;

  SizeData.StartScan = 0;
  SizeData.EndScan = SizeData.Data.GetColCount() - 1;
  // After resampling, columns are sizes in tenths of a base pair, so the y of a point serves as a
  // column: points from 35 to 500 bp give the range 350 to 5000.
  if (SizingPoints.size() >= 2) {
    SizeData.StartScan = SizingPoints.front().y;
    SizeData.EndScan = SizingPoints.back().y;
  }
  AlleleData.TakeFromSizeData(SizeData);
  AlleleData.ScaleToMaximum(kMaxIntensity);
  SizeData.Clear();
  return result;
}

// Matches once on the trace as it is and, if that scores at least 50, again on a stretched copy.
// The second match then replaces trace, score and points together, since its points are columns of
// the stretched trace and mean nothing on the old one.
bool ClSample::MatchSizeStandard(const St_DataProcOptions& options) {
  // Clearing the flag makes BuildSizeScaledData work out a new reference from the first match's
  // points. It is set again once the stretched trace is in use, so that later calls reuse the
  // stored reference.
  SizingState.RefinedSizing = 0;
  if (!SizeStandard) return false;
  const uint8_t method = static_cast<uint8_t>(options.SizeAlignMethod);
  uint16_t scratch = 0;
  bool ok = SizeData.MatchSizeStandard(*SizeStandard, SizingState.StandardDye, method, SizingPoints,
                                       SizingState.Quality, scratch, false);
  SetCurrentProjectModified(ChangeSizing);
  if (ok && SizingState.Quality >= 50) {
    ClSizeData stretched;
    // If no stretch can be built, the first match stands and is resampled below.
    if (BuildSizeScaledData(stretched)) {
      int16_t quality = 0;
      std::vector<St_Point> points;
      ok = stretched.MatchSizeStandard(*SizeStandard, SizingState.StandardDye, method, points, quality, scratch, true);
      SizeData = stretched;
      SizingState.Quality = quality;
      SizingPoints = points;
      SizingState.RefinedSizing = 1;
    }
  }
  if (ok) {
    ok = SizeData.ResampleToSizes(SizingState.StandardDye, method, SizingPoints);
    if (!ok) SizeData.MatchFailure = En_SizeMatchFailure::NoCurve;
  }
  return ok;
}

// Gives the text about a successful size call, and an empty string when there is no standard or
// the call failed.
std::string SizingRemark(const ClSample& sample) {
  if (!sample.SizeStandard || sample.SizeCallFailure != En_SizeMatchFailure::None) return {};
  std::string why;
  if (sample.SizingAssessment.assessed) {
    why = SizingQualityRemark(sample.SizingAssessment);
  } else {
    // Kept or hand-set points carry no assessment: the sizes they leave out.
    const std::vector<float> unmatched = UnmatchedSizes(*sample.SizeStandard, sample.SizingPoints);
    // Up to four sizes are listed, as in "35, 50.5 bp not matched"; with more, the loop does not
    // run and only the count is given, as in "6 of 16 fragments not matched".
    for (size_t i = 0; i < unmatched.size() && unmatched.size() <= 4; ++i) {
      char size[32];
      std::snprintf(size, sizeof size, unmatched[i] == std::floor(unmatched[i]) ? "%.0f" : "%.1f", unmatched[i]);
      why += (i == 0 ? "" : ", ") + std::string(size) + (i + 1 == unmatched.size() ? " bp not matched" : "");
    }
    if (unmatched.size() > 4)
      why = std::to_string(unmatched.size()) + " of " + std::to_string(sample.SizeStandard->EnabledSizes().size()) +
            " fragments not matched";
  }
  // With nothing to report, a sample at quality level 0 still gets its score; other levels get no
  // remark.
  if (why.empty() && sample.GetSizingQualityLevel() != 0) return {};
  std::string text = "size score " + std::to_string(sample.SizingState.Quality);
  if (!why.empty()) text += "; " + why;
  return text;
}

// Stretches the trace along its scans by a cubic curve around a reference scan. A false result
// means target holds a plain copy of SizeData.
bool ClSample::BuildSizeScaledData(ClSizeData& target) {
  if (!SizingState.RefinedSizing) {
    const bool large = ProjectLargeSizeModify() != 0;
    const double R = !large ? 425.0 : (FragConfig.isUseLargeSizeFitPara ? FragConfig.SizeMax : 460.0);
    // W starts as the reference size in tenths, 4250 for 425 bp, and becomes a width in scans
    // further down.
    int32_t W = static_cast<int32_t>(R * 10);
    int32_t S = -1;
    const int n = static_cast<int>(SizingPoints.size());
    int k = -1;
    // Finds the scan of the reference size, at a point or by a straight line between two. With
    // points (3000, 4000) and (3400, 4500), size 4250 lies at 3000 + 250 * 400 / 500 = 3200. S
    // stays -1 when no point reaches that size.
    for (int i = 0; i < n; ++i) {
      const St_Point& p = SizingPoints[static_cast<size_t>(i)];
      if (p.y == W) {
        S = p.x;
        k = i;
        break;
      }
      if (i > 0 && p.y > W) {
        const St_Point& q = SizingPoints[static_cast<size_t>(i - 1)];
        S = static_cast<int32_t>(q.x + static_cast<double>(W - q.y) * (p.x - q.x) / (p.y - q.y));
        k = i;
        break;
      }
    }
    auto slope = [&](int a, int b) {
      const St_Point& pa = SizingPoints[static_cast<size_t>(a)];
      // Gives scans per base pair; the factor 10 is there because y is in tenths: 400 scans over
      // 500 tenths give 8.
      const St_Point& pb = SizingPoints[static_cast<size_t>(b)];
      // Two points of one size give no slope; keep the default rather than divide by zero.
      return pb.y != pa.y ? static_cast<double>(pb.x - pa.x) * 10.0 / (pb.y - pa.y) : 10.0;
    };
    double D = 10.0;
    // The slope is taken across both neighbours of point k, or across the single pair available at
    // either end.
    if (k > 0 && k < n - 1) D = slope(k - 1, k + 1);
    else if (k == n - 1 && k > 0) D = slope(k - 1, k);
    else if (k == 0 && n > 1) D = slope(0, 1);
    // A slope of 8 scans per base pair turns 425 bp into a width of 3400 scans. A slope of 1 or
    // less leaves W at its value in tenths.
    if (D > 1.0) W = static_cast<int32_t>(R * D);
    ReferenceScan = S;
    ReferenceWidth = W;
  }
  const int32_t S = ReferenceScan, W = ReferenceWidth;
  // Both values must be positive here, as the stretch below divides by the square of the width.
  if (S < 1 || W < 1) {
    static_cast<ClSizeData&>(target) = SizeData;
    return false;
  }

  const bool large = ProjectLargeSizeModify() != 0;
  const float x0 = static_cast<float>(S), w = static_cast<float>(W);
  const float cubic = static_cast<float>(FragConfig.Cubic), parabolic = static_cast<float>(FragConfig.Parabolic);
  const bool fitPara = FragConfig.isUseLargeSizeFitPara;
  // Maps an old column to a new one; the shift grows with the cube of the distance from the
  // reference scan, and 0.5 is added so that the later cast rounds. In the ordinary form,
  // reference 3200 and width 3400 move column 0 to about -472 and leave column 3200 in place.
  auto F = [&](float x) -> float {
    float d = x - x0;
    if (!large) return d * d * d / (6.0f * w * w) + x + 0.5f;
    float k = fitPara ? (1.0f - d * cubic / w) * parabolic : (0.25f * d / w + 1.0f) * 0.333f;
    return d * d * d * k / (3.0f * w * w) + x + 0.5f;
  };

  const ClMatrix<float>& src = *SizeData.Data.GetMatrix();
  const int N = src.ColCount(), rows = src.RowCount();
  // Subtracting the image of column 0 makes the new trace begin at column 0.
  const int O = static_cast<int>(F(0.0f));
  const double span = static_cast<double>(F(static_cast<float>(N))) - O;
  // A stretch that would not fit an int (a corrupt reference) leaves the plain copy.
  if (!(span >= 0) || span > 1e8) {
    static_cast<ClSizeData&>(target) = SizeData;
    return false;
  }
  const int L = static_cast<int>(span);
  ClMatrix<float>& dst = *target.Data.GetMatrix();
  dst = ClMatrix<float>(rows, L, 0.0f);
  int prev = 0;
  for (int i = 0; i < N; ++i) {
    const int j = static_cast<int>(F(static_cast<float>(i)) - O);
    if (j < 0 || j >= L) continue;
    // Stretching leaves gaps between neighbouring columns, filled along a straight line. If the
    // last column went to 10 with value 100 and this one goes to 13 with 160, columns 11 and 12
    // get 120 and 140. prev moves on only after the rows, as each row fills the same gap.
    for (int r = 0; r < rows; ++r) {
      dst[r][j] = src[r][i];
      if (i > 0)
        for (int c = prev + 1; c < j; ++c)
          dst[r][c] = src[r][i - 1] + (src[r][i] - src[r][i - 1]) * static_cast<float>(c - prev) / static_cast<float>(j - prev);
    }
    prev = j;
  }
  // The scan range has to go through the same mapping as the columns, or it would point at other
  // parts of the trace.
  target.StartScan = static_cast<int32_t>(F(static_cast<float>(SizeData.StartScan)) - O);
  target.EndScan = static_cast<int32_t>(F(static_cast<float>(SizeData.EndScan)) - O);
  return true;
}

// Tries to move each sizing point to another candidate scan that raises the match score, and
// reworks the trace if one moved. It runs on the results of CallSizes: peaks are judged in
// AlleleData, whose columns are sizes in tenths. Returns whether a point moved.
bool ClSample::CheckCalibration(const St_DataProcOptions& options, const std::vector<float>& enabledSizes, int method) {
  const std::vector<int>& P = SizeData.CandidateScans;
  const int N = static_cast<int>(P.size());
  const int M = static_cast<int>(SizingPoints.size());
  if (N < 1 || M < 1) return false;
  const int E = static_cast<int>(enabledSizes.size());

  std::vector<double> x, y, xq(P.begin(), P.end()), Q(static_cast<size_t>(N), 0.0);
  for (const St_Point& p : SizingPoints) x.push_back(p.x), y.push_back(p.y);
  // Turns the candidate scans into sizes on the present curve, so that their peaks can be found in
  // the resampled trace.
  bool curve = method == 1 ? InterpolateCurve(M, x.data(), y.data(), N, xq.data(), Q.data())
                           : InterpolateCurveAt(x, y, xq, Q);
  if (!curve) std::fill(Q.begin(), Q.end(), 0.0);

  const ClMatrix<float>& m = *AlleleData.Data.GetMatrix();
  const int dye = SizingState.StandardDye;
  // If the standard dye has no row, columns is 0: heights and prominences come out as 0, and the
  // column test in the candidate loop rejects everything before the null row is read.
  const float* row = dye < m.RowCount() ? m[dye] : nullptr;
  const int columns = row ? m.ColCount() : 0;

  std::vector<int> A(static_cast<size_t>(N), 0), B(static_cast<size_t>(M), 0);
  for (int i = 0; i < N; ++i) A[static_cast<size_t>(i)] = Prominence(row, columns, Q[static_cast<size_t>(i)]);
  for (int k = 0; k < M; ++k) B[static_cast<size_t>(k)] = Prominence(row, columns, SizingPoints[static_cast<size_t>(k)].y);

  const std::vector<St_Point> saturated = SaturatedSizeRanges(SizeData.SaturatedRanges, SizingPoints, method);
  bool changed = false;
  // A moved scan must beat the match's own score, not the sizing quality shown for it.
  const bool assessed = SizingAssessment.assessed;
  int16_t running = assessed ? SizeMatchScore : SizingState.Quality;
  for (int k = 0; k < M; ++k) {
    const double yk = SizingPoints[static_cast<size_t>(k)].y;
    // Candidates are sought within 10 bp on either side, so a point at 2000 looks from 1900 to
    // 2100, cut off at 0 and just past the last candidate's size.
    const long lo = std::max(0L, static_cast<long>(yk - 100));
    const unsigned long hiA = static_cast<unsigned long>(static_cast<long>(Q[static_cast<size_t>(N - 1)] + 1));
    const unsigned long hiB = static_cast<unsigned long>(static_cast<long>(yk + 100));
    const double hi = static_cast<double>(static_cast<long>(std::min(hiA, hiB)));

    // The neighbouring points show what a standard peak should look like here. The first and last
    // points use their own values for the side they lack.
    int hL = static_cast<int>(Height(row, columns, yk)), hR = hL;
    int pL = B[static_cast<size_t>(k)], pR = pL;
    if (k > 0) {
      hL = static_cast<int>(Height(row, columns, SizingPoints[static_cast<size_t>(k - 1)].y));
      pL = B[static_cast<size_t>(k - 1)];
    }
    if (k < M - 1) {
      hR = static_cast<int>(Height(row, columns, SizingPoints[static_cast<size_t>(k + 1)].y));
      pR = B[static_cast<size_t>(k + 1)];
    }
    const int pAvg = (pL + pR) / 2;
    // A candidate's height must lie between half the lower neighbour and twice the higher one:
    // neighbours of 800 and 1000 allow heights between 400 and 2000.
    const int upper = 2 * std::max(hL, hR), lower = std::min(hL, hR) / 2;

    std::vector<int> accepted;
    for (int i = 0; i < N; ++i) {
      const double q = Q[static_cast<size_t>(i)];
      if (q < lo) continue;
      // A candidate less than half a base pair away is taken as the peak the point already sits
      // on.
      if (std::abs(static_cast<long>(q - yk)) < 5) continue;
      // Leaving the loop here relies on the candidate scans being in ascending order.
      if (q > hi) break;
      bool used = false;
      // A scan held by any sizing point is left out, so that two sizes do not end up on one peak.
      for (const St_Point& p : SizingPoints)
        if (std::abs(static_cast<double>(P[static_cast<size_t>(i)]) - p.x) <= 0.1) used = true;
      if (used) continue;
      if (InSaturatedRegion(saturated, q)) continue;
      if (!(q >= 0 && q < columns)) continue;
      const float h = row[static_cast<int>(q)];
      if (!(h > static_cast<float>(lower) && h < static_cast<float>(upper))) continue;
      // The prominence must exceed half the smaller of the point's own and its neighbours'
      // average: with 300 and 500 it must be above 150.
      if (!(A[static_cast<size_t>(i)] > std::min(B[static_cast<size_t>(k)], pAvg) / 2)) continue;
      accepted.push_back(P[static_cast<size_t>(i)]);
    }

    int sizeIndex = -1;
    // Enabled sizes are in base pairs, so 139.5 is compared as 1395. A point whose size is no
    // longer enabled is left where it is.
    for (int s = 0; s < E; ++s)
      if (static_cast<int32_t>(enabledSizes[static_cast<size_t>(s)] * 10 + 0.5) == static_cast<int32_t>(yk)) {
        sizeIndex = s;
        break;
      }
    if (accepted.empty() || sizeIndex < 0) continue;

    int32_t bestScan = SizingPoints[static_cast<size_t>(k)].x;
    int16_t bestScore = running;
    int16_t raw = SizingState.RawMatchScore;
    if (InSaturatedRegion(saturated, yk)) raw = static_cast<int16_t>(raw - 5);
    // Each trial moves this one point and keeps the others. Only a strictly higher score wins, so
    // a tie keeps the present scan.
    for (int scan : accepted) {
      std::vector<St_Point> trial = SizingPoints;
      trial[static_cast<size_t>(k)].x = scan;
      int16_t s = ScoreSizeMatch(trial, E, 0);
      if (s > bestScore) {
        bestScore = s;
        bestScan = scan;
        changed = true;
      }
    }
    // The move is stored before the next point is tried, so later points are scored together with
    // it and must beat the raised score.
    SizingPoints[static_cast<size_t>(k)].x = bestScan;
    running = bestScore;
    SizingState.RawMatchScore = raw;
  }

  if (changed) {
    // SizeData was cleared after the size call, so the trace is processed afresh before the moved
    // points are applied. The assessment needs the trace still in scans and therefore comes before
    // the resampling, and its result is copied out before SizeData is cleared.
    ProcessRawData(options, StageSized);
    if (assessed && SizeStandard)
      SizeData.AssessSizing(*SizeStandard, SizingState.StandardDye, SizingPoints,
                            static_cast<uint8_t>(options.SizeAlignMethod), SizingState.RefinedSizing != 0);
    SizeData.ResampleToSizes(SizingState.StandardDye, static_cast<uint8_t>(options.SizeAlignMethod), SizingPoints);
    AlleleData.TakeFromSizeData(SizeData);
    if (assessed && SizeStandard) SizingAssessment = SizeData.Quality;
    SizeData.Clear();
  }
  // An assessed sample keeps the sizing quality, at least 1 as in CallSizes; otherwise the points,
  // moved or not, are scored by the match.
  SizingState.Quality = assessed ? std::max<int16_t>(1, SizingAssessment.score) : ScoreSizeMatch(SizingPoints, E, 1);
  return changed;
}
