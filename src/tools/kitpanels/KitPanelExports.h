// KitPanelExports.h: the kit panels the program ships, made from the public GeneMapper exports
// by the program's own import, as the panel manager's "Import ABI Panels" makes them, and from
// the public ladder descriptions of kits that have no such export, with their ladder runs.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "panels/ClPanel.h"

// A panel file and its bin file, relative to the shared data folder.
struct St_KitExport {
  const char* panels;
  const char* bins;
};

// The exports in the order in which a panel name is first taken: the NGM file repeats the
// AmpFLSTR and Promega panels. The one-marker NMI01 export is left out: its bin file names
// another panel, so it has no bins.
const std::vector<St_KitExport>& KitExports();

// A kit's ladder description, its ladder run and the size standard of that run (a file of the
// size-standard folder), the first two relative to the shared data folder.
struct St_LadderKitExport {
  const char* ladderInfo;
  const char* ladderRun;
  const char* sizeStandard;
};

// The kits whose panels are made from their ladder descriptions: GlobalFiler.
const std::vector<St_LadderKitExport>& LadderKitExports();

struct St_KitPanel {
  std::string file;  // the file name under resources/Panel
  ClPanel panel;
};

// Every panel with bins of the exports under dataFolder, converted and sorted as saving sorts
// it, a name taken once, then the panels of the ladder descriptions, their ladder runs sized
// with the standards of sizeStandardFolder. False, with the file and the reason in error, when
// an export cannot be read; the panels made so far stay.
bool ConvertKitExports(const std::string& dataFolder, const std::string& sizeStandardFolder, std::vector<St_KitPanel>& out,
                       std::string& error);
