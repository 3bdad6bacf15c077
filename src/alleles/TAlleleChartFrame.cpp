// TAlleleChartFrame.cpp: construction, binding, titles, split, axes, zoom and scaling of the
// allele chart; the peak list is in TAlleleChartFrame_list.cpp.
#include "alleles/TAlleleChartFrame.h"

#include <QAction>
#include <QBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QTreeWidget>
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "alleles/ClAlleleCellSelector.h"
#include "alleles/TReportFrame.h"
#include "alleles/headless/AlleleChartRules.h"
#include "alleles/headless/MarkerScaling.h"
#include "charts/ClChartController.h"
#include "charts/ClTableChartController.h"
#include "charts/GridLineDelegate.h"
#include "core/ClFragConfig.h"
#include "model/ClProject.h"
#include "model/ClSample.h"
#include "model/PeakTableRows.h"
#include "panels/ClPanel.h"
#include "panels/St_Peak.h"
#include "ui/core/chart/chart_series.h"
#include "ui/core/reentry_guard.h"
#include "ui/qt/chart_host.h"
#include "ui/qt/qt_convert.h"

namespace {

constexpr int kAnalysisSnapShot = 1;
constexpr int kSplitterSize = 2;

// The 2-pixel bar between chart and list; dragging it moves the chart's lower edge.
class SplitterBar : public QWidget {
 public:
  SplitterBar(QWidget* parent, std::function<int()> height, std::function<void(int)> resize, std::function<void()> moved)
      : QWidget(parent), height_(std::move(height)), resize_(std::move(resize)), moved_(std::move(moved)) {
    setCursor(Qt::SizeVerCursor);
    setAutoFillBackground(true);
  }

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    startY_ = int(e->globalPosition().y());
    startHeight_ = height_();
    dragging_ = e->button() == Qt::LeftButton;
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (dragging_) resize_(startHeight_ + int(e->globalPosition().y()) - startY_);
  }
  void mouseReleaseEvent(QMouseEvent*) override {
    if (!dragging_) return;
    dragging_ = false;
    moved_();
  }

 private:
  std::function<int()> height_;
  std::function<void(int)> resize_;
  std::function<void()> moved_;
  int startY_ = 0;
  int startHeight_ = 0;
  bool dragging_ = false;
};

// The shortcut is shown in the menu but acts only inside the open menu: the keys reach the chart
// through the page's key handler, so a window-wide shortcut would act a second time.
QAction* addItem(QMenu* menu, const char* name, const char* caption, const char* shortcut = nullptr) {
  QAction* a = menu->addAction(caption);
  a->setObjectName(name);
  if (shortcut) {
    a->setShortcut(QKeySequence(shortcut));
    a->setShortcutContext(Qt::WidgetShortcut);
  }
  return a;
}

QAction* addSeparator(QMenu* menu, const char* name) {
  QAction* a = menu->addSeparator();
  a->setObjectName(name);
  return a;
}

}  // namespace

