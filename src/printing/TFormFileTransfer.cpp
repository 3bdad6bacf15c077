// TFormFileTransfer.cpp: the conversion window's controls, loads, result views and save.
#include "printing/TFormFileTransfer.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextFormat>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "printing/TFormFileTranProcess.h"
#include "printing/headless/FileTransferView.h"
#include "ui/qt/grid_view.h"
#include "ui/qt/progress_pump.h"
#include "ui/qt/qt_convert.h"
#include "ui/qt/qt_dialog_runner.h"

namespace {

// Loads measurement files, shows their results in a grid and saves them, with all data held in one
// ClFileTransfer. A load button passes the chosen names to LoadFiles, which empties the views,
// opens the progress window and runs the loader; reports flow from the loader through OnProgress
// into that window. Afterwards the log is copied and the grid filled for the mode the loader
// reports. In (X, Y) mode the list picks the data set shown. The callbacks and the list's signal
// point back to the form, so they are cut before it is destroyed.
QToolButton* AddToolButton(QWidget* parent, QLayout* layout, const char* name, const char* text, const char* hint) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setText(text);
  button->setToolTip(hint);
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  button->setAutoRaise(true);
  layout->addWidget(button);
  return button;
}

}  // namespace

// The progress window has both a Qt parent and a unique_ptr. The member is destroyed before the
// base class deletes its children, and a deleted child leaves its parent's list, so it is freed
// once.
TFormFileTransfer::TFormFileTransfer(QWidget* owner)
    : QDialog(owner),
      m_Transfer(std::make_unique<ClFileTransfer>()),
      m_Process(std::make_unique<TFormFileTranProcess>(this)) {
  setObjectName("FormFileTransfer");
  setWindowTitle("File Conversion");
  setFont(ui::toQFont(ui::FontSpec{}));
  resize(760, 520);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* bar = new QWidget(this);
  bar->setObjectName("pnlToolBar");
  auto* buttons = new QHBoxLayout(bar);
  buttons->setContentsMargins(4, 2, 4, 2);
  btnLoadFileXY = AddToolButton(bar, buttons, "btnLoadFileXY", "Load File as (  X,  Y )", "Load File as (x, y) for Melting Curve");
  btnLoadFileXFYF =
      AddToolButton(bar, buttons, "btnLoadFileXFYF", "Load ( X_File, Y_File )", "Load File as (x_file, y_file) for Melting Curve");
  btnSaveFile = AddToolButton(bar, buttons, "btnSaveFile", "Save File", "Save File as kv1 Format");
  buttons->addStretch();
  layout->addWidget(bar);

  auto* body = new QSplitter(Qt::Vertical, this);
  body->setObjectName("Splitter1");
  redtStatisticInfo = new QTextEdit(body);
  redtStatisticInfo->setObjectName("redtStatisticInfo");
  redtStatisticInfo->setReadOnly(true);
  Splitter2 = new QSplitter(Qt::Horizontal, body);
  Splitter2->setObjectName("Splitter2");
  lvSampleList = new QTreeWidget(Splitter2);
  lvSampleList->setObjectName("lvSampleList");
  lvSampleList->setRootIsDecorated(false);
  lvSampleList->setHeaderLabels({"No.", "Sample"});
  lvSampleList->header()->resizeSection(0, 40);
  lvSampleList->setMinimumWidth(60);
  sgIntervalResult = new ui::GridView(Splitter2);
  sgIntervalResult->setObjectName("sgIntervalResult");
  sgIntervalResult->model().setFixedCols(0);
  sgIntervalResult->model().setColCount(1);
  sgIntervalResult->model().setRowCount(2);
  sgIntervalResult->model().setFixedRows(1);
  // 130 + 630 make up the window's 760 pixels; the stretch factor on index 1 then gives added
  // width to the grid.
  Splitter2->setSizes({130, 630});
  Splitter2->setStretchFactor(1, 1);
  body->setSizes({120, 400});
  body->setStretchFactor(1, 1);
  layout->addWidget(body, 1);
  // The data-set list shows only after an (X, Y) load.
  lvSampleList->hide();
  // QSplitter keeps handle 0 hidden, so the bar between list and grid is handle 1.
  Splitter2->handle(1)->hide();

  connect(btnLoadFileXY, &QToolButton::clicked, this, &TFormFileTransfer::btnLoadFileXYClick);
  connect(btnLoadFileXFYF, &QToolButton::clicked, this, &TFormFileTransfer::btnLoadFileXFYFClick);
  connect(btnSaveFile, &QToolButton::clicked, this, &TFormFileTransfer::btnSaveFileClick);
  connect(lvSampleList, &QTreeWidget::itemSelectionChanged, this, &TFormFileTransfer::lvSampleListSelect);

  m_Transfer->OnProgress = [this](int percent, const St_FTProgress& progress) {
    m_Process->ShowProgress(percent, progress);
  };
  m_Process->OnClose = [this] { ProcessFormClose(); };
  // While it is shown it blocks this window, which runs modally: a progress window of no owner
  // would be blocked by this one, and disabling this one would disable its own child.
  m_Process->setWindowModality(Qt::WindowModal);
}

// The callbacks capture this, so they are cleared before the members go. The list lives until the
// base class destructor, after this class's part is gone, so its signal must not reach a slot
// here. It is cut here as well as in done() because a form can be destroyed without having been
// closed.
TFormFileTransfer::~TFormFileTransfer() {
  m_Transfer->OnProgress = nullptr;
  m_Process->OnClose = nullptr;
  lvSampleList->disconnect(this);
}

