// CalibrationForms.cpp: size editor and chart layout options, loaded, checked and stored.
#include "editors/headless/CalibrationForms.h"

#include <algorithm>
#include <cmath>

#include "core/TextUtils.h"
#include "core/UserMessages.h"

// Converts values to editable form fields and back, so a dialog can load a form, let the user
// change it and store the result. The size editor needs validate before store, while the layout
// options are simply clamped.
CaliSizeEditorForm CaliSizeEditorForm::load(int peakScan, float size) {
  CaliSizeEditorForm form;
  form.Peak = std::to_string(peakScan);
  form.Size = size >= 0 ? FormatFloatFixed(size, 1) : std::string();
  form.Fixed = true;
  return form;
}

std::optional<CaliSizeEditorForm::Error> CaliSizeEditorForm::validate(const CaliSizeEditorForm& form) {
  bool valid = false;
  try {
    const double value = StringToFloat(form.Size);
    // Infinity and NaN are refused along with negative whole parts.
    valid = std::isfinite(value) && std::trunc(value) >= 0;
  } catch (const EConvertError&) {
    valid = false;
  }
  if (valid) return std::nullopt;
  return Error{"Invalid value!", "Error", MsgBox::kOk | MsgBox::kIconWarning};
}

void CaliSizeEditorForm::store(const CaliSizeEditorForm& form, float& size, bool& fixed) {
  try {
    size = static_cast<float>(StringToFloat(form.Size));
  } catch (const EConvertError&) {
    // Leaves both outputs untouched, since fixed is set only after the size converts.
    return;  // validate refuses such a text before OK closes
  }
  fixed = form.Fixed;
}

CaliSettingForm CaliSettingForm::load(int rows, int columns, int megabytes) {
  CaliSettingForm form;
  form.Rows = std::clamp(rows, kMinRows, kMaxRows);
  form.Columns = std::clamp(columns, kMinColumns, kMaxColumns);
  form.Megabytes = std::clamp(megabytes, kMinMegabytes, kMaxMegabytes);
  return form;
}

// Clamps again because the fields can change after load: 9 rows are stored as 5, 10 megabytes as
// 50.
void CaliSettingForm::store(const CaliSettingForm& form, int& rows, int& columns, int& megabytes) {
  rows = std::clamp(form.Rows, kMinRows, kMaxRows);
  columns = std::clamp(form.Columns, kMinColumns, kMaxColumns);
  megabytes = std::clamp(form.Megabytes, kMinMegabytes, kMaxMegabytes);
}
