// TCalibrationDlg.cpp: the calibration dialog's form, tool bar, menus, keys and chart handlers.
#include "editors/TCalibrationDlg.h"

#include <QAction>
#include <QActionGroup>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "charts/GridLineDelegate.h"
#include "charts/headless/DyeColors.h"
#include "editors/TCaliSettingDlg.h"
#include "editors/TCalibrationChart.h"
#include "editors/TdlgManualCalibration.h"
#include "editors/headless/CalibrationHelp.h"
#include "model/ClSampleArray.h"
#include "model/CurrentProject.h"
#include "model/St_ProjectSettings.h"
#include "ui/core/app_message.h"
#include "ui/qt/chart_host.h"
#include "ui/qt/chart_view.h"
#include "ui/qt/grid_view.h"
#include "ui/qt/qt_convert.h"

namespace {

// Builds the window for checking size calibrations and turns its clicks, keys and resizes into
// calls on View, the samples and the small charts. The constructor makes the tool bar, the menus,
// the score list and the chart panels, and registers HandleKey once they exist. Chart state lives
// in View: handlers pass it the new switch state and copy the resulting checks back to the dye
// actions. A row number means the same row in ScoreRows and in the list widget. Marking a sample
// failed shows the course of an edit: sample first, then display, then RecordChangedSample.
QIcon DyeIcon(int dye) {
  QPixmap pixmap(12, 12);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  // The range test guards the table access; a dye outside the table is painted with colour value
  // 0, which is black.
  painter.fillRect(1, 1, 10, 10, ui::toQColor(ui::Color::fromTColor(dye >= 0 && dye < kDyeColorSlots
                                                                          ? DyeDisplayColors[dye]
                                                                          : 0)));
  painter.setPen(Qt::black);
  // A one pixel pen draws one pixel beyond the given width, so 9 by 9 from (1, 1) covers pixels 1
  // to 10, exactly the edge of the 10 by 10 fill.
  painter.drawRect(1, 1, 9, 9);
  return QIcon(pixmap);
}

// Read afresh at each call, so the caller gets the options in force now, or null while no settings
// are loaded.
const St_DataProcOptions* ProcessingOptions() { return gCurrentSettings ? &gCurrentSettings->Options : nullptr; }

}  // namespace

