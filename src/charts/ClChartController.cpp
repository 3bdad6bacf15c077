// ClChartController.cpp: registration, the shared X range, activation, groups and dye flags.
#include "charts/ClChartController.h"

#include <algorithm>

#include "charts/ClChartContainer.h"
#include "charts/TParentChartFrame.h"
#include "charts/headless/ChartFrameRules.h"
#include "charts/headless/ChartViewRequests.h"
#include "charts/headless/DyeColors.h"
#include "core/ClFragConfig.h"
#include "ui/qt/chart_host.h"

namespace {
// Keeps a list of chart frames on one shared X range and one set of dye flags, with at most one of
// them active. A chart enters through AddChart, which registers it and lets InitChart fit it to
// the shared range and activate it. Later range changes, whether from zoom, undo zoom or a frame's
// own report, end in SetXRange, which moves the charts, stores the range and tells the owner. The
// index checks rely on m_ChartCount matching the size of m_Charts, so the two must change
// together.
St_XSpan UndoZoomSpan(TParentChartFrame* chart) {
  St_XSpan span;
  chart->GetWholeXRange(span.min, span.max);
  return span;
}

}  // namespace

ClChartController::ClChartController() { std::fill(std::begin(m_DyeVisible), std::end(m_DyeVisible), true); }

ClChartController::~ClChartController() = default;

int ClChartController::IndexOf(const TParentChartFrame* chart) const {
  for (int i = 0; i < int(m_Charts.size()); ++i)
    if (m_Charts[size_t(i)].Chart == chart) return i;
  return -1;
}

// The chart joins m_Charts before InitChart runs, because SetActiveChart finds it there through
// IndexOf and would otherwise leave no chart active.
int ClChartController::AddChart(TParentChartFrame* chart) {
  chart->SetController(this);
  m_Charts.push_back({chart});
  ++m_ChartCount;
  SetViewRequest(En_ViewRequest::FirstPage);
  chart->SetLoadOnShow(m_ChartCount == 2);
  // The configured setting replaces one given earlier through SetAutoY and goes to the charts
  // already listed too, so that all share one mode.
  m_AutoY = FragConfig.IsAutoScaleY;
  for (const TChartObject& c : m_Charts) c.Chart->SetAutoY(m_AutoY);
  InitChart(chart);
  return m_ChartCount;
}

void ClChartController::InitChart(TParentChartFrame* chart) {
  chart->SetSeriesColors(DyeDrawColors);
  m_YMin = 0;
  m_YMax = 0;
  // A fixed range replaces the shared one before the test below, so a non-empty one takes the
  // first branch and later reaches the other charts through SyncXRangeFrom.
  if (chart->HasFixedXRange()) {
    m_XMin = float(chart->GetFixedXMin());
    m_XMax = float(chart->GetFixedXMax());
  }
  bool taken = false;
  // The initial -1, -1 fails this test, as does a collapsed range; the chart's own axis then
  // supplies the range.
  if (m_XMax > m_XMin) {
    const St_XSpan shared = SharedSpanWith({m_XMin, m_XMax}, FullXSpan(chart), UndoZoomSpan(chart));
    // The new chart is left out here because the next line sets it anyway, from the m_XMin and
    // m_XMax that SetXRange has just stored.
    if (shared.min != m_XMin || shared.max != m_XMax) SetXRange(shared.min, shared.max, chart);
    chart->SetAxisRanges(m_XMin, m_XMax, m_YMin, m_YMax);
  } else {
    // The first shared span: the chart's own, widened to what the others show whole.
    const ui::ChartAxis& x = chart->Chart.axis(chart->HorizontalAxis());
    const St_XSpan span = UnionOf({float(x.min()), float(x.max())}, FullXSpan(chart));
    m_XMin = span.min;
    m_XMax = span.max;
    if (span.min != float(x.min()) || span.max != float(x.max())) chart->SetAxisRanges(m_XMin, m_XMax, m_YMin, m_YMax);
    taken = true;
  }
  // Reads the range back from the chart's axis, so that the others take what it really shows.
  if (m_ChartCount > 1) SyncXRangeFrom(chart);
  chart->SetAutoY(m_AutoY);
  chart->SetAutoScalePending(m_AutoY);
  // A lone first chart skipped the sync above, so this is where the owner learns its range.
  if (taken && m_OnXRangeChanged) m_OnXRangeChanged(m_OnXRangeChangedContext, m_XMin, m_XMax);
  if (m_ApplyDyeFlags) chart->ApplyDyeVisibility(m_DyeVisible, kDyeFlags, false);
  SetActiveChart(chart);
}

