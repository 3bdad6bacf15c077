// LoadAllFilesTest.cpp: every public ABIF and SCF file loads as a sample through the array.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "model/ClSampleArray.h"
#include "testsupport/FakeProgress.h"
#include "testsupport/TestSupport.h"

namespace fs = std::filesystem;

TEST(LoadAllFiles, EveryTraceFileOfTheDataFolderLoads) {
  // Files that are not traces on purpose.
  const std::set<std::string> notTraces = {"fake.ab1"};
  std::map<int, std::vector<std::string>> byDyes;
  int files = 0;
  for (auto& e : fs::recursive_directory_iterator(testsupport::DataPath(""))) {
    std::string ext = e.path().extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext != ".fsa" && ext != ".ab1" && ext != ".hid" && ext != ".scf") continue;
    std::string name = e.path().filename().string();
    if (notTraces.count(name)) continue;
    SCOPED_TRACE(e.path().string());
    ++files;
    // One array per file: every dye count loads on its own, with no question asked.
    ClSampleArray array;
    testsupport::FakeProgress progress;
    std::vector<int> status;
    ASSERT_EQ(array.LoadFiles({e.path().string()}, status, &progress), 1) << progress.lines[0];
    const ClSample* s = array.GetAt(0);
    EXPECT_GE(s->GetDyeCount(), 4);
    EXPECT_LE(s->GetDyeCount(), 6);
    EXPECT_GT(s->RawData.Data.GetColCount(), 0);
    // Every shared run carries its standard on its last dye, but the six-dye runs on their fifth.
    EXPECT_EQ(s->SizingState.StandardDye, std::min(s->GetDyeCount(), 5) - 1);
    EXPECT_EQ(array.StandardDye, s->SizingState.StandardDye);
    EXPECT_LE(static_cast<int>(s->Info.DyeNames.size()), s->GetDyeCount());
    byDyes[s->GetDyeCount()].push_back(name);
  }
  EXPECT_GT(files, 60);
  EXPECT_FALSE(byDyes[4].empty());
  EXPECT_FALSE(byDyes[5].empty());
  EXPECT_EQ(byDyes[6].size(), 3u) << "the GlobalFiler runs";
}

// The three GlobalFiler runs keep their sixth dye (SID, DATA106) and its emission, and the
// standard stays on LIZ, the fifth.
TEST(LoadAllFiles, SixDyeRunsKeepEveryDye) {
  const char* const runs[] = {"GF_1_FTA_A01_01.hid", "GF_2_FTA_B01_02.hid", "GF_ladder1_A11_01.hid"};
  for (const char* run : runs) {
    SCOPED_TRACE(run);
    ClSampleArray array;
    std::vector<int> status;
    testsupport::FakeProgress progress;
    ASSERT_EQ(array.LoadFiles({testsupport::DataPath(std::string("osiris/globalfiler-3500-hid/") + run)}, status,
                              &progress),
              1);
    EXPECT_EQ(progress.lines.back(), "1 samples loaded. ");
    const ClSample* s = array.GetAt(0);
    EXPECT_EQ(s->GetDyeCount(), 6);
    EXPECT_EQ(s->Info.DyeCount, 6);
    EXPECT_EQ(s->Info.DyeNames, (std::vector<std::string>{"6-FAM", "VIC", "NED", "PET", "LIZ", "SID"}));
    EXPECT_EQ(s->Info.DyeWavelengths, (std::vector<int16_t>{522, 554, 575, 595, 655, 620}));
    EXPECT_EQ(s->SizingState.StandardDye, 4);
    EXPECT_EQ(array.DyeCount, 6);
    EXPECT_EQ(array.StandardDye, 4);
    // The sixth row is a real trace, not padding.
    float highest = 0;
    for (int c = 0; c < s->RawData.Data.GetColCount(); ++c) highest = std::max(highest, s->RawData.Data.At(5, c));
    EXPECT_GT(highest, 1000.0f);
  }
}
