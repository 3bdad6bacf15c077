// TChartContainFrame.cpp: opening, closing and matching charts, groups and placement, the
// window of built charts, scroll settling and the shared X scroll bar.
#include "charts/TChartContainFrame.h"

#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>

#include "charts/ClChartController.h"
#include "charts/TParentChartFrame.h"
#include "charts/headless/ChartViewRequests.h"
#include "core/ClFragConfig.h"
#include "ui/qt/chart_host.h"
#include "ui/qt/qt_convert.h"
#include "ui/qt/tick_timer.h"

namespace {

// Keeps a stack of chart frames in a scroll area, of which only a window of charts near the
// visible part holds points and a view. Opening, closing, scrolling and the timer tick ask m_Stack
// what to change; it answers with steps, and RunSteps carries them out through LoadChart and
// ClearChart. ArrangeCharts sizes and places the shown group. The controller, created by
// SetChartNotifier before any chart can be opened, holds the X range and reports its changes back,
// which moves the shared X scroll bar.
void fill(QWidget* w, uint32_t tcolor) {
  QPalette p = w->palette();
  p.setColor(QPalette::Window, ui::toQColor(ui::Color::fromTColor(tcolor)));
  w->setPalette(p);
  w->setAutoFillBackground(true);
}

// One loaded series is enough to count the chart as filled.
bool hasPoints(const TParentChartFrame* chart) {
  for (int d = 0; d < chart->GetSeriesCount(); ++d)
    if (chart->IsSeriesLoaded(d)) return true;
  return false;
}

// A chart outside the built window keeps its model only: its view is deleted and its host
// hidden, so showing the stack does not build it again.
void putViewAway(TParentChartFrame* chart) {
  ui::ChartHost* host = chart->ChartControl();
  host->hide();
  host->dropView();
}

// The host builds its view when it is shown on screen.
void bringViewBack(TParentChartFrame* chart) { chart->ChartControl()->show(); }

}  // namespace

TChartContainFrame::TChartContainFrame(QWidget* owner) : QFrame(owner) {
  setFrameShape(QFrame::NoFrame);
  fill(this, ui::tc::clBtnFace);

  XScrollBar = new QScrollBar(Qt::Horizontal, this);
  XScrollBar->setObjectName("XScrollBar");
  XScrollBar->setFixedHeight(16);
  XScrollBar->setToolTip("Scroll Chart");
  // A Qt scroll bar's maximum leaves out the page, so with a page of 5 the last position is
  // kXScrollMax - 4 and the thumb then ends exactly at kXScrollMax.
  XScrollBar->setRange(0, ClChartStack::kXScrollMax - 5 + 1);
  XScrollBar->setPageStep(5);
  XScrollBar->setSingleStep(1);
  // Shown once a subclass's full X range is known.
  XScrollBar->hide();
  connect(XScrollBar, &QScrollBar::valueChanged, this, [this](int position) { XScrollBarChange(position); });
  // Qt emits this signal after the slider position has moved but before the value follows, so a
  // position corrected here is the one valueChanged reports.
  connect(XScrollBar, &QScrollBar::actionTriggered, this, [this](int) {
    int position = XScrollBar->sliderPosition();
    XScrollBarScroll(position);
    if (position != XScrollBar->sliderPosition()) XScrollBar->setSliderPosition(position);
  });

  ScrollBox = new QScrollArea(this);
  ScrollBox->setObjectName("ScrollBox");
  ScrollBox->setFrameShape(QFrame::NoFrame);
  // ArrangeCharts sets the stack area's size itself, so the scroll area must not stretch it.
  ScrollBox->setWidgetResizable(false);
  ScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Always on, so the client width the charts take does not change with their number.
  ScrollBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  fill(ScrollBox->viewport(), ui::tc::clMenu);
  m_StackArea = new QWidget;
  m_StackArea->setObjectName("StackArea");
  fill(m_StackArea, ui::tc::clMenu);
  ScrollBox->setWidget(m_StackArea);
  // Both objects are watched: the scroll box for the size before a resize, its viewport for the
  // new layout and the wheel.
  ScrollBox->installEventFilter(this);
  ScrollBox->viewport()->installEventFilter(this);

  m_Layout = new QVBoxLayout(this);
  m_Layout->setContentsMargins(0, 0, 0, 0);
  m_Layout->setSpacing(0);
  m_Layout->addWidget(XScrollBar);
  m_Layout->addWidget(ScrollBox, 1);

  m_Timer = std::make_unique<ui::TickTimer>([this] { Timer1Timer(); }, 50, true);
}

