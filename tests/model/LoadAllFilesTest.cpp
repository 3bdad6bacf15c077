// LoadAllFilesTest.cpp: every public ABIF and SCF file loads as a sample through the array.
#include <gtest/gtest.h>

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
    EXPECT_LE(s->GetDyeCount(), 5);
    EXPECT_GT(s->RawData.Data.GetColCount(), 0);
    EXPECT_EQ(s->SizingState.StandardDye, s->GetDyeCount() - 1);
    EXPECT_EQ(static_cast<int>(s->Info.DyeNames.size()) <= 5, true);
    byDyes[s->GetDyeCount()].push_back(name);
  }
  EXPECT_GT(files, 60);
  EXPECT_FALSE(byDyes[4].empty());
  EXPECT_FALSE(byDyes[5].empty());
}

TEST(LoadAllFiles, SixDyeRunsKeepTheFiveDyesOfTheDyeTable) {
  ClSampleArray array;
  std::vector<int> status;
  ASSERT_EQ(array.LoadFiles({testsupport::DataPath("osiris/globalfiler-3500-hid/GF_1_FTA_A01_01.hid")}, status, nullptr), 1);
  const ClSample* s = array.GetAt(0);
  EXPECT_EQ(s->GetDyeCount(), 5);
  EXPECT_EQ(s->Info.DyeCount, 5);
  EXPECT_EQ(s->Info.DyeNames, (std::vector<std::string>{"6-FAM", "VIC", "NED", "PET", "LIZ"}));
  EXPECT_EQ(s->SizingState.StandardDye, 4);
}
