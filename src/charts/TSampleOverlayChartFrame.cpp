// TSampleOverlayChartFrame.cpp: the overlay chart's samples, series, modes, Y scaling, gel
// image, dye and mode menus and mouse read-out.
#include "charts/TSampleOverlayChartFrame.h"

#include <QAction>
#include <QActionGroup>
#include <QBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

#include "charts/headless/DyeColors.h"
#include "charts/headless/OverlayChartRules.h"
#include "model/ClSample.h"
#include "panels/St_Peak.h"
#include "processing/data/SummaryTraces.h"
#include "ui/core/display_list.h"
#include "ui/qt/chart_host.h"
#include "ui/qt/chart_view.h"
#include "ui/qt/qt_convert.h"

namespace {

// Images: one per dye, then all dyes, trace overlay, max and average, gel image.
void AddOverlayImages(ClImageList& list) {
  using ui::Color;
  // Images are found by position later: image d must be the swatch of dye d, because
  // SetShowDyeImage and BuildDyeMenu pass dye numbers straight in as image indexes. The dyes
  // therefore come first, and the images after them keep their order.
  for (int d = 0; d < kDyeCount; ++d) {
    ui::DisplayList l;
    l.setPen(Color{0, 0, 0});
    l.setBrush(Color::fromTColor(DyeDisplayColors[d]));
    l.rectangle({2, 2, 14, 14});
    list.AddDrawn(l);
  }
  {
    ui::DisplayList l;
    // Each dye gets a stripe two units wide: dye 0 covers X 2 to 4, dye 1 covers 4 to 6, and so
    // on.
    for (int d = 0; d < kDyeCount; ++d) {
      l.setBrush(Color::fromTColor(DyeDisplayColors[d]));
      l.fillRect({2.0 + d * 2.0, 2, 2.0 + (d + 1) * 2.0, 14});
    }
    list.AddDrawn(l);
  }
  {
    ui::DisplayList l;  // traces over each other
    l.setPen(Color{0, 0, 255});
    l.polyline({{1, 13}, {4, 12}, {6, 3}, {8, 12}, {15, 13}});
    l.setPen(Color{0, 128, 0});
    l.polyline({{1, 14}, {5, 13}, {8, 6}, {10, 13}, {15, 14}});
    list.AddDrawn(l);
  }
  {
    ui::DisplayList l;  // mean and maximum
    l.setPen(Color{0, 0, 128});
    l.polyline({{1, 13}, {5, 11}, {7, 2}, {9, 11}, {15, 13}});
    l.setPen(Color{80, 80, 255});
    l.polyline({{1, 14}, {5, 13}, {7, 8}, {9, 13}, {15, 14}});
    list.AddDrawn(l);
  }
  {
    ui::DisplayList l;  // bands
    l.setBrush(Color{0, 0, 0});
    l.fillRect({1, 1, 15, 15});
    l.setBrush(Color{0, 0, 255});
    // Four bands, each one unit wide with two units between them: 3 to 4, 6 to 7, 9 to 10 and 12
    // to 13.
    for (int k = 0; k < 4; ++k) l.fillRect({3.0 + k * 3, 3, 4.0 + k * 3, 13});
    list.AddDrawn(l);
  }
}

}  // namespace