TChartContainFrame::~TChartContainFrame() {
  // The timer goes first so that no tick runs on charts being deleted, and the controller goes
  // last, after the charts registered with it.
  m_Timer.reset();
  for (TParentChartFrame* chart : m_Charts) delete chart;
  m_Charts.clear();
  m_Controller.reset();
}

TParentChartFrame* TChartContainFrame::CreateChartFrame() { return new TParentChartFrame(this); }

ClChartController* TChartContainFrame::CreateController() { return new ClChartController; }

// No full range is known here, which keeps the X scroll bar hidden.
bool TChartContainFrame::GetFullXRange(float&, float&) { return false; }

// Lays out the group on show: computes the groups, sizes and places the frames, carries out
// pending view requests and puts the scroll position back. Frames outside the group are hidden but
// stay in the list.
void TChartContainFrame::ArrangeCharts() {
  if (m_Charts.empty()) {
    m_Stack.ClearLabels();
    ChartGroupLabels.clear();
    return;
  }
  const int n = GetChartCount();
  const int page = MaxChartInPage();
  const int clientHeight = ClientHeight();
  // The request is copied into a local for the stack and stored back afterwards, so the state left
  // after the computation applies to the next layout.
  bool firstPage = IsViewRequested(En_ViewRequest::FirstPage);
  if (m_Stack.ComputeGroups(n, clientHeight, page, firstPage)) {
    ChartGroupLabels = m_Stack.Labels();
    FragConfig.ChartsPerGroup = m_Stack.ChartsPerGroup();
  }
  SetViewRequest(En_ViewRequest::FirstPage, firstPage);
  m_Stack.SizeShownGroup(clientHeight, page, IsViewRequested(En_ViewRequest::LastGroup));

  // Placed without painting and without the resize handler, so placing hundreds of frames
  // neither repaints nor re-enters the layout.
  ScrollBox->setUpdatesEnabled(false);
  m_ResizeDetached = true;
  SetVerticalScrollPosition(0);

  // Clamped to the list, since charts may have closed after the group was set: with 5 charts, a
  // group from 4 to 8 becomes 4 to 5.
  const int first = std::clamp(m_Stack.ShownFirst(), 0, n);
  const int end = std::clamp(m_Stack.ShownEnd(), first, n);
  const int height = m_Stack.ChartHeight();
  // Leaves one pixel free on either side: a client width of 300 gives charts 298 wide, placed at x
  // = 1.
  const int width = std::max(1, ClientWidth() - 2);
  m_StackArea->resize(ClientWidth(), m_Stack.StackHeight());
  bool anyHadHeight = false;
  for (int i = 0; i < n; ++i) {
    TParentChartFrame* chart = m_Charts[size_t(i)];
    if (i < first || i >= end) {
      chart->hide();
      continue;
    }
    // Read before setGeometry changes the height. When no shown chart had the new height already,
    // all of them are repainted below.
    anyHadHeight = anyHadHeight || chart->height() == height;
    chart->setGeometry(1, m_Stack.ChartTop(i - first), width, height);
    chart->show();
  }
  if (!anyHadHeight)
    for (int i = first; i < end; ++i) m_Charts[size_t(i)]->RepaintChart();

  bool follow = IsViewRequested(En_ViewRequest::FollowSelection);
  bool fitAll = IsViewRequested(En_ViewRequest::FitAll);
  bool fullRange = IsViewRequested(En_ViewRequest::FullRange);
  const WindowSteps steps = m_Stack.ApplyRequests(n, page, VerticalScrollRange(), follow, fitAll, fullRange);
  SetViewRequest(En_ViewRequest::FollowSelection, follow);
  SetViewRequest(En_ViewRequest::FitAll, fitAll);
  SetViewRequest(En_ViewRequest::FullRange, fullRange);
  RunSteps(steps);

  // Done while the resize handler is still detached, and only now, because the stack area has its
  // new height.
  SetVerticalScrollPosition(m_Stack.RestoredScrollPosition(VerticalScrollRange()));
  m_ResizeDetached = false;
  // Inside BeginUpdate and EndUpdate the painting stays off; the outermost EndUpdate turns it on
  // again.
  if (m_UpdateDepth == 0) ScrollBox->setUpdatesEnabled(true);
}