TCalibrationDlg::TCalibrationDlg(QWidget* owner, ClSampleArray* samples) : QDialog(owner), Samples(samples) {
  setObjectName("CalibrationDlg");
  setWindowTitle("Calibration Charts");
  setSizeGripEnabled(true);
  resize(914, 695);

  // The tool bar comes first because BuildMenus hangs popShowColor on tbOtherColors, and the
  // layout further down needs ToolBar1 and btnHelp.
  BuildToolBar();
  BuildMenus();

  pnlScoreTable = new QFrame(this);
  pnlScoreTable->setObjectName("pnlScoreTable");
  pnlScoreTable->setMinimumWidth(60);
  lvScore = new QTreeWidget(pnlScoreTable);
  lvScore->setObjectName("lvScore");
  lvScore->setRootIsDecorated(false);
  lvScore->setUniformRowHeights(true);
  // The widget must not sort by itself: a row number is used both for ScoreRows and for the list
  // items, and a private order of the widget would pair a row with the wrong sample. Header clicks
  // go to lvScoreColumnClick instead.
  lvScore->setSortingEnabled(false);
  lvScore->setAllColumnsShowFocus(true);
  lvScore->setSelectionMode(QAbstractItemView::SingleSelection);
  lvScore->setSelectionBehavior(QAbstractItemView::SelectRows);
  lvScore->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lvScore->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  lvScore->setContextMenuPolicy(Qt::CustomContextMenu);
  lvScore->header()->setSectionsClickable(true);
  lvScore->header()->setStretchLastSection(false);
  lvScore->setItemDelegate(new GridLineDelegate(lvScore));
  grdStatDisabledSize = new ui::GridView(pnlScoreTable);
  grdStatDisabledSize->setObjectName("grdStatDisabledSize");
  grdStatDisabledSize->setFixedHeight(146);
  {
    ui::GridModel& m = grdStatDisabledSize->model();
    m.setFixedRows(0);
    m.setFixedCols(0);
    m.setDefaultColWidth(68);
    m.setDefaultRowHeight(17);
    m.setColCount(3);
    m.setRowCount(4);
  }
  // The statistics grid is cream, as its form has it; the default text is drawn again over it.
  grdStatDisabledSize->grid().drawCell = [this](int col, int row, const ui::IRect& r, int, ui::DrawContext& ctx) {
    // The text is read from the model at each paint, so a changed cell needs a repaint and nothing
    // more. The background goes first, since it would cover the text.
    ctx.list.setBrush(ui::Color::fromTColor(ui::tc::clCream));
    ctx.list.fillRect(ui::DRect::from(r));
    ui::FontSpec font = grdStatDisabledSize->grid().font;
    font.color = ui::Color::fromTColor(ui::tc::clBlack);
    ctx.list.setFont(font);
    const std::string& text = grdStatDisabledSize->model().cell(col, row);
    if (!text.empty()) ctx.list.textOut(r.left + 2, r.top + 2, text);
  };
  auto* scoreLayout = new QVBoxLayout(pnlScoreTable);
  scoreLayout->setContentsMargins(0, 0, 0, 0);
  scoreLayout->setSpacing(0);
  scoreLayout->addWidget(lvScore, 1);
  scoreLayout->addWidget(grdStatDisabledSize);

  Panel2 = new QFrame(this);
  Panel2->setObjectName("Panel2");
  Panel2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  Splitter2 = new QSplitter(Qt::Vertical, Panel2);
  Splitter2->setObjectName("Splitter2");
  Splitter2->setChildrenCollapsible(false);
  pnlCalibrationChart = new QSplitter(Qt::Vertical, Splitter2);
  pnlCalibrationChart->setObjectName("pnlCalibrationChart");
  pnlCalibrationChart->setChildrenCollapsible(false);
  pnlCalibrationChart->setHandleWidth(3);
  // Both hosts display charts that belong to View; they are widgets around them, not owners.
  ChartSizeHost = new ui::ChartHost(View.ChartSize, pnlCalibrationChart);
  ChartSizeHost->setObjectName("ChartSize");
  ChartSizeHost->setMinimumHeight(20);
  ChartHost = new ui::ChartHost(View.Chart, pnlCalibrationChart);
  ChartHost->setObjectName("Chart");
  ChartHost->setMinimumHeight(40);
  ChartHost->setToolTip("Press right mouse button");
  ChartHost->installEventFilter(this);
  lbXY = new QLabel("X/Y", ChartHost);
  lbXY->setObjectName("lbXY");
  lbXY->setStyleSheet("color: #800000;");
  // The label lies on top of the trace chart. Without this it would swallow presses and moves in
  // its corner, and the chart's mouse handlers would miss them.
  lbXY->setAttribute(Qt::WA_TransparentForMouseEvents);
  View.Chart.onMouseDown = [this](const ui::PointerInput& in) { ChartMouseDown(in); };
  View.Chart.onMouseMove = [this](const ui::PointerInput& in) { ChartMouseMove(in); };
  View.Chart.onMouseUp = [this](const ui::PointerInput& in) { ChartMouseUp(in); };
  auto* lower = new QWidget(Splitter2);
  pnlChartContainer = new QWidget(lower);
  pnlChartContainer->setObjectName("pnlChartContainer");
  pnlChartContainer->installEventFilter(this);
  sbChartSroll = new QScrollBar(Qt::Vertical, lower);
  sbChartSroll->setObjectName("sbChartSroll");
  sbChartSroll->setFixedWidth(20);
  // Positions count from 1, as m_ScrollPosition does. This moves the value from the default 0 to 1
  // and so emits valueChanged, which is harmless here because the handler is connected further
  // down.
  sbChartSroll->setRange(1, 1);
  auto* lowerLayout = new QHBoxLayout(lower);
  lowerLayout->setContentsMargins(0, 0, 0, 0);
  lowerLayout->setSpacing(0);
  lowerLayout->addWidget(pnlChartContainer, 1);
  lowerLayout->addWidget(sbChartSroll);
  auto* panelLayout = new QVBoxLayout(Panel2);
  panelLayout->setContentsMargins(1, 1, 1, 1);
  panelLayout->addWidget(Splitter2);
  // Installed after the splitters are made, because a resize of Panel2 leads to Panel1Resize,
  // which uses both of them.
  Panel2->installEventFilter(this);

  Splitter1 = new QSplitter(Qt::Horizontal, this);
  Splitter1->setObjectName("Splitter1");
  Splitter1->setChildrenCollapsible(false);
  Splitter1->addWidget(pnlScoreTable);
  Splitter1->addWidget(Panel2);
  // Extra width goes to the chart side, index 1. The start sizes are 225 for the list and 914 -
  // 225 = 689 for the charts.
  Splitter1->setStretchFactor(1, 1);
  Splitter1->setSizes({225, 914 - 225});

  // The help button sits beside the tool bar, not in it, so the bar's stretch of 1 pushes it to
  // the right edge.
  auto* top = new QHBoxLayout;
  top->setContentsMargins(0, 0, 4, 0);
  top->addWidget(ToolBar1, 1);
  top->addWidget(btnHelp);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addLayout(top);
  layout->addWidget(Splitter1, 1);

  connect(lvScore->header(), &QHeaderView::sectionClicked, this, &TCalibrationDlg::lvScoreColumnClick);
  connect(lvScore, &QTreeWidget::itemSelectionChanged, this, &TCalibrationDlg::lvScoreSelectItem);
  // For a scrolling view the position is given in viewport coordinates, so it is mapped through
  // the viewport; mapping through lvScore itself would be off by the header height.
  connect(lvScore, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    PopupMenu2Popup();
    PopupMenu2->popup(lvScore->viewport()->mapToGlobal(at));
  });
  connect(sbChartSroll, &QScrollBar::valueChanged, this, &TCalibrationDlg::sbChartSrollScroll);

  // Made once and kept as a child. The callbacks are set here, so opening it later needs no
  // further wiring.
  ManualDlg = new TdlgManualCalibration(this);
  ManualDlg->OnApply = [this] { OnManualApply(); };
  ManualDlg->OnSelectPeak = [this](int scan) { OnManualSelectPeak(scan); };

  // Help entries carry their position as tag; the untitled ones become separators tagged -1.
  int tag = 0;
  // The tag also counts the untitled entries, so it stays the position in the whole list: titles
  // "A", "", "B" give the tags 0, -1 and 2.
  for (const St_CalibrationHelpEntry& e : CalibrationHelpEntries()) {
    QAction* entry = *e.title ? PopActionHelp->addAction(e.title) : PopActionHelp->addSeparator();
    entry->setData(*e.title ? tag : -1);
    ++tag;
  }
  // BuildDyeMenu prepares the View.DyeItems that BuildDyeActions turns into menu actions, so the
  // order matters. Without a sample array the dye count and the standard dye are both 0.
  View.BuildDyeMenu(Samples ? Samples->DyeCount : 0, Samples ? Samples->StandardDye : 0);
  BuildDyeActions();
  // Comes last because HandleKey relies on ChartHost and the charts. The destructor must pass the
  // same three arguments to undo it.
  AppMsgManager::Register(this, &AppMsgManager::Method<TCalibrationDlg, &TCalibrationDlg::HandleKey>, this);
}