// Builds the frame in dependency order. The images come first because the tool bar takes its icon
// size and icons from them, and the chart is configured before the host that displays it is made.
// The series, the samples and the dye menu stay empty until SetDyeCount and AddSample are called.
TSampleOverlayChartFrame::TSampleOverlayChartFrame(QWidget* owner) : QFrame(owner) {
  setObjectName("TSampleOverlayChartFrame");
  AddOverlayImages(ImageList1);

  ToolBar = new QToolBar(this);
  ToolBar->setObjectName("ToolBar");
  ToolBar->setIconSize(QSize(ImageList1.Width(), ImageList1.Height()));
  popShowColor = new QMenu(this);
  popShowColor->setObjectName("popShowColor");
  m_DyeGroup = new QActionGroup(this);
  // Exclusive, so checking one dye entry unchecks the previous one. SelectDyeMenuItem relies on
  // this and never clears a check itself.
  m_DyeGroup->setExclusive(true);
  tbShowDye = new QToolButton(ToolBar);
  tbShowDye->setObjectName("tbShowDye");
  tbShowDye->setToolTip("Show Dye");
  tbShowDye->setMenu(popShowColor);
  tbShowDye->setPopupMode(QToolButton::MenuButtonPopup);
  tbShowDye->setAutoRaise(true);
  connect(tbShowDye, &QToolButton::clicked, this, [this] { tbShowDyeClick(); });
  ToolBar->addWidget(tbShowDye);

  popTraceMode = new QMenu(this);
  popTraceMode->setObjectName("popTraceMode");
  // The mode number travels in the action's data, and OnModeMenuClick reads it back, so one
  // handler serves the three entries.
  auto modeEntry = [this](const char* name, const char* caption, int tag) {
    QAction* a = popTraceMode->addAction(ImageList1.Icon(OverlayModeImage(tag)), caption);
    a->setObjectName(name);
    a->setData(tag);
    connect(a, &QAction::triggered, this, [this, a] { OnModeMenuClick(a); });
    return a;
  };
  MappedTracec1 = modeEntry("MappedTracec1", "&Trace Overlay", 0);
  CumulatedData1 = modeEntry("CumulatedData1", "Max and &Average", 1);
  GelImage1 = modeEntry("GelImage1", "&Gel Image", 2);
  tbSetMode = new QToolButton(ToolBar);
  tbSetMode->setObjectName("tbSetMode");
  tbSetMode->setToolTip("Trace Mode");
  tbSetMode->setMenu(popTraceMode);
  tbSetMode->setPopupMode(QToolButton::MenuButtonPopup);
  tbSetMode->setAutoRaise(true);
  connect(tbSetMode, &QToolButton::clicked, this, [this] { tbSetModeClick(); });
  // Hidden at design time; hosts show it.
  m_SetModeAction = ToolBar->addWidget(tbSetMode);
  // A widget in a tool bar is shown or hidden through the action that addWidget returned, not
  // through the widget. ShowModeButton uses the same action.
  m_SetModeAction->setVisible(false);
  SetShowDyeImage(0);
  SetModeImage(OverlayModeImage(0));

  pnlSampleChart = new QWidget(this);
  pnlSampleChart->setObjectName("pnlSampleChart");
  pnlGrayBar = new QWidget(pnlSampleChart);
  pnlGrayBar->setObjectName("pnlGrayBar");
  // The bar keeps its width while the slider in it is hidden, so the plot does not change width
  // when the gel mode is entered or left.
  pnlGrayBar->setFixedWidth(21);
  trkGrayScale = new QSlider(Qt::Vertical, pnlGrayBar);
  trkGrayScale->setObjectName("trkGrayScale");
  trkGrayScale->setRange(1, 100);
  trkGrayScale->setPageStep(5);
  // The value is set before the signal is connected below, so the starting value neither runs
  // trkGrayScaleChange nor replaces the tooltip.
  trkGrayScale->setValue(10);
  // A vertical slider normally has its minimum at the bottom; inverted, 1 is at the top and 100 at
  // the bottom.
  trkGrayScale->setInvertedAppearance(true);
  trkGrayScale->setToolTip("Set Gray Scale");
  trkGrayScale->hide();
  connect(trkGrayScale, &QSlider::valueChanged, this, [this] { trkGrayScaleChange(); });
  auto* grayColumn = new QVBoxLayout(pnlGrayBar);
  grayColumn->setContentsMargins(0, 0, 0, 0);
  grayColumn->addWidget(trkGrayScale);

  // The chart: horizontal panning, white back wall, margins bottom 15 %, right 2 %.
  Chart.setColor(ui::Color::fromTColor(ui::tc::clWindow));
  Chart.setBackWall(ui::Color{255, 255, 255});
  Chart.setTitleVisible(false);
  Chart.setMargin(ui::Side::Bottom, 15);
  Chart.setMargin(ui::Side::Left, 0);
  Chart.setMargin(ui::Side::Right, 2);
  Chart.setMargin(ui::Side::Top, 0);
  Chart.panMode = ui::PanMode::Horizontal;
  Chart.bottomAxis().setVisible(false);
  Chart.bottomAxis().setLabelsSize(20);
  ui::ChartAxis& left = Chart.leftAxis();
  left.setGrid(false);
  left.setLabelSeparation(50);
  left.setLabelsSize(35);
  Chart.axis(ui::AxisId::Right).setVisible(false);
  // Empty X ranges, as an automatic axis without series: the first trace sets the range.
  Chart.bottomAxis().setRange(0, 0);
  ui::ChartAxis& top = Chart.axis(ui::AxisId::Top);
  top.setGrid(false);
  top.setLabelSeparation(40);
  top.setLabelsSize(32);
  top.setTickLength(2);
  top.setMinorTickLength(1);
  // Equal ends fail the test oldMax > oldMin in AddTraceSeries and RebuildChart, which then set a
  // range from 0 to the trace length instead of restoring this one.
  top.setRange(0, 0);
  Chart.onClickSeries = [this](ui::ChartSeries& s, int, const ui::PointerInput&) { ChartClickSeries(s); };
  Chart.onUserScroll = [this] { ChartScroll(); };
  Chart.onUserUndoZoom = [this] { ChartUndoZoom(); };
  Chart.onUserZoom = [this] { ChartZoom(); };
  Chart.onBeforeSeries = [this](ui::ChartDrawContext& ctx) { ChartBeforeDrawSeries(ctx); };
  Chart.onMouseDown = [this](const ui::PointerInput& in) { ChartMouseDown(in); };
  Chart.onMouseMove = [this](const ui::PointerInput& in) { ChartMouseMove(in); };
  Chart.onMouseUp = [this](const ui::PointerInput& in) { ChartMouseUp(in); };
  // This series lives as long as the chart and is kept out of m_Series, so DeleteTraceSeries
  // leaves it alone and the pairing of m_Series with m_Samples is not shifted by it.
  srsGelImage = &Chart.addSeries(ui::SeriesKind::Points, ui::AxisId::Bottom, ui::AxisId::Left);
  srsGelImage->setColor(ui::Color::fromTColor(ui::tc::clYellow));
  srsGelImage->setPointer(ui::PointerStyle::Dot, 1);
  srsGelImage->setActive(false);

  m_Host = new ui::ChartHost(Chart, pnlSampleChart);
  m_Host->setObjectName("Chart");
  auto* row = new QHBoxLayout(pnlSampleChart);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  row->addWidget(pnlGrayBar);
  row->addWidget(m_Host, 1);

  // The label is a child of the host but in no layout, so PlaceMouseLabel has to position it by
  // hand.
  lbMousePos = new QLabel("Mouse X/Y", m_Host);
  lbMousePos->setObjectName("lbMousePos");
  lbMousePos->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  QPalette maroon = lbMousePos->palette();
  maroon.setColor(QPalette::WindowText, ui::toQColor(ui::Color::fromTColor(ui::tc::clMaroon)));
  lbMousePos->setPalette(maroon);
  // Without this, presses and moves over the label would go to the label instead of the chart.
  lbMousePos->setAttribute(Qt::WA_TransparentForMouseEvents);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(ToolBar);
  column->addWidget(pnlSampleChart, 1);
  resize(480, 300);
}

