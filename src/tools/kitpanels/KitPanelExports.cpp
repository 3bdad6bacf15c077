// KitPanelExports.cpp: the kit panels the program ships, made from the public GeneMapper exports.
#include "KitPanelExports.h"

#include <set>

#include "LadderInfoPanel.h"
#include "LadderRunPeaks.h"
#include "panels/ClGeneMapperImport.h"
#include "panels/PanelText.h"

// Lists the source files of the kit panels and turns them into panels ready to be saved. The
// conversion first walks the panel and bin exports, then the ladder descriptions, whose bins come
// from a sized ladder run. Both passes append to the same output and share one set of taken names,
// so the order of the lists decides which of two panels with the same name is kept.
const std::vector<St_KitExport>& KitExports() {
  static const std::vector<St_KitExport> exports = {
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
  return exports;
}

const std::vector<St_LadderKitExport>& LadderKitExports() {
  static const std::vector<St_LadderKitExport> exports = {
      {"osiris/definitions/GlobalFiler_LadderInfo.xml", "osiris/globalfiler-3500-hid/GF_ladder1_A11_01.hid",
       "GS600_LIZ_60-600.xml"},
  };
  return exports;
}

bool ConvertKitExports(const std::string& dataFolder, const std::string& sizeStandardFolder, std::vector<St_KitPanel>& out,
                       std::string& error) {
  // Names are compared in upper case, so two that differ only in case count as one and the first
  // is kept.
  std::set<std::string> taken;
  for (const St_KitExport& e : KitExports()) {
    // A fresh import for each export, so no panels carry over from the pair before.
    ClGeneMapperImport import;
    if (!import.ReadPanelFile(dataFolder + "/" + e.panels) || !import.ReadBinFile(dataFolder + "/" + e.bins)) {
      error = import.error;
      return false;
    }
    for (const GMPanel& record : import.panels) {
      size_t binCount = 0;
      for (const GMMarker& m : record.markers) binCount += m.bins.size();
      // The bin count is tested first, so a panel without bins does not take its name: a later
      // export that has bins for it can still supply the panel.
      if (binCount == 0 || !taken.insert(paneltext::UpperAscii(record.name)).second) continue;
      St_KitPanel kit;
      kit.file = paneltext::ReplaceNonWordChars(record.name, '_') + ".xml";
      kit.panel.PanelName = record.name;
      ConvertGeneMapperPanel(record, kit.panel);
      kit.panel.SortLoci();
      out.push_back(std::move(kit));
    }
  }
  for (const St_LadderKitExport& e : LadderKitExports()) {
    St_LadderKit description;
    LadderPeaksByDye peaks;
    St_KitPanel kit;
    if (!ReadLadderInfo(dataFolder + "/" + e.ladderInfo, description, error) ||
        !SizeLadderRun(dataFolder + "/" + e.ladderRun, sizeStandardFolder + "/" + e.sizeStandard, peaks, error))
      return false;
    // The builder's error names only the locus, so the description's file is put in front; the two
    // steps above already name their file.
    if (!BuildLadderKitPanel(description, peaks, kit.panel, error)) {
      error = std::string(e.ladderInfo) + ", " + error;
      return false;
    }
    // The name is known only once the description is read, so a kit whose name is already taken is
    // still read, sized and built, and a failure there still ends the conversion.
    if (!taken.insert(paneltext::UpperAscii(kit.panel.PanelName)).second) continue;
    kit.file = paneltext::ReplaceNonWordChars(kit.panel.PanelName, '_') + ".xml";
    out.push_back(std::move(kit));
  }
  return true;
}
