// TSampleViewerFrame.cpp: the sample viewer: QC plot and stack layout, charts with their close
// buttons, the host panel with the docked report, sample refresh and the start point command.
#include "charts/TSampleViewerFrame.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

#include "charts/ClChartController.h"
#include "charts/ClControlHolder.h"
#include "charts/TQcPlotFrame.h"
#include "charts/TSampleChartFrame.h"
#include "charts/TSampleToolBarFrame.h"
#include "charts/TSizeToolBarFrame.h"
#include "charts/TdlgGetStartEnd.h"
#include "charts/headless/ChartViewRequests.h"
#include "charts/headless/SampleViewerRules.h"
#include "core/ClFragConfig.h"
#include "core/RunCursorSetup.h"
#include "model/ClProject.h"
#include "model/ClSampleArray.h"
#include "ui/core/display_list.h"

namespace {

// The bar under the QC plot: dragging it gives the plot another height.
class QcSplitterBar : public QWidget {
 public:
  // Keeps a plain pointer to the widget it resizes and does not own it; that widget must exist as
  // long as the bar can be dragged.
  QcSplitterBar(QWidget* parent, QWidget* above) : QWidget(parent), above_(above) {
    setFixedHeight(2);
    setCursor(Qt::SplitVCursor);
    setAutoFillBackground(true);
  }

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    // Measured in global coordinates because the bar itself moves as the plot grows; a local
    // position would shift under the mouse during the drag.
    pressY_ = int(e->globalPosition().y());
    startHeight_ = above_->height();
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    // ShowQcPlot disables the bar while the plot is hidden, so a hidden plot keeps its height.
    if (!(e->buttons() & Qt::LeftButton) || !isEnabled()) return;
    // The height is worked out from the press, not from the last move, so errors do not add up.
    // Pressed at y 500 with height 161, a move to 540 gives 201; a move to 300 would give -39 and
    // is held at 20.
    above_->setFixedHeight(std::max(20, startHeight_ + int(e->globalPosition().y()) - pressY_));
  }

 private:
  QWidget* above_;
  int pressY_ = 0;
  int startHeight_ = 0;
};

std::vector<void*> itemsOf(const std::vector<ClSample*>& samples) {
  return std::vector<void*>(samples.begin(), samples.end());
}

// The cast back is valid only because the items started as ClSample pointers turned straight into
// void pointers, as itemsOf does.
void samplesOf(const std::vector<void*>& items, std::vector<ClSample*>& samples) {
  samples.clear();
  for (void* item : items) samples.push_back(static_cast<ClSample*>(item));
}

}  // namespace

// Builds the plot, its splitter bar, the popup menu and the host panel. The tool bar is not made
// here but in SetChartNotifier, which is why other methods test m_ToolBar before using it.
TSampleViewerFrame::TSampleViewerFrame(QWidget* owner, int dataKind, ClSampleArray* samples)
    : TChartContainFrame(owner), m_DataKind(dataKind), m_Samples(samples) {
  setObjectName("SampleViewerFrame");
  QcPlot = new TQcPlotFrame(this);
  QcPlot->setObjectName("QcPlot");
  QcPlot->setFixedHeight(161);
  QcPlot->SetDataItem(this);
  QcPlot->SetXScale(ViewerXScale(dataKind));
  Splitter = new QcSplitterBar(this, QcPlot);
  Splitter->setObjectName("Splitter");
  FrameLayout()->insertWidget(1, QcPlot);
  FrameLayout()->insertWidget(2, Splitter);
  SetXScrollBarFlag(true);

  // Draws the cross for the chart close buttons; OpenChart fetches it as image 0, so it has to be
  // the first image added.
  ui::DisplayList cross;
  cross.setPen(ui::Color::rgb(0x40, 0x40, 0x40), 2);
  cross.line(3, 3, 11, 11);
  cross.line(11, 3, 3, 11);
  ImageList.AddDrawn(cross);

  mnPopup = new QMenu(this);
  mnPopup->setObjectName("mnPopup");
  mnGetStart = mnPopup->addAction("&Get Start Point");
  mnGetStart->setObjectName("mnGetStart");
  connect(mnGetStart, &QAction::triggered, this, [this] { mnGetStartClick(); });

  // Created without a parent: AttachToParent puts it into a page later, and the destructor deletes
  // it.
  m_HostPanel = new QWidget;
  m_HostPanel->setObjectName("HostPanel");
  auto* hostLayout = new QHBoxLayout(m_HostPanel);
  hostLayout->setContentsMargins(0, 0, 0, 0);
  m_ReportSplitter = new QSplitter(Qt::Horizontal, m_HostPanel);
  m_ReportSplitter->setHandleWidth(3);
  // Neither side can be dragged down to nothing, so the report disappears only through
  // ShowReportFrame.
  m_ReportSplitter->setChildrenCollapsible(false);
  hostLayout->addWidget(m_ReportSplitter);
  // The filter waits for the host's resize, when a report width asked for too early can be
  // applied.
  m_HostPanel->installEventFilter(this);
  m_ReportWidthPercent = 40;
  m_ReportDocked = true;
}