TSampleOverlayChartFrame::~TSampleOverlayChartFrame() {
  // The host and its view refer to Chart, a member destroyed before the child widgets.
  delete m_Host;
  // The label went with the host, its parent. The null host makes PlaceMouseLabel return before it
  // touches the label.
  m_Host = nullptr;
}

void TSampleOverlayChartFrame::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  PlaceMouseLabel();
}

// Puts the label in the lower right corner of the host, at least 90 wide. With a host of 400 by
// 250 and a label of 60 by 16, the width becomes 90 and the position 306, 232. It must run again
// after each change of text or size.
void TSampleOverlayChartFrame::PlaceMouseLabel() {
  if (!lbMousePos || !m_Host) return;
  lbMousePos->adjustSize();
  const int w = std::max(lbMousePos->width(), 90);
  lbMousePos->setGeometry(m_Host->width() - w - 4, m_Host->height() - lbMousePos->height() - 2, w,
                          lbMousePos->height());
}

void TSampleOverlayChartFrame::ShowModeButton(bool on) { m_SetModeAction->setVisible(on); }

// Range restores, Y scaling and undo zoom read the axis named by m_HorizontalAxis, and
// AddTraceSeries attaches new series to it. RebuildChart is not called here.
void TSampleOverlayChartFrame::SetHorizontalAxis(ui::AxisId axis) {
  m_HorizontalAxis = axis;
  Chart.setHorizontalAxis(axis);
}