TAlleleChartFrame::TAlleleChartFrame(QWidget* owner) : TSampleChartFrame(owner, 2) {
  resize(575, 290);
  m_AutoYByAllele = FragConfig.IsAutoYByAllele;

  Chart.setMargin(ui::Side::Top, 0);
  Chart.setMargin(ui::Side::Bottom, 8);
  ui::ChartAxis& bottom = Chart.bottomAxis();
  bottom.setLabelsSize(20);
  bottom.setLabelSeparation(0);
  ui::ChartAxis& top = Chart.axis(ui::AxisId::Top);
  top.setLabelsSize(32);
  top.setTickLength(2);
  top.setMinorTickLength(1);
  top.setGrid(false);
  Chart.leftAxis().setGrid(false);
  Chart.onBeforeAxes = [this](ui::ChartDrawContext& ctx) { ChartBeforeDrawAxes(ctx); };
  Chart.onAfterDraw = [this](ui::ChartDrawContext& ctx) { ChartAfterDraw(ctx); };
  Chart.onUserScroll = [this] { ChartScroll(); };
  Chart.onUserZoom = [this] { ChartZoom(); };
  Chart.onUserUndoZoom = [this] { ChartUndoZoom(&Chart); };
  Chart.onMouseDown = [this](const ui::PointerInput& in) { ChartMouseDown(in); };
  Chart.onMouseMove = [this](const ui::PointerInput& in) { ChartMouseMove(in); };
  Chart.onMouseUp = [this](const ui::PointerInput& in) { ChartMouseUp(in); };

  pmnEditAllele = new QMenu(this);
  pmnEditAllele->setObjectName("pmnEditAllele");
  mnEditAllele = addItem(pmnEditAllele, "mnEditAllele", "Edit Allele");
  mnEditComments = addItem(pmnEditAllele, "mnEditComments", "Edit Comments");
  mnEditSpliter = addSeparator(pmnEditAllele, "mnEditSpliter");
  mnInsertAllele = addItem(pmnEditAllele, "mnInsertAllele", "Insert Allele", "Ins");
  miInsertRealPeak = addItem(pmnEditAllele, "miInsertRealPeak", "Insert Allele As Non-RealPeak");
  mnDelAllele = addItem(pmnEditAllele, "mnDelAllele", "Delete", "Del");
  mnuUndelete = addItem(pmnEditAllele, "mnuUndelete", "Undelete", "Shift+Del");
  mnDeleteSpliter = addSeparator(pmnEditAllele, "mnDeleteSpliter");
  miConfirm = addItem(pmnEditAllele, "miConfirm", "Confirm", "Ctrl+M");
  miUnconfirm = addItem(pmnEditAllele, "miUnconfirm", "Unconfirm", "Ctrl+Alt+M");
  miConfirmAll = addItem(pmnEditAllele, "miConfirmAll", "Confirm All");
  miUnConfirmAll = addItem(pmnEditAllele, "miUnConfirmAll", "Unconfirm All");
  mnConfirmSpliter = addSeparator(pmnEditAllele, "mnConfirmSpliter");
  miShowColumns = pmnEditAllele->addMenu("Show Columns");
  miShowColumns->setObjectName("miShowColumns");
  miCopyTable = addItem(pmnEditAllele, "miCopyTable", "Copy Table", "Ctrl+C");
  mniMaizeRef = addItem(pmnEditAllele, "mniMaizeRef", "Set As Non-RealPeak");
  mniUnMaizeRef = addItem(pmnEditAllele, "mniUnMaizeRef", "Set As RealPeak");
  connect(miCopyTable, &QAction::triggered, this, [this] { miCopyTableClick(); });
  // The page's key handler does not copy: Ctrl+C acts wherever the focus is in this frame,
  // chart or peak list, and copies this frame's table.
  miCopyTable->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  addAction(miCopyTable);

  std::vector<std::string> titles;
  std::vector<int> widths;
  GetDefaultPeakTableColumns(titles, widths);
  for (int k = 0; k < int(titles.size()) && k < kPeakColumnCount; ++k) {
    QAction* item = miShowColumns->addAction(ui::toQString(titles[size_t(k)]));
    item->setCheckable(true);
    item->setChecked(PeakColumnVisible[k]);
    item->setData(k);
    connect(item, &QAction::triggered, this, [this, item] { ShowColumnClick(item); });
  }

  pmMarkerCommentsEdit = new QMenu(this);
  pmMarkerCommentsEdit->setObjectName("pmMarkerCommentsEdit");
  miMarkerCommentsEdit = addItem(pmMarkerCommentsEdit, "miMarkerCommentsEdit", "Edit Maker Comments");
  InstallEditHandlers();

  Splitter = new SplitterBar(
      this, [this] { return m_ChartHeight; }, [this](int h) { SetPlotHeight(h); }, [this] { SplitterMoved(); });
  Splitter->setObjectName("Splitter");
  Splitter->setFixedHeight(0);
  Splitter->hide();

  lstReport = new QTreeWidget(this);
  lstReport->setObjectName("lstReport");
  lstReport->setRootIsDecorated(false);
  lstReport->setUniformRowHeights(true);
  lstReport->setSelectionMode(QAbstractItemView::ExtendedSelection);
  lstReport->setSelectionBehavior(QAbstractItemView::SelectRows);
  lstReport->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lstReport->setItemDelegate(new GridLineDelegate(lstReport));
  lstReport->header()->setSectionsClickable(false);
  lstReport->header()->setMinimumSectionSize(0);
  lstReport->header()->setStretchLastSection(false);
  lstReport->setMinimumHeight(0);
  lstReport->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
  QPalette white = lstReport->palette();
  white.setColor(QPalette::Base, Qt::white);
  white.setColor(QPalette::Inactive, QPalette::Highlight, white.color(QPalette::Active, QPalette::Highlight));
  white.setColor(QPalette::Inactive, QPalette::HighlightedText, white.color(QPalette::Active, QPalette::HighlightedText));
  lstReport->setPalette(white);
  lstReport->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(lstReport, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    if (Chart.popupMenu()) Chart.popupMenu()->popup(lstReport->viewport()->mapToGlobal(at));
  });
  connect(lstReport->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this](const QItemSelection& selected, const QItemSelection& deselected) {
            ui::ReentryGuard guard(m_SyncingSelection);
            if (!guard) return;
            for (const QModelIndex& i : deselected.indexes())
              if (i.column() == 0) lstReportSelectItem(lstReport->topLevelItem(i.row()), false);
            for (const QModelIndex& i : selected.indexes())
              if (i.column() == 0) lstReportSelectItem(lstReport->topLevelItem(i.row()), true);
          });
  connect(lstReport, &QTreeWidget::itemPressed, this, [this](QTreeWidgetItem*, int) {
    if (m_Controller) m_Controller->SetActiveChart(this);
    if (!m_ReadOnly && FragConfig.WorkMode != "MergeProject") Chart.setPopupMenu(pmnEditAllele, true);
  });
  // A double click edits the row's allele; the merge window shows calls without editing.
  connect(lstReport, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem*, int) {
    if (!m_ReadOnly && FragConfig.WorkMode != "MergeProject") mnEditAllele->trigger();
  });

  auto* layout = static_cast<QBoxLayout*>(this->layout());
  layout->addWidget(Splitter);
  layout->addWidget(lstReport, 1);
  EnablePopupMenu(true);
  ApplyLayout();
}