// The order matters. The tool bar goes first because it holds plain pointers to the controller and
// the samples. The viewer and the report may both sit in the host's splitter, and Qt deletes
// children with their parent, so both are taken out before the host is deleted; otherwise the
// viewer would be destroyed a second time from within its own destructor.
TSampleViewerFrame::~TSampleViewerFrame() {
  m_ToolBar.reset();
  if (m_HostPanel) {
    setParent(nullptr);
    if (m_ReportWidget) m_ReportWidget->setParent(nullptr);
    delete m_HostPanel.data();
  }
}

TParentChartFrame* TSampleViewerFrame::CreateChartFrame() { return new TSampleChartFrame(this, m_DataKind); }

// Turns the longest trace from scans into the plot's X units. With no enabled samples the range is
// 0 to 0, and the result is still true.
bool TSampleViewerFrame::GetFullXRange(float& min, float& max) {
  min = 0;
  max = float(LongestTrace() * QcPlot->GetXScale());
  return true;
}

int TSampleViewerFrame::LongestTrace() const {
  int longest = 0;
  if (m_Samples)
    for (ClSample* sample : m_Samples->GetVector())
      if (!sample->IsDisabled()) longest = std::max(longest, sample->GetData(m_DataKind)->Data.GetColCount());
  return longest;
}

// The QC plot is added before charts are opened so that it takes index 0 in the controller; the
// tool bar counts on this when it treats chart 1 as the first sample chart. The base call comes
// first, and the tool bar last because CreateToolBar hands it the controller.
void TSampleViewerFrame::SetChartNotifier(ChartNotifier notifier, void* context) {
  TChartContainFrame::SetChartNotifier(notifier, context);
  m_Controller->AddChart(QcPlot);
  // Called once per viewer by the navigator; a second call replaces the tool bar.
  m_ToolBar.reset(CreateToolBar());
  m_ToolBar->hide();
}

void TSampleViewerFrame::OpenDefaultCharts(std::vector<void*>& items) {
  // Closes index 0 repeatedly, since the remaining charts move down after each close.
  for (int n = GetChartCount(); n > 0; --n) CloseChartAt(0, false);
  items.clear();
  if (!m_Samples) return;
  // Stops at the first sample that opens. CanOpenChart refuses disabled samples, so the loop
  // passes over them, and items ends with one entry or none.
  for (ClSample* sample : m_Samples->GetVector())
    if (OpenChart(static_cast<void*>(sample), true)) {
      items.push_back(sample);
      break;
    }
}

