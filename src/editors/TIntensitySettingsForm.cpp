// TIntensitySettingsForm.cpp: the intensity dialog bound to its form.
#include "editors/TIntensitySettingsForm.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "editors/FormDialogParts.h"
#include "editors/headless/PanelDialogForms.h"
#include "ui/core/services.h"

// Lets the user set a minimum and a maximum intensity with two spin boxes of the same range.
// Execute passes the caller's numbers through an IntensitySettingsForm into the boxes and, after
// OK, back the same way.
TIntensitySettingsForm::TIntensitySettingsForm(QWidget* owner) : QDialog(owner) {
  setObjectName("IntensitySettingsForm");
  setWindowTitle("Set Intensity");
  auto spin = [this](const char* name) {
    auto* s = new QSpinBox(this);
    s->setObjectName(name);
    // QSpinBox clamps to this range, so a value from outside it is shown, and after OK read back,
    // as the nearest limit.
    s->setRange(IntensitySettingsForm::kMin, IntensitySettingsForm::kMax);
    s->setSingleStep(10);
    s->setToolTip("(50~32760)");
    return s;
  };
  cseMinIntensity = spin("cseMinIntensity");
  cseMaxIntensity = spin("cseMaxIntensity");
  auto* fields = new QGridLayout;
  fields->addWidget(new QLabel("Minimum Intensity: ", this), 0, 0);
  fields->addWidget(cseMinIntensity, 0, 1);
  fields->addWidget(new QLabel("Maximum Intensity: ", this), 1, 0);
  fields->addWidget(cseMaxIntensity, 1, 1);
  const St_OkCancelButtons buttons = AddOkCancelRow(*this, fields);
  btnOk = buttons.ok;
  btnCancel = buttons.cancel;
  connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
}

bool TIntensitySettingsForm::Execute(int& minimum, int& maximum) {
  TIntensitySettingsForm dialog;
  IntensitySettingsForm form;
  form.load(minimum, maximum);
  dialog.cseMinIntensity->setValue(form.minimum);
  dialog.cseMaxIntensity->setValue(form.maximum);
  // Without a dialog runner the result is the same as for Cancel: false, with both numbers
  // unchanged.
  if (!ui::services().dialogs || ui::services().dialogs->exec(dialog) != QDialog::Accepted) return false;
  form.minimum = dialog.cseMinIntensity->value();
  form.maximum = dialog.cseMaxIntensity->value();
  // The form, not the dialog, writes to the caller's variables, and only on this path.
  form.store(minimum, maximum);
  return true;
}