void ClChartController::ClearChart(TParentChartFrame* chart) { chart->ClearSeries(kDyeFlags); }

// Applies the flags even when m_ApplyDyeFlags is off, unlike InitChart and RefreshAllCharts.
void ClChartController::ReloadChart(TParentChartFrame* chart) {
  chart->SetLoadOnShow(true);
  chart->ApplyDyeVisibility(m_DyeVisible, kDyeFlags, false);
}

void ClChartController::RefreshAllCharts() {
  for (const TChartObject& c : m_Charts) {
    c.Chart->SetSeriesColors(DyeDrawColors);
    c.Chart->RefreshView();
    if (m_ApplyDyeFlags) c.Chart->ApplyDyeVisibility(m_DyeVisible, kDyeFlags, false);
  }
}

int ClChartController::GetCharts(std::vector<TParentChartFrame*>& charts) const {
  charts.resize(size_t(m_ChartCount));
  for (int i = 0; i < m_ChartCount; ++i) charts[size_t(i)] = ChartAt(i);
  return int(charts.size());
}

// A chart that is already active returns early without a second Activate call. Otherwise the old
// chart is switched off before the new one is looked up, which is why a null or unknown chart
// leaves none active.
bool ClChartController::SetActiveChart(TParentChartFrame* chart) {
  if (m_ActiveIndex >= 0 && m_ActiveIndex < m_ChartCount) {
    if (ChartAt(m_ActiveIndex) == chart) return true;
    ChartAt(m_ActiveIndex)->Activate(false);
  }
  m_ActiveIndex = -1;
  if (!chart) return false;
  const int index = IndexOf(chart);
  if (index < 0) return false;
  m_ActiveIndex = index;
  chart->Activate(true);
  return true;
}

bool ClChartController::ActivateChartOf(void* item) {
  // Charts may share a data item: without this test the loop would move the activation to the
  // first chart that has it.
  if (m_ActiveIndex >= 0 && m_ActiveIndex < m_ChartCount && ChartAt(m_ActiveIndex)->GetDataItem() == item) return true;
  for (const TChartObject& c : m_Charts)
    if (c.Chart->GetDataItem() == item) return SetActiveChart(c.Chart);
  return SetActiveChart(nullptr);
}

namespace {
// A chart's control is its frame; the container hides the frames outside the shown group. Like
// the original Visible flag this is the frame's own state: a frame nobody hid counts as visible,
// shown on screen or not.
bool isShown(const TParentChartFrame* chart) {
  // Qt also reports isHidden() for a child that was not yet shown, and sets the attribute on an
  // explicit show as well as a hide, so both tests are needed.
  return !(chart->isHidden() && chart->testAttribute(Qt::WA_WState_ExplicitShowHide));
}
}  // namespace

bool ClChartController::ActivateVisibleChart(int direction) {
  if (m_ActiveIndex < 0 || m_ActiveIndex >= m_ChartCount) return false;
  // The old chart is deactivated only once a visible one is found, so a failed search changes
  // nothing. With chart 1 active and chart 2 hidden, direction 1 activates chart 3. A direction of
  // 0 would loop forever on a hidden chart.
  for (int i = m_ActiveIndex + direction; i >= 0 && i < m_ChartCount; i += direction) {
    if (!isShown(ChartAt(i))) continue;
    ChartAt(m_ActiveIndex)->Activate(false);
    m_ActiveIndex = i;
    ChartAt(i)->Activate(true);
    return true;
  }
  return false;
}

bool ClChartController::ActivatePreviousVisibleChart() { return ActivateVisibleChart(-1); }

bool ClChartController::ActivateNextVisibleChart() { return ActivateVisibleChart(1); }