// Opens its charts without a layout and lays them out once at the end. With samples A, B and C,
// where A is the ladder opened as a default, B is the one added.
void TSampleViewerFrame::OpenDefaultsAndFirstSample(std::vector<void*>& items) {
  for (int i = GetChartCount() - 1; i >= 0; --i) CloseChartAt(i, false);
  items.clear();
  std::vector<void*> defaults;
  GetDefaultItems(defaults);
  for (void* item : defaults)
    if (OpenChart(item, false)) items.push_back(item);
  if (m_Samples)
    for (ClSample* sample : m_Samples->GetVector()) {
      // The ladder's chart is already open: the sample after it is the one to add.
      if (FindChartOf(sample)) continue;
      if (OpenChart(static_cast<void*>(sample), false)) {
        items.push_back(sample);
        break;
      }
    }
  // The charts fit the page: without this the second one stays empty until the stack scrolls.
  SetViewRequest(En_ViewRequest::FitAll);
  RefreshLayout();
}

// Adds the close button after the base class has made the chart. The button is looked up by name
// first, so a chart that already has one does not get a second.
TParentChartFrame* TSampleViewerFrame::OpenChart(void* item, bool relayout) {
  if (!CanOpenChart(item)) return nullptr;
  TParentChartFrame* chart = TChartContainFrame::OpenChart(item, relayout);
  // The setting lives in the shared configuration and may have changed elsewhere, so the check
  // mark is brought up to date with each opened chart.
  if (m_ToolBar) m_ToolBar->miIsAutoY->setChecked(FragConfig.IsAutoScaleY);
  auto* sampleChart = dynamic_cast<TSampleChartFrame*>(chart);
  if (sampleChart && m_CloseButtons && !sampleChart->pnlReserved->findChild<QToolButton*>("CloseChartButton")) {
    sampleChart->pnlReserved->setFixedWidth(kCloseButtonWidth);
    auto* close = new QToolButton(sampleChart->pnlReserved);
    close->setObjectName("CloseChartButton");
    close->setAutoRaise(true);
    close->setGeometry(2, 0, 16, 16);
    close->setIconSize(QSize(14, 14));
    close->setIcon(ImageList.Icon(0));
    close->setToolTip("Close Chart");
    connect(close, &QToolButton::clicked, this, [this, sampleChart] { CloseChartButtonClick(sampleChart); });
    // Needed when the panel is already on screen: Qt keeps a child added to a visible parent
    // hidden until it is shown.
    close->show();
  }
  return chart;
}

// The base check stands first so that IsDisabled is asked only of an item the base class accepted.
bool TSampleViewerFrame::CanOpenChart(void* item) {
  ClSample* sample = ItemToSample(item);
  return TChartContainFrame::CanOpenChart(sample) && !sample->IsDisabled();
}

// Works from the top down: the QC plot's height, then the stack below it in the base class, then
// the tool bar's group list, which depends on the stack's result.
void TSampleViewerFrame::RefreshLayout() {
  // isVisibleTo ignores whether the viewer itself is on screen, so the layout comes out the same
  // before the page is first shown.
  if (QcPlot->isVisibleTo(this)) {
    const int scrollBar = XScrollBar->isVisibleTo(this) ? XScrollBar->height() : 0;
    // A viewer 600 high with the 2 pixel splitter and a 16 pixel scroll bar leaves 582 for the
    // plot and the charts. A share of 0 keeps the plot's present height.
    const int available = height() - Splitter->height() - scrollBar;
    const int share = QcPlotShareHeight(GetChartCount(), std::max(1, FragConfig.MaxChartInPage), available);
    if (share > 0 && QcPlot->height() != share) {
      QcPlot->setFixedHeight(share);
      // The scroll box takes the rest now, so the charts below are placed at its new height.
      FrameLayout()->activate();
    }
  }
  TChartContainFrame::RefreshLayout();
  if (m_ToolBar) {
    // Read after the base layout, which can change which charts are built; tbSaturationClick uses
    // this window to find the charts to mark.
    m_ToolBar->SetGroupWindow(Stack().Built().first, Stack().Built().last);
    QComboBox* list = m_ToolBar->chartsList;
    // Refilling and selecting the first entry do not emit activated, so this does not start
    // another group change.
    list->clear();
    for (const std::string& label : ChartGroupLabels) list->addItem(QString::fromStdString(label));
    if (list->count() > 0) list->setCurrentIndex(0);
  }
}

