// TDlgDataImport.cpp: the data import dialog bound to its list.
#include "shell/TDlgDataImport.h"

#include <QAction>
#include <QCheckBox>
#include <QCursor>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/ClFragConfig.h"
#include "core/RunCursorSetup.h"
#include "core/UserMessages.h"
#include "shell/TDlgAdjustChannel.h"
#include "shell/headless/RecentProjects.h"
#include "ui/core/services.h"
#include "ui/qt/qt_convert.h"

namespace {

// Gathers file paths from several sources into list_ and mirrors them in the list widget. The add,
// folder, paste and remove handlers change list_ first, redraw through ShowLines, and then call
// RunGrouping if grouping is asked for. Rows of the widget and lines of list_ share one index, so
// the widget must be redrawn after a change to list_. A caller picks the mode before showing;
// showEvent then measures the widget, refills the lines and draws them. OK refuses an empty list,
// brings stale groups up to date and hands the result over through list_.Accept.
std::string WithoutPattern(const std::string& ext) { return ext.rfind("*.", 0) == 0 ? ext.substr(2) : ext; }

}  // namespace

TDlgDataImport::TDlgDataImport(QWidget* owner) : QDialog(owner) {
  setObjectName("DlgDataImport");
  setWindowTitle("Open Data Files");
  setFixedSize(560, 360);
  // Entries come in pairs parted by bars: the text shown to the user, then its patterns separated
  // by semicolons. A new format needs its pattern in its own entry and in the first one, which
  // gathers the supported types.
  openFilter_ =
      "All Supported (*.FSA; *.AB1; *.ABI; *.SCF; *.RSD; *.ESD; *.SMD; *.HID)|*.FSA; *.AB1; *.ABI; *.SCF; *.RSD; "
      "*.ESD; *.SMD; *.SMR; *.KV1; *.HID|ABI File (*.FSA; *.AB1; *.ABI; *.HID)|*.FSA; *.AB1; *.ABI; *.HID|SCF File "
      "(*.SCF)|*.SCF|MegaBACE File (*.RSD; *.ESD)|*.RSD; *.ESD|SpectruMedix File (*.SMD; *.SMR)|*.SMD; *.SMR";
  defaultExt_ = "*.SCF";
  filterIndex_ = 1;

  auto button = [this](const char* name, const char* caption) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    // Without this, a button with the focus would become the default one and take the Enter key
    // from OK.
    b->setAutoDefault(false);
    return b;
  };
  Label1 = new QLabel("Data File List:", this);
  Label1->setObjectName("Label1");
  lstFile = new QListWidget(this);
  lstFile->setObjectName("lstFile");
  lstFile->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // This policy makes the list emit customContextMenuRequested, which opens popFileMenu below;
  // under the default policy that signal would not come.
  lstFile->setContextMenuPolicy(Qt::CustomContextMenu);
  btnAdd = button("btnAdd", "Add...");
  btnRemove = button("btnRemove", "Remove");
  btnRemoveAll = button("btnRemoveAll", "Remove All");
  btnAddDir = button("btnAddDir", "Add Folder...");
  lbDefault = new QLabel("<a href=\"default\">Default</a>", this);
  lbDefault->setObjectName("lbDefault");
  btnRecentDir = new QToolButton(this);
  btnRecentDir->setObjectName("btnRecentDir");
  btnRecentDir->setText("...");
  btnRecentDir->setToolTip("View History");
  btnRecentDir->setAutoRaise(true);
  popRecent = new QMenu(this);
  popRecent->setObjectName("popRecent");
  // The four actions are made once, hidden and without text; BuildRecentMenu later fills and shows
  // those it needs.
  for (int i = 0; i < 4; ++i) {
    QAction* item = popRecent->addAction(QString());
    item->setObjectName(QString("mnuRecentDir%1").arg(i + 1));
    item->setVisible(false);
    // The index is read from the action's data at the time of the click, so it follows the tag
    // last set by BuildRecentMenu and not the position in this loop.
    connect(item, &QAction::triggered, this, [this, item] { mnuRecentDirClick(item->data().toInt()); });
    mnuRecentDir[static_cast<size_t>(i)] = item;
  }
  btnChannels = button("btnChannels", "Channels...");
  btnChannels->setToolTip("Set Channel Colors");
  btnOk = button("btnOk", "OK");
  btnOk->setDefault(true);
  btnCancel = button("btnCancel", "Cancel");
  chkDoGroup = new QCheckBox(this);
  chkDoGroup->setObjectName("chkDoGroup");
  chkDoGroup->hide();
  lbApplyGroup = new QLabel("<a href=\"group\">Apply Grouping</a>", this);
  lbApplyGroup->setObjectName("lbApplyGroup");
  lbApplyGroup->hide();
  popFileMenu = new QMenu(this);
  popFileMenu->setObjectName("popFileMenu");
  miPaste = popFileMenu->addAction("&Paste From Clipboard");
  miPaste->setObjectName("miPaste");
  miPaste->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
  miRemove = popFileMenu->addAction("&Remove");
  miRemove->setObjectName("miRemove");
  miRemove->setShortcut(QKeySequence(Qt::Key_Delete));
  // The menu's keys work while the list has the focus, as the menu's own do.
  for (QAction* action : {miPaste, miRemove}) {
    action->setShortcutContext(Qt::WidgetShortcut);
    // A shortcut with widget context fires only when a widget that holds the action has the focus,
    // so the list must hold these actions as well as the menu.
    lstFile->addAction(action);
  }

  connect(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
  connect(btnRemove, &QPushButton::clicked, this, [this] { btnRemoveClick(); });
  connect(btnRemoveAll, &QPushButton::clicked, this, [this] { btnRemoveAllClick(); });
  connect(btnAddDir, &QPushButton::clicked, this, [this] { btnAddDirClick(); });
  connect(lbDefault, &QLabel::linkActivated, this, [this] { lbDefaultClick(); });
  connect(btnRecentDir, &QToolButton::clicked, this, [this] { btnRecentDirClick(); });
  connect(btnChannels, &QPushButton::clicked, this, [this] { btnChannelsClick(); });
  connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(miPaste, &QAction::triggered, this, [this] { miPasteClick(); });
  connect(miRemove, &QAction::triggered, this, [this] { btnRemoveClick(); });
  // popup, never exec: no nested event loop.
  connect(lstFile, &QListWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { popFileMenu->popup(lstFile->viewport()->mapToGlobal(at)); });

  auto* side = new QVBoxLayout;
  for (QPushButton* b : {btnAdd, btnRemove, btnRemoveAll, btnAddDir}) side->addWidget(b);
  side->addSpacing(12);
  auto* history = new QHBoxLayout;
  history->addWidget(lbDefault);
  history->addWidget(btnRecentDir);
  history->addStretch(1);
  side->addLayout(history);
  side->addStretch(1);
  auto* middle = new QHBoxLayout;
  middle->addWidget(lstFile, 1);
  middle->addLayout(side);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(btnChannels);
  bottom->addWidget(chkDoGroup);
  bottom->addWidget(lbApplyGroup);
  bottom->addStretch(1);
  bottom->addWidget(btnOk);
  bottom->addWidget(btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label1);
  layout->addLayout(middle, 1);
  layout->addLayout(bottom);

  list_.CurrentFolder = ClDataImportList::DefaultFolder(FragConfig.DefaultDir);
  lbDefault->setToolTip(ui::toQString(list_.CurrentFolder));
  list_.SetModeFlag(0);
  BuildRecentMenu();
}