// The key handler is removed first, so no key message can reach a dialog whose charts are already
// gone.
TCalibrationDlg::~TCalibrationDlg() {
  AppMsgManager::Unregister(this, &AppMsgManager::Method<TCalibrationDlg, &TCalibrationDlg::HandleKey>, this);
  // The hosts' views listen to the charts of View, which outlive the children otherwise.
  delete ChartSizeHost;
  delete ChartHost;
  // PlaceXYLabel and IsTraceChartWidget take a null ChartHost as nothing to do. lbXY, a child of
  // ChartHost, has been deleted with it, so that test also keeps the label from being touched.
  ChartSizeHost = ChartHost = nullptr;
  // The vector holds plain pointers, so its own destruction would not free the output charts.
  for (TCalibrationChart* c : OutputCharts) delete c;
}

// Creates the actions in the order they appear on the bar and connects them at the end. The
// actions use triggered, which is emitted when the user activates an action but not by setChecked,
// so code can set a check mark without starting the command.
void TCalibrationDlg::BuildToolBar() {
  ToolBar1 = new QToolBar(this);
  ToolBar1->setObjectName("ToolBar1");
  ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
  auto action = [this](const char* name, const char* text, const char* hint, bool checkable) {
    QAction* a = ToolBar1->addAction(text);
    a->setObjectName(name);
    a->setToolTip(hint);
    a->setCheckable(checkable);
    return a;
  };
  tbSetting = action("tbSetting", "Options", "View Mode", false);
  ToolBar1->addSeparator();
  btSynchronize = action("btSynchronize", "Sync", "Chart Synchronize", true);
  btnPreprocessed = action("btnPreprocessed", "Processed", "Preprocess Raw Data", true);
  btnPreprocessed->setChecked(true);
  btnIsAutoY = new QToolButton(ToolBar1);
  btnIsAutoY->setObjectName("btnIsAutoY");
  btnIsAutoY->setText("Fit Y");
  btnIsAutoY->setToolTip("Auto Fit Y");
  ToolBar1->addWidget(btnIsAutoY);
  ToolBar1->addSeparator();
  tbtnPrint = action("tbtnPrint", "Print", "Print", false);
  tbtnImageSave = action("tbtnImageSave", "Save Images", "Save Images", false);
  btnManualCali = action("btnManualCali", "Manual", "Manual Calibration", false);
  ToolBar1->addSeparator();
  tbOtherColors = new QToolButton(ToolBar1);
  tbOtherColors->setObjectName("tbOtherColors");
  tbOtherColors->setText("Other Colors");
  tbOtherColors->setToolTip("Show Other Color");
  // The button has two parts: its face emits clicked and runs tbOtherColorsClick, while its arrow
  // opens the menu that BuildMenus attaches.
  tbOtherColors->setPopupMode(QToolButton::MenuButtonPopup);
  ToolBar1->addWidget(tbOtherColors);

  btnHelp = new QToolButton(this);
  btnHelp->setObjectName("btnHelp");
  btnHelp->setText("Help");
  btnHelp->setAutoRaise(true);
  QFont font = ui::toQFont(ui::FontSpec::points("Times New Roman", 10));
  font.setBold(true);
  font.setItalic(true);
  font.setUnderline(true);
  btnHelp->setFont(font);
  btnHelp->setStyleSheet("color: blue;");

  connect(tbSetting, &QAction::triggered, this, &TCalibrationDlg::tbSettingClick);
  connect(btnManualCali, &QAction::triggered, this, &TCalibrationDlg::btnManualCaliClick);
  connect(tbtnImageSave, &QAction::triggered, this, &TCalibrationDlg::tbtnImageSaveClick);
  connect(tbtnPrint, &QAction::triggered, this, &TCalibrationDlg::tbtnPrintClick);
  connect(btSynchronize, &QAction::triggered, this, &TCalibrationDlg::btSynchronizeClick);
  connect(btnPreprocessed, &QAction::triggered, this, &TCalibrationDlg::btnPreprocessedClick);
  connect(btnIsAutoY, &QToolButton::clicked, this, &TCalibrationDlg::btnIsAutoYClick);
  connect(tbOtherColors, &QToolButton::clicked, this, &TCalibrationDlg::tbOtherColorsClick);
  connect(btnHelp, &QToolButton::clicked, this, &TCalibrationDlg::btnHelpClick);
}

