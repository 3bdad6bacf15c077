// SizingQuality.h: how far a finished size-standard match can be trusted, from what the run
// shows: the fragments it matched, the standard-dye peaks it leaves unexplained, the smoothness
// of the run's mobility along it, and what the program's own match gives under the other
// labellings of the same peaks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "panels/St_Point.h"
#include "processing/sizing/PlateSizing.h"

class ClSizeStandard;

struct St_SizingQuality {
  bool assessed = false;  // false: points kept or set by hand, nothing measured
  int16_t score = 0;  // 0..100 on the scale of the match score: 85 the edge of fair
  int inRange = 0;    // enabled fragments that lie inside the run's sized data
  int matched = 0;    // of those, the ones the match carries
  int clear = 0;      // clear standard-dye peaks inside the matched range
  int explained = 0;  // of those, the ones at a matched or a disabled fragment
  int extra = 0;      // of the others, the ones no labelling tried explains either
  double worstMiss = 0;    // the largest leave-one-out miss, in bp
  int worstMissTenths = 0;  // the fragment it belongs to
  double missSpread = 0;    // root mean square of the inner points' misses, in fragment steps
  std::vector<float> missing;  // in-range fragments not matched, bp
  std::vector<float> offCurve;  // matched fragments the run's mobility does not put at their label, bp
  // In-range fragments below the first matched one whose place shows no standard-dye peak at
  // all: the labels start too high (a labelling moved up by fragments, or by a whole repeat of
  // the standard's pattern, leaves them there).
  std::vector<float> belowFirst;
  // The alternative that labels the same peaks as well or better: a library standard's name,
  // or this standard's labels moved by rivalShift fragments. Empty when there is none.
  std::string rival;
  int rivalShift = 0;
  int16_t rivalScore = 0;  // the rival on the peaks both labellings are held to
  int16_t rivalMatchScore = 0;  // the match on the same peaks
  int16_t unrivalled = 0;  // the score before the rival was weighed
  // Smooth and unique, and kept below vouchedScore (its matched share, at most kVouchedScore) only
  // by standard-dye peaks it leaves unexplained: a plate whose runs agree with it can vouch for
  // it (PlateSizing.h).
  bool vouchable = false;
  int16_t vouchedScore = 0;
  bool vouched = false;  // the plate did (set by the plate check)
  // Clear peaks the match leaves unexplained within half a step of a matched fragment: the plate
  // weighs them before it vouches.
  std::vector<St_PeakChoice> competing;
  // Matched fragments the neighbours' curve puts nearer such another peak than their own.
  std::vector<float> wrongPeak;
  // In-range fragments not matched although a clear peak the match leaves unexplained stands
  // within half a step of their place: the match passed over a peak the run shows there.
  std::vector<float> passedOver;
};

// What the run's match was made from, and how the run's size call works: the alternatives are
// matched the same way.
struct St_SizingRun {
  const std::vector<int>& trace;  // the standard dye, one int per scan
  int startScan = 0, endScan = 0;  // the sized data, end one past the last scan
  // The standard dye's candidate peaks (scans, ascending) the match chose from, and the tallest
  // other dye at each of them (or empty).
  const std::vector<int>& candidates;
  const std::vector<int>& others;
  const std::vector<int>* avoid = nullptr;  // pull-up scans the match does not prefer
  bool relativeDeviation = false;
  std::uint8_t method = 0;  // the size-call method the sizing curve is read with
};

// The quality of points (scan, tenths) matched with standard on the run. library holds the
// standards the run could carry instead (the standard itself and standards with the same
// enabled sizes are skipped); each is held to what the program's match gives under it on the
// same candidates. Without rivals, the match is judged on its own measures alone (what the
// shifted labels and the library would add is left out). Fewer than three points score 0.
St_SizingQuality AssessSizingMatch(const ClSizeStandard& standard, const St_SizingRun& run,
                                   const std::vector<St_Point>& points,
                                   const std::vector<const ClSizeStandard*>& library, bool rivals = true);

// Why a quality is below 100, in the run line's words, most telling first and joined by "; ":
// "GS600 LIZ (60-600) fits these peaks better" (or "labels one fragment up fit as well"),
// "60, 100, 120 bp not matched" (at most four named, else "5 of 21 fragments not matched"),
// "200 bp off the curve of the others", "490 bp nearer the curve at another peak",
// "a peak unmatched where 540 bp should lie",
// "labels may start too high (no peak at 60, 80 bp)",
// "3 standard-dye peaks unexplained", "11 extra peaks in the standard dye", "sized as the rest of
// the plate". Empty at 100.
std::string SizingQualityRemark(const St_SizingQuality& quality);