// Stores the index as given and clamps it only for the icon: -1 is kept as -1 but shows image 0.
// The clamp needs a non-empty image list, which the constructor provides first.
void TSampleOverlayChartFrame::SetShowDyeImage(int index) {
  m_ShowDyeImage = index;
  tbShowDye->setIcon(ImageList1.Icon(std::clamp(index, 0, ImageList1.Count() - 1)));
}

void TSampleOverlayChartFrame::SetModeImage(int index) {
  m_SetModeImage = index;
  tbSetMode->setIcon(ImageList1.Icon(std::clamp(index, 0, ImageList1.Count() - 1)));
}

double TSampleOverlayChartFrame::SizeToX(int index) { return OverlaySizeToX(index); }

// Must undo SizeToX: AutoScaleY uses it to turn the ends of the axis back into trace columns. A
// subclass that overrides one needs to override the other to match.
int TSampleOverlayChartFrame::XToSize(double x) { return OverlayXToSize(x); }

// The result points into the sample's own stage data, so it must not be kept beyond the life of
// that data. Callers have to handle null, for a missing sample as well as a missing stage.
const DynMatrix* TSampleOverlayChartFrame::TraceOf(const ClSample* sample) const {
  if (!sample) return nullptr;
  const ClMatrixData* stage = sample->GetData(m_DataKind);
  return stage ? &stage->Data : nullptr;
}

void TSampleOverlayChartFrame::DeleteTraceSeries() {
  for (ui::ChartSeries* s : m_Series) Chart.removeSeries(*s);
  m_Series.clear();
  // The highlighted series was one of those just removed; ChartClickSeries would otherwise write
  // to a dead pointer.
  m_Highlighted = nullptr;
}

void TSampleOverlayChartFrame::SetDyeCount(int count) {
  m_DyeCount = count;
  m_Samples.clear();
  DeleteTraceSeries();
  BuildDyeMenu(count);
}

// Widens the X and intensity ranges to take in the sample, then appends it. With update false,
// neither the summary traces nor the series follow, so after a batch the caller has to run
// UpdateMeanAndMaxTraces and RebuildChart. In mode 0 the series must stand in the same order as
// the samples.
int TSampleOverlayChartFrame::AddSample(ClSample* sample, bool update) {
  if (!sample || std::find(m_Samples.begin(), m_Samples.end(), sample) != m_Samples.end())
    return GetSampleCount();
  if (const DynMatrix* m = TraceOf(sample)) {
    const int points = m->GetColCount();
    m_FullXMin = 0;
    // Ten columns make one X unit: 6000 columns reach to 600. The range only grows here, so a
    // shorter sample does not reduce it.
    m_FullXMax = std::max(m_FullXMax, points * 0.1);
    m_LongestLength = std::max(m_LongestLength, points);
    for (int d = 0; d < m->GetRowCount(); ++d) {
      const float* row = m->GetRow(d);
      for (int j = 0; j < points; ++j) {
        m_LowestIntensity = std::min(m_LowestIntensity, row[j]);
        m_HighestIntensity = std::max(m_HighestIntensity, row[j]);
      }
    }
    // Values below zero do not lower the floor: a trace from -12 to 900 gives 0 and 900. As the
    // minimum starts at 100, a trace from 150 to 900 gives 100 and 900.
    if (m_LowestIntensity < 0) m_LowestIntensity = 0;
  }
  m_Samples.push_back(sample);
  if (update) {
    UpdateMeanAndMaxTraces();
    // One more trace can simply be appended in mode 0. In the other modes the new sample changes
    // the summary traces or the number of gel bands, so the chart is built anew.
    if (m_DisplayMode == 0)
      AddSampleSeries(sample, true);
    else
      RebuildChart();
  }
  return GetSampleCount();
}

