// TDlgPeakTableColumn.cpp: the peak table columns dialog bound to its form.
#include "alleles/TDlgPeakTableColumn.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/core/services.h"
#include "ui/qt/qt_convert.h"

// Lets the user move catalogue columns between two list boxes and hands the chosen ones back as an
// ordered selection. form_ holds both lists; the boxes only picture it and are filled afresh after
// each command. The four move buttons share one path: ReadSelections stores the highlighted rows
// in form_, form_ changes its lists, ShowLists draws them again. The result leaves through
// Selection(), which Execute reads only after the dialog was accepted.
TDlgPeakTableColumn::TDlgPeakTableColumn(const std::vector<std::string>& catalogue, const std::vector<int>& selection,
                                         QWidget* owner)
    : QDialog(owner), form_(PeakTableColumnForm::load(catalogue, selection)) {
  setObjectName("DlgPeakTableColumn");
  setWindowTitle("Set Peak Table Columns");
  setFixedSize(386, 309);
  auto list = [this](const char* name) {
    auto* box = new QListWidget(this);
    box->setObjectName(name);
    box->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Key presses in either box reach eventFilter first, which is where Ctrl+A is handled.
    box->installEventFilter(this);
    return box;
  };
  auto button = [this](const char* name, const char* caption) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    // With auto-default on, whichever button has the focus would become the default one, and Enter
    // would press it instead of Ok.
    b->setAutoDefault(false);
    return b;
  };
  Label1 = new QLabel("All Columns:", this);
  Label1->setObjectName("Label1");
  listAll = list("listAll");
  Label2 = new QLabel("Selected Columns", this);
  Label2->setObjectName("Label2");
  listSelected = list("listSelected");
  btnAdd = button("btnAdd", "Add  ->");
  btnRemove = button("btnRemove", "<- Remove");
  btnAddAll = button("btnAddAll", "Add All ->>");
  btnRemoveAll = button("btnRemoveAll", "<< Remove All");
  Button2 = button("Button2", "&Ok");
  Button2->setDefault(true);
  Button3 = button("Button3", "&Cancel");
  connect(btnAdd, &QPushButton::clicked, this, &TDlgPeakTableColumn::btnAddClick);
  connect(btnRemove, &QPushButton::clicked, this, &TDlgPeakTableColumn::btnRemoveClick);
  connect(btnAddAll, &QPushButton::clicked, this, &TDlgPeakTableColumn::btnAddAllClick);
  connect(btnRemoveAll, &QPushButton::clicked, this, &TDlgPeakTableColumn::btnRemoveAllClick);
  connect(Button2, &QPushButton::clicked, this, &QDialog::accept);
  connect(Button3, &QPushButton::clicked, this, &QDialog::reject);

  auto* middle = new QVBoxLayout;
  middle->addStretch(1);
  for (QPushButton* b : {btnAdd, btnRemove, btnAddAll, btnRemoveAll}) middle->addWidget(b);
  middle->addStretch(1);
  auto* lists = new QGridLayout;
  lists->addWidget(Label1, 0, 0);
  lists->addWidget(Label2, 0, 2);
  lists->addWidget(listAll, 1, 0);
  lists->addLayout(middle, 1, 1);
  lists->addWidget(listSelected, 1, 2);
  lists->setColumnStretch(0, 1);
  lists->setColumnStretch(2, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(Button2);
  buttons->addWidget(Button3);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(lists, 1);
  layout->addLayout(buttons);
  ShowLists();
}

bool TDlgPeakTableColumn::Execute(const std::vector<std::string>& catalogue, std::vector<int>& selection) {
  // With no dialog runner set the call ends like a Cancel.
  if (!ui::services().dialogs) return false;
  TDlgPeakTableColumn dialog(catalogue, selection);
  if (ui::services().dialogs->exec(dialog) != QDialog::Accepted) return false;
  selection = dialog.Selection();
  return true;
}

void TDlgPeakTableColumn::ReadSelections() {
  // Row i of the box stands for form_.all[i], because ShowLists adds the rows in that order, so
  // the boxes must not be sorted on their own. The second bound keeps the index inside the vector
  // should the lengths differ.
  for (int i = 0; i < listAll->count() && size_t(i) < form_.all.size(); ++i)
    form_.all[size_t(i)].selected = listAll->item(i)->isSelected();
  for (int i = 0; i < listSelected->count() && size_t(i) < form_.chosen.size(); ++i)
    form_.chosen[size_t(i)].selected = listSelected->item(i)->isSelected();
}

void TDlgPeakTableColumn::ShowLists() {
  auto fill = [](QListWidget* box, const std::vector<PeakTableColumnForm::Item>& items) {
    // Clearing drops the highlights too, so they have to be in form_ before this runs.
    box->clear();
    for (const PeakTableColumnForm::Item& item : items) {
      auto* row = new QListWidgetItem(ui::toQString(item.title), box);
      row->setData(Qt::UserRole, item.column);
      // Works only because the constructor above has already put the row into the box; an item
      // outside a list has no selection to set.
      row->setSelected(item.selected);
    }
  };
  fill(listAll, form_.all);
  fill(listSelected, form_.chosen);
}

void TDlgPeakTableColumn::btnAddClick() {
  ReadSelections();
  // add() is given no rows: the highlights reach it only through the selected flags that
  // ReadSelections has just stored.
  form_.add();
  ShowLists();
}

void TDlgPeakTableColumn::btnRemoveClick() {
  ReadSelections();
  form_.remove();
  ShowLists();
}

void TDlgPeakTableColumn::btnAddAllClick() {
  // Needed although no particular rows are asked for: ShowLists draws the highlights from form_
  // and would otherwise bring back older ones.
  ReadSelections();
  form_.addAll();
  ShowLists();
}

void TDlgPeakTableColumn::btnRemoveAllClick() {
  ReadSelections();
  form_.removeAll();
  ShowLists();
}

bool TDlgPeakTableColumn::eventFilter(QObject* watched, QEvent* event) {
  // listAllKeyDown, listSelectedKeyDown: Ctrl+A selects the whole list.
  if ((watched == listAll || watched == listSelected) && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // The mask looks at Ctrl alone, so Ctrl+Shift+A selects the whole list too.
    if (key->key() == Qt::Key_A && (key->modifiers() & Qt::ControlModifier)) {
      static_cast<QListWidget*>(watched)->selectAll();
      // Returning true ends the event here, so the list box does not handle the key a second time.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}