// Needs tbOtherColors from BuildToolBar. The peak menu and the score list menu refresh their items
// through aboutToShow, whichever way they are opened.
void TCalibrationDlg::BuildMenus() {
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName("PopupMenu1");
  auto item = [](QMenu* menu, const char* name, const char* caption) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    return a;
  };
  DeletePeak1 = item(PopupMenu1, "DeletePeak1", "Delete Peak");
  DeletePeak1->setShortcut(QKeySequence(Qt::Key_Delete));
  AddPeak1 = item(PopupMenu1, "AddPeak1", "Add Peak");
  miConfirm = item(PopupMenu1, "miConfirm", "Fix on Size");
  // This separator is hidden, so Fix on Size and Reset Peaks appear as one group.
  PopupMenu1->addSeparator()->setVisible(false);
  ResetPeaks1 = item(PopupMenu1, "ResetPeaks1", "Reset Peaks");
  PopupMenu1->addSeparator();
  UpdateCalibration1 = item(PopupMenu1, "UpdateCalibration1", "Update Calibration");
  UpdateCalibration1->setShortcut(QKeySequence(Qt::Key_F5));
  miCopyCalibration = item(PopupMenu1, "miCopyCalibration", "Copy Current Calibration Data");
  // The keys reach the commands through HandleKey; the short cuts are only shown.
  for (QAction* a : PopupMenu1->actions()) a->setShortcutContext(Qt::WidgetShortcut);
  connect(PopupMenu1, &QMenu::aboutToShow, this, &TCalibrationDlg::PopupMenu1Popup);
  connect(DeletePeak1, &QAction::triggered, this, &TCalibrationDlg::DeletePeak1Click);
  connect(AddPeak1, &QAction::triggered, this, &TCalibrationDlg::AddPeak1Click);
  connect(miConfirm, &QAction::triggered, this, &TCalibrationDlg::miConfirmClick);
  connect(ResetPeaks1, &QAction::triggered, this, &TCalibrationDlg::ResetPeaks1Click);
  connect(UpdateCalibration1, &QAction::triggered, this, &TCalibrationDlg::UpdateCalibration1Click);
  connect(miCopyCalibration, &QAction::triggered, this, &TCalibrationDlg::miCopyCalibrationClick);

  PopupMenu2 = new QMenu(this);
  PopupMenu2->setObjectName("PopupMenu2");
  // The object name differs from the member name here, so a lookup by object name must use
  // "Markasfailed1".
  miMarkAsFailed = item(PopupMenu2, "Markasfailed1", "Mark As Failed");
  miUnmarkFailed = item(PopupMenu2, "miUnmarkFailed", "Unmark Failed");
  miConfirmSizeCall = item(PopupMenu2, "miConfirmSizeCall", "Confirm");
  miUnconfirmSizeCall = item(PopupMenu2, "miUnconfirmSizeCall", "Unconfirm");
  connect(PopupMenu2, &QMenu::aboutToShow, this, &TCalibrationDlg::PopupMenu2Popup);
  connect(miMarkAsFailed, &QAction::triggered, this, &TCalibrationDlg::Markasfailed1Click);
  connect(miUnmarkFailed, &QAction::triggered, this, &TCalibrationDlg::miUnmarkFailedClick);
  connect(miConfirmSizeCall, &QAction::triggered, this, &TCalibrationDlg::miConfirmSizeCallClick);
  connect(miUnconfirmSizeCall, &QAction::triggered, this, &TCalibrationDlg::miUnconfirmSizeCallClick);

  PopupMenu3 = new QMenu(this);
  PopupMenu3->setObjectName("PopupMenu3");
  // An action group is exclusive by default: checking one fit mode unchecks the other.
  auto* fitGroup = new QActionGroup(PopupMenu3);
  miFitYMaxLimit = item(PopupMenu3, "miFitYMaxLimit", "Auto Fit Y by Matched Peaks");
  miFitYMaxUnlimit = item(PopupMenu3, "miFitYMaxUnlimit", "Auto Fit Y by Max Data");
  for (QAction* a : {miFitYMaxLimit, miFitYMaxUnlimit}) {
    a->setCheckable(true);
    fitGroup->addAction(a);
  }
  miFitYMaxLimit->setChecked(true);
  connect(miFitYMaxLimit, &QAction::triggered, this, &TCalibrationDlg::miFitYMaxLimitClick);
  connect(miFitYMaxUnlimit, &QAction::triggered, this, &TCalibrationDlg::miFitYMaxUnlimitClick);

  popShowColor = new QMenu(this);
  popShowColor->setObjectName("popShowColor");
  // Kept as a fixed point: BuildDyeActions inserts the dyes before it, so they stand above Show
  // All and Hide All although they are added later.
  popShowColorSeparator = popShowColor->addSeparator();
  miShowAll = item(popShowColor, "miShowAll", "Show All");
  miHideAll = item(popShowColor, "miHideAll", "Hide All");
  // Connected to the menu rather than to single actions, so dye actions added later are covered
  // without connections of their own.
  connect(popShowColor, &QMenu::triggered, this, &TCalibrationDlg::OnColorClick);
  tbOtherColors->setMenu(popShowColor);

  PopActionHelp = new QMenu(this);
  PopActionHelp->setObjectName("PopActionHelp");
  QAction* listAll = item(PopActionHelp, "miListAll", "List All");
  // Tags from 0 up are help positions and -1 marks separators, so -2 cannot be mistaken for
  // either.
  listAll->setData(-2);
  PopActionHelp->addSeparator()->setData(-1);
  connect(PopActionHelp, &QMenu::triggered, this, [this](QAction* a) {
    const int tag = a->data().toInt();
    if (tag == -2)
      ShowAllCalibrationHelp();
    else
      miHelpClick(tag);
  });
}

