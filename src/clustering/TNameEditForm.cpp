// TNameEditForm.cpp: the name editor's rows and its OK.
#include "clustering/TNameEditForm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "clustering/headless/NameEditRules.h"
#include "ui/qt/qt_convert.h"

TNameEditForm::TNameEditForm(QWidget* owner, bool suffixMode, std::vector<std::string> names)
    : QDialog(owner), SuffixMode(suffixMode), keys_(NameEditKeys(names, suffixMode)) {
  setObjectName("NameEditForm");
  setWindowTitle("Group Name Edit");
  auto* top = new QVBoxLayout(this);
  auto* title = new QLabel(" Name Edit", this);
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  top->addWidget(title);

  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  auto* list = new QWidget;
  auto* grid = new QGridLayout(list);
  grid->setHorizontalSpacing(2);
  grid->setVerticalSpacing(1);
  auto* keyTitle = new QLabel("Group Name", list);
  auto* valueTitle = new QLabel("Modify Name", list);
  keyTitle->setFixedWidth(168);
  grid->addWidget(keyTitle, 0, 0);
  grid->addWidget(valueTitle, 0, 1);
  for (size_t r = 0; r < keys_.size(); ++r) {
    auto* key = new QLabel(ui::toQString(keys_[r]), list);
    key->setFixedWidth(168);
    auto* value = new QLineEdit(list);
    value->setObjectName(QString("value%1").arg(r));
    value->setMinimumWidth(310);
    grid->addWidget(key, static_cast<int>(r) + 1, 0);
    grid->addWidget(value, static_cast<int>(r) + 1, 1);
    values.push_back(value);
  }
  grid->setRowStretch(static_cast<int>(keys_.size()) + 1, 1);
  scroll->setWidget(list);
  top->addWidget(scroll, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  auto* finish = new QPushButton("OK", this);
  finish->setObjectName("btnFinish");
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("btnCancel");
  buttons->addWidget(finish);
  buttons->addWidget(cancel);
  top->addLayout(buttons);
  connect(finish, &QPushButton::clicked, this, &TNameEditForm::btnFinishClick);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  resize(520, 420);
}

void TNameEditForm::btnFinishClick() {
  std::vector<std::string> typed;
  for (const QLineEdit* value : values) typed.push_back(ui::fromQString(value->text()));
  Names = NameEditResult(keys_, typed, SuffixMode);
  accept();
}
