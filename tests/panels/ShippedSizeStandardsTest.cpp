// ShippedSizeStandardsTest.cpp: the size standards shipped in resources/SizeStd are the public
// fragment lists, and the program starts with them in its library.
//
// With ALLOTRACE_REGENERATE_RESOURCES=1 the test writes the files instead of comparing them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>

#include "panels/ClSizeManager.h"
#include "panels/PanelText.h"
#include "FakeLibraryPrompt.h"
#include "testsupport/TestSupport.h"

namespace fs = std::filesystem;

namespace {

const std::string kResources = std::string(ALLOTRACE_TEST_SOURCE) + "/../../resources";

// A shipped standard: the fragment lists (source, name) of size-standards.tsv it joins, the
// fragments disabled as labs do, and the channel it runs in.
struct ShippedStandard {
  const char* file;
  const char* name;
  const char* comment;
  std::vector<std::pair<const char*, const char*>> lists;
  std::vector<float> disabled;
  int dye;
};

const std::vector<ShippedStandard>& Shipped() {
  static const std::vector<ShippedStandard> list = {
      {"GS500_LIZ.xml", "GS500 LIZ", "35-500 bp, 250 bp disabled", {{"seqinr", "gs500liz"}}, {250}, 4},
      // The ROX-labelled ladder has the same 16 fragments as the LIZ one.
      {"GS500_ROX.xml", "GS500 ROX", "35-500 bp, 250 bp disabled", {{"seqinr", "gs500liz"}}, {250}, 3},
      // The two public lists each miss fragments of the 36 in the kit (20 and 40 bp; 250 bp).
      {"GS600_LIZ.xml", "GS600 LIZ", "20-600 bp",
       {{"osiris", "ABI-LIZ-600-60-TO-600"}, {"fraggler", "LIZ"}}, {}, 4},
      {"GS1200_LIZ.xml", "GS1200 LIZ", "40-1200 bp", {{"osiris", "ABI-LIZ1200"}}, {}, 4},
      {"GS400HD_ROX.xml", "GS400HD ROX", "50-400 bp", {{"osiris", "ABI-GS400HD"}}, {}, 3},
      {"ILS_600.xml", "ILS 600", "60-600 bp", {{"osiris", "Promega-ILS-600"}}, {}, 3},
      {"CC5_ILS_500.xml", "CC5 ILS 500", "60-500 bp", {{"osiris", "Promega-ILS-CC5-500-IDX"}}, {}, 4},
      // Runs whose data start after the 50 bp fragment (many 3100 runs) size with these.
      {"GS500_LIZ_75-500.xml", "GS500 LIZ (75-500)", "75-500 bp, 250 bp disabled", {{"seqinr", "gs500liz"}}, {35, 50, 250}, 4},
      {"GS500_ROX_75-500.xml", "GS500 ROX (75-500)", "75-500 bp, 250 bp disabled", {{"seqinr", "gs500liz"}}, {35, 50, 250}, 3},
      // The 20 and 40 bp fragments run in the primer front, where they are often weak or hidden
      // under primer peaks; runs set up for 60-600 bp size with this one.
      {"GS600_LIZ_60-600.xml", "GS600 LIZ (60-600)", "60-600 bp, 20 and 40 bp disabled",
       {{"osiris", "ABI-LIZ-600-60-TO-600"}, {"fraggler", "LIZ"}}, {20, 40}, 4},
  };
  return list;
}

// (source, name) -> fragment lengths, from the shared table.
std::map<std::pair<std::string, std::string>, std::vector<float>> ReadFragmentTable() {
  std::map<std::pair<std::string, std::string>, std::vector<float>> table;
  std::istringstream in(testsupport::ReadText(testsupport::DataPath("size-standards/size-standards.tsv")));
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> c;
    std::stringstream cells(line);
    for (std::string cell; std::getline(cells, cell, '\t');) c.push_back(cell);
    if (c.size() < 6 || c[0] == "source") continue;
    std::vector<float> sizes;
    std::istringstream values(c[5]);
    for (float v; values >> v;) sizes.push_back(v);
    table[{c[0], c[2]}] = sizes;
  }
  return table;
}

ClSizeStandard Build(const ShippedStandard& s,
                     const std::map<std::pair<std::string, std::string>, std::vector<float>>& table) {
  std::vector<float> sizes;
  for (auto [source, name] : s.lists) {
    auto it = table.find({source, name});
    EXPECT_NE(it, table.end()) << source << " " << name;
    if (it != table.end()) sizes.insert(sizes.end(), it->second.begin(), it->second.end());
  }
  std::sort(sizes.begin(), sizes.end());
  sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
  ClSizeStandard standard;
  standard.name = s.name;
  standard.comment = s.comment;
  standard.dyeIndex = s.dye;
  standard.sizes = sizes;
  for (float v : sizes)
    standard.flags.push_back(std::find(s.disabled.begin(), s.disabled.end(), v) == s.disabled.end() ? 1 : 0);
  return standard;
}

}  // namespace

TEST(ShippedSizeStandards, AreTheFragmentListsOfTheSharedTable) {
  const auto table = ReadFragmentTable();
  const bool regenerate = std::getenv("ALLOTRACE_REGENERATE_RESOURCES") != nullptr;
  for (const ShippedStandard& s : Shipped()) {
    SCOPED_TRACE(s.name);
    ClSizeStandard standard = Build(s, table);
    std::string path = kResources + "/SizeStd/" + s.file;
    if (regenerate) {
      fs::create_directories(kResources + "/SizeStd");
      ASSERT_TRUE(standard.SaveToFile(path));
    }
    EXPECT_EQ(testsupport::ReadText(path), standard.BuildXml());
  }
  // Facts a lab relies on.
  ClSizeStandard gs600 = Build(Shipped()[2], table);
  EXPECT_EQ(gs600.sizes.size(), 36u);
  ClSizeStandard gs500 = Build(Shipped()[0], table);
  ASSERT_EQ(gs500.sizes.size(), 16u);
  EXPECT_EQ(gs500.sizes.front(), 35.0f);
  EXPECT_EQ(gs500.flags[8], 0);  // 250 bp
}

// The build copies resources/ into the program folder (target allotrace_resources).
TEST(ShippedSizeStandards, TheProgramFolderOffersThemAll) {
  MessageCapture quiet;
  testsupport::TempDir data;
  ASSERT_TRUE(fs::is_directory(std::string(ALLOTRACE_PROGRAM_DIR) + "/SizeStd"))
      << "build the allotrace_resources target first";
  EXPECT_EQ(ClSizeManager::LoadLibraries(ALLOTRACE_PROGRAM_DIR, data.Path()), static_cast<int>(Shipped().size()));
  for (const ShippedStandard& s : Shipped()) {
    SCOPED_TRACE(s.name);
    const ClSizeStandard* found = ClSizeManager::FindSizeStandard(s.name);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->disabledIndices.size(), s.disabled.size());
  }
  EXPECT_TRUE(fs::is_directory(data / "Customized SizeStd"));
  ClSizeManager::LoadLibraries("/nonexistent", data.Path());
}
