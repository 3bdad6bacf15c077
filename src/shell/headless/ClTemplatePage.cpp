// ClTemplatePage.cpp: the "Template" options page's lists and handlers.
#include "shell/headless/ClTemplatePage.h"

#include <algorithm>
#include <cctype>

#include "core/ClByteWriter.h"
#include "model/ClProject.h"
#include "model/St_ProjectSettings.h"
#include "panels/ClPanelManager.h"
#include "panels/PanelFiles.h"
#include "panels/ClSizeManager.h"
#include "panels/SortHelpers.h"

namespace {

// Runs an options page on which the user takes the project's own settings or a saved run template,
// adjusts panel, size standard and colour, and saves or deletes templates. The user's choices sit
// in controls, the effective values in settings_. ShowSettings copies settings to controls and
// StoreSettings copies them back, so edits reach the settings only through StoreSettings. The
// controls hold indexes into the name lists, so the lists must be filled before ShowSettings, and
// a refill has to set its index again. Panel and size standard names are matched without regard to
// letter case.
bool SameTextNoCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

int IndexOfNoCase(const std::vector<std::string>& items, const std::string& name) {
  for (size_t i = 0; i < items.size(); ++i)
    if (SameTextNoCase(items[i], name)) return static_cast<int>(i);
  return -1;
}

// Searches the standard library before the customized one, so a name present in both gives the
// standard entry; null when neither has it.
const ClSizeStandard* FindSizeStandardNoCase(const std::string& name) {
  for (ClSizeManager* library : {&ClSizeManager::StandardLibrary(), &ClSizeManager::CustomizedLibrary()})
    for (int i = 0; i < library->standards.GetCount(); ++i)
      if (SameTextNoCase(library->standards.GetAt(i)->GetName(), name)) return library->standards.GetAt(i);
  return nullptr;
}

// The item last selected by a click, in the list filling it belonged to; shared by every page.
struct St_RememberedItem {
  // Filling ids start at 1, so this 0 matches no list until a click has been remembered.
  uint64_t listId = 0;
  int index = -1;
};
St_RememberedItem g_remembered;
uint64_t g_listFillings = 0;

// The panel as its stream bytes, which lets two panels be compared by everything the stream writes
// without a field-by-field test.
std::vector<uint8_t> PanelImage(const ClPanel& panel) {
  ClByteWriter out(En_ByteOrder::Little);
  WritePanelStream(out, panel);
  return out.Take();
}

St_FormError ErrorOf(const std::string& text, int field = -1) {
  return St_FormError{text, "Error", MsgBox::kOk | MsgBox::kIconWarning, field};
}

}  // namespace

// Drops the two reserved sections and sorts the rest. Template indexes on this page refer to this
// sorted order, not to the order of the sections.
std::vector<std::string> ChoosableTemplateNames(const std::vector<std::string>& sections) {
  std::vector<std::string> names;
  for (const std::string& name : sections)
    if (name != kDefaultTemplateSection && name != kLastTemplateSection) names.push_back(name);
  ShellSortStrings(names.data(), static_cast<int>(names.size()), true);
  return names;
}

ClTemplatePage::ClTemplatePage(St_ProjectSettings& settings, const ClProject& project)
    : settings_(settings), project_(project) {
  settings_.AnalysisType = kTemplateAnalysisType;
  LoadTemplateNames();
  FillTemplateList();
  FillPanels();
  FillSizeStandards();
  // Comes last because ShowSettings looks up its indexes in the lists filled above.
  DefaultClick();
}

void ClTemplatePage::LoadTemplateNames() {
  std::vector<std::string> sections;
  ListRunTemplates(sections);
  names_ = ChoosableTemplateNames(sections);
}

void ClTemplatePage::FillTemplateList() {
  // A new id makes an index remembered from an earlier filling invalid; after a save or delete the
  // same index could stand for another template.
  listId_ = ++g_listFillings;
  controls.selected = -1;
}

void ClTemplatePage::FillPanels() {
  const std::string own = settings_.Panel.PanelName;
  panels_ = {kNoneItem};
  // The settings' own panel comes right after "NONE", even when no library has it, and the loop
  // skips its library namesake. With own panel X and libraries holding A, X and B, the list is
  // NONE, X, A, B.
  if (!own.empty()) panels_.push_back(own);
  for (ClPanelManager* library : {&StandardPanelLibrary, &CustomizedPanelLibrary})
    for (int i = 0; i < library->panels.GetCount(); ++i) {
      const std::string name = library->panels.GetAt(i)->GetName();
      if (!SameTextNoCase(name, own)) panels_.push_back(name);
    }
  // A name not found gives -1, which max turns into 0, the "NONE" item.
  controls.panel = std::max(0, IndexOfNoCase(panels_, own));
}

