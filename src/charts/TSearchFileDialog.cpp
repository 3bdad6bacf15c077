// TSearchFileDialog.cpp: the file search dialog bound to its form.
#include "charts/TSearchFileDialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "charts/GridLineDelegate.h"
#include "ui/core/services.h"
#include "ui/qt/qt_convert.h"

namespace {

// Runs a modal search over a list of names and hands back the chosen positions. A search copies
// the edit and the check box into form_, lets the form fill its Rows and rebuilds the tree from
// them. Tree row n therefore stands for form_.Rows[n], and sorting or filtering the tree alone
// would break that link. Accepting the dialog writes nothing by itself: SearchFiles has to call
// FormClose afterwards, while the dialog still exists. The name list and the result are borrowed
// pointers that must outlive the dialog.
constexpr int kPositionRole = Qt::UserRole + 1;

}  // namespace

TSearchFileDialog::TSearchFileDialog(QWidget* owner, const std::string& initialPattern,
                                     const std::vector<std::string>* names, std::vector<int>* result)
    : QDialog(owner), form_(SearchFileForm::load(initialPattern, LastSearchPattern())), names_(names), result_(result) {
  setObjectName("SearchFileDialog");
  setWindowTitle("File Search");
  setFixedSize(441, 343);

  Label1 = new QLabel("Match String:", this);
  edMatchString = new QLineEdit(this);
  edMatchString->setObjectName("edMatchString");
  edMatchString->setText(ui::toQString(form_.MatchString));
  chkCaseSensitive = new QCheckBox("Case Sensitive", this);
  chkCaseSensitive->setObjectName("chkCaseSensitive");
  btnSearch = new QPushButton("&Search", this);
  btnSearch->setObjectName("btnSearch");
  // Enter starts a search instead of closing the dialog. The other two buttons have auto-default
  // off, so they don't take Enter over when they get the focus.
  btnSearch->setDefault(true);

  listMatchedFile = new QTreeWidget(this);
  listMatchedFile->setObjectName("listMatchedFile");
  listMatchedFile->setColumnCount(2);
  listMatchedFile->setHeaderLabels({"No.", "File Name"});
  listMatchedFile->setColumnWidth(0, 50);
  listMatchedFile->setColumnWidth(1, 330);
  listMatchedFile->setRootIsDecorated(false);
  listMatchedFile->setSelectionMode(QAbstractItemView::ExtendedSelection);
  listMatchedFile->setSelectionBehavior(QAbstractItemView::SelectRows);
  listMatchedFile->setEditTriggers(QAbstractItemView::NoEditTriggers);
  listMatchedFile->setItemDelegate(new GridLineDelegate(listMatchedFile));
  listMatchedFile->setContextMenuPolicy(Qt::CustomContextMenu);
  PopupMenu1 = new QMenu(this);
  miSelectAll = PopupMenu1->addAction("Select &All");
  miSelectAll->setObjectName("miSelectAll");
  miSelectAll->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
  // Limited to the list and its children, so Ctrl+A in the match edit still selects the edit's
  // text.
  miSelectAll->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  listMatchedFile->addAction(miSelectAll);
  connect(miSelectAll, &QAction::triggered, this, &TSearchFileDialog::miSelectAllClick);
  // A scroll area reports this position in viewport coordinates, so it is mapped through the
  // viewport; mapping through the list itself would shift the menu by the header's height.
  connect(listMatchedFile, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu1->popup(listMatchedFile->viewport()->mapToGlobal(at)); });
  connect(listMatchedFile, &QTreeWidget::itemDoubleClicked, this, [this] { listMatchedFileDblClick(); });

  btnOpen = new QPushButton("&Open Selected", this);
  btnOpen->setObjectName("btnOpen");
  btnOpen->setAutoDefault(false);
  Button2 = new QPushButton("&Cancel", this);
  Button2->setObjectName("Button2");
  Button2->setAutoDefault(false);
  connect(btnSearch, &QPushButton::clicked, this, &TSearchFileDialog::btnSearchClick);
  connect(btnOpen, &QPushButton::clicked, this, &QDialog::accept);
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

  auto* top = new QHBoxLayout;
  top->addWidget(Label1);
  top->addWidget(edMatchString, 1);
  top->addWidget(btnSearch);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btnOpen);
  buttons->addWidget(Button2);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(chkCaseSensitive);
  layout->addWidget(listMatchedFile, 1);
  layout->addLayout(buttons);
}

void TSearchFileDialog::btnSearchClick() {
  form_.MatchString = ui::fromQString(edMatchString->text());
  form_.CaseSensitive = chkCaseSensitive->isChecked();
  // A null name list is searched as an empty one.
  form_.search(names_ ? *names_ : std::vector<std::string>());
  // Painting stays off while the rows are replaced, so a long list is drawn once; it has to be
  // switched on again below.
  listMatchedFile->setUpdatesEnabled(false);
  listMatchedFile->clear();
  for (const SearchFileForm::Row& row : form_.Rows) {
    auto* item = new QTreeWidgetItem(listMatchedFile);
    item->setText(0, QString::number(row.Number));
    item->setText(1, ui::toQString(row.Name));
    item->setData(0, kPositionRole, row.Position);
  }
  listMatchedFile->setUpdatesEnabled(true);
}

void TSearchFileDialog::miSelectAllClick() { listMatchedFile->selectAll(); }

void TSearchFileDialog::listMatchedFileDblClick() { accept(); }

// Collects the selected tree rows in ascending order, e.g. {0, 2} when the first and third are
// selected, and lets the form turn them into positions. The pattern handed on is the one of the
// last search, since form_ isn't updated by later typing.
void TSearchFileDialog::FormClose() {
  std::vector<int> selectedRows;
  for (int row = 0; row < listMatchedFile->topLevelItemCount(); ++row)
    if (listMatchedFile->topLevelItem(row)->isSelected()) selectedRows.push_back(row);
  std::vector<int> chosen;
  SearchFileForm::store(form_, selectedRows, chosen, LastSearchPattern());
  // Replaces the caller's vector rather than appending to it.
  if (result_) *result_ = chosen;
}

int SearchFiles(const char* initialPattern, const std::vector<std::string>& names, std::vector<int>& result) {
  // Emptied first, so a cancelled dialog or an absent dialog runner returns 0.
  result.clear();
  TSearchFileDialog dialog(nullptr, initialPattern ? initialPattern : "", &names, &result);
  if (ui::services().dialogs && ui::services().dialogs->exec(dialog) == QDialog::Accepted) dialog.FormClose();
  return static_cast<int>(result.size());
}
