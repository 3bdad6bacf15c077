// TReportBinSiteDialog.cpp: the report bin columns dialog bound to its form.
#include "alleles/TReportBinSiteDialog.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "charts/headless/DyeColors.h"
#include "panels/St_Peak.h"
#include "ui/core/color.h"
#include "ui/core/services.h"
#include "ui/qt/qt_convert.h"

namespace {

// Shows bin sites as a checkable list with a dye filter and lets rows be merged. Control runs from
// a widget signal to a handler, which updates form_ and then redraws: ShowList rebuilds the rows
// when the items may have changed, ShowChecks only sets the boxes again. Row i of the tree stands
// for form_.items[i] throughout. Both drawing methods raise filling_, so that the signals they
// cause are not taken for user input. The constructor leaves the list empty, so FormShow has to
// run before the dialog is shown.
QColor ToColor(uint32_t tcolor) { return ui::toQColor(ui::Color::fromTColor(tcolor)); }

}  // namespace

TReportBinSiteDialog::TReportBinSiteDialog(bool customize, const ClPointerArray<St_BinSite>& sites, int dyeCount,
                                           QWidget* owner)
    : QDialog(owner), form_(customize, sites, dyeCount) {
  setObjectName("ReportBinSiteDialog");
  setWindowTitle("Report Bin Columns");
  chkCustomize = new QCheckBox("Customize Columns", this);
  chkCustomize->setObjectName("chkCustomize");
  chkCustomize->setChecked(customize);
  // clicked is not emitted by setChecked, so the initial state is applied by the direct call at
  // the end of the constructor.
  connect(chkCustomize, &QCheckBox::clicked, this, &TReportBinSiteDialog::chkCustomizeClick);

  Panel1 = new QFrame(this);
  Panel1->setObjectName("Panel1");
  Panel1->setFrameShape(QFrame::Panel);
  Panel1->setFrameShadow(QFrame::Sunken);
  auto* dyes = new QHBoxLayout(Panel1);
  dyes->setContentsMargins(4, 2, 4, 2);
  dyes->addWidget(new QLabel("  Dye:", Panel1));
  // The order is that of the dye index: entry i names the button that shows DyeDisplayColors[i]
  // and reports dye i to OnDyeClick. The named members set after the loop rely on the same order.
  const char* names[ReportBinSiteForm::kDyes] = {"spbBlue", "spbGreen", "spbYellow", "spbRed", "spbOrange", "spbPurple"};
  for (int i = 0; i < ReportBinSiteForm::kDyes; ++i) {
    auto* b = new QToolButton(Panel1);
    b->setObjectName(names[i]);
    b->setToolTip(DyeColorNames[i]);
    b->setCheckable(true);
    b->setChecked(form_.dyeDown[i]);
    b->setEnabled(form_.dyeEnabled[i]);
    b->setFixedSize(22, 22);
    // A released button shows its dye only as a frame, so the filter reads at a glance.
    b->setStyleSheet(QString("QToolButton { background: #F0F0F0; border: 3px solid %1; }"
                             " QToolButton:checked { background: %1; border: 2px inset gray; }")
                         .arg(ToColor(DyeDisplayColors[i]).name()));
    // i is captured by value, so each button keeps its own dye index after the loop has ended.
    connect(b, &QToolButton::clicked, this, [this, i] { OnDyeClick(i); });
    dyeButtons[i] = b;
    dyes->addWidget(b);
  }
  dyes->addStretch(1);
  // These are second names for the array's buttons, not further widgets.
  spbBlue = dyeButtons[0];
  spbGreen = dyeButtons[1];
  spbYellow = dyeButtons[2];
  spbRed = dyeButtons[3];
  spbOrange = dyeButtons[4];
  spbPurple = dyeButtons[5];

  lstBinCols = new QTreeWidget(this);
  lstBinCols->setObjectName("lstBinCols");
  lstBinCols->setRootIsDecorated(false);
  lstBinCols->setSelectionMode(QAbstractItemView::ExtendedSelection);
  lstBinCols->setSelectionBehavior(QAbstractItemView::SelectRows);
  lstBinCols->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lstBinCols->setColumnCount(6);
  lstBinCols->setHeaderLabels({"", "No.", "Dye", "Size", "Range", "Marker"});
  const int widths[6] = {22, 40, 60, 60, 100, 85};
  for (int c = 0; c < 6; ++c) lstBinCols->setColumnWidth(c, widths[c]);
  lstBinCols->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(lstBinCols, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
    // itemChanged also fires for the texts, colours and boxes that ShowList and ShowChecks set,
    // which filling_ shuts out. Only column 0 carries a check box.
    if (filling_ || column != 0) return;
    lstBinColsChange(lstBinCols->indexOfTopLevelItem(item), item->checkState(0) == Qt::Checked);
  });

  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName("PopupMenu1");
  miCheck = PopupMenu1->addAction("&Check", this, &TReportBinSiteDialog::miCheckClick);
  miUncheck = PopupMenu1->addAction("&Uncheck", this, &TReportBinSiteDialog::miUncheckClick);
  PopupMenu1->addSeparator();
  miCheckAll = PopupMenu1->addAction("Check &All", this, &TReportBinSiteDialog::miCheckAllClick);
  miUncheckAll = PopupMenu1->addAction("U&ncheck All", this, &TReportBinSiteDialog::miUncheckAllClick);
  PopupMenu1->addSeparator();
  miMergeBins = PopupMenu1->addAction("&Merge Bins", this, &TReportBinSiteDialog::miMergeBinsClick);
  miMergeBins->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
  // A widget shortcut fires only while its widget has the focus, and the widget must own the
  // action; being in the menu is not enough, hence the addAction on lstBinCols.
  miMergeBins->setShortcutContext(Qt::WidgetShortcut);
  lstBinCols->addAction(miMergeBins);
  connect(PopupMenu1, &QMenu::aboutToShow, this, &TReportBinSiteDialog::PopupMenu1Popup);
  // A scroll area reports this point in viewport coordinates, so the viewport has to map it;
  // mapping through the tree would be off by its frame and header.
  connect(lstBinCols, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu1->popup(lstBinCols->viewport()->mapToGlobal(at)); });
  // Ctrl+M works only where the menu would offer the merge.
  connect(lstBinCols, &QTreeWidget::itemSelectionChanged, this, &TReportBinSiteDialog::PopupMenu1Popup);

  Button1 = new QPushButton("&Ok", this);
  Button1->setObjectName("Button1");
  Button1->setDefault(true);
  Button2 = new QPushButton("&Cancel", this);
  Button2->setObjectName("Button2");
  Button2->setAutoDefault(false);
  connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

  auto* top = new QHBoxLayout;
  top->addWidget(chkCustomize);
  top->addWidget(Panel1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(Button1);
  buttons->addWidget(Button2);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(lstBinCols, 1);
  layout->addLayout(buttons);
  setFixedSize(506, 397);
  // Brings the list's enabled state and background in line with the box; the rows come later.
  chkCustomizeClick();
}