void ClTemplatePage::FillSizeStandards() {
  sizeStandards_ = {kNoneItem};
  for (ClSizeManager* library : {&ClSizeManager::StandardLibrary(), &ClSizeManager::CustomizedLibrary()})
    for (int i = 0; i < library->standards.GetCount(); ++i) sizeStandards_.push_back(library->standards.GetAt(i)->GetName());
  controls.sizeStandard = std::max(0, IndexOfNoCase(sizeStandards_, settings_.SizeStandard.GetName()));
}

std::string ClTemplatePage::SelectedPanelName() const {
  return controls.panel >= 0 && controls.panel < static_cast<int>(panels_.size()) ? panels_[static_cast<size_t>(controls.panel)]
                                                                                   : std::string();
}

std::string ClTemplatePage::SelectedSizeStandardName() const {
  const int i = controls.sizeStandard;
  return i >= 0 && i < static_cast<int>(sizeStandards_.size()) ? sizeStandards_[static_cast<size_t>(i)] : std::string();
}

// Gives a note only when the chosen item is the settings' own panel and the library's panel of
// that name differs in content. An own panel unknown to the libraries gets none, as there is
// nothing to compare it with.
std::string ClTemplatePage::OwnPanelNote() const {
  const std::string& own = settings_.Panel.PanelName;
  if (controls.panel <= 0 || own.empty() || !SameTextNoCase(SelectedPanelName(), own)) return {};
  const ClPanel* library = ClPanelManager::FindPanel(own);
  if (!library) return {};
  // The name is looked up without regard to case: its spelling alone is no adjustment.
  ClPanel same(*library);
  same.PanelName = own;
  if (PanelImage(same) == PanelImage(settings_.Panel)) return {};
  return "The project keeps its own adjusted copy of " + own;
}

// Replaces the settings with the project's, so values loaded from a template are dropped. The list
// selection stays, and a later ListClick loads that template again.
void ClTemplatePage::DefaultClick() {
  controls.templateMode = false;
  controls.nameEnabled = false;
  controls.deleteEnabled = false;
  settings_.Assign(project_);
  ShowSettings();
}

// Picks the row to load in this order: the current selection, the row remembered for this same
// filling, then the first row. With no templates the controls are blanked instead.
std::optional<St_FormError> ClTemplatePage::ListClick() {
  controls.templateMode = true;
  controls.nameEnabled = true;
  std::optional<St_FormError> error;
  const int count = static_cast<int>(names_.size());
  if (controls.selected >= 0 && controls.selected < count) {
    error = SelectItem(controls.selected);
    controls.deleteEnabled = true;
  } else if (g_remembered.listId == listId_ && g_remembered.index >= 0 && g_remembered.index < count) {
    error = SelectItem(g_remembered.index);
  } else if (count > 0) {
    error = SelectItem(0);
  } else {
    controls.name.clear();
    controls.panel = 0;
    controls.sizeStandard = 0;
    controls.stdColor = 0;
    controls.deleteEnabled = false;
  }
  // With an empty list this stores -1, which the index >= 0 test above turns away next time.
  g_remembered = St_RememberedItem{listId_, controls.selected};
  return error;
}

std::optional<St_FormError> ClTemplatePage::SelectItem(int index) {
  if (index < 0 || index >= static_cast<int>(names_.size())) {
    controls.selected = -1;
    return std::nullopt;
  }
  // Set before loading, so a template that fails to load stays selected while the other controls
  // keep their earlier values.
  controls.selected = index;
  std::string why;
  if (!settings_.LoadRunTemplate(names_[static_cast<size_t>(index)], &why)) return ErrorOf(why);
  ShowSettings();
  return std::nullopt;
}

void ClTemplatePage::ShowSettings() {
  controls.name = settings_.GetTemplateName();
  controls.panel = std::max(0, IndexOfNoCase(panels_, settings_.Panel.PanelName));
  controls.sizeStandard = std::max(0, IndexOfNoCase(sizeStandards_, settings_.SizeStandard.GetName()));
  // A colour outside the dye range becomes -1, no choice, which ValidatePage then refuses.
  controls.stdColor = settings_.StdColor >= 0 && settings_.StdColor < kDyeCount ? settings_.StdColor : -1;
}

