// SampleArrayServicesTest.cpp: new samples in a processed project, allele text, match all.
#include <gtest/gtest.h>

#include <sstream>

#include "model/ClSampleArray.h"
#include "panels/ClSizeStandard.h"
#include "testsupport/FakeProgress.h"
#include "testsupport/TestSupport.h"

using testsupport::FakeProgress;

namespace {

// Turns off the automatic raw-data range and all five trace corrections; every other option keeps
// its default.
St_DataProcOptions ServiceOptions() {
  St_DataProcOptions o;
  o.AutoRawDataRange = 0;
  o.DoBaseline = o.DoSaturateCorrect = o.DoSpikeRemoval = o.DoSmooth = o.DoPullup = 0;
  return o;
}

// The sample comes from the array's AddNew. Its five dye rows of 300 scans all hold 1.0, so no dye
// shows a peak, and the standard dye is row 4, the last one.
ClSample* AddFlat(ClSampleArray& a, const std::string& name) {
  ClSample* s = a.AddNew();
  s->FilePath = "/p/" + name;
  *s->RawData.Data.GetMatrix() = ClMatrix<float>(5, 300, 1.0f);
  s->SizingState.StandardDye = 4;
  return s;
}

}  // namespace

TEST(ProcessNewSamples, OnlyInAProcessedProject) {
  // Declared outside the loop because samples keep a pointer to it. Its only fragment, 100, has
  // flag 0.
  ClSizeStandard none;
  none.sizes = {100.0f};
  none.flags = {0};
  struct Row {
    const char* name;
    int state;
    int failing;
    std::string summary;
  } rows[] = {
      {"never processed: nothing happens", 0, -1, ""},
      {"two new samples", 3, -1, "2 samples processed. "},
      {"one of three fails", 3, 1, "3 samples processed.  1 failed"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ClSampleArray a;
    a.ProcessingState = row.state;
    std::vector<ClSample*> added;
    // A row with a failing index gets three samples, the others two: failing = 1 gives N0 to N2,
    // with N1 the one that fails.
    const int count = row.failing >= 0 ? 3 : 2;
    for (int i = 0; i < count; ++i) added.push_back(AddFlat(a, std::string("N") + std::to_string(i) + ".fsa"));
    if (row.failing >= 0) added[static_cast<size_t>(row.failing)]->SizeStandard = &none;
    FakeProgress progress;
    // The call returns true even when a sample fails or nothing is processed.
    EXPECT_TRUE(a.ProcessNewSamples(ServiceOptions(), 0, added, &progress));
    EXPECT_EQ(a.ProcessingState, row.state);
    // An empty summary marks the row that expects no work. It must leave the loop here, since
    // front() and back() on an empty vector are undefined.
    if (row.summary.empty()) {
      EXPECT_TRUE(progress.lines.empty());
      continue;
    }
    EXPECT_EQ(progress.lines.front(), "Processing new samples...");
    EXPECT_EQ(progress.lines.back(), row.summary);
    EXPECT_TRUE(progress.finished);
    if (row.failing >= 0) {
      // The index 1 is fixed to match the table; a row failing at another index needs this changed
      // too.
      EXPECT_EQ(added[1]->StatusMessage, "Size Call Failed");
    }
  }
}

TEST(SampleArrayServices, AlleleTextAndPanelRefresh) {
  ClSampleArray a;
  AddFlat(a, "A.fsa");
  ClSample* b = AddFlat(a, "B.fsa");
  b->SetFailure("Size Call Failed", true);
  std::ostringstream out;
  bool dyes[kDyeCount] = {true, true, true, true, true};
  EXPECT_TRUE(a.ExportAlleleText(out, dyes, true, false));
  // The expected header is exactly 19 characters, its three line breaks included.
  EXPECT_EQ(out.str().substr(0, 19), "\nSample: 1: A.fsa\n\n");
  EXPECT_NE(out.str().find("\nSample: 2: B.fsa\n\nDisabled: Size Call Failed\n\n"), std::string::npos);
  // The count is 2, so the disabled sample B is included.
  EXPECT_EQ(a.ApplyPanelToSamples(1), 2);
}

TEST(SampleArrayServices, MatchAllPicksARepresentativeSample) {
  ClSampleArray empty;
  ClSizeStandard standard;
  EXPECT_EQ(empty.MatchSizeStandard(&standard, 4, nullptr), nullptr);

  // Real ladders and one sample whose standard dye is flat: the flat one never wins.
  ClSampleArray a;
  std::vector<int> status;
  ASSERT_EQ(a.LoadFiles({testsupport::DataPath("seqinr-abif/1_0000206138_C01_005.fsa"),
                         testsupport::DataPath("seqinr-abif/1_FAC321_0000205983_B02_004.fsa"),
                         testsupport::DataPath("osiris/identifiler-3100/Identifiler_LADDER.fsa")},
                        status, nullptr),
            3);
  ASSERT_EQ(standard.LoadFromFile(std::string(ALLOTRACE_PROGRAM_DIR) + "/SizeStd/GS500_LIZ.xml"), 1)
      << "build the allotrace_resources target";
  ClSample* flat = AddFlat(a, "flat.fsa");
  ClSample* picked = a.MatchSizeStandard(&standard, 4, nullptr);
  ASSERT_NE(picked, nullptr);
  EXPECT_NE(picked, flat);
  EXPECT_EQ(flat->SizingState.Quality, 0);
  EXPECT_GT(picked->SizingState.Quality, 80);
  // The standard is set on every sample, the flat one included, not just on the one picked.
  for (ClSample* s : a.GetVector()) EXPECT_EQ(s->SizeStandard, &standard);
}
