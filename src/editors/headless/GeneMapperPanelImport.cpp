// GeneMapperPanelImport.cpp: the GeneMapper import's panel list and conversion.
#include "editors/headless/GeneMapperPanelImport.h"

#include "panels/ClPanel.h"
#include "panels/ClPanelManager.h"

std::vector<St_GeneMapperPanelRow> GeneMapperPanelRows(const std::vector<GMPanel>& panels) {
  std::vector<St_GeneMapperPanelRow> rows;
  for (const GMPanel& p : panels) {
    St_GeneMapperPanelRow row;
    row.name = p.name;
    row.markers = int(p.markers.size());
    for (const GMMarker& m : p.markers) row.bins += int(m.bins.size());
    row.hasBins = row.bins > 0;
    rows.push_back(row);
  }
  return rows;
}

std::vector<ClPanel*> ImportGeneMapperPanels(const std::vector<GMPanel>& panels, std::vector<std::string>* failed) {
  std::vector<ClPanel*> saved;
  for (const GMPanel& record : panels) {
    if (record.selected != 1) continue;
    ClPanel* panel = ClPanelManager::AddPanel(record.name);
    if (!panel) {
      if (failed) failed->push_back(record.name);
      continue;
    }
    ConvertGeneMapperPanel(record, *panel);
    if (ClPanelManager::SavePanel(panel)) {
      saved.push_back(panel);
      continue;
    }
    // Not in the library unless it is on disk: it would be gone at the next start.
    ClPanelManager::DeletePanel(panel);
    if (failed) failed->push_back(record.name);
  }
  return saved;
}