TAlleleChartFrame::~TAlleleChartFrame() {
  m_OnSelectionChanged = nullptr;
  // The list outlives this part of the frame; its last signals must not reach it.
  lstReport->selectionModel()->disconnect(this);
  lstReport->disconnect(this);
}

// ---- Own virtual operations

bool TAlleleChartFrame::IsPeakShown(const St_AllelePeak* peak) { return !m_CalledPeaksOnly || peak->IsCalled(); }

int TAlleleChartFrame::GetPeakQualityClass(const St_AllelePeak* peak) {
  return PeakQualityClass(peak->GetQuality(), m_Sample && m_Sample->Panel);
}

St_AllelePeakTable* TAlleleChartFrame::GetAllelePeakList() { return m_Sample ? &m_Sample->AlleleData.AllelePeaks : nullptr; }

std::vector<St_AllelePeak*>* TAlleleChartFrame::GetPeakList() { return m_Sample ? &m_Sample->AlleleData.ShownPeaks : nullptr; }

bool TAlleleChartFrame::CountMatchingPeaks(St_AllelePeak peak, int quality, int limit) {
  const St_AllelePeakTable* table = GetAllelePeakList();
  return table && ::CountMatchingPeaks(*table, peak, quality, limit);
}

void TAlleleChartFrame::DrawMarkerBars(ui::ChartDrawContext& ctx) { ::DrawMarkerBars(ctx, BuildScene(), &m_MarkerBars); }

int TAlleleChartFrame::AvailableHeight() const { return height() - (pnlTitle->isHidden() ? 0 : kTitleHeight); }

void TAlleleChartFrame::SetViewMode(int mode) {
  if (mode >= 0) m_ViewMode = mode;
  const St_ViewModeLayout l = AlleleViewModeLayout(m_ViewMode, AvailableHeight());
  m_ChartHeight = l.ChartHeight;
  m_SplitterHeight = l.SplitterHeight;
  Splitter->setVisible(l.SplitterVisible);
  ApplyLayout();
}

void TAlleleChartFrame::SetPlotHeight(int height) {
  m_ChartHeight = std::clamp(height, 0, std::max(0, AvailableHeight() - m_SplitterHeight));
  ApplyLayout();
}

void TAlleleChartFrame::ApplyLayout() {
  m_Host->setFixedHeight(m_ChartHeight);
  Splitter->setFixedHeight(m_SplitterHeight);
  lstReport->setVisible(AvailableHeight() - m_ChartHeight - m_SplitterHeight > 0);
  // A chart whose view is put away keeps its model at the height it would show.
  if (!m_Host->view() || m_Host->isHidden()) Chart.setSize(width(), m_ChartHeight);
}

