// ShippedPanelsTest.cpp: the panels shipped in resources/Panel are the public GeneMapper exports
// converted by our own import (the kit_panels tool writes them), and the program starts with
// them in its library.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "KitPanelExports.h"
#include "panels/ClGeneMapperImport.h"
#include "panels/ClPanelManager.h"
#include "panels/PanelFiles.h"
#include "FakeLibraryPrompt.h"
#include "testsupport/TestSupport.h"

namespace fs = std::filesystem;

namespace {

const std::string kPanelFolder = std::string(ALLOTRACE_TEST_SOURCE) + "/../../resources/Panel";

}  // namespace

// The kit_panels tool writes these files; nothing else may lie in the folder.
TEST(ShippedPanels, AreTheGeneMapperExportsConverted) {
  std::vector<St_KitPanel> converted;
  std::string error;
  ASSERT_TRUE(ConvertKitExports(testsupport::DataPath(""), converted, error)) << error;
  EXPECT_EQ(converted.size(), 29u);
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
  std::vector<St_KitPanel> converted;
  std::string error;
  ASSERT_TRUE(ConvertKitExports(testsupport::DataPath(""), converted, error)) << error;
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
  EXPECT_EQ(marked, 29);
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

// The build copies resources/ into the program folder (target allotrace_resources).
TEST(ShippedPanels, TheProgramFolderOffersThemAll) {
  MessageCapture quiet;
  testsupport::TempDir data;
  ASSERT_TRUE(fs::is_directory(std::string(ALLOTRACE_PROGRAM_DIR) + "/Panel")) << "build the allotrace_resources target first";
  EXPECT_EQ(ClPanelManager::LoadLibraries(ALLOTRACE_PROGRAM_DIR, data.Path()), 29);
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