// The base class reloads the charts of the stack; the QC plot stands outside it and is repainted
// separately.
void TSampleViewerFrame::ReloadCharts(bool undoZoom) {
  TChartContainFrame::ReloadCharts(undoZoom);
  QcPlot->RepaintChart();
}

void TSampleViewerFrame::UpdateToolBarChecks() {
  if (m_ToolBar) m_ToolBar->miIsAutoY->setChecked(FragConfig.IsAutoScaleY);
}

// Data kind 0, the raw traces, gets the plain sample tool bar; other kinds get the size tool bar
// derived from it. The caller takes ownership.
TSampleToolBarFrame* TSampleViewerFrame::CreateToolBar() {
  if (m_DataKind == 0) return new TSampleToolBarFrame(this, m_DataKind, m_Samples, m_Controller.get());
  return new TSizeToolBarFrame(this, m_DataKind, m_Samples, m_Controller.get());
}

bool TSampleViewerFrame::ShouldOpenChart(int mode) { return mode == 1; }

void TSampleViewerFrame::ShowQcPlot(bool show) {
  QcPlot->setVisible(show);
  Splitter->setEnabled(show);
  RefreshLayout();
}

ClSample* TSampleViewerFrame::ItemToSample(void* item) { return static_cast<ClSample*>(item); }

// Rebuilds the view after samples or their data have changed, keeping the shown dyes and the X
// range. The plot and the charts let go of their data first; then the menu, the plot and the
// charts are filled again, and charts whose sample is now disabled are closed.
void TSampleViewerFrame::RefreshSamples() {
  QcPlot->ClearDataItem();
  std::vector<void*> items;
  for (int i = 0; i < GetChartCount(); ++i) {
    TParentChartFrame* chart = GetChartAt(i);
    items.push_back(chart->GetDataItem());
    chart->ClearDataItem();
  }
  // Saved before InitToolBar, which makes new, unchecked dye entries; ApplyDyeChecks puts the
  // flags back once the charts are ready.
  bool flags[ClChartController::kDyeFlags] = {};
  float xMin = 0, xMax = 0;
  if (m_Controller) {
    m_Controller->GetDyeVisibility(flags, ClChartController::kDyeFlags);
    m_Controller->GetXRange(xMin, xMax);
  }
  if (m_ToolBar) m_ToolBar->InitToolBar();
  UpdateQcPlot();
  // Runs backwards so that a close does not shift the charts still to come: with A, B and C and B
  // disabled, C is done, B closes at index 1, and A is still at index 0, matching items.
  for (int i = int(items.size()) - 1; i >= 0; --i) {
    TParentChartFrame* chart = GetChartAt(i);
    ClSample* sample = ItemToSample(items[size_t(i)]);
    // Given its sample back first, so the chart's close reports which sample it showed.
    chart->SetDataItem(sample);
    if (!sample || sample->IsDisabled()) {
      CloseChartAt(i, true);
      continue;
    }
    PrepareChart(chart);
    chart->SetLoadOnShow(true);
  }
  if (m_ToolBar) m_ToolBar->ApplyDyeChecks(flags, ClChartController::kDyeFlags);
  if (m_Controller) {
    m_Controller->RefreshAllCharts();
    // Skips an empty range, such as 0 to 0 when there was nothing to save, and leaves the
    // refreshed charts with their own.
    if (xMax > xMin) m_Controller->SetXRange(xMin, xMax, nullptr);
  }
}