void TAlleleChartFrame::resizeEvent(QResizeEvent* event) {
  TSampleChartFrame::resizeEvent(event);
  SetViewMode(m_ViewMode);
}

void TAlleleChartFrame::SplitterMoved() {
  if (auto* table = dynamic_cast<ClTableChartController*>(m_Controller)) table->MatchChartHeights(this);
}

// ---- Overrides

bool TAlleleChartFrame::GetDataYRange(int& min, int& max) {
  if (m_AutoY || !m_AutoYByAllele) return TSampleChartFrame::GetDataYRange(min, max);
  if (m_SkipAutoScale || m_SeriesCount == 0 || !m_DyeSeries[0]) {
    m_SkipAutoScale = false;
    return false;
  }
  St_AlleleYInput in;
  bool shown[kDyeSlots] = {};
  for (int d = 0; d < m_SeriesCount; ++d) {
    ui::ChartSeries* s = m_DyeSeries[d];
    if (!s) continue;
    if (s->count() > 0) in.AnyPoints = true;
    if (s->active()) {
      in.Shown.push_back(s);
      shown[d] = true;
    }
  }
  in.DyeShown = shown;
  in.DyeCount = m_SeriesCount;
  in.Peaks = GetPeakList();
  const ui::ChartAxis& x = HorizAxis();
  in.XMin = x.min();
  in.XMax = x.max();
  in.PlotHeight = Chart.geometry().plot.height();
  return AlleleDataYRange(in, min, max);
}

void TAlleleChartFrame::GetDataXRange(float& min, float& max) {
  min = max = 0;
  if (!m_Sample || !m_DataItem || m_DataItem->GetColCount() == 0) return;
  const float last = float(PositionToX(m_DataItem->GetColCount() - 1));
  AlleleDataXRange(float(PositionToX(m_DataStart)), float(PositionToX(m_DataEnd)), last, min, max);
}

void TAlleleChartFrame::ZoomIn() {
  const ui::ChartAxis& x = HorizAxis();
  if (x.max() - x.min() < 10.0) return;
  if (!m_AutoY) m_SkipAutoScale = true;
  Chart.zoomPercent(111.0);
  if (m_AutoY || m_AutoYByAllele) AutoScaleY();
}

void TAlleleChartFrame::ZoomOut() {
  const ui::ChartAxis& x = HorizAxis();
  if (x.min() < 0.0 && (m_SeriesCount == 0 || !m_DyeSeries[0] || m_DyeSeries[0]->maxX() < x.max())) return;
  Chart.zoomPercent(90.0);
  if (m_FixedY)
    Chart.leftAxis().setRange(m_FixedYMin, m_FixedYMax);
  else if (m_AutoY || m_AutoYByAllele)
    AutoScaleY();
}

void TAlleleChartFrame::SetAxisRanges(double xMin, double xMax, double yMin, double yMax) {
  HorizAxis().setRange(xMin, xMax);
  if (!m_FixedY || m_Zooming || m_SkipAutoScale)
    AutoScaleY();
  else
    Chart.leftAxis().setRange(m_FixedYMin, m_FixedYMax);
  if (m_Sample && !(std::fabs(yMin) < 0.001 && std::fabs(yMax) < 0.001)) {
    m_FixedY = true;
    m_FixedYMin = yMin;
    m_FixedYMax = yMax;
    if (m_Sample->SizingState.AllelicLadder == 3)
      Chart.leftAxis().setRange(0, 200.0);
    else
      Chart.leftAxis().setRange(yMin, yMax);
  }
}

void TAlleleChartFrame::ApplyDyeVisibility(const bool* visible, int count, bool reload) {
  if (!m_Sample) return;
  TSampleChartFrame::ApplyDyeVisibility(visible, count, reload);
  if (m_AutoY || m_AutoYByAllele) AutoScaleY();
  FillPeakTable();
}

bool TAlleleChartFrame::SetDataItem(void* item) {
  m_Mouse.SetCurrentSite(nullptr);
  m_SelectedPeaks.clear();
  auto* sample = static_cast<ClSample*>(item);
  if (sample) DisableCfSecondDyeMarkers(sample->Panel);
  return TSampleChartFrame::SetDataItem(item);
}

