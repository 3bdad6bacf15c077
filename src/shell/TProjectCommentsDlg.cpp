// TProjectCommentsDlg.cpp: the editor of the open project's comment text.
#include "shell/TProjectCommentsDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/CurrentProject.h"
#include "ui/core/services.h"
#include "ui/qt/qt_convert.h"
#include "ui/qt/qt_dialog_runner.h"

TProjectCommentsDlg::TProjectCommentsDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("ProjectCommentsDlg");
  setWindowTitle("Project Comments");
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("Comments:", this));
  memComments = new QPlainTextEdit(this);
  memComments->setObjectName("memComments");
  memComments->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memComments->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  layout->addWidget(memComments, 1);
  btnOk = new QPushButton("&Ok", this);
  btnOk->setObjectName("btnOk");
  btnOk->setDefault(true);
  btnCancel = new QPushButton("&Cancel", this);
  btnCancel->setObjectName("btnCancel");
  connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnOk);
  buttons->addWidget(btnCancel);
  layout->addLayout(buttons);
  resize(420, 300);
}

bool TProjectCommentsDlg::Execute(std::string& comments) {
  memComments->setPlainText(ui::toQString(comments));
  if (ui::runDialog(*this) != QDialog::Accepted) return false;
  comments = ui::fromQString(memComments->toPlainText());
  SetCurrentProjectModified(ChangeComments);
  return true;
}