// An open chart is scrolled into view and made active in either mode. Mode 1 then replaces the
// stack with the default items plus this one; other modes return the open chart or add a new one.
TParentChartFrame* TSampleViewerFrame::ShowChartOf(void* item, int mode) {
  __RunCursorSetup cursor;
  TParentChartFrame* found = FindChartOf(item);
  if (found) {
    ScrollBox->ensureWidgetVisible(found, 0, 0);
    if (m_Controller) m_Controller->ActivateChartOf(item);
  }
  if (ShouldOpenChart(mode)) {
    // A lone chart that already shows the item needs no rebuild.
    if (found && GetChartCount() < 2) return found;
    std::vector<void*> items;
    GetDefaultItems(items);
    // The item may itself be a default; without this test it would be listed twice.
    if (std::find(items.begin(), items.end(), item) == items.end()) items.push_back(item);
    ShowItems(items);
    return GetChartCount() > 0 ? GetChartAt(GetChartCount() - 1) : nullptr;
  }
  if (found) return found;
  // As a chart opened from the tree, the new chart is built at once when the page holds it all
  // (a double click on the gel would otherwise open an empty chart until the stack scrolls).
  SetViewRequest(En_ViewRequest::FitAll);
  return OpenChart(item, true);
}

void TSampleViewerFrame::UpdateQcPlot() {
  // Cleared even when the drawing is put off, because rows are added with the address of a
  // sample's data and must not outlive it.
  QcPlot->ClearDataItem();
  // A project's open refreshes every step's page; only the one shown needs its gel now.
  m_QcPlotPending = m_OutOfSight && !isVisible();
  if (m_QcPlotPending) return;
  if (m_Samples)
    for (ClSample* sample : m_Samples->GetVector()) {
      if (sample->IsDisabled()) continue;
      const ClMatrixData* stage = sample->GetData(m_DataKind);
      QcPlot->AddSampleRow(sample, &stage->Data, stage->StartScan, stage->EndScan, sample->GetFileName());
    }
  // Called once after the last row, also when no sample gave a row.
  QcPlot->FinishImage();
}

// A report that is not a QWidget leaves m_ReportWidget null, and the docking code then passes over
// it. The widget stays hidden until ShowReportFrame shows it.
void TSampleViewerFrame::SetReportFrame(ClReportView* report) {
  m_Report = report;
  m_ReportWidget = dynamic_cast<QWidget*>(report);
  if (m_ReportWidget) m_ReportWidget->hide();
}

// A null parent detaches: the host leaves its page, and the viewer and report leave the splitter,
// so nothing is deleted along with the page. With a parent, parts already in place are not
// inserted again, so repeated calls for the same page are harmless to the layout.
void TSampleViewerFrame::AttachToParent(void* parent, ClControlHolder* toolBarHolder, bool dockReport) {
  auto* target = static_cast<QWidget*>(parent);
  m_OutOfSight = !target;
  if (target) {
    if (m_HostPanel->parentWidget() != target) {
      m_HostPanel->setParent(target);
      if (auto* box = qobject_cast<QBoxLayout*>(target->layout())) box->addWidget(m_HostPanel);
    }
    if (parentWidget() != m_ReportSplitter) m_ReportSplitter->insertWidget(0, this);
    m_ReportSplitter->setStretchFactor(0, 1);
    // Shown below if the gel is on: shown with the page, a gel switched off was drawn first.
    QcPlot->hide();
    show();
    m_HostPanel->show();
    m_ReportDocked = dockReport;
    if (m_ReportDocked && m_ReportWidget) {
      if (m_ReportWidget->parentWidget() != m_ReportSplitter) m_ReportSplitter->addWidget(m_ReportWidget);
      SetActiveReportFrame(m_Report);
      ShowReportFrame(FragConfig.IsReportShown);
    }
  } else {
    m_HostPanel->hide();
    m_HostPanel->setParent(nullptr);
    setParent(nullptr);
    if (m_ReportWidget) m_ReportWidget->setParent(nullptr);
  }
  if (toolBarHolder && m_ToolBar) toolBarHolder->Hold(m_ToolBar.get(), m_ToolBar->ToolBar);
  // Comes last because ShowQcPlot runs RefreshLayout, which needs the viewer in its page.
  if (target) ShowQcPlot(FragConfig.IsGelImageShown);
}

