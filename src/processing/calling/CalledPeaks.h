// CalledPeaks.h - measuring and marking the peaks the allele calls create: shared by the sample, marker and ladder calls.
#pragma once

#include <cstdint>
#include <vector>

#include "panels/St_Peak.h"
#include "processing/peaks/TracePeaks.h"

class ClMatrixData;
struct ST_SaturatePeak;
struct St_PossiblePullUp;

// One dye row as the integer algorithms take it: values cut toward zero, non-finite ones 0.
std::vector<int> TruncatedTrace(const float* row, int points);

// The stage's data start and end with the unset value -1 standing for the whole trace.
void CallingRange(const ClMatrixData& stage, int& start, int& end);

// Size x 10 rounded to the nearest integer, halves to even: the peak's place against marker limits.
std::int32_t SizeInTenthsHalfEven(float size);

// Bounds (3, 30) and scores of a list of positions, one entry per position.
struct St_PeakMeasures {
  std::vector<int> starts, ends;
  std::vector<float> scores, probabilities;
};
void MeasurePeaks(const std::vector<int>& trace, int start, int end, const std::vector<int>& positions,
                  St_PeakMeasures& measures);

// As above, with the noise maxima of the trace's calling range found before.
void MeasurePeaks(const std::vector<int>& trace, const St_NoiseMaxima& noise, const std::vector<int>& positions,
                  St_PeakMeasures& measures);

// The rows of a stage as the steps of one call read them: each dye's truncated trace, the noise
// maxima of the calling range and the candidates (height 50, close filter on), each found on
// first use and then kept. The stage's traces and range must not change while it is used.
class ClCallTraces {
 public:
  explicit ClCallTraces(const ClMatrixData& stage);
  const std::vector<int>& Trace(int dye);
  const St_NoiseMaxima& Noise(int dye);
  // The candidates into positions and heights; false as FindPeakCandidates returns it.
  bool Candidates(int dye, std::vector<int>& positions, std::vector<int>& heights);

 private:
  struct St_Row {
    bool hasTrace = false, hasNoise = false, hasCandidates = false, found = false;
    std::vector<int> trace, positions, heights;
    St_NoiseMaxima noise;
  };
  const ClMatrixData& stage_;
  int start_ = 0, end_ = 0;
  std::vector<St_Row> rows_;
};

// The calls keep a candidate whose score is at least 0.05; a NaN score is dropped.
inline bool IsCallableScore(float score) { return score >= 0.05f; }

// A new peak at position (tenths) with its height, bounds, score and area (fraction 0.2,
// truncated); size = position x 0.1 bp. The other fields keep the record's defaults.
St_AllelePeak* AppendMeasuredPeak(St_AllelePeakTable& table, int dye, const std::vector<int>& trace, int position,
                                  int height, int start, int end, float score);

// The saturation marks of a called peak at p (tenths) for each saturated peak whose plateau
// holds p strictly inside: another dye's gives "SAT (Pullup)", score 1.1 and reason 4; its
// own dye's gives "SAT" (" (Repaired)" when rebuilt), quality at least Check, reason 3, and
// confirms a labelled peak.
void MarkSaturation(St_AllelePeak& peak, int p, const std::vector<ST_SaturatePeak>& saturated);

// The close pull-up call of a called peak at p (tenths): the nearest record of its dye within
// half a base pair gives reason 13, its source dye and ratio, and quality at least Check. False,
// and the peak unchanged, without one.
bool MarkPossiblePullUp(St_AllelePeak& peak, int p, const std::vector<St_PossiblePullUp>& possible);

// Sigma of a Gaussian of the given height centred at centre, fitted to the points right of the
// centre; -1.0 when the height is about 0, there are fewer than 2 points or nothing to fit.
float FitGaussianSigma(const float* xs, const float* ys, int count, float centre, float height);
