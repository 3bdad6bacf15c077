// TDlgSampleInfo.cpp: the sample information dialog bound to its rows.
#include "charts/TDlgSampleInfo.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "charts/GridLineDelegate.h"
#include "charts/headless/SampleInfoForm.h"
#include "ui/core/services.h"
#include "ui/qt/qt_convert.h"

// Builds a property/value list with one OK button and fills it from the rows of a SampleInfoForm.
// Execute is the way in: it makes the dialog on the stack, fills it through ShowSample and hands
// it to the dialog runner. The constructor leaves the list empty, so ShowSample has to run before
// the dialog is shown.
TDlgSampleInfo::TDlgSampleInfo(QWidget* owner) : QDialog(owner) {
  setObjectName("DlgSampleInfo");
  setFixedSize(481, 371);
  lvSampleInfo = new QTreeWidget(this);
  lvSampleInfo->setObjectName("lvSampleInfo");
  lvSampleInfo->setColumnCount(2);
  lvSampleInfo->setHeaderLabels({"Property", "Value"});
  lvSampleInfo->setColumnWidth(0, 155);
  lvSampleInfo->setColumnWidth(1, 320);
  lvSampleInfo->header()->setSectionResizeMode(QHeaderView::Interactive);
  lvSampleInfo->setRootIsDecorated(false);
  lvSampleInfo->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lvSampleInfo->setSelectionMode(QAbstractItemView::NoSelection);
  lvSampleInfo->setFixedHeight(321);
  lvSampleInfo->setItemDelegate(new GridLineDelegate(lvSampleInfo));
  Button1 = new QPushButton("&Ok", this);
  Button1->setObjectName("Button1");
  Button1->setDefault(true);
  connect(Button1, &QPushButton::clicked, this, &QDialog::accept);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(Button1);
  buttons->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 8);
  layout->addWidget(lvSampleInfo);
  layout->addStretch(1);
  layout->addLayout(buttons);
}

void TDlgSampleInfo::Execute(const ClSample* sample) {
  // ShowSample takes a reference, so a null sample must be turned away before it is dereferenced
  // below.
  if (!sample || !ui::services().dialogs) return;
  TDlgSampleInfo dialog;
  dialog.ShowSample(*sample);
  ui::services().dialogs->exec(dialog);
}

void TDlgSampleInfo::ShowSample(const ClSample& sample) {
  const SampleInfoForm form = SampleInfoForm::load(sample);
  setWindowTitle(ui::toQString(form.Caption));
  // Clearing first lets ShowSample run again on the same dialog without the old rows staying above
  // the new ones.
  lvSampleInfo->clear();
  for (const auto& [property, value] : form.Rows) {
    // The list as parent appends the row and owns it, so the form's order is kept and clear()
    // deletes the rows.
    auto* row = new QTreeWidgetItem(lvSampleInfo);
    row->setText(0, ui::toQString(property));
    row->setText(1, ui::toQString(value));
  }
}