void TChartContainFrame::SetChartNotifier(ChartNotifier notifier, void* context) {
  // Resetting the pointer deletes an earlier controller, so this belongs before the charts are
  // opened.
  m_Controller.reset(CreateController());
  m_Controller->SetContainer(this);
  m_Notifier = notifier;
  m_NotifierContext = context;
  // The frame passes itself as the context, which XRangeChangedCallback casts back.
  m_Controller->SetXRangeCallback(&TChartContainFrame::XRangeChangedCallback, this);
}

void TChartContainFrame::GetDefaultItems(std::vector<void*>&) {}

void TChartContainFrame::OpenDefaultCharts(std::vector<void*>&) {}

// Returns the chart showing the item, opening one if needed, or null when there is no controller
// or the item is refused. With relayout false the new frame is not placed, and the caller has to
// run the layout after its last chart.
TParentChartFrame* TChartContainFrame::OpenChart(void* item, bool relayout) {
  // Without SetChartNotifier there is no controller to register with.
  if (!m_Controller) return nullptr;
  // An item that is already open gets no second frame and no kChartOpened notice; its chart is set
  // up again and scrolled into view.
  if (TParentChartFrame* open = FindChartOf(item)) {
    open->SetDataItem(item);
    PrepareChart(open);
    m_Controller->InitChart(open);
    ScrollBox->ensureWidgetVisible(open, 0, 0);
    return open;
  }
  if (!CanOpenChart(item)) return nullptr;
  TParentChartFrame* chart = CreateChartFrame();
  if (!chart) return nullptr;
  chart->SetDataItem(item);
  PrepareChart(chart);
  chart->setObjectName(QString());
  m_Controller->AddChart(chart);
  m_Charts.push_back(chart);
  // Changing the parent hides a widget in Qt, so the frame appears only when ArrangeCharts shows
  // it.
  chart->setParent(m_StackArea);
  // A chart that got no points (the usual case) waits for the built window to give it a view.
  if (!hasPoints(chart)) putViewAway(chart);
  if (relayout) {
    RefreshLayout();
    ScrollBox->ensureWidgetVisible(chart, 0, 0);
  }
  Notify(chart->GetDataItem(), kChartOpened);
  return chart;
}

bool TChartContainFrame::CanOpenChart(void* item) {
  if (!item) return false;
  const int n = GetChartCount();
  // The configured limit counts only while sample grouping is off: with MaxOpenChart at 10, the
  // eleventh chart is refused. The fixed kMaxCharts below holds in either case.
  if (FragConfig.IsMaxOpenChartLimited && !FragConfig.DoSampleGrouping && n >= FragConfig.MaxOpenChart) return false;
  return n < ClChartStack::kMaxCharts;
}

