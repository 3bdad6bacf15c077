// ShippedPanelsTest.cpp: the panels shipped in resources/Panel are the public GeneMapper exports
// converted by our own import (the kit_panels tool writes them), and the program starts with
// them in its library.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>

#include "KitPanelExports.h"
#include "core/DyeTable.h"
#include "panels/ClGeneMapperImport.h"
#include "panels/ClPanelManager.h"
#include "panels/PanelFiles.h"
#include "FakeLibraryPrompt.h"
#include "testsupport/TestSupport.h"

namespace fs = std::filesystem;

namespace {

const std::string kPanelFolder = std::string(ALLOTRACE_TEST_SOURCE) + "/../../resources/Panel";
const std::string kSizeStandardFolder = std::string(ALLOTRACE_TEST_SOURCE) + "/../../resources/SizeStd";

// The kit panels as the kit_panels tool makes them, made once: the ladder-run kits are sized.
const std::vector<St_KitPanel>& ConvertedKits() {
  static const std::vector<St_KitPanel> kits = [] {
    std::vector<St_KitPanel> out;
    std::string error;
    EXPECT_TRUE(ConvertKitExports(testsupport::DataPath(""), kSizeStandardFolder, out, error)) << error;
    return out;
  }();
  return kits;
}

// Sizes, widths and boundaries read from a panel are finite, not negative and at most 10,000 bp.
void ExpectPanelNumbersInRange(const ClPanel& panel) {
  const auto ok = [](float v) { return std::isfinite(v) && v >= 0.0f && v <= 10000.0f; };
  for (const ClLocus* m : panel.Loci.GetVector()) {
    EXPECT_TRUE(ok(m->LowerBoundary) && ok(m->UpperBoundary)) << m->MarkerTitle;
    for (const St_Allele* b : m->GetVector())
      EXPECT_TRUE(ok(b->Size) && ok(b->DefSize) && ok(b->Left_Binning) && ok(b->Right_Binning))
          << m->MarkerTitle << " " << b->Label;
  }
}

struct GMLine {
  int dye;
  float min, max;
};

// The markers of a GeneMapper panel file as its lines give them: the dye word (the first column
// after the name that is a colour's) and the size range after it.
std::map<std::string, GMLine> GeneMapperMarkers(const std::string& path) {
  const std::map<std::string, int> colours = {{"blue", 0},   {"green", 1},  {"yellow", 2},
                                              {"red", 3},    {"orange", 4}, {"purple", 5}};
  std::map<std::string, GMLine> out;
  for (const std::string& line : SplitTextLines(testsupport::ReadText(path))) {
    const std::vector<std::string> c = SplitGeneMapperColumns(line);
    for (size_t i = 1; i + 2 < c.size(); ++i) {
      std::string word = c[i];
      for (char& ch : word) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      const auto colour = colours.find(word);
      if (colour == colours.end()) continue;
      out[c[0]] = {colour->second, std::stof(c[i + 1]), std::stof(c[i + 2])};
      break;
    }
  }
  return out;
}

}  // namespace

// The kit_panels tool writes these files; nothing else may lie in the folder.
TEST(ShippedPanels, AreTheGeneMapperExportsConverted) {
  const std::vector<St_KitPanel>& converted = ConvertedKits();
  EXPECT_EQ(converted.size(), 30u);
  std::set<std::string> expectedFiles;
  for (const St_KitPanel& c : converted) {
    SCOPED_TRACE(c.file);
    EXPECT_TRUE(expectedFiles.insert(c.file).second) << "two panels share a file name";
    EXPECT_EQ(testsupport::ReadText(kPanelFolder + "/" + c.file), BuildPanelXml(c.panel));
  }
  for (const auto& e : fs::directory_iterator(kPanelFolder))
    EXPECT_TRUE(expectedFiles.count(e.path().filename().string())) << e.path();
}

// Every kit panel carries its ladder: every marker has bins marked as ladder alleles, every
// other bin is marked as one the ladder lacks, none is left without a mark.
TEST(ShippedPanels, EveryKitPanelMarksItsLadderBins) {
  const std::vector<St_KitPanel>& converted = ConvertedKits();
  int marked = 0, unmarkedMarkers = 0;
  for (const St_KitPanel& c : converted) {
    SCOPED_TRACE(c.file);
    int ladder = 0, other = 0, none = 0;
    for (const ClLocus* m : c.panel.Loci.GetVector()) {
      bool any = false;
      for (const St_Allele* b : m->GetVector()) {
        const auto h = b->AlleleReservedBlock.Height;
        ladder += h == kLadderBinHeight;
        other += h == kNonLadderBinHeight;
        none += h == 0;
        any = any || h == kLadderBinHeight;
      }
      if (!any) {
        ++unmarkedMarkers;
        ADD_FAILURE() << m->MarkerTitle << " has no ladder bin";
      }
    }
    EXPECT_EQ(none, 0);
    EXPECT_GT(ladder, 0);
    marked += ladder > 0;
  }
  EXPECT_EQ(marked, 30);
  EXPECT_EQ(unmarkedMarkers, 0);
}

