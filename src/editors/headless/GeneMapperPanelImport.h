// GeneMapperPanelImport.h: what the GeneMapper import dialog shows of its records and how the
// ticked records become customised panels.
#pragma once

#include <string>
#include <vector>

#include "panels/ClGeneMapperImport.h"

class ClPanel;

// One row of the panel list: a panel with no bins at all has no counts and cannot be ticked.
struct St_GeneMapperPanelRow {
  std::string name;
  int markers = 0;
  int bins = 0;
  bool hasBins = false;
};
std::vector<St_GeneMapperPanelRow> GeneMapperPanelRows(const std::vector<GMPanel>& panels);

// Each record whose selected byte is 1 becomes a customised panel: added to the customised
// library under its name (or the one the user gives on a clash; skipped when declined or when
// the name gives no safe file), its markers and bins converted, saved. Returns the panels
// saved; failed lists the names that could not be added or saved.
std::vector<ClPanel*> ImportGeneMapperPanels(const std::vector<GMPanel>& panels, std::vector<std::string>* failed);