// Makes the stack show the given items, reusing frames by position. Three charts and five items:
// three frames change their item and two are opened. Five charts and three items: the last two are
// closed first.
int TChartContainFrame::ShowItems(std::vector<void*>& items) {
  BeginUpdate();
  const int n = int(items.size());
  while (GetChartCount() > n) CloseChartAt(n, false);
  const int m = GetChartCount();
  const int k = std::min(n, m);
  std::vector<void*> old(static_cast<size_t>(k));
  std::vector<bool> absent(static_cast<size_t>(k));
  for (int i = 0; i < k; ++i) {
    // All old items are recorded before any frame changes, because the next loop overwrites them
    // while it still needs to know which ones disappear.
    old[size_t(i)] = m_Charts[size_t(i)]->GetDataItem();
    absent[size_t(i)] = std::find(items.begin(), items.end(), old[size_t(i)]) == items.end();
  }
  for (int i = 0; i < k; ++i) {
    TParentChartFrame* chart = m_Charts[size_t(i)];
    void* item = items[size_t(i)];
    // A null item leaves the frame with the item it has; an unchanged one needs no new setup.
    if (!item || item == old[size_t(i)]) {
      chart->RefreshView();
      continue;
    }
    chart->SetDataItem(item);
    PrepareChart(chart);
    chart->SetLoadOnShow(true);
    if (m_Controller) m_Controller->InitChart(chart);
    if (m_Notifier) {
      // Only an item gone from the whole list is reported closed. Going from A, B to B, C, the
      // first frame reports A closed and B opened, the second only C opened, as B is still on
      // show.
      if (absent[size_t(i)]) Notify(old[size_t(i)], kChartClosed);
      Notify(item, kChartOpened);
    }
    if (m_Controller) m_Controller->ActivateChartOf(item);
    chart->Activate(true);
  }
  for (int i = k; i < n; ++i) {
    TParentChartFrame* chart = OpenChart(items[size_t(i)], false);
    // New charts on the first page, and one beyond it, are loaded at once: with a page of 4 these
    // are the indexes up to 4. A non-null chart also means that a controller exists.
    if (chart && i <= MaxChartInPage()) {
      m_Controller->ReloadChart(chart);
      bringViewBack(chart);
    }
  }
  // The charts above were opened without a layout, so one pass here places them all.
  if (n != m) RefreshLayout();
  EndUpdate();
  return GetChartCount();
}

void TChartContainFrame::PrepareChart(TParentChartFrame*) {}

void TChartContainFrame::RefreshLayout() { ArrangeCharts(); }

// Calls may nest; only the outermost pair switches the painting off and on.
void TChartContainFrame::BeginUpdate() {
  if (m_UpdateDepth++ == 0) ScrollBox->setUpdatesEnabled(false);
}

void TChartContainFrame::EndUpdate() {
  // The check on the depth keeps a surplus call from driving the counter below zero.
  if (m_UpdateDepth > 0 && --m_UpdateDepth == 0) ScrollBox->setUpdatesEnabled(true);
}

void TChartContainFrame::CloseAllCharts() {
  // The list shrinks with each call, so the first chart is closed as many times as there were
  // charts.
  for (int n = GetChartCount(); n > 0; --n) CloseChartAt(0, false);
}

// Shows the default items first, followed by the items of open charts that are not among them, so
// a reload drops no open item but may change the order.
void TChartContainFrame::ReloadCharts(bool undoZoom) {
  if (m_Charts.empty()) return;
  std::vector<void*> items;
  GetDefaultItems(items);
  for (TParentChartFrame* chart : m_Charts) {
    void* item = chart->GetDataItem();
    if (std::find(items.begin(), items.end(), item) == items.end()) items.push_back(item);
  }
  ShowItems(items);
  if (m_Controller)
    if (TParentChartFrame* active = m_Controller->GetRelativeChart(0, true)) m_Controller->SyncXRangeFrom(active);
  Notify(nullptr, kChartsReloaded);
  if (undoZoom && !m_Charts.empty()) m_Charts.front()->Chart.undoZoom();
}

void TChartContainFrame::UpdateToolBarChecks() {}

void TChartContainFrame::ScrollToChart(int index) {
  RunSteps(m_Stack.ScrollToChart(index, GetChartCount(), MaxChartInPage()));
}

bool TChartContainFrame::RefreshChartOf(void*) { return true; }

TParentChartFrame* TChartContainFrame::GetChartAt(int index) const {
  return index >= 0 && index < GetChartCount() ? m_Charts[size_t(index)] : nullptr;
}

TParentChartFrame* TChartContainFrame::FindChartOf(void* item) const {
  for (TParentChartFrame* chart : m_Charts)
    if (chart->GetDataItem() == item) return chart;
  return nullptr;
}