void TSampleViewerFrame::ShowReportFrame(bool show) {
  if (!m_ReportWidget || !m_ReportDocked) return;
  const int hostWidth = m_HostPanel->width();
  if (show) {
    m_ReportWidget->show();
    ApplyReportWidth();
    return;
  }
  // Only a report that is showing has a width the user may have dragged. Its share is noted as a
  // percentage, so the next show fits a host of another size.
  if (m_ReportWidget->isVisibleTo(m_HostPanel))
    m_ReportWidthPercent = ReportPercentAtHide(m_ReportWidget->width(), hostWidth, m_ReportWidthPercent);
  m_ReportWidget->hide();
  // Drops a width still waiting for a resize, since there is no report left to size.
  m_ReportWidthPending = false;
}

void TSampleViewerFrame::ApplyReportWidth() {
  const int hostWidth = m_HostPanel->width();
  // Before the host is laid out its width means nothing: the share is applied at its resize.
  m_ReportWidthPending = hostWidth <= 0 || !m_HostPanel->isVisible();
  if (hostWidth <= 0) return;
  const int report = ReportWidthFor(hostWidth, m_ReportWidthPercent);
  // The handle's width comes out of the viewer's side: with a host of 1000, a report of 400 and a
  // handle of 3, the viewer gets 597.
  m_ReportSplitter->setSizes({hostWidth - report - m_ReportSplitter->handleWidth(), report});
}

void TSampleViewerFrame::showEvent(QShowEvent* event) {
  TChartContainFrame::showEvent(event);
  // Makes up for the drawing UpdateQcPlot put off while the viewer was out of sight.
  if (m_QcPlotPending) UpdateQcPlot();
}

// Acts only while a width is pending. ApplyReportWidth clears that flag once the host is visible,
// so later resizes leave the user's split alone. The event is passed on, not consumed.
bool TSampleViewerFrame::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_HostPanel && event->type() == QEvent::Resize && m_ReportWidthPending && m_ReportWidget &&
      m_ReportWidget->isVisibleTo(m_HostPanel))
    ApplyReportWidth();
  return TChartContainFrame::eventFilter(watched, event);
}

// Stores the typed callback, then registers ViewerNotify with this viewer as context. That second
// call also creates the tool bar, so using either overload is enough.
void TSampleViewerFrame::SetChartNotifier(ClChartNotifier notifier) {
  m_ViewerNotifier = std::move(notifier);
  SetChartNotifier(&TSampleViewerFrame::ViewerNotify, this);
}

// Translates the plain callback: the context is the viewer, a null item stays null, and the event
// becomes true for an opened chart and false for anything else.
void TSampleViewerFrame::ViewerNotify(void* context, TChartContainFrame*, void* item, int event) {
  auto* viewer = static_cast<TSampleViewerFrame*>(context);
  if (viewer->m_ViewerNotifier)
    viewer->m_ViewerNotifier(viewer, item ? viewer->ItemToSample(item) : nullptr, event == kChartOpened);
}

void TSampleViewerFrame::GetDefaultItems(std::vector<ClSample*>& samples) {
  std::vector<void*> items;
  GetDefaultItems(items);
  samplesOf(items, samples);
}

void TSampleViewerFrame::OpenDefaultCharts(std::vector<ClSample*>& samples) {
  std::vector<void*> items;
  OpenDefaultCharts(items);
  samplesOf(items, samples);
}

