// TDlgSortSample.cpp: the sort options dialog bound to its form.
#include "charts/TDlgSortSample.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "core/ClFragConfig.h"
#include "ui/core/services.h"
#include "ui/qt/qt_convert.h"

// Edits the sample sort settings held in FragConfig. Execute fills the widgets through
// LoadSettings, runs the dialog and, only after OK, writes them back through FormClose; in between
// the edited state lives in the widgets alone. FromWidgets turns the widgets into a SortSampleForm
// and serves both the storing and the enabling of the separators edit, so the enabling rule is
// kept in the form and not here.
TDlgSortSample::TDlgSortSample(QWidget* owner) : QDialog(owner) {
  setObjectName("DlgSortSample");
  setWindowTitle("Sort Sample Options");
  setFixedSize(320, 291);
  auto combo = [this](const char* name) {
    auto* box = new QComboBox(this);
    box->setObjectName(name);
    return box;
  };
  auto check = [this](const char* name, const char* caption) {
    auto* box = new QCheckBox(caption, this);
    box->setObjectName(name);
    return box;
  };
  cbOrder1 = combo("cbOrder1");
  cbOrder2 = combo("cbOrder2");
  cbOrder3 = combo("cbOrder3");
  chkAscend = check("chkAscend", "Ascend Sort");
  chkCaseSensitive = check("chkCaseSensitive", "Case Sensitive");
  chkDisabledToBottom = check("chkDisabledToBottom", "Disabled to Bottom");
  chkApplyGroup = check("chkApplyGroup", "Ordered by Group");
  chkIgnorSeparators = check("chkIgnorSeparators", "Ignore Separators in File Name:");
  edIgnorSeparators = new QLineEdit(".-_", this);
  edIgnorSeparators->setObjectName("edIgnorSeparators");
  edIgnorSeparators->setFixedWidth(60);
  cbLadderGroup = check("cbLadderGroup", "Ordered by Reference Ladder");
  cbSpecialToTop = check("cbSpecialToTop", "Special Sample to Top");
  btnOk = new QPushButton("&Ok", this);
  btnOk->setObjectName("btnOk");
  btnOk->setDefault(true);
  btnCancel = new QPushButton("&Cancel", this);
  btnCancel->setObjectName("btnCancel");
  // Buttons in a dialog are auto-default unless told otherwise, and a focused one would take
  // Enter. With this off, Enter means Ok even while Cancel has the focus.
  btnCancel->setAutoDefault(false);
  connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  // clicked is not emitted by setChecked, so loading the settings does not run the handler;
  // LoadSettings sets the edit's enabled state itself.
  connect(chkIgnorSeparators, &QCheckBox::clicked, this, &TDlgSortSample::chkIgnorSeparatorsClick);

  auto* orders = new QGridLayout;
  const char* captions[] = {"First Order:", "Second Order:", "Third Order:"};
  QComboBox* lists[] = {cbOrder1, cbOrder2, cbOrder3};
  for (int i = 0; i < 3; ++i) {
    orders->addWidget(new QLabel(captions[i], this), i, 0);
    orders->addWidget(lists[i], i, 1);
  }
  orders->setColumnStretch(1, 1);
  auto* separators = new QHBoxLayout;
  separators->addWidget(chkIgnorSeparators);
  separators->addWidget(edIgnorSeparators);
  separators->addStretch(1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btnOk);
  buttons->addWidget(btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(orders);
  layout->addSpacing(6);
  for (QCheckBox* box : {chkAscend, chkCaseSensitive, chkDisabledToBottom, chkApplyGroup}) layout->addWidget(box);
  layout->addLayout(separators);
  layout->addWidget(cbLadderGroup);
  layout->addWidget(cbSpecialToTop);
  layout->addStretch(1);
  layout->addLayout(buttons);
}

bool TDlgSortSample::Execute() {
  // Without a dialog runner the result is the same as after Cancel.
  if (!ui::services().dialogs) return false;
  TDlgSortSample dialog;
  dialog.LoadSettings();
  if (ui::services().dialogs->exec(dialog) != QDialog::Accepted) return false;
  // The dialog object outlives exec, so its widgets can still be read here.
  dialog.FormClose();
  return true;
}

void TDlgSortSample::LoadSettings() {
  const SortSampleForm form = SortSampleForm::load(FragConfig);
  QComboBox* lists[] = {cbOrder1, cbOrder2, cbOrder3};
  for (int i = 0; i < 3; ++i) {
    // Refilling moves the current index from -1 to 0 and then to the stored key; the blocker keeps
    // these passing values from anything listening to the list.
    const QSignalBlocker quiet(lists[i]);
    lists[i]->clear();
    for (const char* name : kSortKeyNames) lists[i]->addItem(name);
    // The order is stored as a position in kSortKeyNames, and FromWidgets reads the same position
    // back. Reordering the names would therefore change the meaning of settings already stored.
    lists[i]->setCurrentIndex(form.Orders[i]);
  }
  chkAscend->setChecked(form.Ascend);
  chkCaseSensitive->setChecked(form.CaseSensitive);
  chkDisabledToBottom->setChecked(form.DisabledToBottom);
  chkApplyGroup->setChecked(form.ApplyGroup);
  chkIgnorSeparators->setChecked(form.IgnoreSeparators);
  edIgnorSeparators->setText(ui::toQString(form.Separators));
  edIgnorSeparators->setEnabled(form.SeparatorsEnabled);
}

SortSampleForm TDlgSortSample::FromWidgets() const {
  SortSampleForm form;
  form.Orders = {cbOrder1->currentIndex(), cbOrder2->currentIndex(), cbOrder3->currentIndex()};
  form.Ascend = chkAscend->isChecked();
  form.CaseSensitive = chkCaseSensitive->isChecked();
  form.DisabledToBottom = chkDisabledToBottom->isChecked();
  form.ApplyGroup = chkApplyGroup->isChecked();
  form.IgnoreSeparators = chkIgnorSeparators->isChecked();
  form.Separators = ui::fromQString(edIgnorSeparators->text());
  // No widget supplies SeparatorsEnabled. The form derives it, and this has to come last so that
  // it sees the check box as just read.
  SortSampleForm::enabling(form);
  return form;
}

// The box has already changed when clicked arrives, so FromWidgets sees the new tick.
void TDlgSortSample::chkIgnorSeparatorsClick() { edIgnorSeparators->setEnabled(FromWidgets().SeparatorsEnabled); }

// Stores whatever the widgets hold, without asking how the dialog ended; the caller has to check
// for OK first.
void TDlgSortSample::FormClose() { SortSampleForm::store(FromWidgets(), FragConfig); }
