// ClTemplatePage.h: the "Template" options page without its widgets: the run templates of the
// templates file, the panel, size-standard and standard-colour lists, and what each control does
// to the edited settings.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/DyeTable.h"
#include "shell/headless/FormError.h"

class ClProject;
class St_ProjectSettings;

// "Fragment (Plant)", the only analysis type the page sets.
inline constexpr int kTemplateAnalysisType = 4;
// The analysis types in the order the disabled "Analysis Type:" box lists them.
inline constexpr int kAnalysisDisplayOrder[7] = {0, 4, 1, 2, 3, 5, 6};
// The box's item for kTemplateAnalysisType.
inline constexpr int kTemplateAnalysisItem = 1;
// The "Standard Color:" box lists every dye of the dye table.
inline constexpr const char* const (&kStandardColorNames)[kDyeCount] = DyeColorNames;
inline constexpr const char* kNoneItem = "NONE";

// The controls a check names in St_FormError::field.
enum En_TemplateField { tfTemplateName = 0, tfStdColor = 1, tfSizeStandard = 2 };

// The run templates that can be chosen: every section but "Default" and "LastTemplate" (exact
// comparison), sorted byte by byte.
std::vector<std::string> ChoosableTemplateNames(const std::vector<std::string>& sections);

class ClTemplatePage {
 public:
  // What the controls show; the page reads the user's edits from here.
  struct St_Controls {
    bool templateMode = false;  // "Select an existing template or create one" (else "Use last template")
    std::string name;           // "Template Name:"
    bool nameEnabled = false;
    bool deleteEnabled = false;
    int selected = -1;  // item of the template list, -1 for none
    int panel = 0;      // item of "Panel:"
    int sizeStandard = 0;
    int stdColor = 0;  // item of "Standard Color:" = dye index, -1 for none
  };

  // settings is the dialog's copy being edited; project gives "Use last template" its settings and
  // the dye count the standard colour must fit. Sets the analysis type to 4, fills the lists and
  // starts in "Use last template".
  ClTemplatePage(St_ProjectSettings& settings, const ClProject& project);

  St_Controls controls;
  const std::vector<std::string>& TemplateNames() const { return names_; }
  const std::vector<std::string>& PanelItems() const { return panels_; }
  const std::vector<std::string>& SizeStandardItems() const { return sizeStandards_; }
  // The panel and size-standard names the selected items stand for ("NONE" included).
  std::string SelectedPanelName() const;
  std::string SelectedSizeStandardName() const;
  // "The project keeps its own adjusted copy of <panel>" while the panel shown is the settings'
  // own copy and it differs from the library's panel of that name (whose later edits never reach
  // it); empty otherwise, also when no library holds that name.
  std::string OwnPanelNote() const;

  // "Use last template": the name and Delete disabled, the project's settings again.
  void DefaultClick();
  // A click on the template list, or on "Select an existing template or create one": template
  // mode; the selected item loaded, else the item remembered from the last click when this list
  // still holds it, else the first item; an empty list empties the name and shows the first
  // item of each box. An error comes only from a template that cannot be read.
  std::optional<St_FormError> ListClick();
  // An item becomes selected: its template is loaded into the settings and shown. A template
  // that cannot be read leaves the settings as they were and says why.
  std::optional<St_FormError> SelectItem(int index);
  // "Save": checked first, then saved under the name and selected in the new list. A refused
  // name or a failed write is reported and changes nothing.
  std::optional<St_FormError> Save();
  // "Delete": the selected template goes at once; the list then selects the same place, or its
  // new last item. A failed deletion leaves the list as it was and says why.
  std::optional<St_FormError> Delete();

  // The settings into the controls.
  void ShowSettings();
  // The controls into the settings. "NONE" as panel clears the settings' panel; a panel or
  // size standard that no library holds (the project's own panel, "NONE" as size standard)
  // leaves the settings' one as it is.
  void StoreSettings();
  // In template mode a name is required and must be one a template section can carry; then a
  // standard colour, one the samples have; then a size standard other than "NONE", without
  // which no sample can be sized.
  std::optional<St_FormError> ValidatePage() const;
  // Leaving the page stores it and sets the settings' step field to 2.
  void LeavePage();

  void FillPanels();
  void FillSizeStandards();
  // After a manager closed with OK: the lists again, and the manager's choice selected when it
  // has one.
  void SelectPanelName(const std::string& name);
  void SelectSizeStandardName(const std::string& name);

 private:
  void LoadTemplateNames();
  void FillTemplateList();

  St_ProjectSettings& settings_;
  const ClProject& project_;
  std::vector<std::string> names_;
  std::vector<std::string> panels_;
  std::vector<std::string> sizeStandards_;
  // Which filling of the list this is, so a remembered item is found in that list only.
  uint64_t listId_ = 0;
};
