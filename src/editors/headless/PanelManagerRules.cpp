// PanelManagerRules.cpp
#include "editors/headless/PanelManagerRules.h"

#include <algorithm>
#include <cctype>

#include "panels/ClPanelManager.h"
#include "panels/PanelText.h"
#include "ui/forms/HelpPages.h"

namespace {
// Gives the common form for comparing marker names without regard to case; callers upper-case both
// sides. The lambda takes unsigned char because std::toupper is undefined for a negative char,
// which a byte above 127 can be.
std::string Upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::toupper(c)); });
  return s;
}
}  // namespace

// Comparing at most prefix.size() characters from position 0 also works for a name shorter than
// the prefix: it just doesn't match and comes back whole. The match is case-sensitive and one
// prefix is removed at most, so "Customized_Kit1" gives "Kit1".
std::string WithoutCustomizedPrefix(const std::string& name) {
  const std::string prefix = CustomizedPanelPrefix;
  return name.compare(0, prefix.size(), prefix) == 0 ? name.substr(prefix.size()) : name;
}

// "Customized_Kit1" reads "Kit1_Project" under the project branch and "Kit1" under the customised
// one. Under the other branches the name stays as stored, prefix included.
std::string PanelNodeText(const std::string& panelName, En_PanelBranch branch) {
  if (branch == PanelBranchProject) return WithoutCustomizedPrefix(panelName) + "_Project";
  if (branch == PanelBranchCustomized) return WithoutCustomizedPrefix(panelName);
  return panelName;
}

// The order of the tests decides: disabled wins over everything, and a missing score is settled
// before score is read. A score of 90 misses 92 but reaches 85, so it gives 12 when shown and 11
// when not. Below 85 the shown state makes no difference.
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

// The score is quoted only when there are traces as well. A sample scored 80 without traces
// therefore gets the second text, because there is no sized data to check yet.
std::string SampleRefusalMessage(const std::string& fileName, bool hasScore, int score, bool hasTraces) {
  if (hasScore && hasTraces && score < 85)
    return "The size score of sample '" + fileName + "' is " + std::to_string(score) +
           ", below 85: please check its size calibration first!";
  return "No sized data found in sample '" + fileName + "' , please do size calling first!";
}

// Equal entries must yield false in both directions, as std::sort requires of a comparison; the
// strict < and > see to that. File names compare case-sensitively.
bool SampleSortsBefore(const St_SampleSortKey& a, const St_SampleSortKey& b, int sortKey) {
  if (sortKey == 0) return a.fileName < b.fileName;
  if (sortKey == 1) {
    // Confirmation outranks the score: a confirmed sample with 70 comes before an unconfirmed one
    // with 99. Scores are compared only when both flags agree.
    if (a.confirmed != b.confirmed) return a.confirmed;
    return a.score > b.score;
  }
  // An unknown key makes all samples equal, so a stable sort would leave their order alone.
  return false;
}

std::string LeavePanelQuestion(bool projectPanel, const std::vector<std::string>& changedMarkers,
                               const std::string& panelName) {
  // The marker list plays no part here; it is named only in the project panel's question, which
  // also shows the panel name with its prefix.
  if (!projectPanel) return "Panel '" + WithoutCustomizedPrefix(panelName) + "' has been changed, save the changes to file ?";
  std::string names;
  for (const std::string& n : changedMarkers) names += (names.empty() ? "" : ",") + n;
  return "The markers(" + names + ") of Project Panel '" + panelName +
         "' has been changed, save the changes to Current and call allele again ?";
}

// The "nothing to do" test compares exactly, while the search for a taken name ignores case. With
// "D3S1" in the list, typing "d3s1" for another marker gives RenameTaken.
En_RenameResult CheckMarkerRename(const std::string& oldName, const std::string& newName,
                                  const std::vector<std::string>& panelMarkers) {
  if (newName.empty() || newName == oldName) return RenameNothing;
  const std::string wanted = Upper(newName);
  for (const std::string& m : panelMarkers)
    if (Upper(m) == wanted) return RenameTaken;
  return RenameFree;
}

std::string MarkerExistsMessage(const std::string& name) { return "Marker '" + name + "' already exists!"; }