void TAlleleChartFrame::RefreshView() {
  m_SelectedPeaks.clear();
  QPalette black = pnlSampleFile->palette();
  black.setColor(QPalette::WindowText, Qt::black);
  pnlSampleFile->setPalette(black);
  m_MarkerScales.clear();
  if (m_Sample && m_Sample->Panel) m_MarkerScales.assign(size_t(m_Sample->Panel->Loci.GetCount()), 1);
  TSampleChartFrame::RefreshView();
  if (m_Sample) {
    const St_SampleTitle title = AlleleSampleTitle(*m_Sample);
    QPalette p = pnlSampleFile->palette();
    p.setColor(QPalette::WindowText, ui::toQColor(ui::Color::fromTColor(title.Color)));
    pnlSampleFile->setPalette(p);
    pnlSampleFile->setText(ui::toQString(title.Text));
  }
  pnlSampleFile->setToolTip(pnlSampleFile->text());
  FillPeakTable();
}

void TAlleleChartFrame::Activate(bool active) {
  TSampleChartFrame::Activate(active);
  if (active) SelectReportCell(nullptr);
}

void TAlleleChartFrame::SelectReportCell(St_AllelePeak* peak) {
  if (auto* selector = dynamic_cast<ClAlleleCellSelector*>(TReportFrame::Active())) selector->SelectCellOf(m_Sample, peak);
}

void TAlleleChartFrame::RepaintChart() { TSampleChartFrame::RepaintChart(); }

void TAlleleChartFrame::SetEditable(bool editable) {
  m_Editable = editable;
  if (editable) return;
  for (QAction* a : {mnEditAllele, mnEditSpliter, mnInsertAllele, miInsertRealPeak, mnDelAllele, mnuUndelete, mnDeleteSpliter,
                     miConfirm, miUnconfirm, miConfirmAll, miUnConfirmAll})
    a->setVisible(false);
}

// ---- Drawing

St_AlleleChartScene TAlleleChartFrame::BuildScene() {
  St_AlleleChartScene s;
  s.Sample = m_Sample;
  s.Panel = m_Sample ? m_Sample->Panel : nullptr;
  s.SeriesCount = m_SeriesCount;
  for (int d = 0; d < m_SeriesCount && d < St_AlleleChartScene::kDyeSlots; ++d)
    s.DyeShown[d] = m_DyeSeries[d] && m_DyeSeries[d]->active();
  s.StandardDye = m_Sample ? m_Sample->SizingState.StandardDye : -1;
  s.SpectruMedix = m_Sample && m_Sample->GetFileType() == TraceFileSpectruMedix;
  s.Peaks = GetPeakList();
  s.Selected = &m_SelectedPeaks;
  s.CurrentSite = m_Mouse.CurrentSite();
  s.MarkerScales = &m_MarkerScales;
  s.IsPeakShown = [this](const St_AllelePeak* p) { return IsPeakShown(p); };
  s.QualityClass = [this](const St_AllelePeak* p) { return GetPeakQualityClass(p); };
  s.Chart = &Chart;
  s.XAxis = HorizontalAxis();
  s.ShowMarkers = m_ShowMarkers;
  s.ShowPeakMarks = m_ShowPeakMarks;
  s.ShowPeakColumns = m_ShowPeakColumns;
  s.ShowSelectionMarks = m_ShowSelectionMarks;
  s.FilledMarkerBars = m_FilledMarkerBars;
  s.ShowLabelBoxes = m_ShowLabelBoxes;
  s.ShowStandardDye = m_ShowStandardDye;
  s.ShowBins = m_ShowBins;
  s.LabelFontSize = FragConfig.AlleleLabelFontSize;
  s.LabelFontColor = uint32_t(FragConfig.AlleleLabelFontColor);
  s.MarkerFontSize = FragConfig.MarkerTitleFontSize;
  return s;
}

void TAlleleChartFrame::ChartBeforeDrawAxes(ui::ChartDrawContext& ctx) {
  if (!m_Sample) return;
  DrawPeakColumns(ctx);
  DrawMarkerBars(ctx);
  DrawAlleleLabels(ctx);
}

void TAlleleChartFrame::ChartAfterDraw(ui::ChartDrawContext& ctx) {
  TSampleChartFrame::ChartAfterDraw(ctx);
  DrawPeakLabelsOnTrace(ctx);
  if (gCurrentProject && gCurrentProject->AnalysisType == kAnalysisSnapShot) DrawBaseLetters(ctx);
}

