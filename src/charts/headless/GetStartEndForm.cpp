// GetStartEndForm.cpp: the start point dialog's rules.
#include "charts/headless/GetStartEndForm.h"

#include "core/TextUtils.h"

GetStartEndForm GetStartEndForm::load(bool automatic, int start) {
  GetStartEndForm form;
  form.Automatic = automatic;
  form.Start = std::to_string(start);
  enabling(form);
  return form;
}

void GetStartEndForm::enabling(GetStartEndForm& form) {
  form.StartEnabled = !form.Automatic;
  form.LabelGrey = form.Automatic;
}

bool GetStartEndForm::validate(const GetStartEndForm& form) {
  try {
    StringToInteger(form.Start);
    return true;
  } catch (const EConvertError&) {
    return false;
  }
}

void GetStartEndForm::store(const GetStartEndForm& form, bool& automatic, int& start) {
  automatic = form.Automatic;
  start = StringToInteger(form.Start);
}
