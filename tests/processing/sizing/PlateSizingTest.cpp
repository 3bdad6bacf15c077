// PlateSizingTest.cpp: one run's fragments against a reference run's, and the plate's reference.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "processing/sizing/PlateSizing.h"

namespace {

// GS500 (75-500): uneven steps. A smooth map takes up a shift where the steps are even; the
// shifted labels leave it where the steps change.
const std::vector<int> kPlateSizes = {75, 100, 139, 150, 160, 200, 300, 340, 350, 400, 450, 490, 500};

// A run of kPlateSizes (or of labels shifted by some fragments, the last ones past the end):
// scan = offset + stretch x (23 scans per bp, slowly growing).
std::vector<St_Point> PlateRun(double offset, double stretch, int shift = 0) {
  std::vector<St_Point> points;
  for (size_t i = 0; i + shift < kPlateSizes.size(); ++i) {
    const double size = kPlateSizes[i];
    const double scan = offset + stretch * (23.0 * size + 0.004 * size * size);
    points.push_back({static_cast<int32_t>(std::lround(scan)), kPlateSizes[i + shift] * 10});
  }
  return points;
}

}  // namespace

TEST(PlateSizing, AStretchedRunAgreesAndAShiftedOneDoesNot) {
  const std::vector<St_Point> ladder = PlateRun(0, 1.0);
  const struct {
    const char* name;
    std::vector<St_Point> run;
    bool agrees;
  } rows[] = {
      {"the ladder itself", ladder, true},
      {"stretched by a tenth and started 300 scans later", PlateRun(300, 1.1), true},
      {"a fragment missing", [] {
         std::vector<St_Point> r = PlateRun(50, 0.95);
         r.erase(r.begin() + 5);
         return r;
       }(), true},
      {"labels one fragment up", PlateRun(0, 1.0, 1), false},
      {"labels two fragments up", PlateRun(120, 1.05, 2), false},
      {"bent against the ladder (another instrument's run)", [] {
         std::vector<St_Point> r = PlateRun(0, 1.0);
         for (St_Point& p : r) p.x += static_cast<int32_t>(std::lround(2e-5 * p.x * p.x));
         return r;
       }(), true},
      {"two sizes in common", {{1000, 750}, {2000, 1000}}, false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    const St_PlateFit fit = FitOntoReference(ladder, r.run);
    EXPECT_EQ(AgreesWithReference(fit), r.agrees) << fit.worstSteps << " steps at " << fit.worstTenths;
    if (r.agrees) {
      EXPECT_LT(fit.worstSteps, 0.1);
    }
  }
}

TEST(PlateSizing, TheReferenceIsTheLadderElseTheMajority) {
  const std::vector<St_Point> right = PlateRun(0, 1.0), other = PlateRun(200, 1.1), shifted = PlateRun(0, 1.0, 1);
  const struct {
    const char* name;
    std::vector<std::vector<St_Point>> runs;
    std::vector<int> scores;
    int ladder, reference;
  } rows[] = {
      {"a ladder of fair score that agrees", {right, other, shifted}, {95, 100, 100}, 0, 0},
      {"a ladder of fair score that the others do not agree with: the majority",
       {shifted, right, other}, {95, 100, 100}, 0, 1},
      {"a ladder below the fair range: the majority", {shifted, right, other}, {80, 100, 100}, 0, 1},
      {"no ladder: the majority, the higher score first", {shifted, right, other}, {100, 97, 100}, -1, 2},
      {"no majority", {shifted, right}, {100, 100}, -1, -1},
      {"a single run", {right}, {100}, -1, -1},
      {"runs below the fair range give no reference", {right, other, right}, {84, 70, 60}, -1, -1},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(ChoosePlateReference(r.runs, r.scores, r.ladder), r.reference);
  }
}