void TChartContainFrame::CloseChartAt(int index, bool relayout) {
  if (index < 0 || index >= GetChartCount()) return;
  TParentChartFrame* chart = m_Charts[size_t(index)];
  // Taken now because the notice goes out after the chart has been deleted.
  void* item = chart->GetDataItem();
  if (m_Controller) m_Controller->RemoveChart(chart);
  // The window is corrected for every chart that leaves the list, registered or not: a chart
  // that moves up into the window must not count as built while it holds no points.
  RunSteps(m_Stack.CloseChartAt(index));
  // The steps above were run before this, as their indexes still count the closing chart.
  m_Charts.erase(m_Charts.begin() + index);
  delete chart;
  Notify(item, kChartClosed);
  if (relayout) RefreshLayout();
}

// Searches for the index rather than using FindChartOf, because the stack works with positions. An
// item without a chart changes nothing.
void TChartContainFrame::CloseChartOf(void* item, bool relayout) {
  const auto found = std::find_if(m_Charts.begin(), m_Charts.end(),
                                  [item](TParentChartFrame* c) { return c->GetDataItem() == item; });
  if (found == m_Charts.end()) return;
  const int index = int(found - m_Charts.begin());
  RunSteps(m_Stack.CloseChartOf(index, GetChartCount()));
  CloseChartAt(index, relayout);
  m_Stack.RequestBuiltWindow();
}

// Shows the charts from first up to but not including end.
void TChartContainFrame::ShowGroup(int first, int end) {
  if (!m_Controller) return;
  m_Stack.SetShownGroup(first, end);
  ArrangeCharts();
}

void TChartContainFrame::BuildChartsAt(int scrollPosition) {
  RunSteps(m_Stack.BuildChartsAt(scrollPosition, GetChartCount(), MaxChartInPage()));
}

// A static function fits the controller's callback type; container is the frame given to
// SetXRangeCallback.
void TChartContainFrame::XRangeChangedCallback(void* container, float min, float max) {
  static_cast<TChartContainFrame*>(container)->UpdateXScrollBar(min, max);
}

void TChartContainFrame::UpdateXScrollBar(float min, float max) {
  float fullMin = 0, fullMax = 0;
  const bool known = m_XScrollBarFlag && GetFullXRange(fullMin, fullMax);
  XScrollBar->setVisible(known);
  if (!known) return;
  // Without a result the bar keeps its earlier page and position.
  const std::optional<St_XScroll> s = ClChartStack::XScrollFor(min, max, fullMin, fullMax);
  if (!s) return;
  // With its signals blocked, moving the bar does not call XScrollBarChange, which would set the
  // range that has just been reported once more.
  const QSignalBlocker detached(XScrollBar);
  XScrollBar->setRange(0, ClChartStack::kXScrollMax - s->page + 1);
  XScrollBar->setPageStep(s->page);
  XScrollBar->setValue(s->position);
}

int TChartContainFrame::VerticalScrollPosition() const { return ScrollBox->verticalScrollBar()->value(); }

// This is the whole height of the stack, not the scroll bar's maximum, which is smaller by the
// visible height.
int TChartContainFrame::VerticalScrollRange() const { return m_StackArea->height(); }

// The way back from the bar to the charts: the position and the current range give a new range,
// which the controller then applies.
void TChartContainFrame::XScrollBarChange(int position) {
  float fullMin = 0, fullMax = 0;
  const bool known = m_XScrollBarFlag && GetFullXRange(fullMin, fullMax);
  XScrollBar->setVisible(known);
  if (!known || !m_Controller) return;
  float min = 0, max = 0;
  m_Controller->GetXRange(min, max);
  if (const std::optional<St_XRange> r = ClChartStack::XRangeAt(position, fullMin, fullMax, min, max))
    m_Controller->SetXRange(r->min, r->max, nullptr);
}

void TChartContainFrame::XScrollBarScroll(int& position) {
  position = ClChartStack::ClampXScrollPosition(position, XScrollBar->pageStep());
  // Taking the focus sends the keys that follow to this frame.
  setFocus();
}

void TChartContainFrame::ScrollBoxMouseWheelDown() {
  SetVerticalScrollPosition(VerticalScrollPosition() + ClChartStack::kWheelStep);
}

void TChartContainFrame::ScrollBoxMouseWheelUp() {
  SetVerticalScrollPosition(VerticalScrollPosition() - ClChartStack::kWheelStep);
}