bool TReportBinSiteDialog::Execute(bool& customize, ClPointerArray<St_BinSite>& sites, int dyeCount) {
  if (!ui::services().dialogs) return false;
  TReportBinSiteDialog dialog(customize, sites, dyeCount);
  dialog.FormShow();
  if (ui::services().dialogs->exec(dialog) != QDialog::Accepted) return false;
  // FormClose with OK.
  customize = dialog.chkCustomize->isChecked();
  // The target is the first argument. The copy is taken while dialog, and with it form_, still
  // exists.
  CopyBinSites(sites, dialog.form_.sites);
  return true;
}

void TReportBinSiteDialog::FormShow() {
  chkCustomizeClick();
  // ShowList draws only what form_.items holds, so the items are made first.
  form_.fill();
  ShowList();
}

void TReportBinSiteDialog::chkCustomizeClick() {
  form_.customize = chkCustomize->isChecked();
  lstBinCols->setEnabled(form_.listEnabled());
  // A copy of the palette is changed in its Base role alone and set back, so the tree's other
  // colours stay.
  QPalette p = lstBinCols->palette();
  p.setColor(QPalette::Base, ToColor(form_.listColor()));
  lstBinCols->setPalette(p);
}

void TReportBinSiteDialog::OnDyeClick(int dye) {
  // A checkable button toggles before it emits clicked, so isChecked() already gives the new
  // state. The filter may change which rows there are, hence ShowList and not ShowChecks.
  form_.setDyeDown(dye, dyeButtons[dye]->isChecked());
  ShowList();
}