void ClTemplatePage::StoreSettings() {
  settings_.SetTemplateName(controls.name);
  // "NONE" (always the first item) means no panel: keeping the previous one called the runs
  // with markers the user had just deselected. The panel the settings hold already stays as it
  // is: it may carry the panel editor's adjustments, which the library's panel of that name lacks.
  if (controls.panel == 0) {
    settings_.SetPanel(nullptr);
  } else if (!SameTextNoCase(SelectedPanelName(), settings_.Panel.PanelName)) {
    if (const ClPanel* panel = ClPanelManager::FindPanel(SelectedPanelName())) settings_.SetPanel(panel);
  }
  if (const ClSizeStandard* standard = FindSizeStandardNoCase(SelectedSizeStandardName()))
    settings_.SetSizeStandard(standard);
  settings_.SetStandardColor(controls.stdColor);
  settings_.AnalysisType = kTemplateAnalysisType;
}

// Reports the first problem found, with the field it belongs to. The name counts only in template
// mode, since the project's own settings need none.
std::optional<St_FormError> ClTemplatePage::ValidatePage() const {
  if (controls.templateMode) {
    if (controls.name.empty()) return ErrorOf("Please complete the template name!", tfTemplateName);
    // The name becomes a section of the templates file and a 64-byte field of the project file.
    std::string why;
    if (!IsValidTemplateName(controls.name, &why)) return ErrorOf(why, tfTemplateName);
  }
  // Must precede the dye test, which uses the colour as an index into the name table.
  if (controls.stdColor < 0) return ErrorOf("Please select a standard color!", tfStdColor);
  // A project without samples has no dye count to hold the colour to.
  const int dyes = project_.Samples.DyeCount;
  // Colours count from 0: with 4 dyes, 0 to 3 pass and 4 is refused.
  if (dyes > 0 && controls.stdColor >= dyes)
    return ErrorOf(std::string("Cannot select the standard color '") + kStandardColorNames[controls.stdColor] +
                       "' that the samples do not have!",
                   tfStdColor);
  // Every sample of a run without a size standard fails its size call; say so before the run.
  if (controls.sizeStandard <= 0)
    return ErrorOf("Please select a size standard: with \"NONE\" no sample can be sized!", tfSizeStandard);
  return std::nullopt;
}

// Stores without checking anything; a caller that wants the checks calls ValidatePage first.
void ClTemplatePage::LeavePage() {
  StoreSettings();
  settings_.TargetStep = 2;
}

std::optional<St_FormError> ClTemplatePage::Save() {
  if (auto error = ValidatePage()) return error;
  StoreSettings();
  const std::string name = settings_.GetTemplateName();
  std::string why;
  if (!settings_.SaveRunTemplate(name, &why)) return ErrorOf(why);
  // The saved name may have shifted the sorted order, so the list is read again and the template
  // found by name, here with exact letter case. Selecting it loads the saved template back into
  // the settings.
  LoadTemplateNames();
  FillTemplateList();
  const auto it = std::find(names_.begin(), names_.end(), name);
  if (it != names_.end()) return SelectItem(static_cast<int>(it - names_.begin()));
  return std::nullopt;
}

std::optional<St_FormError> ClTemplatePage::Delete() {
  const int index = controls.selected;
  if (index < 0 || index >= static_cast<int>(names_.size())) return std::nullopt;
  std::string why;
  if (!DeleteRunTemplate(names_[static_cast<size_t>(index)], &why)) return ErrorOf(why);
  LoadTemplateNames();
  FillTemplateList();
  const int count = static_cast<int>(names_.size());
  if (count == 0) return std::nullopt;
  // The next template moves up into the freed index. Deleting index 2 of 3 leaves two names, so
  // min(2, 1) selects the new last one.
  return SelectItem(std::min(index, count - 1));
}

// Refills first, so that panels added to a library since the last filling can be found. An empty
// or unknown name keeps the choice FillPanels made from the settings.
void ClTemplatePage::SelectPanelName(const std::string& name) {
  FillPanels();
  if (name.empty()) return;
  const int i = IndexOfNoCase(panels_, name);
  if (i >= 0) controls.panel = i;
}

// Works as SelectPanelName does: the refill sets the settings' size standard, and a name found in
// the new list overrides it.
void ClTemplatePage::SelectSizeStandardName(const std::string& name) {
  FillSizeStandards();
  if (name.empty()) return;
  const int i = IndexOfNoCase(sizeStandards_, name);
  if (i >= 0) controls.sizeStandard = i;
}
