// ProjectPanelValuesTest.cpp: a panel value out of range in a project or a panel file, on a real
// kit panel and its positive control.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "model/ClProject.h"
#include "panels/ClLocus.h"
#include "panels/ClPanel.h"
#include "panels/ClSizeStandard.h"
#include "panels/PanelFiles.h"
#include "panels/PanelMessages.h"
#include "testsupport/FakeProgress.h"
#include "testsupport/TestSupport.h"

namespace {

const std::string kPanelFile = std::string(ALLOTRACE_PROGRAM_DIR) + "/Panel/Identifiler_v1.xml";

// Each peak of the sample dyes in the allele table as "size marker allele quality", by marker.
std::map<std::string, std::multiset<std::string>> CallsByMarker(const ClProject& project) {
  std::map<std::string, std::multiset<std::string>> calls;
  const ClSample* s = project.Samples.GetAt(0);
  for (const St_AllelePeak* peak : s->AlleleData.AllelePeaks.GetVector()) {
    if (peak->Dye == s->SizingState.StandardDye) continue;
    calls[peak->MarkerName].insert(peak->GetSizeText() + " " + peak->MarkerName + " " + peak->AlleleName + " " +
                                   std::to_string(static_cast<int>(peak->GetQuality())));
  }
  return calls;
}

St_Allele* Bin(ClLocus& m, const char* label) {
  for (St_Allele* b : m.GetVector())
    if (std::strcmp(b->Label, label) == 0) return b;
  return nullptr;
}

// Collects the panel readers' notices.
struct PanelNotices {
  std::vector<std::string> texts;
  PanelNotices() { SetPanelMessageSink([this](const std::string& t, const std::string&, int) { texts.push_back(t); }); }
  ~PanelNotices() { SetPanelMessageSink(nullptr); }
};

}  // namespace

