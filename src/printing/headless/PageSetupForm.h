// PageSetupForm.h: the fields, rules and checks of the "Page Setup" dialog, without widgets.
#pragma once

#include <optional>
#include <string>

#include "printing/headless/St_PageSetupOption.h"

enum class PageSetupField { Width, Height, MarginLeft, MarginRight, MarginTop, MarginBottom };

struct PageSetupForm {
  St_PageSetupOption Page;  // the dialog's own record, updated by every valid box
  std::string Width, Height;  // box texts in millimetres
  std::string MarginLeft, MarginRight, MarginTop, MarginBottom;
  bool SizeReadOnly = true;  // the width and height boxes are editable for "Custom Size" only
  bool PortraitEnabled = true;
};

// A refused box: the message as the dialog shows it (caption "Input Error", warning icon), and
// the box to focus with its text selected.
struct PageSetupError {
  std::string text;
  PageSetupField field;
};

// Copies the record, shows the margins, stores a custom size in row 0 of the paper table,
// applies the paper and the orientation; a landscape-only report selects "Landscape" and
// disables "Portrait".
void LoadPageSetup(PageSetupForm& form, const St_PageSetupOption& page);
// A paper chosen from the list (or applied again when the dialog shows): its size from the
// table into the record and the two boxes.
void ApplyPaperSize(PageSetupForm& form, int paperIndex);
void ChooseOrientation(PageSetupForm& form, bool portrait);
// Checks one box, or all six in order when field is empty, storing each valid value (rounded
// to hundredths of a millimetre) before the next is checked; stops at the first refusal.
std::optional<PageSetupError> ValidatePageSetup(PageSetupForm& form, std::optional<PageSetupField> field = std::nullopt);
// "%.1f" of hundredths of a millimetre.
std::string MillimetreText(int hundredths);
// The shortest text that reads back as the number ("2.6", "558.7", "0.9").
std::string BoundText(double value);
