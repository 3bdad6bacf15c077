// PlateSizing.h: whether the runs of one plate were sized on the same fragments. Runs of a plate
// with one standard show its fragments in the same order and spacing but not at the same scans
// (one run stretches against another, and a plate may hold runs of two instruments): a smooth
// map takes one run's fragment scans onto another's, and a run whose labels are moved by a
// fragment leaves it where the standard's spacing changes.
#pragma once

#include <vector>

#include "panels/St_Point.h"

// One run's sizing points (scan, tenths) against a reference run's, over the sizes both carry:
// the least-squares parabola from the reference's scans to the run's (a line with fewer than
// five shared sizes), and the fragment farthest from it, in scans and in the run's own local
// fragment steps (the scans to its nearer neighbouring fragment).
struct St_PlateFit {
  int common = 0;          // sizes both runs carry
  double worstScans = 0;   // the largest distance from the map (signed)
  double worstSteps = 0;   // the same in local fragment steps (unsigned)
  int worstTenths = 0;     // the size of that fragment
};
St_PlateFit FitOntoReference(const std::vector<St_Point>& reference, const std::vector<St_Point>& run);

// A run agrees with the reference when it shares at least three sizes with it and every shared
// fragment lies within half a local step of the map, nearer its own place than a neighbour's.
// On the shared kit plates right runs lie within 0.18 of a step of each other (0.29 with a
// straight line: artifact_ILS_too_low_A06_OT05897.fsa against MIX05case2_victim.fsa, two
// instrument runs, 3.4 bp off the line); a run labelled one or two fragments off lies 1.5 steps
// or more away on GS500 and GS600 runs. On the even steps of ILS 600 and CC5 ILS 500 such a run
// can lie as near as 0.1 of a step, nearer than right runs lie to each other: the plate cannot
// tell it, the run's own sizing quality does.
constexpr int kPlateMinimumCommon = 3;
constexpr double kPlateAgreementSteps = 0.5;
// The highest score of a run sized on other fragments than its plate's reference: below fair.
constexpr int kPlateFlaggedScore = 84;
bool AgreesWithReference(const St_PlateFit& fit);

// The run the others are held to, among the runs of fair score (85 or more) with at least three
// points: the ladder (its index, -1 for none) when it agrees with at least half of the runs that
// share sizes with it; otherwise the run that agrees with the most others, when it agrees with
// at least one and with at least half of those it is compared with (the higher score, then the
// first, of equals). A wrong ladder thus cannot condemn the right runs. -1 when there is none.
int ChoosePlateReference(const std::vector<std::vector<St_Point>>& runs, const std::vector<int>& scores, int ladder);
