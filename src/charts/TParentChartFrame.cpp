// TParentChartFrame.cpp: series and lazy loading, axis rules, zoom, events and the mouse cross.
#include "charts/TParentChartFrame.h"

#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <vector>

#include "charts/ClChartController.h"
#include "charts/headless/ChartFrameRules.h"
#include "core/ClFragConfig.h"
#include "core/ClMatrix.h"
#include "ui/core/text_metrics.h"
#include "ui/qt/chart_host.h"
#include "ui/qt/chart_view.h"

TParentChartFrame::TParentChartFrame(QWidget* owner) : QFrame(owner) {
  resize(623, 186);
  setFrameShape(QFrame::NoFrame);
  setFocusPolicy(Qt::ClickFocus);

  Chart.setColor(ui::Color::fromTColor(ui::tc::clWindow));
  Chart.setBackWall(std::nullopt);
  for (ui::Side s : {ui::Side::Left, ui::Side::Right, ui::Side::Top, ui::Side::Bottom}) Chart.setMargin(s, 2);
  Chart.setTitleVisible(false);
  Chart.axis(ui::AxisId::Right).setVisible(false);
  Chart.axis(ui::AxisId::Top).setVisible(false);
  Chart.leftAxis().setLabelsSize(35);
  Chart.panMode = ui::PanMode::Horizontal;
  Chart.onUserScroll = [this] { ChartScroll(); };
  Chart.onUserZoom = [this] { ChartZoom(); };
  Chart.onUserUndoZoom = [this] { ChartUndoZoom(&Chart); };
  Chart.onAfterDraw = [this](ui::ChartDrawContext& ctx) { ChartAfterDraw(ctx); };
  Chart.onMouseDown = [this](const ui::PointerInput& in) { ChartMouseDown(in); };
  Chart.onMouseMove = [this](const ui::PointerInput& in) { ChartMouseMove(in); };
  Chart.onMouseUp = [this](const ui::PointerInput& in) { ChartMouseUp(in); };

  m_Host = new ui::ChartHost(Chart, this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(m_Host);

  m_FixedXMin = FragConfig.FixedXStart;
  m_FixedYMin = FragConfig.FixedYStart;
  m_FixedXMax = FragConfig.FixedXEnd;
  m_FixedYMax = FragConfig.FixedYEnd;
  m_FixedX = FragConfig.IsFixedXRange;
  m_FixedY = FragConfig.IsFixedYRange;
}

TParentChartFrame::~TParentChartFrame() {
  // The host and its view refer to Chart, a member destroyed before the child widgets.
  delete m_Host;
  m_Host = nullptr;
  DeleteSeries();
}

void TParentChartFrame::CreateSeries(int count) {
  DeleteSeries();
  // More rows than dye slots would run past the slots; the extra rows are not shown.
  m_SeriesCount = std::clamp(count, 0, kDyeSlots);
  const ui::AxisId x = HorizontalAxis() == ui::AxisId::Top ? ui::AxisId::Top : ui::AxisId::Bottom;
  for (int d = 0; d < m_SeriesCount; ++d) {
    m_DyeSeries[d] = &Chart.addSeries(ui::SeriesKind::FastLine, x, ui::AxisId::Left);
    m_DyeSeries[d]->setActive(false);
    m_Loaded[d] = false;
  }
}

void TParentChartFrame::DeleteSeries() {
  for (int d = 0; d < kDyeSlots; ++d) {
    if (m_DyeSeries[d]) Chart.removeSeries(*m_DyeSeries[d]);
    m_DyeSeries[d] = nullptr;
    m_Loaded[d] = false;
  }
  m_SeriesCount = 0;
}

double TParentChartFrame::PositionToX(int position) { return position; }

bool TParentChartFrame::GetDataYRange(int& min, int& max) {
  if (m_SkipAutoScale || m_SeriesCount == 0 || !m_DyeSeries[0]) {
    m_SkipAutoScale = false;
    return false;
  }
  int n = 0;
  for (ui::ChartSeries* s : m_DyeSeries)
    if (s) n = std::max(n, s->count());
  if (n == 0) return false;
  std::vector<const ui::ChartSeries*> active;
  for (ui::ChartSeries* s : m_DyeSeries)
    if (s && s->active()) active.push_back(s);
  const ui::ChartAxis& x = Chart.axis(HorizontalAxis());
  const int columns = m_DataItem ? m_DataItem->GetColCount() : 0;
  St_YScan& scan = m_YScan;
  bool same = scan.seriesList == Chart.seriesListRevision() && scan.activeCount == int(active.size()) &&
              scan.columns == columns && scan.axisMin == x.min() && scan.axisMax == x.max();
  for (size_t i = 0; same && i < active.size(); ++i)
    same = scan.active[i] == active[i] && scan.revisions[i] == active[i]->dataRevision();
  if (!same) {
    const St_DataYExtremes e = DataYExtremesOf(active, columns, x.min(), x.max());
    scan.seriesList = Chart.seriesListRevision();
    scan.activeCount = int(active.size());
    for (size_t i = 0; i < active.size(); ++i) {
      scan.active[i] = active[i];
      scan.revisions[i] = active[i]->dataRevision();
    }
    scan.columns = columns;
    scan.axisMin = x.min();
    scan.axisMax = x.max();
    scan.min = e.min;
    scan.max = e.max;
    scan.seen = e.seen;
  }
  return DataYRangeFrom(St_DataYExtremes{scan.min, scan.max, scan.seen}, Chart.geometry().plot.height(), m_AutoY,
                        min, max);
}

void TParentChartFrame::GetDataXRange(float& min, float& max) {
  min = float(PositionToX(m_DataStart));
  max = float(PositionToX(m_DataEnd));
}

void TParentChartFrame::GetWholeXRange(float& min, float& max) {
  if (m_FixedX) {
    min = float(m_FixedXMin);
    max = float(m_FixedXMax);
  } else {
    GetDataXRange(min, max);
  }
}

void TParentChartFrame::ZoomIn() {
  const ui::ChartAxis& x = HorizAxis();
  if (x.max() - x.min() < 10.0) return;
  if (!m_AutoY) m_SkipAutoScale = true;
  Chart.zoomPercent(111);
  if (m_AutoY) AutoScaleY();
}

void TParentChartFrame::ZoomOut() {
  const ui::ChartAxis& x = HorizAxis();
  const bool allInView = !m_DyeSeries[0] || m_DyeSeries[0]->maxX() < x.max();
  if (x.min() < 0.0 && allInView) return;
  if (!m_AutoY) m_SkipAutoScale = true;
  Chart.zoomPercent(90);
  if (m_FixedY)
    Chart.leftAxis().setRange(m_FixedYMin, m_FixedYMax);
  else if (m_AutoY)
    AutoScaleY();
}

void TParentChartFrame::SetAxisRanges(double xMin, double xMax, double yMin, double yMax) {
  HorizAxis().setRange(xMin, xMax);
  if (!m_FixedY || m_Zooming || m_SkipAutoScale)
    AutoScaleY();
  else
    Chart.leftAxis().setRange(m_FixedYMin, m_FixedYMax);
  if (std::fabs(yMin) >= 0.001 || std::fabs(yMax) >= 0.001) {
    m_FixedY = true;
    m_FixedYMin = yMin;
    m_FixedYMax = yMax;
    Chart.leftAxis().setRange(yMin, yMax);
  }
}

void TParentChartFrame::ApplyDyeVisibility(const bool* visible, int count, bool reload) {
  const int n = std::min(m_SeriesCount, count);
  for (int d = 0; d < n; ++d) {
    if (!m_DyeSeries[d]) continue;
    if ((reload || m_LoadOnShow) && !m_Loaded[d] && visible[d]) LoadSeries(d);
    m_DyeSeries[d]->setActive(visible[d]);
  }
  if (m_AutoY) AutoScaleY();
}

void TParentChartFrame::ClearSeries(int count) {
  const int n = std::min(m_SeriesCount, count);
  for (int d = 0; d < n; ++d) {
    ui::ChartSeries* s = m_DyeSeries[d];
    if (!s) continue;
    // An emptied series keeps its storage; a fresh one in its place hands the points' memory
    // on (to the series loaded next), so the charts a stack keeps out of its built window cost
    // their models only.
    if (s->points().capacity() > 0) {
      ui::ChartSeries& fresh = Chart.addSeries(s->kind(), s->xAxis(), s->yAxis());
      fresh.setColor(s->color());
      fresh.setPenWidth(s->penWidth());
      fresh.tag = s->tag;
      Chart.removeSeries(*s);
      m_DyeSeries[d] = s = &fresh;
    }
    s->setActive(false);
    m_Loaded[d] = false;
  }
  m_LoadOnShow = false;
}

void TParentChartFrame::UpdateAxes() {
  const ui::ChartAxis& x = HorizAxis();
  const double min = x.min(), max = x.max();
  if (m_SeriesCount == 0) return;
  int points = 0;
  bool wasActive[kDyeSlots] = {};
  for (int d = 0; d < m_SeriesCount; ++d) {
    if (!m_DyeSeries[d]) continue;
    points = std::max(points, m_DyeSeries[d]->count());
    wasActive[d] = m_DyeSeries[d]->active();
    m_DyeSeries[d]->setActive(false);
    m_Loaded[d] = false;
  }
  for (int d = 0; d < m_SeriesCount; ++d)
    if (m_DyeSeries[d]) m_DyeSeries[d]->setActive(wasActive[d]);
  if (points > 0) {
    HorizAxis().setRange(min, max);
  } else {
    float lo = 0, hi = 0;
    GetDataXRange(lo, hi);
    HorizAxis().setRange(lo, hi);
  }
  AutoScaleY();
}

void TParentChartFrame::AutoScaleY() {
  int min = 0, max = 0;
  if (GetDataYRange(min, max)) Chart.leftAxis().setRange(min, max);
}

bool TParentChartFrame::SetDataItem(void* item) {
  if (!item) return false;
  m_DataItem = static_cast<DynMatrix*>(item);
  CreateSeries(m_DataItem->GetRowCount());
  RefreshView();
  return true;
}

void TParentChartFrame::ClearDataItem() {
  DeleteSeries();
  m_DataItem = nullptr;
}

void TParentChartFrame::RefreshView() { UpdateAxes(); }

void TParentChartFrame::SetSeriesColors(const uint32_t* colours) {
  for (int d = 0; d < m_SeriesCount; ++d)
    if (m_DyeSeries[d]) m_DyeSeries[d]->setColor(ui::Color::fromTColor(colours[d]));
}

void TParentChartFrame::SetMousePosText(const std::string&) {}

void TParentChartFrame::Activate(bool) {}

void* TParentChartFrame::GetDataItem() { return m_DataItem; }

void TParentChartFrame::RepaintChart() {
  if (ui::ChartView* view = m_Host->view())
    view->chartChanged();
  else
    m_Host->update();
}

void TParentChartFrame::SetEditable(bool) {}

void TParentChartFrame::LoadSeries(int dye) {
  ui::ChartSeries* s = GetSeries(dye);
  if (!s) return;
  const bool wasActive = s->active();
  s->setActive(false);
  s->clear();
  if (m_DataItem && dye < m_DataItem->GetRowCount()) {
    const int columns = m_DataItem->GetColCount();
    const float* row = m_DataItem->GetRow(dye);
    s->assignLine(columns, row, [this](int k) { return double(float(PositionToX(k))); });
  }
  m_Loaded[dye] = true;
  s->setActive(wasActive);
}

namespace {
void appendCross(ui::DisplayList& list, const ui::IRect& plot, ui::IPoint p) {
  list.setPen(ui::Color::fromTColor(ui::tc::clNone), 1, ui::PenStyle::Dot);
  if (p.x > plot.left && p.x < plot.right) list.line(p.x, plot.top, p.x, plot.bottom);
  if (p.y > plot.top && p.y < plot.bottom) list.line(plot.left, p.y, plot.right, p.y);
}
}  // namespace

void TParentChartFrame::DrawCursorAt(ui::IPoint position) {
  ui::DisplayList list;
  appendCross(list, Chart.geometry().plot, position);
  Chart.setOverlay(std::move(list));
  m_CrossPos = position;
}

void TParentChartFrame::DrawCross(ui::IPoint position) {
  ui::DisplayList list = Chart.overlay();
  appendCross(list, Chart.geometry().plot, position);
  Chart.setOverlay(std::move(list));
}

void TParentChartFrame::WMAutoScaleY() {
  AutoScaleY();
  m_AutoScalePending = false;
}

bool TParentChartFrame::IsNearMarkedPoint(int x, int y) const {
  return m_MouseDown && std::abs(m_MouseDownPos.x - x) <= 2 && std::abs(m_MouseDownPos.y - y) <= 2;
}

void TParentChartFrame::SetFixedXLimits(double min, double max) {
  if (!m_FixedX) return;
  m_FixedXMin = min;
  m_FixedXMax = max;
  HorizAxis().setRange(min, max);
}

void TParentChartFrame::SetPrintMode(bool on) {
  m_PrintMode = on;
  Chart.setPrintMode(on);
}

void TParentChartFrame::ChartScroll() {
  if (!m_AutoY)
    m_SkipAutoScale = true;
  else
    AutoScaleY();
  if (m_Controller && m_SyncX) m_Controller->SyncXRangeFrom(this);
}

void TParentChartFrame::ChartZoom() {
  m_Zooming = true;
  ChartScroll();
  m_Zooming = false;
}

void TParentChartFrame::ChartUndoZoom(const void* sender) {
  if (m_FixedX) {
    HorizAxis().setRange(m_FixedXMin, m_FixedXMax);
  } else {
    float min = 0, max = 0;
    GetDataXRange(min, max);
    HorizAxis().setRange(min, max);
  }
  if (m_AutoY)
    AutoScaleY();
  else if (m_FixedY)
    Chart.leftAxis().setRange(m_FixedYMin, m_FixedYMax);
  if (sender && m_Controller && m_SyncX) m_Controller->UndoZoomFrom(this);
}

void TParentChartFrame::ChartMouseDown(const ui::PointerInput& in) {
  m_MouseDown = true;
  m_MouseDownPos = {in.x, in.y};
  if (m_Controller) m_Controller->SetActiveChart(this);
  if (parentWidget()) setFocus();
}

void TParentChartFrame::ChartMouseMove(const ui::PointerInput& in) {
  const ui::IRect plot = Chart.geometry().plot;
  if (plot.width() <= 0) return;
  const ui::ChartAxis& x = HorizAxis();
  const ui::ChartAxis& y = Chart.leftAxis();
  const St_MouseValue v = MouseValueAt(plot, x.min(), x.max(), y.min(), y.max(), in.x, in.y);
  m_MouseX = v.x;
  m_MouseY = v.y;
  const std::string text = MouseReadoutText(v, x.min(), x.max(), y.min(), y.max(), FragConfig.DecimalPrecision);
  SetMousePosText(text);
  if (m_CursorCross && in.x > plot.left && in.x < plot.right) {
    DrawCursorAt({in.x, in.y});
    if (!text.empty()) {
      ui::DisplayList list = Chart.overlay();
      list.setBrush(ui::Color{}, ui::BrushStyle::Clear);
      const ui::FontSpec font = list.font();
      list.textOut(in.x + 2, in.y - Chart.metrics().height(font, text) - 2, text);
      Chart.setOverlay(std::move(list));
    }
    if (m_Controller) {
      ui::IPoint at{in.x, in.y};
      m_Controller->ShowCursorInOtherCharts(this, at);
    }
  }
}

void TParentChartFrame::ChartMouseUp(const ui::PointerInput&) { m_MouseDown = false; }

void TParentChartFrame::ChartAfterDraw(ui::ChartDrawContext&) {
  if (!m_AutoScalePending) return;
  Chart.postAfterDraw([this] {
    if (m_AutoScalePending) WMAutoScaleY();
  });
}