// The items start out false, so a node kind or branch not handled here offers nothing. A template
// panel ends up with export alone and a template marker with no item.
St_PanelPopupItems PanelPopupItems(En_PanelNodeKind kind, En_PanelBranch branch) {
  St_PanelPopupItems items;
  const bool customized = branch == PanelBranchCustomized;
  // Project panels count as editable for intensity and marker edits, but their names and their set
  // of markers are fixed: rename, delete and add need the customised branch.
  const bool editable = customized || branch == PanelBranchProject;
  if (kind == PanelNodePanel) {
    items.rename = items.del = items.addMarker = customized;
    items.exportPanel = true;
    items.intensity = editable;
  } else if (kind == PanelNodeMarker) {
    items.rename = items.del = customized;
    items.edit = editable;
  }
  return items;
}

// Applying this twice changes nothing, so a name typed with or without the prefix ends up the
// same. It undoes WithoutCustomizedPrefix for names of the customised library.
std::string WithCustomizedPrefix(const std::string& name) {
  const std::string prefix = CustomizedPanelPrefix;
  return name.compare(0, prefix.size(), prefix) == 0 ? name : prefix + name;
}

std::string PanelExportFileName(const std::string& panelName) { return paneltext::SafeFileNamePart(panelName); }

// The result and newName go together: newName is empty for PanelRenameNothing and holds the
// prefixed name for the other three results, the two refusals included.
En_PanelRenameResult CheckPanelRename(const std::string& oldName, const std::string& typed, std::string& newName) {
  // Cleared first so that a value left from an earlier call can't be taken for a new name after
  // the early return.
  newName.clear();
  // The typed text is compared with the old name as the user sees it, without the prefix. For
  // "Customized_Kit1", typing "Kit1" is no change.
  if (typed.empty() || typed == WithoutCustomizedPrefix(oldName)) return PanelRenameNothing;
  newName = WithCustomizedPrefix(typed);
  if (ClPanelManager::FindPanel(newName)) return PanelRenameTaken;
  if (ClPanelManager::GetPanelFileName(newName).empty()) return PanelRenameNoFile;
  return PanelRenameFree;
}

std::string PanelExistsMessage(const std::string& panelName) {
  return "Panel '" + WithoutCustomizedPrefix(panelName) + "' already exists!";
}

// The pointers returned are the template panels' own markers, not those of the panel. A marker no
// template knows adds nothing, so the result can be shorter than the panel's list and its
// positions needn't match.
std::vector<ClLocus*> TemplatePreselection(const ClPanel& panel, ClPanelManager& templates) {
  std::vector<ClLocus*> chosen;
  for (const ClLocus* marker : panel.Loci.GetVector()) {
    const std::string name = Upper(marker->MarkerTitle);
    for (ClPanel* t : templates.panels.GetVector()) {
      if (ClLocus* found = t->FindLocus(name, -1)) {
        chosen.push_back(found);
        // Stops at the first template panel with a match; without it a marker found in several
        // templates would be chosen several times.
        break;
      }
    }
  }
  return chosen;
}

// With A and B preselected and B and C returned, A goes to remove and C to insert, while B is left
// untouched. The entries must not be null, since their titles are read.
St_AddMarkerPlan PlanAddMarkers(const std::vector<ClLocus*>& preselection, const std::vector<ClLocus*>& returned) {
  // Matches by title and not by pointer, so the same marker name taken from another template panel
  // counts as still picked.
  auto contains = [](const std::vector<ClLocus*>& list, const ClLocus* m) {
    const std::string name = Upper(m->MarkerTitle);
    return std::any_of(list.begin(), list.end(), [&](const ClLocus* o) { return Upper(o->MarkerTitle) == name; });
  };
  St_AddMarkerPlan plan;
  // The entries of remove come from the preselection. When that holds template markers, the
  // panel's own marker has to be looked up by name.
  for (ClLocus* m : preselection)
    if (!contains(returned, m)) plan.remove.push_back(m);
  for (ClLocus* m : returned)
    if (!contains(preselection, m)) plan.insert.push_back(m);
  return plan;
}

std::string OverlapMessage(const std::vector<std::string>& markerNames) {
  std::string names;
  for (const std::string& n : markerNames) names += (names.empty() ? "" : ",") + n;
  return "Cannot insert the locus (" + names + ") because of overlap!";
}

// No order of the two limits is checked here. An empty result means that the panel already had
// these values throughout.
std::vector<ClLocus*> ApplyMarkerIntensity(ClPanel& panel, int minIntensity, int maxIntensity) {
  std::vector<ClLocus*> changed;
  for (ClLocus* m : panel.Loci.GetVector()) {
    // The comparison has to come before the assignments below, or no marker would ever be seen as
    // changed. A difference in one limit is enough.
    if (m->MinIntensity != minIntensity || m->MaxIntensity != maxIntensity) changed.push_back(m);
    m->MinIntensity = minIntensity;
    m->MaxIntensity = maxIntensity;
  }
  return changed;
}

