// SizingQuality.h: how far a finished size-standard match can be trusted, from what the run
// shows: the fragments it matched, the standard-dye peaks it leaves unexplained, the smoothness
// of the run's mobility along it, and the other labellings of the same peaks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "panels/St_Point.h"

class ClSizeStandard;

struct St_SizingQuality {
  bool assessed = false;  // false: points kept or set by hand, nothing measured
  int16_t score = 0;  // 0..100 on the scale of the match score: 85 the edge of fair
  int inRange = 0;    // enabled fragments that lie inside the run's sized data
  int matched = 0;    // of those, the ones the match carries
  int clear = 0;      // clear standard-dye peaks inside the matched range
  int explained = 0;  // of those, the ones at a matched or a disabled fragment
  double worstMiss = 0;    // the largest leave-one-out miss, in bp
  int worstMissTenths = 0;  // the fragment it belongs to
  double missSpread = 0;    // root mean square of the inner points' misses, in fragment steps
  std::vector<float> missing;  // in-range fragments not matched, bp
  std::vector<float> offCurve;  // matched fragments the run's mobility does not put at their label, bp
  // The alternative that labels the same peaks as well or better: a library standard's name,
  // or this standard's labels moved by rivalShift fragments. Empty when there is none.
  std::string rival;
  int rivalShift = 0;
  int16_t rivalScore = 0;
  int16_t unrivalled = 0;  // the score before the rival was weighed
};

// The quality of points (scan, tenths) matched with standard on trace (one int per scan), whose
// sized data run from startScan to endScan (one past the last). candidates are the standard
// dye's candidate peaks (scans, ascending) the match chose from, others the tallest other dye
// at each of them (or empty); library holds the standards the run could carry instead (the
// standard itself and standards that give the same sizes are skipped). Fewer than three points
// score 0.
St_SizingQuality AssessSizingMatch(const ClSizeStandard& standard, const std::vector<int>& trace, int startScan,
                                   int endScan, const std::vector<int>& candidates,
                                   const std::vector<int>& others, const std::vector<St_Point>& points,
                                   const std::vector<const ClSizeStandard*>& library);

// Why a quality is below 100, in the run line's words, most telling first and joined by "; ":
// "GS600 LIZ (60-600) fits these peaks better" (or "labels one fragment up fit as well"),
// "60, 100, 120 bp not matched" (at most four named, else "5 of 21 fragments not matched"),
// "200 bp off the curve of the others", "3 standard-dye peaks unexplained". Empty at 100.
std::string SizingQualityRemark(const St_SizingQuality& quality);
