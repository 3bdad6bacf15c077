// PanelManagerRules.cpp
#include "editors/headless/PanelManagerRules.h"

#include <algorithm>
#include <cctype>

#include "panels/ClPanelManager.h"

namespace {
std::string Upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::toupper(c)); });
  return s;
}
}  // namespace

std::string WithoutCustomizedPrefix(const std::string& name) {
  const std::string prefix = CustomizedPanelPrefix;
  return name.compare(0, prefix.size(), prefix) == 0 ? name.substr(prefix.size()) : name;
}

std::string PanelNodeText(const std::string& panelName, En_PanelBranch branch) {
  if (branch == PanelBranchProject) return WithoutCustomizedPrefix(panelName) + "_Project";
  if (branch == PanelBranchCustomized) return WithoutCustomizedPrefix(panelName);
  return panelName;
}

int SampleImageIndex(bool disabled, bool hasScore, int score, bool shown) {
  if (disabled) return 15;
  if (!hasScore) return 2;
  if (score >= 92) return shown ? 10 : 9;
  if (score >= 85) return shown ? 12 : 11;
  return 13;
}

bool CanShowSample(bool disabled, int sizingLevel, bool hasTraces) {
  return !disabled && sizingLevel >= 1 && hasTraces;
}

bool SampleSortsBefore(const St_SampleSortKey& a, const St_SampleSortKey& b, int sortKey) {
  if (sortKey == 0) return a.fileName < b.fileName;
  if (sortKey == 1) {
    if (a.confirmed != b.confirmed) return a.confirmed;
    return a.score > b.score;
  }
  return false;
}

std::string LeavePanelQuestion(bool projectPanel, const std::vector<std::string>& changedMarkers,
                               const std::string& panelName) {
  if (!projectPanel) return "Panel '" + WithoutCustomizedPrefix(panelName) + "' has been changed, save the changes to file ?";
  std::string names;
  for (const std::string& n : changedMarkers) names += (names.empty() ? "" : ",") + n;
  return "The markers(" + names + ") of Project Panel '" + panelName +
         "' has been changed, save the changes to Current and call allele again ?";
}

En_RenameResult CheckMarkerRename(const std::string& oldName, const std::string& newName,
                                  const std::vector<std::string>& panelMarkers) {
  if (newName.empty() || newName == oldName) return RenameNothing;
  const std::string wanted = Upper(newName);
  for (const std::string& m : panelMarkers)
    if (Upper(m) == wanted) return RenameTaken;
  return RenameFree;
}

std::string MarkerExistsMessage(const std::string& name) { return "Marker '" + name + "' already exists!"; }