// Can be run again: deleting an action also takes it out of the menu. Afterwards DyeActions[i]
// belongs to View.DyeItems[i], which the handlers rely on when they copy check marks by index.
void TCalibrationDlg::BuildDyeActions() {
  for (QAction* a : DyeActions) delete a;
  DyeActions.clear();
  for (size_t i = 0; i < View.DyeItems.size(); ++i) {
    const ClCalibrationTraceView::St_DyeItem& d = View.DyeItems[i];
    auto* a = new QAction(DyeIcon(d.tag), ui::toQString(d.caption), popShowColor);
    a->setCheckable(true);
    a->setData(static_cast<int>(i));
    popShowColor->insertAction(popShowColorSeparator, a);
    DyeActions.push_back(a);
  }
}

// Watches the resizes of three inner widgets without needing a subclass for each. It passes the
// event on to the base class, so the widgets still handle it themselves.
bool TCalibrationDlg::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize) {
    if (watched == Panel2) Panel1Resize();
    if (watched == pnlChartContainer) pnlChartContainerResize();
    if (watched == ChartHost) PlaceXYLabel();
  }
  return QDialog::eventFilter(watched, event);
}

void TCalibrationDlg::PlaceXYLabel() {
  // Keeps the label 6 pixels from the right edge: a host 600 wide with a label of 40 puts it at x
  // = 554. The filter on ChartHost is installed before the label exists, hence the test of lbXY.
  if (lbXY && ChartHost) lbXY->move(ChartHost->width() - lbXY->width() - 6, 2);
}