void TAlleleChartFrame::DrawAlleleLabels(ui::ChartDrawContext& ctx) {
  ::DrawAlleleLabels(ctx, BuildScene(), m_LabelRects, &m_UnlabelledPeaks);
}
void TAlleleChartFrame::DrawPeakColumns(ui::ChartDrawContext& ctx) { ::DrawPeakColumns(ctx, BuildScene()); }
void TAlleleChartFrame::DrawPeakLabelsOnTrace(ui::ChartDrawContext& ctx) { ::DrawPeakLabelsOnTrace(ctx, BuildScene()); }
void TAlleleChartFrame::DrawBaseLetters(ui::ChartDrawContext& ctx) { ::DrawBaseLetters(ctx, BuildScene()); }
int TAlleleChartFrame::GetMarkerDyes(std::set<int>* dyes) { return ::GetMarkerDyes(BuildScene(), dyes); }

// ---- Marker scaling

void TAlleleChartFrame::AutoScaleMarkers(int first, int last, int dye) {
  if (!m_Sample || !m_Sample->Panel) return;
  if (m_MarkerScales.size() != size_t(m_Sample->Panel->Loci.GetCount()))
    m_MarkerScales.assign(size_t(m_Sample->Panel->Loci.GetCount()), 1);
  const std::vector<St_MarkerRange> ranges =
      ComputeMarkerScales(m_Sample->Panel, m_Sample->AlleleData.MarkerPeaks, first, last, dye, m_MarkerScales);
  ui::ChartSeries* series = GetSeries(dye);
  if (ranges.empty() || !series || !m_DataItem || dye >= m_DataItem->GetRowCount()) return;
  const int columns = m_DataItem->GetColCount();
  const std::vector<float> trace = ScaledTrace(m_DataItem->GetRow(dye), columns, ranges, m_MarkerScales);
  const bool active = series->active();
  series->setActive(false);
  series->clear();
  series->reserve(columns);
  for (int k = 0; k < int(trace.size()); ++k) series->add(float(PositionToX(k)), trace[size_t(k)]);
  series->setActive(active);
  m_Loaded[dye] = true;
}

// ---- Small operations

void TAlleleChartFrame::SetCurrentMarker(ClLocus* marker) {
  m_CurrentMarker = marker;
  RepaintChart();
}

void TAlleleChartFrame::EnablePopupMenu(bool on) {
  on = on && !m_ReadOnly;
  Chart.setPopupMenu(on ? pmnEditAllele : nullptr, on);
}

void TAlleleChartFrame::SetReadOnly(bool on) {
  m_ReadOnly = on;
  if (on) EnablePopupMenu(false);
}

void TAlleleChartFrame::SetShowBins(bool on) {
  m_ShowBins = on;
  RepaintChart();
}

void TAlleleChartFrame::SetWideAxisLabels(bool wide) { HorizAxis().setLabelsSize(wide ? 36 : 16); }

void TAlleleChartFrame::SetOnSelectionChanged(TAlleleSelectionFunc func, void* context) {
  m_OnSelectionChanged = func;
  m_OnSelectionChangedContext = context;
}

void TAlleleChartFrame::SetOnAlleleEdited(TAlleleEditedFunc func, void* context) {
  m_OnAlleleEdited = func;
  m_OnAlleleEditedContext = context;
}

// ---- Zoom and scroll events

void TAlleleChartFrame::ChartScroll() {
  if (!m_AutoY) m_SkipAutoScale = true;
  if (m_AutoY || m_AutoYByAllele) AutoScaleY();
  if (m_Controller && m_SyncX) m_Controller->SyncXRangeFrom(this);
}

void TAlleleChartFrame::ChartZoom() {
  m_Zooming = true;
  ChartScroll();
  m_Zooming = false;
}

void TAlleleChartFrame::ChartUndoZoom(const void* sender) {
  if (m_FixedX) {
    HorizAxis().setRange(m_FixedXMin, m_FixedXMax);
  } else {
    float min = 0, max = 0;
    GetDataXRange(min, max);
    HorizAxis().setRange(min, max);
  }
  if (!m_AutoY && !m_AutoYByAllele) {
    if (m_FixedY) Chart.leftAxis().setRange(m_FixedYMin, m_FixedYMax);
  } else {
    AutoScaleY();
  }
  if (sender && m_Controller && m_SyncX) m_Controller->UndoZoomFrom(this);
}
