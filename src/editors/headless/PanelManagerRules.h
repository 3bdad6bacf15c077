// PanelManagerRules.h: the panel manager's tree texts, sample states and questions, kept apart
// from the widgets so they can be checked without a window.
#pragma once

#include <string>
#include <vector>

class ClSample;

enum En_PanelBranch { PanelBranchNone = 0, PanelBranchProject = 1, PanelBranchTemplate = 2, PanelBranchCustomized = 3 };

// A panel node's text: the prefix goes under the project and customised branches, and the
// project branch adds "_Project".
std::string PanelNodeText(const std::string& panelName, En_PanelBranch branch);
// The name without a leading "Customized_".
std::string WithoutCustomizedPrefix(const std::string& name);

// Sample node images: 15 disabled, 9/10 and 11/12 (shown) by sizing score, 13 below 85, 2 none.
int SampleImageIndex(bool disabled, bool hasScore, int score, bool shown);
// A sample can be overlaid when enabled, scored 85 or more and holding called traces.
bool CanShowSample(bool disabled, int sizingLevel, bool hasTraces);
// Sort order: key 0 file name ascending, key 1 confirmed first, then the higher score.
struct St_SampleSortKey {
  std::string fileName;
  bool confirmed = false;
  int score = 0;
};
bool SampleSortsBefore(const St_SampleSortKey& a, const St_SampleSortKey& b, int sortKey);

// The question when a changed panel is left.
std::string LeavePanelQuestion(bool projectPanel, const std::vector<std::string>& changedMarkers,
                               const std::string& panelName);

// Renaming a marker: nothing is to be done (empty or the same name), else whether the
// name is taken by another marker (names compared upper-cased).
enum En_RenameResult { RenameNothing, RenameTaken, RenameFree };
En_RenameResult CheckMarkerRename(const std::string& oldName, const std::string& newName,
                                  const std::vector<std::string>& panelMarkers);
std::string MarkerExistsMessage(const std::string& name);