// Gives the upper charts 40 percent of Panel2 and splits that between the two, replacing any
// division the user has dragged. With Panel2 at 600, Splitter2 at 598 and its handle at 5, upper
// is 240 and the lower part 353. The inner handle of 3 leaves 237, so the size chart gets 118 and
// the trace chart the odd pixel, 119. The max calls keep a very small panel from giving negative
// sizes.
void TCalibrationDlg::Panel1Resize() {
  const int height = Splitter2->height();
  const int upper = static_cast<int>(0.4 * Panel2->height());
  const int handle = pnlCalibrationChart->handleWidth();
  const int sizeChart = (upper - handle) / 2;
  Splitter2->setSizes({upper, std::max(0, height - upper - Splitter2->handleWidth())});
  pnlCalibrationChart->setSizes({sizeChart, std::max(0, upper - handle - sizeChart)});
}

// The search keeps the list in the order of first change. Marking the project stands outside the
// condition, so a further edit of a listed sample counts as well.
void TCalibrationDlg::RecordChangedSample(ClSample* sample) {
  if (std::find(ChangedSamples.begin(), ChangedSamples.end(), sample) == ChangedSamples.end())
    ChangedSamples.push_back(sample);
  SetCurrentProjectModified(ChangeAlleles);
}

// The axis is synchronised last, because filling the list selects its first row and the range
// should follow that selection.
void TCalibrationDlg::UpdateView() {
  ChangedSamples.clear();
  FillScoreList();
  if (btSynchronize->isChecked()) View.SyncSizeAxisFromTrace();
}

// A key message may name the host, its view or the view's plot as target, and all three count as
// the trace chart. Addresses are compared and the target is not dereferenced. The null test at the
// top keeps a message without target from matching a null plot.
bool TCalibrationDlg::IsTraceChartWidget(const void* target) const {
  if (!target || !ChartHost) return false;
  if (target == ChartHost) return true;
  const ui::ChartView* view = ChartHost->view();
  if (!view) return false;
  return target == view || target == static_cast<const void*>(view->plot());
}

// Delete and F5 work while the trace chart is the target, so Delete pressed in the score list
// removes no peak. Other keys leave handled as it came in; the two commands claim their key even
// if they find nothing to do.
void TCalibrationDlg::HandleKey(AppMessage& message, bool& handled) {
  if (message.kind != ui::MsgKind::KeyDown || !IsTraceChartWidget(message.target)) return;
  if (message.vk == ui::Vk::Delete) {
    DeletePeak1Click();
    handled = true;
  } else if (message.vk == ui::Vk::F1 + 4) {  // F5
    UpdateCalibration1Click();
    handled = true;
  }
}

// The members are passed by reference and change after OK. A new grid size shifts which samples
// share a page, so the display restarts at list position 0.
void TCalibrationDlg::tbSettingClick() {
  if (!TCaliSettingDlg::Execute(MaxRows, MaxColumns, MaxImageMegabytes)) return;
  ShowChartPage(0);
}