// Takes the grouping setting afresh from FragConfig and gives the hidden check box and list_ the
// same value. A setting changed while the dialog was closed therefore counts from the next call.
void TDlgDataImport::HideGrouping(uint8_t mode) {
  list_.SetModeFlag(mode);
  chkDoGroup->hide();
  lbApplyGroup->hide();
  chkDoGroup->setChecked(FragConfig.DoSampleGrouping);
  list_.DoGroup = FragConfig.DoSampleGrouping;
}

// Works in one direction: nothing here brings the channel button, the paste command or the data
// file title back, so an instance put in this mode stays in it.
void TDlgDataImport::SetProjectListMode() {
  btnChannels->hide();
  miPaste->setVisible(false);
  // Disabled as well as hidden because miPasteClick tests isEnabled, so a direct call to the
  // handler does nothing either.
  miPaste->setEnabled(false);
  list_.SetProjectListMode();
  projectFilter_ = "Corvanthiles Allotrace Project(*.KVF;*.KFP)|*.KVF;*.KFP";
  setWindowTitle("Open Project Files");
  Label1->setText("Project File List");
}

void TDlgDataImport::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous show events come from the window system, for example when a minimised window is
  // restored. The rows and the selection are then left as they are.
  if (event->spontaneous()) return;
  // The order matters: Refill makes the lines with the font and width that Measure has just passed
  // on, and ShowLines draws the outcome.
  Measure();
  list_.Refill();
  ShowLines();
}