// Drops the sample, and in mode 0 its series too, even with update false. In the other modes the
// chart then waits for a RebuildChart by the caller. The X and intensity ranges are not narrowed
// again.
int TSampleOverlayChartFrame::RemoveSample(ClSample* sample, bool update) {
  const auto it = std::find(m_Samples.begin(), m_Samples.end(), sample);
  if (it == m_Samples.end()) return GetSampleCount();
  const size_t i = size_t(it - m_Samples.begin());
  m_Samples.erase(it);
  if (update) UpdateMeanAndMaxTraces();
  if (m_DisplayMode == 0) {
    // A sample added without update may have no series yet.
    if (i < m_Series.size()) {
      ui::ChartSeries* s = m_Series[i];
      // The pointer is cleared before the series it refers to is removed from the chart.
      if (s == m_Highlighted) m_Highlighted = nullptr;
      m_Series.erase(m_Series.begin() + std::ptrdiff_t(i));
      Chart.removeSeries(*s);
    }
    if (update) AutoScaleY();
  } else if (update) {
    RebuildChart();
  }
  return GetSampleCount();
}

// Recomputes both summary matrices from all samples; a sample without the stage is passed as null.
// The series hold their own points, so in mode 1 the new values appear only after RebuildChart.
void TSampleOverlayChartFrame::UpdateMeanAndMaxTraces() {
  // Over the stage this frame draws (a raw overlay averages raw traces).
  std::vector<const ClMatrixData*> stages;
  stages.reserve(m_Samples.size());
  for (const ClSample* s : m_Samples) stages.push_back(s ? s->GetData(m_DataKind) : nullptr);
  ComputeMeanAndMaxTracesOfStages(stages, m_MeanTraces, m_MaxTraces);
}

// Adds one line series for the shown dye and returns the trace's column count, 0 for a null trace.
// The series is added even when it stays empty, which keeps m_Series in step with m_Samples. With
// rescale false it is left inactive, and the caller must activate it and set the ranges.
int TSampleOverlayChartFrame::AddTraceSeries(const ClMatrix<float>* trace, uint32_t color, ClSample* sample,
                                             bool rescale) {
  ui::ChartAxis& h = Chart.axis(m_HorizontalAxis);
  // Taken before the series is added, so that the user's zoom can be put back afterwards.
  const double oldMin = h.min(), oldMax = h.max();
  const int points = trace ? trace->ColCount() : 0;
  m_LongestLength = std::max(m_LongestLength, points);
  const ui::AxisId x = m_HorizontalAxis == ui::AxisId::Top ? ui::AxisId::Top : ui::AxisId::Bottom;
  ui::ChartSeries& s = Chart.addSeries(ui::SeriesKind::FastLine, x, ui::AxisId::Left);
  m_Series.push_back(&s);
  // ChartClickSeries casts the tag back to the sample. Mean and maximum traces carry null, so a
  // click on them reports no sample.
  s.tag = reinterpret_cast<intptr_t>(sample);
  s.setColor(ui::Color::fromTColor(color));
  s.setActive(false);
  // A trace without the shown dye's row stays empty.
  if (trace && m_ShownDye >= 0 && m_ShownDye < trace->RowCount()) {
    const float* row = (*trace)[m_ShownDye];
    s.reserve(points);
    for (int j = 0; j < points; ++j) s.add(SizeToX(j), row[j]);
  }
  if (rescale) {
    if (oldMin >= 0 && oldMax > oldMin)
      h.setRange(oldMin, oldMax);
    else
      h.setRange(0, SizeToX(points));
    s.setActive(true);
    AutoScaleY();
  }
  m_FullXMin = 0;
  m_FullXMax = std::max(m_FullXMax, points * 0.1);
  return points;
}

