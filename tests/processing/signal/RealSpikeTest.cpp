// RealSpikeTest.cpp - spike removal on a 3100 run with an electrical spike through four dyes.
#include "processing/signal/SignalLib.h"

#include <gtest/gtest.h>

#include <string>

#include "core/ClMatrix.h"
#include "testsupport/TestSupport.h"
#include "tracefiles/Abidata.h"

namespace {

TEST(SpikesOnARealRun, TopOfTheSpikeGoesInEveryDyeItCrosses)
{
  abif::St_ABIInfo info;
  ClMatrix<float> raw;
  St_ABIReadTargets targets;
  targets.info = &info;
  targets.raw = &raw;
  St_ABIReadOptions options;
  std::string error;
  ASSERT_TRUE(ReadAbiDirectory(testsupport::DataPath("osiris/identifiler-3100/artifact_spike_D2_FGA_B12_ID_LADDER2.fsa"),
                               targets, options, &error))
      << error;
  ASSERT_EQ(5, raw.RowCount());
  const int n = raw.ColCount();
  // Raw values at scan 6591: the spike's top in dyes 0, 1, 3 and 4; dye 2 has the falling flank
  // of a real peak there, which must stay.
  struct Row {
    int dye;
    float raw, atMost;
  };
  const Row rows[] = {{0, 454, 120}, {1, 1088, 300}, {2, 354, 354}, {3, 1454, 400}, {4, 639, 160}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.dye);
    float* trace = raw.GetRows()[r.dye];
    ASSERT_EQ(r.raw, trace[6591]);
    const float before = trace[6580];
    KVRemoveSpike(trace, n);
    EXPECT_LE(trace[6591], r.atMost);
    EXPECT_EQ(before, trace[6580]) << "nothing beside the spike moves";
    if (r.dye == 2) {
      EXPECT_EQ(r.raw, trace[6591]);
    }
  }
}

} // namespace
