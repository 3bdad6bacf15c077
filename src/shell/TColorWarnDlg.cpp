// TColorWarnDlg.cpp: the dye-count question of the sample loader.
#include "shell/TColorWarnDlg.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ui/qt/qt_convert.h"
#include "ui/qt/qt_dialog_runner.h"

// Asks which of two dye counts a project is to keep and hands back the chosen one. Execute builds
// the dialog, runs it modally and copies the radio choice into form_, which also supplies the
// captions and the resulting count. The constructor has to put both counts into form_ first,
// because the texts made after that are derived from them. The established count is preselected,
// so pressing Enter at once keeps it.
TColorWarnDlg::TColorWarnDlg(int establishedCount, int newCount, QWidget* owner) : QDialog(owner) {
  form_.EstablishedCount = establishedCount;
  form_.NewCount = newCount;
  setObjectName("ColorWarnDlg");
  setWindowTitle("Data Type Conflict");
  setFixedSize(380, 190);
  lbNote = new QLabel("Only ONE type of color number can a project process !", this);
  lbNote->setObjectName("lbNote");
  QFont bold = lbNote->font();
  bold.setBold(true);
  lbNote->setFont(bold);
  lbInfo = new QLabel(ui::toQString(form_.InformationLine()), this);
  lbInfo->setObjectName("lbInfo");
  lbInfo->setWordWrap(true);
  lbChoose = new QLabel("Please choose the samples to load:", this);
  lbChoose->setObjectName("lbChoose");
  rdOldColor = new QRadioButton(ui::toQString(form_.EstablishedCaption()), this);
  rdOldColor->setObjectName("rdOldColor");
  rdOldColor->setChecked(true);
  rbNewColor = new QRadioButton(ui::toQString(form_.NewCaption()), this);
  rbNewColor->setObjectName("rbNewColor");
  btnOk = new QPushButton("OK", this);
  btnOk->setObjectName("btnOk");
  btnOk->setDefault(true);
  connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);

  auto* choices = new QHBoxLayout;
  choices->addSpacing(16);
  choices->addWidget(rdOldColor);
  choices->addWidget(rbNewColor);
  choices->addStretch(1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btnOk);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lbNote);
  layout->addWidget(lbInfo);
  layout->addWidget(lbChoose);
  layout->addLayout(choices);
  layout->addStretch(1);
  layout->addLayout(buttons);
}

// With an established count of 5 and a new one of 6, closing the window or pressing Escape gives 5
// whichever button is marked; 6 needs the second button and OK.
int TColorWarnDlg::Execute(int establishedCount, int newCount) {
  // Above whatever window the load runs under (the progress window while it shows).
  TColorWarnDlg dialog(establishedCount, newCount, QApplication::activeWindow());
  if (ui::runDialog(dialog) != QDialog::Accepted) return establishedCount;
  // The form learns of the choice only here, after OK; until then the radio buttons alone hold it,
  // so KeptCount must not be asked earlier.
  dialog.form_.KeepEstablished = dialog.rdOldColor->isChecked();
  return dialog.form_.KeptCount();
}
