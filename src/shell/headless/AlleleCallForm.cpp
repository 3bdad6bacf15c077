// AlleleCallForm.cpp: the score thresholds of the "Additional" page.
#include "shell/headless/AlleleCallForm.h"

#include "core/TextUtils.h"
#include "shell/headless/FloatEntry.h"
#include "model/St_ProjectSettings.h"
#include "shell/headless/DataProcessForm.h"

AlleleCallForm AlleleCallForm::load(const St_ProjectSettings& s) {
  return AlleleCallForm{FormatFloatFixed(s.Options.RejectScore, 2), FormatFloatFixed(s.Options.ConfirmScore, 2)};
}

void AlleleCallForm::store(const AlleleCallForm& form, St_ProjectSettings& s) {
  s.Options.RejectScore = ParseFloatEntry(form.RejectScore);
  s.Options.ConfirmScore = ParseFloatEntry(form.ConfirmScore);
}

std::string AdditionalPageTitle(int analysisType) {
  return "Additional Settings - " + AnalysisTypeName(analysisType) + " Analysis";
}