void TSampleOverlayChartFrame::AddSampleSeries(ClSample* sample, bool rescale) {
  const DynMatrix* m = TraceOf(sample);
  // The colour table is read only within its bounds; a dye outside it is drawn in colour 0.
  const uint32_t color = m_ShownDye >= 0 && m_ShownDye < kDyeColorSlots ? DyeDrawColors[m_ShownDye] : 0;
  AddTraceSeries(m ? m->GetMatrix() : nullptr, color, sample, rescale);
}

// Replaces all trace series according to the display mode and keeps the X range if it is a usable
// one, so changing dye or mode does not lose the zoom. It does not recompute the mean and maximum
// traces, which must be current before mode 1 is built.
void TSampleOverlayChartFrame::RebuildChart() {
  ui::ChartAxis& h = Chart.axis(m_HorizontalAxis);
  const double oldMin = h.min(), oldMax = h.max();
  DeleteTraceSeries();
  srsGelImage->clear();
  srsGelImage->setActive(false);
  if (m_DisplayMode == 0) {
    int longest = 0;
    for (ClSample* s : m_Samples) {
      AddSampleSeries(s, false);
      const DynMatrix* m = TraceOf(s);
      if (m) longest = std::max(longest, m->GetColCount());
    }
    // The series were added inactive and without rescaling, so the X range and the Y scaling are
    // done once for the whole set rather than once per sample.
    for (ui::ChartSeries* s : m_Series) s->setActive(true);
    if (oldMin >= 0 && oldMax > oldMin)
      h.setRange(oldMin, oldMax);
    else
      h.setRange(0, SizeToX(longest));
    AutoScaleY();
  } else if (m_DisplayMode == 1) {
    const uint32_t c = m_ShownDye >= 0 && m_ShownDye < kDyeColorSlots ? DyeDrawColors[m_ShownDye] : 0;
    uint32_t meanColor = 0, maxColor = 0;
    OverlaySummaryColors(c, meanColor, maxColor);
    AddTraceSeries(&m_MeanTraces, meanColor, nullptr, true);
    AddTraceSeries(&m_MaxTraces, maxColor, nullptr, true);
  } else if (m_DisplayMode == 2) {
    // Each sample takes one unit of the left axis. Three samples with a longest trace of 5000
    // columns give an axis from 1 to 4 and the corner points (1, 4) and (500, 1). The image itself
    // is drawn by ChartBeforeDrawSeries.
    const double n = double(GetSampleCount());
    srsGelImage->add(1.0, n + 1);
    srsGelImage->add(m_LongestLength * 0.1, 1.0);
    Chart.leftAxis().setRange(1.0, n + 1);
    if (oldMin >= 0 && oldMax > oldMin)
      h.setRange(oldMin, oldMax);
    else
      h.setRange(0, m_LongestLength * 0.1);
    RepaintChart();
  }
}

void TSampleOverlayChartFrame::RepaintChart() {
  if (!m_Host) return;
  // The host may have no view at the moment; then the host widget itself is updated.
  if (ui::ChartView* view = m_Host->view())
    view->chartChanged();
  else
    m_Host->update();
}

