// TCheckListBox.cpp: the check list and its pop-up menu.
#include "printing/TCheckListBox.h"

#include <QMenu>

#include "ui/qt/qt_convert.h"

TCheckListBox::TCheckListBox(QWidget* parent, bool withMenu) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  if (!withMenu) return;
  PopupMenu = new QMenu(this);
  PopupMenu->setObjectName("PopupMenu1");
  connect(PopupMenu->addAction("&Select"), &QAction::triggered, this, [this] { CheckSelected(true); });
  connect(PopupMenu->addAction("&Deselect"), &QAction::triggered, this, [this] { CheckSelected(false); });
  connect(PopupMenu->addAction("Select &All"), &QAction::triggered, this, [this] { CheckAll(true); });
  connect(PopupMenu->addAction("D&eselect All"), &QAction::triggered, this, [this] { CheckAll(false); });
  setContextMenuPolicy(Qt::CustomContextMenu);
  connect(this, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu->popup(viewport()->mapToGlobal(at)); });
}

void TCheckListBox::SetItems(const std::vector<std::string>& texts, const std::vector<bool>& checked) {
  clear();
  for (size_t i = 0; i < texts.size(); ++i) {
    auto* item = new QListWidgetItem(ui::toQString(texts[i]), this);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(i < checked.size() && checked[i] ? Qt::Checked : Qt::Unchecked);
  }
}

std::vector<bool> TCheckListBox::Checked() const {
  std::vector<bool> out;
  for (int i = 0; i < count(); ++i) out.push_back(item(i)->checkState() == Qt::Checked);
  return out;
}

void TCheckListBox::SetChecked(int index, bool on) {
  if (QListWidgetItem* it = item(index)) it->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

void TCheckListBox::CheckSelected(bool on) {
  for (QListWidgetItem* it : selectedItems()) it->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

void TCheckListBox::CheckAll(bool on) {
  for (int i = 0; i < count(); ++i) SetChecked(i, on);
}