void TReportBinSiteDialog::ShowList() {
  // Stays raised until the last row is in. Clearing the tree and setting highlights emit
  // itemSelectionChanged, and PopupMenu1Popup could then copy the emptied selection over the flags
  // in form_.items before they are drawn.
  filling_ = true;
  lstBinCols->setUpdatesEnabled(false);
  lstBinCols->clear();
  for (const ReportBinSiteForm::Item& item : form_.items) {
    auto* row = new QTreeWidgetItem(lstBinCols);
    row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    row->setCheckState(0, item.checked ? Qt::Checked : Qt::Unchecked);
    const std::string texts[6] = {"", item.no, item.dye, item.size, item.range, item.marker};
    for (int c = 1; c < 6; ++c) {
      row->setText(c, ui::toQString(texts[c]));
      // Columns 1 and 2, the number and the dye, take the dye's colour; columns 3 to 5 are black.
      row->setForeground(c, ToColor(c <= 2 ? item.dyeColor : 0x000000));
    }
    row->setSelected(item.selected);
  }
  lstBinCols->setUpdatesEnabled(true);
  filling_ = false;
  // Selection changes were ignored during the fill, so the state of Merge Bins is worked out once
  // here.
  PopupMenu1Popup();
}

void TReportBinSiteDialog::ShowChecks() {
  filling_ = true;
  // The boxes are set on the existing rows, which keeps the scroll position that rebuilding the
  // list could lose.
  for (int i = 0; i < lstBinCols->topLevelItemCount() && size_t(i) < form_.items.size(); ++i)
    lstBinCols->topLevelItem(i)->setCheckState(0, form_.items[size_t(i)].checked ? Qt::Checked : Qt::Unchecked);
  filling_ = false;
}

void TReportBinSiteDialog::ReadSelection() {
  // The shorter of the two lists sets the limit: with 5 rows and 3 items only rows 0 to 2 are
  // read.
  for (int i = 0; i < lstBinCols->topLevelItemCount() && size_t(i) < form_.items.size(); ++i)
    form_.items[size_t(i)].selected = lstBinCols->topLevelItem(i)->isSelected();
}

void TReportBinSiteDialog::lstBinColsChange(int row, bool checked) {
  // indexOfTopLevelItem gives -1 for an item it does not find, which would turn into a huge index
  // as size_t.
  if (row >= 0) form_.setChecked(size_t(row), checked);
}

void TReportBinSiteDialog::PopupMenu1Popup() {
  if (filling_) return;
  ReadSelection();
  miMergeBins->setEnabled(form_.canMerge());
}

void TReportBinSiteDialog::miCheckClick() {
  ReadSelection();
  form_.checkSelected(true);
  ShowChecks();
}

void TReportBinSiteDialog::miUncheckClick() {
  ReadSelection();
  form_.checkSelected(false);
  ShowChecks();
}

void TReportBinSiteDialog::miCheckAllClick() {
  // The highlights play no part here, so there is no ReadSelection, and ShowChecks leaves them
  // alone.
  form_.checkAll(true);
  ShowChecks();
}

void TReportBinSiteDialog::miUncheckAllClick() {
  form_.checkAll(false);
  ShowChecks();
}

void TReportBinSiteDialog::miMergeBinsClick() {
  ReadSelection();
  // This method is public and can be called without the action, so the action's disabled state is
  // not enough of a guard.
  if (!form_.canMerge()) return;
  form_.merge();
  // A merge changes the items themselves, so setting the boxes again would not do.
  ShowList();
}