// A checkable action flips before it emits triggered, so isChecked is already the new state.
void TCalibrationDlg::btSynchronizeClick() {
  View.btSynchronizeClick(btSynchronize->isChecked());
}

void TCalibrationDlg::btnPreprocessedClick() {
  View.btnPreprocessedClick(btnPreprocessed->isChecked(), ProcessingOptions());
}

// popup returns at once, so the choice arrives later through the menu's own actions. The point (0,
// height) is the lower left corner of the button.
void TCalibrationDlg::btnIsAutoYClick() {
  btnIsAutoY->setDown(false);
  PopupMenu3->popup(btnIsAutoY->mapToGlobal(QPoint(0, btnIsAutoY->height())));
}

// Setting the check mark here keeps the menu right when this is called directly and not through
// the action.
void TCalibrationDlg::miFitYMaxLimitClick() {
  View.SetYFitMode(0);
  miFitYMaxLimit->setChecked(true);
}

void TCalibrationDlg::miFitYMaxUnlimitClick() {
  View.SetYFitMode(1);
  miFitYMaxUnlimit->setChecked(true);
}

// View decides which dyes are now shown, and the actions copy its answer. The loop stops at the
// shorter of the two lists. setChecked does not trigger the menu, so this does not run into
// OnColorClick.
void TCalibrationDlg::tbOtherColorsClick() {
  View.tbOtherColorsClick();
  for (size_t i = 0; i < DyeActions.size() && i < View.DyeItems.size(); ++i)
    DyeActions[i]->setChecked(View.DyeItems[i].checked);
}

// Translates the action into the code View expects: the third dye gives 2, Show All and Hide All
// have their own codes, and an unknown action keeps the separator code. The clicked action has
// already flipped itself, so the loop afterwards overwrites its mark with what View settled on.
void TCalibrationDlg::OnColorClick(QAction* item) {
  int code = ClCalibrationTraceView::kSeparatorItem;
  if (item == miShowAll)
    code = ClCalibrationTraceView::kShowAllItem;
  else if (item == miHideAll)
    code = ClCalibrationTraceView::kHideAllItem;
  else if (const auto at = std::find(DyeActions.begin(), DyeActions.end(), item); at != DyeActions.end())
    code = static_cast<int>(at - DyeActions.begin());
  View.OnColorClick(code);
  for (size_t i = 0; i < DyeActions.size() && i < View.DyeItems.size(); ++i)
    DyeActions[i]->setChecked(View.DyeItems[i].checked);
}

void TCalibrationDlg::btnHelpClick() {
  PopActionHelp->popup(btnHelp->mapToGlobal(QPoint(1, btnHelp->height() - 1)));
}

// Takes a position in the help entries; the -2 of List All is sorted out in the menu's handler
// before this is called.
void TCalibrationDlg::miHelpClick(int tag) { ShowCalibrationHelp(tag); }

// Row 0 is a valid selection; -1, meaning none, disables the item.
void TCalibrationDlg::PopupMenu2Popup() { miMarkAsFailed->setEnabled(SelectedRow() >= 0); }

// Works on the selected row, which need not be the current sample. The null check comes before the
// row is used as an index, so having no selection ends here.
void TCalibrationDlg::Markasfailed1Click() {
  const int row = SelectedRow();
  ClSample* sample = SampleOfRow(row);
  if (!sample) return;
  MarkSampleFailed(*sample);
  std::vector<std::string>& cells = ScoreRows[size_t(row)].subItems;
  // The first column is not part of subItems, so subItems[1] is what the list shows in column 2.
  // Both are set to 0 to keep the stored row and the visible one alike; a row with fewer cells is
  // left as it is.
  if (cells.size() > 1) cells[1].assign(1, '0');
  if (QTreeWidgetItem* item = lvScore->topLevelItem(row)) item->setText(2, "0");
  const int frame = FindChartOfSample(sample);
  // The frame is -1 when no pooled chart shows the sample. The current sample's small chart keeps
  // the title it has.
  if (frame >= 0 && sample != View.Current) SetChartTitle(*ChartPool[size_t(frame)], sample);
  // Runs after MarkSampleFailed, because the row colours depend on the failed state.
  lvScoreCustomDrawItem();
  View.Chart.contentChanged();
  RecordChangedSample(sample);
}