// The import keeps a kit's bins where its files put them, uneven steps too: Identifiler's
// D2S1338 bin 18 lies at 319.31 bp, 2 bp above 17 and 6 below 19, where every other step of the
// marker is its repeat of 4 bp.
TEST(ShippedPanels, BinsStayWhereTheKitFilesPutThem) {
  ClPanel panel;
  ASSERT_TRUE(panel.LoadFromFile((kPanelFolder + "/Identifiler_v1.xml").c_str()));
  const ClLocus* marker = panel.FindLocus("D2S1338", -1);
  ASSERT_NE(marker, nullptr);
  ASSERT_EQ(marker->n_NucleotideRepeats, 4);
  ASSERT_GE(marker->GetCount(), 2);
  for (int i = 1; i < marker->GetCount(); ++i) {
    const St_Allele& below = *marker->GetAt(i - 1);
    const St_Allele& bin = *marker->GetAt(i);
    SCOPED_TRACE(std::string(below.Label) + " to " + bin.Label);
    const std::string step = std::string(below.Label) + ">" + bin.Label;
    const float expected = step == "17>18" ? 2.0f : step == "18>19" ? 6.0f : 4.0f;
    EXPECT_NEAR(bin.Size - below.Size, expected, 0.005f);
    if (std::string(bin.Label) == "18") {
      EXPECT_FLOAT_EQ(bin.Size, 319.31f);
    }
  }
}

// The panels of the six-dye kits: every marker on its GeneMapper file's dye (a purple marker was
// put on Blue, over the blue markers), and two markers of one dye overlap only where the file
// has them overlap.
TEST(ShippedPanels, SixDyeKitsKeepEveryMarkerOnItsOwnDye) {
  struct Row {
    const char* shipped;
    const char* geneMapper;
    std::set<std::string> purple;
  } rows[] = {
      {"PowerPlex_Fusion_6C_Panels_IDX_v1_2.xml", "PowerPlex_Fusion_6C_Panels_IDX_v1.2.txt",
       {"DYS391", "FGA", "DYS576", "DYS570"}},
      {"24plex_Panels_v2.xml", "Investigator24plexPanels.txt",
       {"QS1", "D16S539", "CSF1PO", "D13S317", "D5S818", "D7S820", "QS2"}},
      {"MRY_Prime_v1_1.xml", "MRY_Prime_Kits_v1.1_Panels.txt", {"DYS438", "DYS576", "DYF387S1", "DYS627", "DYS449"}},
      {"Yfiler_Plus_Panel_v3.xml", "Yfiler_Plus_Panel_v3.txt", {"DYS393", "DYS439", "DYS481", "DYF387S1", "DYS533"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.shipped);
    MessageCapture quiet;
    ClPanel panel;
    ASSERT_TRUE(panel.LoadFromFile((kPanelFolder + "/" + row.shipped).c_str()));
    const auto file = GeneMapperMarkers(testsupport::DataPath("osiris/genemapper-panels/") + row.geneMapper);
    const std::vector<ClLocus*>& markers = panel.Loci.GetVector();
    ASSERT_EQ(markers.size(), file.size());
    std::set<std::string> purple;
    for (const ClLocus* m : markers) {
      const auto line = file.find(m->MarkerTitle);
      ASSERT_NE(line, file.end()) << m->MarkerTitle;
      EXPECT_EQ(m->DyeIndex, line->second.dye) << m->MarkerTitle;
      if (m->DyeIndex == kSixthDye) purple.insert(m->MarkerTitle);
    }
    EXPECT_EQ(purple, row.purple);
    for (const ClLocus* a : markers)
      for (const ClLocus* b : markers) {
        if (a >= b || a->DyeIndex != b->DyeIndex) continue;
        const bool overlap = a->LowerBoundary < b->UpperBoundary && b->LowerBoundary < a->UpperBoundary;
        const GMLine& fa = file.at(a->MarkerTitle);
        const GMLine& fb = file.at(b->MarkerTitle);
        const bool fileOverlap = fa.dye == fb.dye && fa.min < fb.max && fb.min < fa.max;
        EXPECT_TRUE(!overlap || fileOverlap) << a->MarkerTitle << " and " << b->MarkerTitle;
      }
    ExpectPanelNumbersInRange(panel);
  }
}

// The build copies resources/ into the program folder (target allotrace_resources).
TEST(ShippedPanels, TheProgramFolderOffersThemAll) {
  MessageCapture quiet;
  testsupport::TempDir data;
  ASSERT_TRUE(fs::is_directory(std::string(ALLOTRACE_PROGRAM_DIR) + "/Panel")) << "build the allotrace_resources target first";
  EXPECT_EQ(ClPanelManager::LoadLibraries(ALLOTRACE_PROGRAM_DIR, data.Path()), 30);
  ClPanel* identifiler = ClPanelManager::FindPanel("Identifiler_v1");
  ASSERT_NE(identifiler, nullptr);
  EXPECT_EQ(identifiler->Loci.GetCount(), 16);
  ClLocus* amel = identifiler->FindLocus("AMEL", 3);
  ASSERT_NE(amel, nullptr);
  EXPECT_EQ(amel->GetCount(), 2);
  EXPECT_NE(ClPanelManager::FindStandardPanel("Fusion_6C"), nullptr);
  EXPECT_TRUE(fs::is_directory(data / "Customized Panel"));
  ClPanelManager::LoadLibraries("/nonexistent", data.Path());
}
