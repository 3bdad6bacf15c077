// PanelManagerRules.h: the panel manager's tree texts, sample states and questions, kept apart
// from the widgets so they can be checked without a window.
#pragma once

#include <array>
#include <string>
#include <vector>

class ClLocus;
class ClPanel;
class ClPanelManager;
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
// Why a sample cannot be overlaid: a sample sized below 85 gives its score (its sizing is what
// to check, not missing), any other the request to size it first.
std::string SampleRefusalMessage(const std::string& fileName, bool hasScore, int score, bool hasTraces);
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

// ---- Commands

// The panel tree's popup: which items show (and work) for the selected node.
enum En_PanelNodeKind { PanelNodeOther = 0, PanelNodePanel, PanelNodeMarker };
struct St_PanelPopupItems {
  bool rename = false, edit = false, del = false, exportPanel = false, addMarker = false, intensity = false;
  bool operator==(const St_PanelPopupItems&) const = default;
};
St_PanelPopupItems PanelPopupItems(En_PanelNodeKind kind, En_PanelBranch branch);

// A typed panel name as the customised library keeps it: "Customized_" in front unless there.
std::string WithCustomizedPrefix(const std::string& name);
// The export dialog's proposal: characters a file name cannot hold become "_".
std::string PanelExportFileName(const std::string& panelName);

// Renaming a panel to what the user typed (shown without the prefix): nothing for an empty or
// unchanged text, taken when a panel of either library has the prefixed name, refused when the
// name gives no file inside the customised folder; newName is the prefixed name.
enum En_PanelRenameResult { PanelRenameNothing, PanelRenameTaken, PanelRenameNoFile, PanelRenameFree };
En_PanelRenameResult CheckPanelRename(const std::string& oldName, const std::string& typed, std::string& newName);
std::string PanelExistsMessage(const std::string& panelName);

// "Add Marker": for each marker of the panel, in order, the marker of that name (any dye,
// upper-cased) of the first template panel that has one.
std::vector<ClLocus*> TemplatePreselection(const ClPanel& panel, ClPanelManager& templates);
// What the returned selection changes: preselected markers no longer picked go, newly picked
// ones come (names compared upper-cased).
struct St_AddMarkerPlan {
  std::vector<ClLocus*> remove, insert;
};
St_AddMarkerPlan PlanAddMarkers(const std::vector<ClLocus*>& preselection, const std::vector<ClLocus*>& returned);
std::string OverlapMessage(const std::vector<std::string>& markerNames);

// Every marker gets the intensity range; returns those whose values changed.
std::vector<ClLocus*> ApplyMarkerIntensity(ClPanel& panel, int minIntensity, int maxIntensity);

// ---- Help

inline constexpr const char* kPanelEditorHelpCaption = "Panel Editor Action Help";
inline constexpr int kPanelEditorHelpCount = 22;
struct St_PanelEditorHelpEntry {
  const char* title;
  const char* text;
};
// In menu order; the empty entries become separators.
const std::array<St_PanelEditorHelpEntry, kPanelEditorHelpCount>& PanelEditorHelpEntries();
// The help window for the entry with this tag; nothing for a separator or a tag out of range.
void ShowPanelEditorHelp(int tag);
// "List All Actions" and "Hot Keys": every entry.
void ShowAllPanelEditorHelp();