void TChartContainFrame::ScrollBoxCanResize(int oldHeight, int newHeight) {
  // The position is kept as a ratio of the stack height, so that ArrangeCharts can return to the
  // same place once the height has changed. An empty stack has no ratio to keep.
  if (newHeight != oldHeight && VerticalScrollRange() != 0)
    m_Stack.RememberScrollRatio(VerticalScrollPosition(), VerticalScrollRange());
}

void TChartContainFrame::ChartScrollResize() {
  // ArrangeCharts can itself cause a viewport resize; the flag stops it from being entered again.
  if (!m_ResizeDetached) ArrangeCharts();
}

void TChartContainFrame::Timer1Timer() {
  // The timer rests while charts are built, so a slow build is followed by a fresh interval.
  m_Timer->setEnabled(false);
  // Building the charts processes no pending events: nothing else runs inside the tick.
  RunSteps(m_Stack.Tick(VerticalScrollPosition(), VerticalScrollRange(), GetChartCount(), MaxChartInPage()));
  m_Timer->setEnabled(true);
}

bool TChartContainFrame::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ScrollBox && event->type() == QEvent::Resize) {
    // Still the old height and position: the scroll area has not taken the new size yet.
    const auto* resize = static_cast<QResizeEvent*>(event);
    // Passes the old height first; the ratio must be stored before the viewport's own resize
    // starts the layout.
    ScrollBoxCanResize(resize->oldSize().height(), resize->size().height());
  } else if (watched == ScrollBox->viewport()) {
    if (event->type() == QEvent::Resize) {
      ChartScrollResize();
    } else if (event->type() == QEvent::Wheel) {
      // One step of 5 per notch; the charts leave wheel events to the scroll box.
      m_WheelRemainder += static_cast<QWheelEvent*>(event)->angleDelta().y();
      // Fine-grained wheels send less than 120 at a time, so the rest is carried over: three
      // events of 50 make 150, which is one step with 30 left.
      for (; m_WheelRemainder >= 120; m_WheelRemainder -= 120) ScrollBoxMouseWheelUp();
      for (; m_WheelRemainder <= -120; m_WheelRemainder += 120) ScrollBoxMouseWheelDown();
      // Consumed here, or the scroll area would scroll by its own step as well.
      return true;
    }
  }
  return QFrame::eventFilter(watched, event);
}

void TChartContainFrame::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  RefreshLayout();
}

// Carries out the steps in their given order. An index outside the list yields a null chart and is
// skipped.
void TChartContainFrame::RunSteps(const WindowSteps& steps) {
  for (const St_WindowStep& step : steps) {
    TParentChartFrame* chart = GetChartAt(step.chart);
    if (!chart) continue;
    if (step.kind == St_WindowStep::Clear)
      ClearChart(chart);
    else
      LoadChart(chart);
  }
}

// The points are loaded before the host is shown, so the view is built with its data in place.
void TChartContainFrame::LoadChart(TParentChartFrame* chart) {
  PrepareChart(chart);
  if (m_Controller) m_Controller->ReloadChart(chart);
  bringViewBack(chart);
}

// Drops the points and then the view; the frame stays in the list with its item and can be loaded
// again by a later step.
void TChartContainFrame::ClearChart(TParentChartFrame* chart) {
  if (m_Controller)
    m_Controller->ClearChart(chart);
  else
    chart->ClearSeries(ClChartController::kDyeFlags);
  putViewAway(chart);
}

void TChartContainFrame::Notify(void* item, int event) {
  // The item may be null: ReloadCharts sends kChartsReloaded without one.
  if (m_Notifier) m_Notifier(m_NotifierContext, this, item, event);
}

// At least one, even when the setting is zero or negative.
int TChartContainFrame::MaxChartInPage() const { return std::max(1, FragConfig.MaxChartInPage); }

int TChartContainFrame::ClientHeight() const { return ScrollBox->viewport()->height(); }

int TChartContainFrame::ClientWidth() const { return ScrollBox->viewport()->width(); }

// The scroll bar clamps the value, so a wheel step past either end stops at that end.
void TChartContainFrame::SetVerticalScrollPosition(int position) { ScrollBox->verticalScrollBar()->setValue(position); }