// Fits the left axis to the part of the traces within the current X range, which is why zoom,
// scroll and undo zoom all end here. In gel mode the axis depends only on the number of samples.
// Without series it stays as it is.
void TSampleOverlayChartFrame::AutoScaleY() {
  if (m_DisplayMode == 2) {
    Chart.leftAxis().setRange(1.0, double(GetSampleCount()) + 1);
    return;
  }
  if (m_Series.empty()) return;
  const ui::ChartAxis& h = Chart.axis(m_HorizontalAxis);
  // The axis may begin left of the first column, so the start is held at 0.
  const int first = std::max(XToSize(h.min()), 0);
  const int last = XToSize(h.max());
  std::vector<St_OverlayRow> rows;
  for (size_t k = 0; k < m_Series.size(); ++k) {
    const ClMatrix<float>* m = nullptr;
    if (m_DisplayMode == 1) {
      // The summary series belong to no sample, so they cannot be looked up by index as in the
      // branch below, where series k is the trace of sample k.
      m = &m_MeanTraces;
    } else if (k < m_Samples.size()) {
      const DynMatrix* d = TraceOf(m_Samples[k]);
      m = d ? d->GetMatrix() : nullptr;
    }
    // Traces without a row for the shown dye take no part in the scaling.
    if (!m || m_ShownDye < 0 || m_ShownDye >= m->RowCount()) continue;
    rows.push_back({(*m)[m_ShownDye], m->ColCount()});
  }
  double lowest = 0, highest = 0;
  // When no scale can be worked out, the axis keeps its previous range.
  if (!OverlayScaleY(rows, first, last, Chart.geometry().plot.height(), lowest, highest)) return;
  Chart.leftAxis().setRange(lowest, highest);
}

void TSampleOverlayChartFrame::SetShownDye(int dye) {
  // Set before the early return, so the button shows the right image even when the dye is
  // unchanged.
  SetShowDyeImage(dye);
  if (dye == m_ShownDye) return;
  m_ShownDye = dye;
  RebuildChart();
}

void TSampleOverlayChartFrame::SelectDyeMenuItem(QAction* entry) {
  if (!entry) return;
  // setChecked does not emit triggered, so this does not call the method again through the menu
  // connection.
  entry->setChecked(true);
  SetShownDye(entry->data().toInt());
}

int TSampleOverlayChartFrame::SetDisplayMode(int mode) {
  if (mode == -1) return m_DisplayMode;
  if (mode != m_DisplayMode) {
    // Left axis and slider go back to the state of the line modes first; only mode 2 then changes
    // them, so no mode has to know which one came before.
    Chart.leftAxis().setInverted(false);
    trkGrayScale->hide();
    if (mode == 2) {
      // Inverted, the axis has 1 at the top and counts downwards.
      Chart.leftAxis().setInverted(true);
      trkGrayScale->show();
    }
    // Must be set before RebuildChart, which chooses what to build by it.
    m_DisplayMode = mode;
    RebuildChart();
  }
  SetModeImage(OverlayModeImage(mode));
  return m_DisplayMode;
}

// Holds only while the button is down, within two pixels each way. After a press at (100, 50), the
// point (102, 48) is near and (103, 50) is not.
bool TSampleOverlayChartFrame::IsNearMarkedPoint(int x, int y) const {
  return m_Pressed && std::abs(x - m_PressX) <= 2 && std::abs(y - m_PressY) <= 2;
}

void TSampleOverlayChartFrame::BuildDyeMenu(int count) {
  popShowColor->clear();
  for (QAction* a : m_DyeEntries) {
    m_DyeGroup->removeAction(a);
    // The entries belong to the frame, not the menu, so clearing the menu does not delete them.
    delete a;
  }
  m_DyeEntries.clear();
  for (int d = 0; d < count; ++d) {
    const char* name = DyeColorName(d);
    // More dyes than images share the last image, and a dye without a name gets an empty caption.
    QAction* a = new QAction(ImageList1.Icon(std::min(d, ImageList1.Count() - 1)), name ? name : "", this);
    a->setCheckable(true);
    a->setChecked(false);
    a->setData(d);
    m_DyeGroup->addAction(a);
    popShowColor->addAction(a);
    connect(a, &QAction::triggered, this, [this, a] { SelectDyeMenuItem(a); });
    m_DyeEntries.push_back(a);
  }
  // The shown dye is kept if it still exists: dye 4 falls back to 0 when count is 4. The traces
  // are not rebuilt here.
  if (m_ShownDye < 0 || m_ShownDye >= count) m_ShownDye = 0;
  if (!m_DyeEntries.empty()) {
    m_DyeEntries[size_t(m_ShownDye)]->setChecked(true);
    SetShowDyeImage(m_ShownDye);
  }
}