bool TSampleViewerFrame::OpenChart(ClSample* sample, bool relayout) {
  // The cast selects the void pointer overload; without it this method would call itself without
  // end.
  return OpenChart(static_cast<void*>(sample), relayout) != nullptr;
}

void TSampleViewerFrame::CloseChartOf(ClSample* sample, bool relayout) {
  TChartContainFrame::CloseChartOf(static_cast<void*>(sample), relayout);
}

void TSampleViewerFrame::ShowItems(const std::vector<ClSample*>& samples) {
  std::vector<void*> items = itemsOf(samples);
  // Passing a vector of void pointers selects the other overload, which does the work.
  ShowItems(items);
}

void TSampleViewerFrame::BeginUpdate() { TChartContainFrame::BeginUpdate(); }

void TSampleViewerFrame::EndUpdate() { TChartContainFrame::EndUpdate(); }

bool TSampleViewerFrame::RefreshChartOf(ClSample* sample) { return RefreshChartOf(static_cast<void*>(sample)); }

int TSampleViewerFrame::GetChartSamples(std::vector<ClSample*>& samples) {
  samples.clear();
  for (int i = 0; i < GetChartCount(); ++i) samples.push_back(ItemToSample(GetChartAt(i)->GetDataItem()));
  return int(samples.size());
}

void* TSampleViewerFrame::GetChartController() { return m_Controller.get(); }

// Without a controller the ClSampleViewer base supplies the answer.
void TSampleViewerFrame::GetDyeVisibility(bool* flags, int count) {
  if (m_Controller)
    m_Controller->GetDyeVisibility(flags, count);
  else
    ClSampleViewer::GetDyeVisibility(flags, count);
}

void TSampleViewerFrame::ShowDye(int dye, int mode) {
  if (m_ToolBar) m_ToolBar->ShowDye(dye, mode);
}

// The view requests are set at once, but the close runs later from the posted call.
void TSampleViewerFrame::CloseChartButtonClick(TParentChartFrame* chart) {
  SetViewRequest(En_ViewRequest::FirstPage);
  SetViewRequest(En_ViewRequest::FollowSelection);
  SetViewRequest(En_ViewRequest::LastGroup, false);
  // The close deletes the button that was clicked, so it waits for the click to return; by
  // then another path may have closed the chart, which the guarded pointer shows.
  ui::post(m_Lifetime, [this, guarded = QPointer<TParentChartFrame>(chart)] {
    if (guarded) WMCloseChart(guarded.data());
  });
}

void TSampleViewerFrame::WMCloseChart(TParentChartFrame* chart) {
  // Looks for the pointer in the open charts before using it, so a chart that is no longer listed
  // is left alone.
  if (std::find(m_Charts.begin(), m_Charts.end(), chart) == m_Charts.end()) return;
  TChartContainFrame::CloseChartOf(chart->GetDataItem(), true);
}

// The dialog edits local copies, so a cancel leaves the project's options as they were.
void TSampleViewerFrame::mnGetStartClick() {
  if (!gCurrentProject) return;
  St_DataProcOptions& options = gCurrentProject->Options;
  bool automatic = options.AutoRawDataRange != 0;
  int start = options.ValidDataStart;
  if (!TdlgGetStartEnd::Execute(automatic, start)) return;
  options.AutoRawDataRange = automatic ? 1 : 0;
  // A manual start is clamped against the end point, stored and set on the samples. Automatic mode
  // leaves the stored start as it was and has the positions estimated instead.
  if (!automatic) {
    start = ClampStartPoint(start, options.ValidDataEnd);
    options.ValidDataStart = start;
    if (m_Samples)
      for (ClSample* sample : m_Samples->GetVector()) sample->SetDataRange(start, 0, m_DataKind);
  } else if (m_Samples) {
    m_Samples->EstimateStartPositions();
  }
  // Runs in both modes, since the plot rows and the charts were filled with the old range.
  RefreshSamples();
}
