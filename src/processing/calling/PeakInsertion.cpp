// PeakInsertion.cpp - measuring a peak inserted by hand.
#include "processing/calling/PeakInsertion.h"

#include "core/CommentFlags.h"
#include "panels/St_Peak.h"
#include "processing/calling/CalledPeaks.h"
#include "processing/peaks/TracePeaks.h"

// Measures a hand-placed peak by running the ordinary peak measurement on a list holding one
// position; the row overload first truncates the floats to an int trace and passes it on.
bool InsertPeakFromTrace(St_AllelePeak& peak, const float* row, int points, int start, int end) {
  if (!row || points < 1) return false;
  return MeasureInsertedPeak(peak, TruncatedTrace(row, points), start, end);
}

bool MeasureInsertedPeak(St_AllelePeak& peak, const std::vector<int>& trace, int start, int end) {
  const int position = peak.SizeTenths;
  // Tested before the first write, so a refused peak keeps its fields; it also guards the
  // trace[position] index below.
  if (position < 0 || position >= static_cast<int>(trace.size())) return false;
  const std::vector<int> positions{position};
  St_PeakMeasures measures;
  MeasurePeaks(trace, start, end, positions, measures);
  peak.Height = trace[position];
  peak.Score = measures.scores[0];
  peak.Start = measures.starts[0];
  peak.End = measures.ends[0];
  // Uses the bounds stored just above, so it has to follow them.
  peak.Area = static_cast<std::int32_t>(ComputePeakArea(trace, position, peak.Start, peak.End, 0.2f));
  peak.Confirmed = true;
  AddCommentFlag(peak.Comment, "Inserted");
  AddCommentFlag(peak.Comment, "Confirmed");
  return true;
}
