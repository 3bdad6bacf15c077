// AlleleEditorForm.h: the "Edit Allele" dialog without its widgets: the label list offered for
// one allele peak (its marker's bins with the peak's own label in size order), the size check
// and what OK writes back into the peak.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "alleles/headless/EditorFormError.h"

class ClPanel;
struct St_AllelePeak;

struct AlleleEditorForm {
  enum Field { FieldSize = 1 };

  std::string marker;               // edMarker
  std::vector<std::string> labels;  // cbLabels items
  std::string label;                // cbLabels text
  int selected = -1;                // the proposed item
  int nearest = -1;                 // the item nearest to the peak's size, selected on drop-down
  std::string size;                 // edSize
  bool confirm = false;             // chkConfirm
  bool confirmEnabled = false;

  // A null panel, or one without the peak's marker, offers the peak's own label alone.
  static AlleleEditorForm load(const St_AllelePeak& peak, ClPanel* panel, bool insert);
  // cbLabelsDropDown: the nearest item becomes the selected one (and the text).
  void dropDown();
  static std::optional<St_EditorFormError> validate(const AlleleEditorForm& form);
  // The allele name (cut to its field) and the size; the tenths follow the size so that sorting
  // and matching see the new place. A checked box confirms; an unchecked one never unconfirms.
  // The size must have passed validate.
  static void store(const AlleleEditorForm& form, St_AllelePeak& peak);
};