TParentChartFrame* ClChartController::GetRelativeChart(int steps, bool visibleOnly) const {
  if (m_ActiveIndex < 0 || m_ActiveIndex >= m_ChartCount) return nullptr;
  int i = m_ActiveIndex;
  const int direction = steps < 0 ? -1 : 1;
  // Hidden charts move i but do not use up a step: from chart 4 with steps -2 and chart 3 hidden,
  // the walk passes 3, counts 2 and 1, and returns chart 1. With steps 0 the active chart comes
  // back even if it is hidden.
  for (int left = steps < 0 ? -steps : steps; left > 0;) {
    i += direction;
    if (i < 0 || i >= m_ChartCount) return nullptr;
    if (visibleOnly && !isShown(ChartAt(i))) continue;
    --left;
  }
  return ChartAt(i);
}

int ClChartController::RemoveChart(TParentChartFrame* chart) {
  const int index = IndexOf(chart);
  if (index < 0) return -1;
  m_Charts.erase(m_Charts.begin() + index);
  --m_ChartCount;
  SetViewRequest(En_ViewRequest::FirstPage);
  // The charts behind the removed one moved down by one: with chart 3 active, removing chart 1
  // makes the active index 2.
  if (index < m_ActiveIndex) {
    --m_ActiveIndex;
  } else if (index == m_ActiveIndex) {
    // The chart that slid into the gap follows, or the new last one: removing active chart 2 of
    // three gives min(2, 1) = 1. An emptied list gives -1.
    const int next = std::min(m_ActiveIndex, m_ChartCount - 1);
    // The removed chart is no longer in the list: nothing to deactivate.
    m_ActiveIndex = -1;
    // With the old index still set, SetActiveChart could take the successor in that slot for the
    // active chart and return without activating it.
    if (next >= 0) SetActiveChart(ChartAt(next));
  }
  return index;
}

void ClChartController::ShowChartGroup(int group) {
  const St_ChartGroupRange r = ChartGroupBounds(group, FragConfig.ChartsPerGroup, m_ChartCount,
                                                IsViewRequested(En_ViewRequest::LastGroup));
  // Stored even without a container, so the getters still report the group asked for.
  m_GroupFirst = r.first;
  m_GroupLast = r.last;
  if (m_Container) m_Container->ShowGroup(r.first, r.last);
}

// The first chart alone works out the zoom; the rest copy its resulting range, so they cannot
// drift apart.
void ClChartController::ZoomIn() {
  if (m_ChartCount < 1) return;
  ChartAt(0)->ZoomIn();
  SyncXRangeFrom(ChartAt(0));
}

void ClChartController::ZoomOut() {
  if (m_ChartCount < 1) return;
  ChartAt(0)->ZoomOut();
  SyncXRangeFrom(ChartAt(0));
}

void ClChartController::SetDyeVisibility(const bool* flags, int count, bool reload) {
  // Dyes from count on keep their flags: a count of 4 replaces the first four, a negative one
  // none.
  if (flags) std::copy(flags, flags + std::clamp(count, 0, kDyeFlags), m_DyeVisible);
  for (const TChartObject& c : m_Charts) c.Chart->ApplyDyeVisibility(m_DyeVisible, kDyeFlags, reload);
}

void ClChartController::GetDyeVisibility(bool* out, int count) const {
  std::copy(m_DyeVisible, m_DyeVisible + std::clamp(count, 0, kDyeFlags), out);
}

std::vector<int> ClChartController::GetVisibleDyes(int count) const {
  std::vector<int> dyes;
  for (int d = 0; d < std::min(count, kDyeFlags); ++d)
    if (m_DyeVisible[d]) dyes.push_back(d);
  return dyes;
}

// No chart is excepted, so the source chart is also set again and has its Y range re-scaled.
void ClChartController::SyncXRangeFrom(TParentChartFrame* chart) {
  const ui::ChartAxis& x = chart->Chart.axis(chart->HorizontalAxis());
  SetXRange(float(x.min()), float(x.max()), nullptr);
}

void ClChartController::GetXRange(float& min, float& max) const {
  min = m_XMin;
  max = m_XMax;
}

