// LadderDetectionTest.cpp - size-standard peaks of real 5-dye runs after baseline, spike removal, smoothing and pull-up refinement.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/ClMatrix.h"
#include "processing/peaks/TracePeaks.h"
#include "processing/signal/SignalLib.h"
#include "testsupport/TestSupport.h"
#include "tracefiles/Abidata.h"

namespace {

// The signal steps in the order raw processing runs them (enhanced smoothing path).
void CorrectRows(ClMatrix<float>& raw)
{
  const int dyes = raw.RowCount(), n = raw.ColCount();
  float** rows = raw.GetRows();
  std::vector<float> zeros(static_cast<std::size_t>(n), 0.0f);
  for (int d = 0; d < dyes; ++d)
    DUDaze_BaseLine(rows[d], n, 0, 30, 1000);
  for (int d = 0; d < dyes; ++d)
    KVRemoveSpike(rows[d], n);
  for (int d = 0; d < dyes; d += 2)
    Smooth_FastFFT(n, rows[d], d + 1 < dyes ? rows[d + 1] : zeros.data(), 0.75f, 1.0f, 2);
  for (int d = 0; d < dyes; ++d)
    DUDaze_BaseLine(rows[d], n, 0, 30, 1000);
  DUDaze_RefineMatrix(rows, dyes, n, 0, 10, 10, true);
}

// Scans of the GS500 LIZ fragments, read off the runs by their spacing (the 139/150/160 and
// 340/350 and 490/500 groups). The 3100 runs start after the 35 and 50 bp fragments have passed.
struct LadderRun {
  const char* file;
  std::vector<int> ladder;
};
const LadderRun Runs[] = {
  {"seqinr-abif/1_0000206138_C01_005.fsa",
   {2230, 2434, 2837, 3176, 3697, 3825, 3946, 4452, 5024, 5650, 6090, 6216, 6789, 7324, 7748, 7843}},
  {"seqinr-abif/1_FAC321_0000205983_B02_004.fsa",
   {2245, 2451, 2857, 3199, 3723, 3853, 3975, 4487, 5066, 5702, 6150, 6279, 6863, 7412, 7848, 7945}},
  {"osiris/identifiler-3100/A01_LADDER_Run_3100_1465_027_2002-12-24_382_01.fsa",
   {426, 995, 1903, 2137, 2360, 3309, 4420, 5688, 6599, 6878, 8079, 9213, 10104, 10309}},
  {"osiris/identifiler-3100/Identifiler_LADDER.fsa",
   {317, 870, 1747, 1972, 2187, 3093, 4143, 5334, 6184, 6447, 7563, 8610, 9431, 9619}},
  {"osiris/identifiler-3100/MIX05case2_victim.fsa",
   {306, 853, 1719, 1941, 2152, 3043, 4075, 5244, 6075, 6332, 7421, 8440, 9237, 9420}},
  {"osiris/identifiler-3100/Negative_Control.fsa",
   {304, 855, 1730, 1955, 2169, 3074, 4125, 5316, 6168, 6430, 7549, 8598, 9421, 9609}},
  {"osiris/identifiler-3100/Positive_Control.fsa",
   {300, 852, 1729, 1955, 2169, 3076, 4130, 5324, 6176, 6439, 7558, 8609, 9431, 9619}},
};

TEST(LadderDetection, FindsEverySizeStandardFragmentOfRealRuns)
{
  for (const LadderRun& run : Runs) {
    SCOPED_TRACE(run.file);
    abif::St_ABIInfo info;
    ClMatrix<float> raw;
    St_ABIReadTargets targets;
    targets.info = &info;
    targets.raw = &raw;
    St_ABIReadOptions options;
    std::string error;
    ASSERT_TRUE(ReadAbiDirectory(testsupport::DataPath(run.file), targets, options, &error)) << error;
    ASSERT_EQ(5, raw.RowCount());
    CorrectRows(raw);

    const float* liz = raw.GetRows()[4];
    const std::vector<int> trace(liz, liz + raw.ColCount());
    std::vector<int> positions, heights;
    ASSERT_TRUE(DetectTracePeaks(trace, 0, raw.ColCount(), positions, heights, 16, nullptr));
    for (int scan : run.ladder) {
      const bool found = std::any_of(positions.begin(), positions.end(), [scan](int p) { return std::abs(p - scan) <= 3; });
      EXPECT_TRUE(found) << "fragment at scan " << scan << " in " << ::testing::PrintToString(positions);
    }
    // Extra apexes belong to the primer and dye front, which in the 3130xl profile run
    // (B02) reaches past the 50 bp fragment with pull-up of several thousand into the standard
    // dye; from the third fragment on the standard dye is clean.
    const int inside = static_cast<int>(std::count_if(positions.begin(), positions.end(), [&](int p) {
      return p >= run.ladder[2] - 3 && p <= run.ladder.back() + 3;
    }));
    EXPECT_LE(inside, static_cast<int>(run.ladder.size()));  // 2 extras at most
  }
}

} // namespace