// The position of an entry is its tag in ShowPanelEditorHelp, so inserting or moving one shifts
// the tags after it. The count constant must grow with the table: with too few entries the rest
// would hold null pointers, which the readers below dereference.
const std::array<St_PanelEditorHelpEntry, kPanelEditorHelpCount>& PanelEditorHelpEntries() {
  // Built once, on the first call, and kept until the program ends, so references to its entries
  // stay valid.
  static const std::array<St_PanelEditorHelpEntry, kPanelEditorHelpCount> entries = {{
      {"Zoom In", "<font color='red'>Draw a box</font> from left to right while holding the left mouse."},
      {"Zoom Out", "<font color='red'>Draw a box</font> from right to left while holding the left mouse."},
      {"Scroll Graphics", "<font color='red'>Move mouse</font> left or right while holding the right mouse."},
      {"", ""},
      {"Insert an Allele", "<font color='red'>Right click</font> at the peak in the chart to Insert Allele."},
      {"Delete an Allele", "<font color='red'>Right click</font> at the allele to select Delete Allele."},
      {"Delete Alleles",
       "<font color='red'>Hold Ctrl key, hold left mouse and move</font> the mouse to select a region (drawn as a cyan "
       "shadow), then <font color='red'>right-click</font> at the mouse to delete alleles covered. The markers that "
       "are covered will be erased as well."},
      {"", ""},
      {"Edit an Allele", "<font color='red'>Right click</font> at the allele to select Edit Allele including bins."},
      {"Move an Allele", "<font color='red'>Hold Shift key</font>, click at the allele and move the mouse."},
      {"", ""},
      {"Create a Marker",
       "<font color='red'>Hold Ctrl key</font> and drag the mouse to select a range (drawn as a cyan shadow),  then "
       "right-click the mouse and select Create Marker."},
      {"Delete a Marker", "<font color='red'>Right-click</font> at the marker title, then select Delete Marker."},
      {"Edit a Marker",
       "<font color='red'>Right-click</font> at the marker title, then select Edit Marker.<br>Or <font "
       "color='red'>double click</font> at the marker title."},
      {"Change a Marker",
       "<font color='red'>Hold Ctrl key, hold left mouse and move</font> the mouse to select a region (drawn as a cyan "
       "shadow),  then right-click the mouse and select Change Marker. You may <font color='green'>split</font> or "
       "<font color='green'>merge</font> a marker by this action."},
      {"", ""},
      {"Move a Marker", "<font color='red'>Hold Shift key</font>, click at the marker and move the mouse."},
      {"Resize a Marker Border",
       "<font color='red'>Hold Shift key</font>, place mouse cursor at the marker's left/right border until it "
       "changes, then hold the <font color='red'>left button</font> and move the mouse."},
      {"Resize a Marker Linearly",
       "<font color='red'>Hold Shift key</font>, place mouse cursor at the marker's left/right border until it "
       "changes, then hold the <font color='red'>right button</font> and move the mouse."},
      {"", ""},
      {"Browse Sample",
       "Click at the left-bottom sample list, then use <font color='red'>Up/Down arrow keys</font> to browse the "
       "samples one by one."},
      {"Multiple Select Samples",
       "Click at the left-bottom sample list, hold <font color='red'>Shift key</font> and click at another sample to "
       "high-light samples continuously, then right click and choose Select.<br>You can also hold <font "
       "color='red'>Control key</font> and click at other samples to select samples discontinuously."},
  }};
  return entries;
}

void ShowPanelEditorHelp(int tag) {
  // The range test must precede the indexing, as operator[] on std::array does no check of its
  // own.
  if (tag < 0 || tag >= kPanelEditorHelpCount) return;
  const St_PanelEditorHelpEntry& e = PanelEditorHelpEntries()[size_t(tag)];
  // An empty title marks a separator, for example tag 3, between the zoom and scroll entries and
  // the allele entries.
  if (!*e.title) return;
  ShowHelpText(kPanelEditorHelpCaption, e.title, e.text);
}

// Separators are passed along too, so both lists keep kPanelEditorHelpCount entries and a title
// and its text share one index.
void ShowAllPanelEditorHelp() {
  std::vector<std::string> titles, texts;
  for (const St_PanelEditorHelpEntry& e : PanelEditorHelpEntries()) {
    titles.emplace_back(e.title);
    texts.emplace_back(e.text);
  }
  ShowHelpList(kPanelEditorHelpCaption, titles, texts, kPanelEditorHelpCount);
}