void ClChartController::SetXRange(float min, float max, TParentChartFrame* except) {
  for (const TChartObject& c : m_Charts)
    if (c.Chart != except) c.Chart->SetAxisRanges(min, max, 0, 0);
  m_XMin = min;
  m_XMax = max;
  // Runs last, so an owner that calls GetXRange from the callback reads the new range.
  if (m_OnXRangeChanged) m_OnXRangeChanged(m_OnXRangeChangedContext, min, max);
}

bool ClChartController::GetChartYRange(int index, float& min, float& max) const {
  if (index < 0 || index >= m_ChartCount) return false;
  const ui::ChartAxis& y = ChartAt(index)->Chart.leftAxis();
  min = float(y.min());
  max = float(y.max());
  return true;
}

void ClChartController::SetAxisRanges(float xMin, float xMax, float yMin, float yMax) {
  m_YMin = yMin;
  m_YMax = yMax;
  for (const TChartObject& c : m_Charts) c.Chart->SetAxisRanges(xMin, xMax, yMin, yMax);
}

void ClChartController::SetAutoY(bool on) {
  m_AutoY = on;
  for (const TChartObject& c : m_Charts) c.Chart->SetAutoY(on);
  // Sends the unchanged X range again, because its Y of 0, 0 makes the charts re-scale under the
  // new mode.
  SetXRange(m_XMin, m_XMax, nullptr);
}

void ClChartController::UndoZoomAll(TParentChartFrame* except) {
  for (const TChartObject& c : m_Charts)
    if (c.Chart != except) c.Chart->ChartUndoZoom(nullptr);
  if (m_ChartCount < 1) return;
  // Here except counts as well: its whole range enters the span and it receives the result. An
  // empty span falls back on the first chart's axis.
  const St_XSpan full = FullXSpan(nullptr);
  if (full.empty())
    SyncXRangeFrom(ChartAt(0));
  else
    SetXRange(full.min, full.max, nullptr);
}

void ClChartController::UndoZoomFrom(TParentChartFrame* chart) {
  const St_XSpan full = FullXSpan(nullptr);
  if (full.empty())
    SyncXRangeFrom(chart);
  else
    SetXRange(full.min, full.max, nullptr);
}

// Stays empty when there are no charts or the only one is excepted; callers that need a range must
// test for that.
St_XSpan ClChartController::FullXSpan(const TParentChartFrame* except) const {
  St_XSpan full;
  for (const TChartObject& c : m_Charts)
    if (c.Chart != except) full = UnionOf(full, UndoZoomSpan(c.Chart));
  return full;
}

void ClChartController::ShowCursorInOtherCharts(TParentChartFrame* chart, ui::IPoint& position) {
  position.y = -1;
  for (const TChartObject& c : m_Charts)
    if (c.Chart != chart) c.Chart->DrawCursorAt(position);
}

void ClChartController::SetFixedYRange(bool on) {
  for (const TChartObject& c : m_Charts) c.Chart->SetFixedYRange(on);
}

void ClChartController::SetFixedXRange(bool on) {
  for (const TChartObject& c : m_Charts) c.Chart->SetFixedXRange(on);
}

void ClChartController::SetFixedXLimits(double min, double max) {
  for (const TChartObject& c : m_Charts) c.Chart->SetFixedXLimits(min, max);
}

bool ClChartController::GetChartFixedXRange(int index, float& min, float& max) const {
  if (index < 0 || index >= m_ChartCount || !ChartAt(index)->HasFixedXRange()) return false;
  min = float(ChartAt(index)->GetFixedXMin());
  max = float(ChartAt(index)->GetFixedXMax());
  return true;
}

bool ClChartController::GetChartDataXRange(int index, float& min, float& max) const {
  if (index < 0 || index >= m_ChartCount) return false;
  ChartAt(index)->GetDataXRange(min, max);
  return true;
}

// Does not report the current range at once. The context is kept as a bare pointer, so it must
// stay valid until the callback is replaced; a null callback stops the reports.
void ClChartController::SetXRangeCallback(XRangeCallback callback, void* context) {
  m_OnXRangeChanged = callback;
  m_OnXRangeChangedContext = context;
}