// One inf bin of D8S1179 in Identifiler_v1 took 4 of the positive control's 6 blue peaks out of
// the allele table and moved D21S11 29.2 into D8S1179; widths of 1e30 lost 16 of its 26 peaks.
// A project saved with such a value (the program saved inf back) opens with a notice naming
// what was left out, and calling it again gives every other marker the calls of the good panel;
// the same value in a panel file refuses the file with its line.
TEST(ProjectPanelValues, AValueOutOfRangeIsLeftOutOfAProjectAndRefusesAPanelFile) {
  testsupport::ScopedHome home;
  testsupport::TempDir dir;
  ClSizeStandard standard;
  ASSERT_EQ(standard.LoadFromFile(std::string(ALLOTRACE_PROGRAM_DIR) + "/SizeStd/GS500_LIZ_75-500.xml"), 1);
  ClPanel good;
  ASSERT_TRUE(good.LoadFromFile(kPanelFile.c_str()));
  testsupport::FakeProgress progress;
  std::vector<int> status;

  ClProject called;
  SetCurrentProject(&called);
  ASSERT_TRUE(called.ImportSampleFiles({testsupport::DataPath("osiris/identifiler-3100/Positive_Control.fsa")}, status,
                                       &progress));
  called.SetSizeStandard(&standard);
  called.SetPanel(&good);
  ASSERT_TRUE(called.RunStep(0, 1, &progress));
  const auto goodCalls = CallsByMarker(called);
  // The 26 peaks of the sample dyes, D8S1179 and its neighbours among them.
  size_t peaks = 0;
  for (const auto& [marker, list] : goodCalls) peaks += list.size();
  ASSERT_EQ(peaks, 26u);
  ASSERT_EQ(goodCalls.count("D8S1179"), 1u);
  ASSERT_EQ(goodCalls.count("D21S11"), 1u);
  ASSERT_EQ(goodCalls.count("D7S820"), 1u);
  ASSERT_EQ(goodCalls.count("CSF1PO"), 1u);

  struct Row {
    const char* name;
    std::function<void(ClLocus&)> plant;
    const char* leftOut;     // what the notice names
    const char* fileSearch;  // the planted value in the panel file: the text of bin '12' replaced
    const char* fileValue;
    int fileLine;
    const char* fileWhy;
  } rows[] = {
      {"an inf bin", [](ClLocus& m) { Bin(m, "12")->Size = INFINITY; },
       "marker 'D8S1179': bin '12' left out: bin size 'inf' is out of range (0 to 10000 bp)", "Size = '144.00'",
       "Size = 'inf'", 37, "bin size 'inf' is out of range (0 to 10000 bp) in marker 'D8S1179'"},
      {"a bin of 1e39 bp", [](ClLocus& m) { Bin(m, "12")->DefSize = std::strtof("1e39", nullptr); },
       "marker 'D8S1179': bin '12' left out: bin size 'inf' is out of range (0 to 10000 bp)", "DefSize = '144.00'",
       "DefSize = '1e39'", 37, "bin size '1e39' is out of range (0 to 10000 bp) in marker 'D8S1179'"},
      {"a nan bin", [](ClLocus& m) { Bin(m, "12")->Size = NAN; },
       "marker 'D8S1179': bin '12' left out: bin size 'nan' is out of range (0 to 10000 bp)", "Size = '144.00'",
       "Size = 'nan'", 37, "bin size 'nan' is out of range (0 to 10000 bp) in marker 'D8S1179'"},
      {"a negative bin", [](ClLocus& m) { Bin(m, "12")->Size = -144.0f; },
       "marker 'D8S1179': bin '12' left out: bin size '-144' is out of range (0 to 10000 bp)", "Size = '144.00'",
       "Size = '-144'", 37, "bin size '-144' is out of range (0 to 10000 bp) in marker 'D8S1179'"},
      {"widths of 1e30",
       [](ClLocus& m) {
         for (St_Allele* b : m.GetVector()) b->Left_Binning = b->Right_Binning = 1e30f;
       },
       "marker 'D8S1179': bin '7' left out: bin width '1e+30' is out of range (0 to 10000 bp)",
       "Left_Binning = '0.50'", "Left_Binning = '1e30'", 32,
       "bin width '1e30' is out of range (0 to 10000 bp) in marker 'D8S1179'"},
      {"widths of 1e30 and the boundaries they gave the marker in an older build",
       [](ClLocus& m) {
         for (St_Allele* b : m.GetVector()) b->Left_Binning = b->Right_Binning = 1e30f;
         m.LowerBoundary = 0.0f;
         m.UpperBoundary = 1e30f;
       },
       "marker 'D8S1179': bin '7' left out: bin width '1e+30' is out of range (0 to 10000 bp)", nullptr, nullptr, 0,
       nullptr},
      {"a nan width", [](ClLocus& m) { Bin(m, "12")->Right_Binning = NAN; },
       "marker 'D8S1179': bin '12' left out: bin width 'nan' is out of range (0 to 10000 bp)", nullptr, nullptr, 0,
       nullptr},
      {"an inf boundary", [](ClLocus& m) { m.UpperBoundary = INFINITY; },
       "marker 'D8S1179': its boundary 'inf' is out of range (0 to 10000 bp), recomputed from its bins",
       "<UpperBoundary>178.5<", "<UpperBoundary>inf<", 17,
       "boundary 'inf' is out of range (0 to 10000 bp) in marker 'D8S1179'"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ClPanel planted = good;
    ClLocus* marker = planted.FindLocus("D8S1179", 0);
    ASSERT_NE(marker, nullptr);
    row.plant(*marker);
    // Saved as the program saved it: the value goes into the file.
    called.SetPanel(&planted);
    const std::string path = dir / "planted.KFP";
    ASSERT_TRUE(called.SaveToFile(path, nullptr));

    ClProject opened;
    SetCurrentProject(&opened);
    testsupport::FakeProgress openProgress;
    ASSERT_TRUE(opened.LoadFromFile(path, &openProgress));
    EXPECT_NE(opened.LoadNotice().find(std::string("planted.KFP: the project's panel held values out of range, left out: ") +
                                       row.leftOut),
              std::string::npos)
        << opened.LoadNotice();
    ASSERT_TRUE(opened.RunStep(1, 1, &openProgress));
    auto calls = CallsByMarker(opened);
    auto expected = goodCalls;
    // D8S1179's own peaks may change (with all its bins left out, it keeps no range), and go to no
    // marker; every other marker keeps its calls.
    for (const char* own : {"D8S1179", ""}) {
      calls.erase(own);
      expected.erase(own);
    }
    EXPECT_EQ(calls, expected);
    SetCurrentProject(&called);

    if (!row.fileSearch) continue;
    std::string text = testsupport::ReadText(kPanelFile);
    const size_t at = text.find(row.fileSearch, text.find("<MarkerTitle>D8S1179<"));
    ASSERT_NE(at, std::string::npos);
    text.replace(at, std::strlen(row.fileSearch), row.fileValue);
    const std::string file = dir / "Identifiler_v1.xml";
    testsupport::WriteText(file, text);
    PanelNotices notices;
    ClPanel read;
    EXPECT_FALSE(read.LoadFromFile(file.c_str()));
    ASSERT_EQ(notices.texts.size(), 1u);
    EXPECT_EQ(notices.texts[0],
              "Fail to open XML file! " + file + ": line " + std::to_string(row.fileLine) + ": " + row.fileWhy);
  }
  SetCurrentProject(nullptr);
}