void TFormFileTransfer::done(int result) {
  // No selection event may run while the window goes.
  lvSampleList->disconnect(this);
  QDialog::done(result);
}

// Brings grid, list, log, progress window and loaded data back to empty together, so no view shows
// results of an earlier load.
void TFormFileTransfer::ResetView() {
  ui::GridModel& grid = sgIntervalResult->model();
  for (int c = 0; c < grid.colCount(); ++c) grid.clearCol(c);
  {
    // Clearing a list with a selection would signal a change and run lvSampleListSelect in the
    // middle of the reset.
    const QSignalBlocker block(lvSampleList);
    lvSampleList->clear();
  }
  redtStatisticInfo->clear();
  m_Process->Clear();
  m_Transfer->Clear();
}

void TFormFileTransfer::btnLoadFileXYClick() {
  const std::string names = ChooseTransferFiles(false);
  if (!names.empty()) LoadFiles(names, true);
}

void TFormFileTransfer::btnLoadFileXFYFClick() {
  // Mind the flags: ChooseTransferFiles takes true here, while LoadFiles takes false for xyButton.
  // The (X, Y) button passes them the other way round.
  const std::string names = ChooseTransferFiles(true);
  if (!names.empty()) LoadFiles(names, false);
}

// Load runs to its end within this call, so the progress window can repaint only through the pump.
// begin() therefore comes before Load, and end() before the result is tested, so that a failed
// load closes the pump too.
void TFormFileTransfer::LoadFiles(const std::string& names, bool xyButton) {
  ResetView();
  m_Process->cgProcessBar->setValue(0);
  m_Process->show();
  ui::ProgressPump::begin(m_Process.get());
  const bool loaded = m_Transfer->Load(names);
  ui::ProgressPump::end();
  // After a failed load the views stay empty, and the progress window stays open with its log.
  if (!loaded) return;
  CopyProgressLog();
  // Each view shows only the results of its own mode.
  if (xyButton) {
    // The mode comes from the loader and not from the button. If the two differ, the copied log is
    // all that appears.
    if (m_Transfer->GetMode() != ClFileTransfer::kModeXy) return;
    FillDataSetList();
    // Called directly because FillDataSetList selects the first row with signals blocked.
    ShowXyResults(0);
  } else {
    ShowTimeAndTraceResults();
  }
}

void TFormFileTransfer::CopyProgressLog() {
  // Passing the log as HTML keeps its blue labels.
  redtStatisticInfo->setHtml(m_Process->redtDyInfo->toHtml());
  QTextCursor all(redtStatisticInfo->document());
  all.select(QTextCursor::Document);
  QTextCharFormat size;
  size.setFontPointSize(9);
  // Merging changes only the point size; setting the format would wipe out the label colours.
  all.mergeCharFormat(size);
}

void TFormFileTransfer::FillDataSetList() {
  {
    const QSignalBlocker block(lvSampleList);
    // Rows are added in data set order, so a row's position is the index ShowXyResults takes. The
    // tree owns the items.
    for (const auto& [number, name] : DataSetListRows(m_Transfer->GetSetsPerFile()))
      new QTreeWidgetItem(lvSampleList, {ui::toQString(number), ui::toQString(name)});
  }
  lvSampleList->show();
  Splitter2->handle(1)->show();
  // With no rows there is no first item, and nothing is selected.
  if (QTreeWidgetItem* first = lvSampleList->topLevelItem(0)) {
    const QSignalBlocker block(lvSampleList);
    lvSampleList->setCurrentItem(first);
    lvSampleList->setFocus();
  }
}

void TFormFileTransfer::ShowXyResults(int d) {
  if (m_Transfer->GetMode() != ClFileTransfer::kModeXy) return;
  ui::GridModel& grid = sgIntervalResult->model();
  // All columns are emptied first, so values of the data set shown before cannot remain beside the
  // new ones.
  for (int c = 0; c < grid.colCount(); ++c) grid.clearCol(c);
  FillXyResults(grid, *m_Transfer, d);
}

void TFormFileTransfer::ShowTimeAndTraceResults() {
  if (m_Transfer->GetMode() != ClFileTransfer::kModeTimeAndTrace) return;
  // If nothing could be filled, the list and its splitter bar stay as they were.
  if (!FillTimeAndTraceResults(sgIntervalResult->model(), *m_Transfer)) return;
  lvSampleList->hide();
  Splitter2->handle(1)->hide();
}

void TFormFileTransfer::lvSampleListSelect() {
  QTreeWidgetItem* item = lvSampleList->currentItem();
  // The signal also fires when a row is deselected, and the current item can then still be set;
  // only a selected one changes the grid.
  if (!item || !item->isSelected()) return;
  ShowXyResults(lvSampleList->indexOfTopLevelItem(item));
}

// Saves from the loaded data and not from the grid, so the data set on view makes no difference.
void TFormFileTransfer::btnSaveFileClick() { SaveTransferData(*m_Transfer); }

void TFormFileTransfer::ProcessFormClose() {
  // Returns the focus to the list, so the arrow keys can step through data sets; after other loads
  // the list may be hidden.
  if (lvSampleList->isVisible()) lvSampleList->setFocus();
}

void ShowFileConversion(QWidget* owner) {
  TFormFileTransfer form(owner);
  // runDialog returns only when the window has closed, so the form can live on the stack.
  ui::runDialog(form);
}
