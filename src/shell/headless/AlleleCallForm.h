// AlleleCallForm.h: the "Additional" options page without its widgets: the two peak-score
// thresholds of allele evaluation as the edits show them.
#pragma once

#include <string>

class St_ProjectSettings;

struct AlleleCallForm {
  std::string RejectScore;   // "Reject  < "
  std::string ConfirmScore;  // " Check " .. "< Pass"

  // Each score with two decimals.
  static AlleleCallForm load(const St_ProjectSettings& settings);
  // Throws EStringToFloatConvertError for a text that is not a number (or overflows a float),
  // with nothing stored when the first fails and the reject score stored when only the second does.
  static void store(const AlleleCallForm& form, St_ProjectSettings& settings);
};

// "Additional Settings - <analysis type> Analysis".
std::string AdditionalPageTitle(int analysisType);