void TSampleOverlayChartFrame::ChartZoom() { AutoScaleY(); }

void TSampleOverlayChartFrame::ChartScroll() { AutoScaleY(); }

void TSampleOverlayChartFrame::ChartUndoZoom() {
  // Goes back to the widest range gathered by AddSample and AddTraceSeries, not to the range
  // before the last zoom.
  Chart.axis(m_HorizontalAxis).setRange(m_FullXMin, m_FullXMax);
  AutoScaleY();
}

// Picks the next entry from the present check marks; a negative result changes nothing. It goes
// through SelectDyeMenuItem so that the check mark, the button image and the traces change
// together.
void TSampleOverlayChartFrame::tbShowDyeClick() {
  std::vector<bool> checked;
  for (QAction* a : m_DyeEntries) checked.push_back(a->isChecked());
  const int next = NextShownDyeEntry(checked);
  if (next >= 0) SelectDyeMenuItem(m_DyeEntries[size_t(next)]);
}

void TSampleOverlayChartFrame::tbSetModeClick() { SetDisplayMode(NextOverlayMode(m_DisplayMode)); }

void TSampleOverlayChartFrame::OnModeMenuClick(QAction* entry) {
  if (entry) SetDisplayMode(entry->data().toInt());
}

void TSampleOverlayChartFrame::ChartMouseDown(const ui::PointerInput& in) {
  if (m_Host) m_Host->setFocus();
  m_Pressed = true;
  m_PressX = in.x;
  m_PressY = in.y;
}

void TSampleOverlayChartFrame::ChartMouseUp(const ui::PointerInput&) { m_Pressed = false; }

void TSampleOverlayChartFrame::ChartMouseMove(const ui::PointerInput& in) {
  lbMousePos->setText(ui::toQString(OverlayMouseLabel(Chart.geometry(), m_DisplayMode, in.x, in.y)));
  // A new text can change the label's width, and it has to stay at the right edge.
  PlaceMouseLabel();
}

void TSampleOverlayChartFrame::ChartBeforeDrawSeries(ui::ChartDrawContext& ctx) {
  if (m_DisplayMode != 2) {
    // Drops the old image, so that LastGel is null outside the gel mode.
    m_LastGel = ui::RgbImage();
    return;
  }
  // RebuildChart left no trace series in this mode; the hook runs inside the chart's drawing,
  // where series must not be removed.
  std::vector<const DynMatrix*> traces;
  traces.reserve(m_Samples.size());
  for (const ClSample* s : m_Samples) traces.push_back(TraceOf(s));
  m_LastGel = ComputeOverlayGel(traces, ctx.geometry, m_ShownDye, trkGrayScale->value(), m_LowestIntensity,
                                m_HighestIntensity, m_LongestLength);
  if (m_LastGel.isNull()) return;
  // The display list gets its own copy, which stays intact when the next drawing replaces
  // m_LastGel.
  ctx.list.image(ui::DRect::from(ctx.geometry.plot), std::make_shared<ui::RgbImage>(m_LastGel));
}

void TSampleOverlayChartFrame::trkGrayScaleChange() {
  // Moves the keyboard focus from the slider back to the chart.
  if (m_Host) m_Host->setFocus();
  RepaintChart();
  trkGrayScale->setToolTip(QString("Gray Scale %1%").arg(trkGrayScale->value()));
}

// Thickens the clicked trace and reports its sample to the host. The previous highlight is undone
// first, so at most one trace is thick, and a click on a series of another kind only clears it.
void TSampleOverlayChartFrame::ChartClickSeries(ui::ChartSeries& series) {
  if (m_Highlighted) m_Highlighted->setPenWidth(1);
  m_Highlighted = nullptr;
  if (series.kind() != ui::SeriesKind::FastLine) return;
  m_Highlighted = &series;
  series.setPenWidth(2);
  ClSample* sample = reinterpret_cast<ClSample*>(series.tag);
  if (sample && OnSampleClick) OnSampleClick(OnSampleClickContext, sample);
}
