// ShippedPanelsTest.cpp: the panels shipped in resources/Panel are the public GeneMapper exports
// converted by our own import, and the program starts with them in its library.
//
// With ALLOTRACE_REGENERATE_RESOURCES=1 the test writes the files instead of comparing them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "panels/ClGeneMapperImport.h"
#include "panels/ClPanelManager.h"
#include "panels/PanelFiles.h"
#include "panels/PanelText.h"
#include "FakeLibraryPrompt.h"
#include "testsupport/KitDefinitions.h"
#include "testsupport/TestSupport.h"

namespace fs = std::filesystem;

namespace {

const std::string kPanelFolder = std::string(ALLOTRACE_TEST_SOURCE) + "/../../resources/Panel";

// Panel and bin exports, in the order in which a panel name is first taken: the NGM file repeats
// the AmpFLSTR and Promega panels. The one-marker NMI01 export is left out: its bin file names
// another panel, so it has no bins.
const std::pair<const char*, const char*> kExports[] = {
    {"seqinr-abif/AmpFLSTR_Panels_v1.txt", "seqinr-abif/AmpFLSTR_Bins_v1.txt"},
    {"seqinr-abif/Promega_Panels_v1.txt", "seqinr-abif/Promega_Bins_v1.txt"},
    {"seqinr-abif/Prototype_PowerPlex_EP01_Pa.txt", "seqinr-abif/Prototype_PowerPlex_EP01_Bins.txt"},
    {"seqinr-abif/NGM_Pa.txt", "seqinr-abif/NGM_Bins.txt"},
    {"osiris/genemapper-panels/GenePrint_24_Panels_v1.0.txt", "osiris/genemapper-panels/GenePrint_24_Bins_v1.0.txt"},
    {"osiris/genemapper-panels/HID_COrDIS_Plus_Panels.txt", "osiris/genemapper-panels/HID_COrDIS_Plus_bins.txt"},
    {"osiris/genemapper-panels/Investigator24plexPanels.txt", "osiris/genemapper-panels/Investigator24plexBins.txt"},
    {"osiris/genemapper-panels/MRY_Prime_Kits_v1.1_Panels.txt",
     "osiris/genemapper-panels/MRY_Prime_Kits_v1.1_MRY_Prime_Bins_v1.1_bins.rev1.txt"},
    {"osiris/genemapper-panels/PowerPlex_Fusion_6C_Panels_IDX_v1.2.txt",
     "osiris/genemapper-panels/PowerPlex_Fusion_6C_Bins_IDX_v1.2.txt"},
    {"osiris/genemapper-panels/PowerPlex_Fusion_Panels_IDX_v1.0.txt",
     "osiris/genemapper-panels/PowerPlex_Fusion_Bins_IDX_v1.0.txt"},
    {"osiris/genemapper-panels/PowerPlex_S5_Panels.txt", "osiris/genemapper-panels/PowerPlex_S5_binset_bins.txt"},
    {"osiris/genemapper-panels/Yfiler_Plus_Panel_v3.txt", "osiris/genemapper-panels/Yfiler_Plus_Bins_v3.txt"},
};

// Kit panels whose bins carry the kit's allelic ladder: its alleles stand high, the bins it
// lacks low, so that the major adjustment anchors each marker on the ladder's own pattern.
const std::pair<const char*, const char*> kLadders[] = {
    {"Identifiler_v1", "osiris/definitions/Identifiler_LadderInfo.xml"},
};
constexpr std::uint16_t kLadderBinHeight = 1000, kOtherBinHeight = 1;

void MarkLadderBins(ClPanel& panel, const std::string& ladder) {
  const testsupport::Genotypes kit = testsupport::LadderAllelesOfKit(ladder);
  for (ClLocus* marker : panel.Loci.GetVector()) {
    const auto alleles = kit.find(marker->MarkerTitle);
    EXPECT_NE(alleles, kit.end()) << marker->MarkerTitle;
    for (St_Allele* bin : marker->GetVector())
      bin->AlleleReservedBlock.Height =
          alleles != kit.end() && alleles->second.count(bin->Label) ? kLadderBinHeight : kOtherBinHeight;
  }
}

struct Converted {
  std::string file;
  ClPanel panel;
};

// Every panel with bins, converted as the panel manager converts an import, and sorted as
// saving sorts it.
std::vector<Converted> ConvertExports() {
  std::vector<Converted> out;
  std::set<std::string> taken;
  for (auto [panels, bins] : kExports) {
    ClGeneMapperImport import;
    EXPECT_TRUE(import.ReadPanelFile(testsupport::DataPath(panels))) << panels << ": " << import.error;
    EXPECT_TRUE(import.ReadBinFile(testsupport::DataPath(bins))) << bins << ": " << import.error;
    for (const GMPanel& record : import.panels) {
      size_t binCount = 0;
      for (const GMMarker& m : record.markers) binCount += m.bins.size();
      if (binCount == 0 || !taken.insert(paneltext::UpperAscii(record.name)).second) continue;
      Converted c;
      c.file = paneltext::ReplaceNonWordChars(record.name, '_') + ".xml";
      c.panel.PanelName = record.name;
      ConvertGeneMapperPanel(record, c.panel);
      c.panel.SortLoci();
      for (auto [name, ladder] : kLadders)
        if (record.name == name) MarkLadderBins(c.panel, ladder);
      out.push_back(std::move(c));
    }
  }
  return out;
}

}  // namespace

TEST(ShippedPanels, AreTheGeneMapperExportsConverted) {
  const bool regenerate = std::getenv("ALLOTRACE_REGENERATE_RESOURCES") != nullptr;
  std::vector<Converted> converted = ConvertExports();
  EXPECT_EQ(converted.size(), 29u);
  std::set<std::string> expectedFiles;
  for (Converted& c : converted) {
    SCOPED_TRACE(c.file);
    std::string path = kPanelFolder + "/" + c.file;
    EXPECT_TRUE(expectedFiles.insert(c.file).second) << "two panels share a file name";
    if (regenerate) {
      fs::create_directories(kPanelFolder);
      ASSERT_TRUE(SavePanelFile(c.panel, path));
    }
    EXPECT_EQ(testsupport::ReadText(path), BuildPanelXml(c.panel));
  }
  // Nothing else lies in the folder.
  for (const auto& e : fs::directory_iterator(kPanelFolder))
    EXPECT_TRUE(expectedFiles.count(e.path().filename().string())) << e.path();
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