void TDlgDataImport::Measure() {
  // The list's own width decides the shortened lines, so the layout is settled first.
  if (layout()) layout()->activate();
  const QFontMetrics metrics(lstFile->font());
  // The metrics are captured by copy, so the function given to list_ does not depend on this local
  // after Measure returns.
  list_.SetMeasure([metrics](const std::string& text) { return metrics.horizontalAdvance(ui::toQString(text)); },
                   lstFile->width());
}

void TDlgDataImport::ShowLines() {
  // Clearing deletes the items and drops the selection, so item pointers must not be kept across a
  // call.
  lstFile->clear();
  const std::vector<std::string>& lines = list_.Lines();
  const std::vector<std::string>& paths = list_.FullPaths();
  // The two vectors run in parallel: line i is the shown text and path i its hint, so there must
  // be at least as many paths as lines. Creating an item with lstFile as parent appends it.
  for (size_t i = 0; i < lines.size(); ++i) {
    auto* item = new QListWidgetItem(ui::toQString(lines[i]), lstFile);
    item->setToolTip(ui::toQString(paths[i]));
  }
}

void TDlgDataImport::RunGrouping(bool showTool) {
  std::string error;
  // A failure without an error text passes without a message. The lines are redrawn whether
  // grouping worked or not.
  if (!list_.Group(showTool, error) && !error.empty())
    ui::message(error, "Error", MsgBox::kOk | MsgBox::kIconWarning);
  ShowLines();
}

void TDlgDataImport::btnAddClick() {
  ui::Files* files = ui::services().files;
  if (!files) return;
  ui::FileDialogSpec spec;
  if (list_.IsProjectListMode()) {
    spec.filter = projectFilter_;
    spec.defaultExt = WithoutPattern("*.KVP");
    spec.filterIndex = 1;
  } else {
    spec.filter = openFilter_;
    // The extension is kept as a pattern and passed on bare: "*.SCF" becomes "SCF", while text
    // without the leading "*." would go through unchanged.
    spec.defaultExt = WithoutPattern(defaultExt_);
    spec.filterIndex = filterIndex_;
  }
  spec.multiSelect = true;
  spec.mustExist = true;
  if (!list_.CurrentFolder.empty()) spec.initialDir = list_.CurrentFolder;
  const ui::FileDialogResult chosen = files->open(spec);
  // A cancelled or empty choice leaves the list and the current folder untouched.
  if (!chosen.ok || chosen.files.empty()) return;
  list_.AddFiles(chosen.files, true);
  // The next chooser starts where this file was found.
  list_.CurrentFolder = ClDataImportList::FolderOf(chosen.file());
  ShowLines();
  if (list_.IsGroupingRequested()) RunGrouping(true);
}

void TDlgDataImport::btnRemoveClick() {
  std::vector<int> selected;
  // Rows are collected from the top, so the indexes reach RemoveLines in ascending order.
  for (int row = 0; row < lstFile->count(); ++row)
    if (lstFile->item(row)->isSelected()) selected.push_back(row);
  int select = -1;
  // When RemoveLines reports false there is nothing to redraw or regroup.
  if (!list_.RemoveLines(selected, select)) return;
  ShowLines();
  if (select >= 0) {
    // select is a row in the shortened list, so it can be applied only after ShowLines has rebuilt
    // the items; -1 means no row.
    lstFile->setCurrentRow(select);
    lstFile->item(select)->setSelected(true);
  }
  if (list_.IsGroupingRequested()) RunGrouping(true);
}

void TDlgDataImport::btnRemoveAllClick() {
  // No grouping follows here, unlike the other edits, as no files remain to be grouped.
  list_.RemoveAll();
  ShowLines();
}

