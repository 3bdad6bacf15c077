// PlateSizing.h: whether the runs of one plate were sized on the same fragments. Runs of a plate
// with one standard show its fragments in the same order and spacing but not at the same scans
// (one run stretches against another, and a plate may hold runs of two instruments): a smooth
// map takes one run's fragment scans onto another's, and a run whose labels are moved by a
// fragment leaves it where the standard's spacing changes.
#pragma once

#include <cstdint>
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

// A fragment the run's match put on one peak while another clear peak stands within half a step
// of it: its size in tenths and both scans.
struct St_PeakChoice {
  int tenths, matched, other;
};
// Whether the map from the reference onto the run, made over the sizes both carry except the
// contested ones, puts each contested fragment nearer its matched peak than the other: the
// plate's word on which peak a fragment stands on. It knows the standard's own odd fragments
// (GS500's 340 bp runs off the smooth curve, and a peak beside it can lie nearer that curve than
// the fragment does), and two wrong choices cannot hold up each other. False when the reference
// lacks a contested fragment or they share fewer than kPlateMinimumCommon other sizes.
bool PlateKeepsPeakChoices(const std::vector<St_Point>& reference, const std::vector<St_Point>& run,
                           const std::vector<St_PeakChoice>& choices);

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
// A smooth match that no other labelling fits as well, below 90 only for standard-dye peaks it
// leaves unexplained, scores its matched share up to 90 when it agrees with a run of 90 or more:
// a run that shows the fragments its plate's clean runs show was sized on them, whatever else its
// standard dye carries. No sizing that gives other sizes scores above 80 on the shared plates,
// perturbed or not, so a run of 90 is one sized on its fragments (the Fusion runs under ILS 600,
// right but without 550 and 600 bp, score exactly 90 and vouch for each other). A plate whose
// runs all carry such peaks, or a run opened alone, vouches for nothing: a wrong standard can
// match completely and leave the right one's other fragments unexplained, and only a clean run
// tells that. The reference needs the score no run that waits to be vouched for has: at 85 a
// ladder with four extra peaks (89) becomes its plate's reference and vouches for nobody; at 92
// the Fusion plate under ILS 600 has no reference, and its right runs with extra peaks keep 82
// and less.
constexpr int kVouchingReferenceScore = 90;
constexpr int16_t kVouchedScore = 90;
bool AgreesWithReference(const St_PlateFit& fit);

// The run the others are held to, among the runs of fair score (85 or more) with at least three
// points: the ladder (its index, -1 for none) when it agrees with at least half of the runs that
// share sizes with it; otherwise the run that agrees with the most others, when it agrees with
// at least one and with at least half of those it is compared with (the higher score, then the
// first, of equals). A wrong ladder thus cannot condemn the right runs. -1 when there is none.
int ChoosePlateReference(const std::vector<std::vector<St_Point>>& runs, const std::vector<int>& scores, int ladder);
