// PlateSizing.h: whether the runs of one plate were sized on the same fragments. Runs of a plate
// with one standard show its fragments in the same order and spacing but not at the same scans
// (one run stretches against another, and a plate may hold runs of two instruments): a straight
// line maps one run's fragment scans onto another's, within tens of scans where both carry the
// right labels and hundreds where one run's labels are shifted by a fragment.
#pragma once

#include <vector>

#include "panels/St_Point.h"

// One run's sizing points (scan, tenths) against a reference run's, over the sizes both carry:
// the least-squares line from the reference's scans to the run's, and the fragment farthest
// from it, in scans and in bp of the reference's spacing at that fragment.
struct St_PlateFit {
  int common = 0;         // sizes both runs carry
  double worstScans = 0;  // the largest distance from the line (signed)
  double worstBp = 0;     // the same in bp
  int worstTenths = 0;    // the size of that fragment
};
St_PlateFit FitOntoReference(const std::vector<St_Point>& reference, const std::vector<St_Point>& run);

// A run agrees with the reference when it shares at least three sizes with it and every shared
// fragment lies within 4 bp of the line (right runs of the shared kit plates: within 2.5 bp, two
// separate instrument runs of one plate included; runs one or two fragments off: 7 to 10 bp).
constexpr int kPlateMinimumCommon = 3;
constexpr double kPlateAgreementBp = 4.0;
// The highest score of a run sized on other fragments than its plate's reference: below fair.
constexpr int kPlateFlaggedScore = 84;
bool AgreesWithReference(const St_PlateFit& fit);

// The run the others are held to: the ladder (its index, -1 for none) when it is sized at a fair
// score (85 or more); otherwise the run of fair score that agrees with the most others, when
// it agrees with at least one and with at least half of the runs that share sizes with it (the
// higher score, then the first, of equals). -1 when there is none. Runs with fewer than three
// points take no part.
int ChoosePlateReference(const std::vector<std::vector<St_Point>>& runs, const std::vector<int>& scores, int ladder);
