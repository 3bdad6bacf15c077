// SetAxisForm.cpp: the axis range dialog's rules.
#include "charts/headless/SetAxisForm.h"

SetAxisForm SetAxisForm::load(int xMin, int xMax, int yMin, int yMax, bool fixY, bool fixX) {
  SetAxisForm form;
  form.XMin = xMin;
  form.XMax = xMax;
  form.YMin = yMin;
  form.YMax = yMax;
  form.FixX = fixX;
  form.FixY = fixY;
  enabling(form);
  return form;
}

void SetAxisForm::enabling(SetAxisForm& form) {
  form.XEnabled = form.FixX;
  form.YEnabled = form.FixY;
}

std::optional<SetAxisField> SetAxisForm::validate(const SetAxisForm& form) {
  if (form.FixX && form.XMax <= form.XMin) return SetAxisField::MaxX;
  if (form.FixY && form.YMax <= form.YMin) return SetAxisField::MaxY;
  return std::nullopt;
}