void TDlgDataImport::btnAddDirClick() {
  ui::Files* files = ui::services().files;
  if (!files) return;
  if (const std::optional<std::string> folder = files->browseForFolder("Select a folder", list_.CurrentFolder))
    AddFolder(*folder);
}

void TDlgDataImport::AddFolder(const std::string& folder) {
  {
    // The inner block ends the wait object before RunGrouping, which may show a message and need
    // the user.
    __RunCursorSetup wait;
    list_.AddFolder(folder);
    ShowLines();
  }
  if (list_.IsGroupingRequested()) RunGrouping(true);
}

void TDlgDataImport::lbDefaultClick() {
  ui::Files* files = ui::services().files;
  if (!files) return;
  const std::optional<std::string> folder =
      files->browseForFolder("Select default folder", ClDataImportList::DefaultFolder(FragConfig.DefaultDir));
  if (!folder) return;
  // The new default counts from here on, whatever the answer to the question below; that answer
  // only decides whether the folder's files are added now.
  FragConfig.DefaultDir = *folder;
  lbDefault->setToolTip(ui::toQString(*folder));
  if (ui::message(ClDataImportList::DefaultFolderQuestion(*folder), "Allotrace",
                  MsgBox::kYesNo | MsgBox::kIconQuestion) == MsgBox::kIdYes)
    AddFolder(*folder);
}

void TDlgDataImport::btnRecentDirClick() { popRecent->popup(QCursor::pos()); }

void TDlgDataImport::mnuRecentDirClick(int index) {
  const std::vector<std::string>& recent = FragConfig.RecentDir;
  // Guards against a tag that no longer fits the list: with three recent folders, index 3 is
  // refused, and so is an entry that is empty.
  if (index < 0 || index >= static_cast<int>(recent.size()) || recent[static_cast<size_t>(index)].empty()) return;
  // btnAddClick opens its chooser in CurrentFolder, so setting it first is what leads to the
  // recent folder. It stays set even if the chooser is cancelled.
  list_.CurrentFolder = recent[static_cast<size_t>(index)];
  btnAddClick();
}

void TDlgDataImport::BuildRecentMenu() {
  // The leading colons reach the free function; without them the name would mean this method,
  // which takes no arguments. Its result must have an entry for each of the four actions, as the
  // loop indexes it without a check.
  const std::vector<St_RecentMenuItem> items = ::BuildRecentMenu(FragConfig.RecentDir);
  for (size_t i = 0; i < mnuRecentDir.size(); ++i) {
    QAction* item = mnuRecentDir[i];
    item->setVisible(items[i].visible);
    // A hidden action keeps its old text and tag, which do not matter while it cannot be chosen.
    if (!items[i].visible) continue;
    item->setText(ui::toQString(items[i].caption));
    item->setData(items[i].tag);
  }
}

void TDlgDataImport::miPasteClick() {
  ui::Clipboard* clipboard = ui::services().clipboard;
  if (!clipboard || !miPaste->isEnabled()) return;
  {
    __RunCursorSetup wait;
    list_.AddFiles(ClDataImportList::LocalFilesFromUris(clipboard->uriList()), true);
    ShowLines();
  }
  // Pasted files are grouped like added ones, so the group records keep describing the list.
  if (list_.IsGroupingRequested()) RunGrouping(true);
}

// The result can be dropped because the channel dialog stores its own settings and the file list
// does not use them here.
void TDlgDataImport::btnChannelsClick() { TDlgAdjustChannel::Execute(this); }

void TDlgDataImport::btnOkClick() {
  if (lstFile->count() == 0) {
    ui::message("Please select a file first!", "Kestrova", MsgBox::kOk | MsgBox::kIconWarning);
    return;
  }
  // Records left from another list (a list set by the caller, a paste) would give files the
  // groups of others: the caller gets records that describe what it gets.
  if (list_.IsGroupingRequested() && !list_.GroupsMatchList()) RunGrouping(false);
  list_.Accept(FragConfig);
  // Runs after Accept has had FragConfig, so a change to the recent folders made there shows in
  // the menu when this same dialog is opened again.
  BuildRecentMenu();
  accept();
}
