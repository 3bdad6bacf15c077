// TSizeEditChartFrame.cpp: the size chart, the sample chart's matched peaks, the size table and
// the size commands of the size-standard editor.
#include "editors/TSizeEditChartFrame.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <cmath>

#include "core/ProgressBase.h"
#include "core/TextUtils.h"
#include "core/UserMessages.h"
#include "editors/TSizeEditorDlg.h"
#include "editors/headless/SizeEditRules.h"
#include "model/ClSample.h"
#include "panels/ClSizeStandard.h"
#include "processing/records/St_DataProcOptions.h"
#include "processing/sizing/SizeStandardMatch.h"
#include "ui/core/services.h"
#include "ui/qt/chart_host.h"
#include "ui/qt/chart_view.h"
#include "ui/qt/grid_view.h"
#include "ui/qt/list_edit_frame.h"
#include "ui/qt/qt_convert.h"

namespace {

ui::Color Tc(uint32_t c) { return ui::Color::fromTColor(c); }

// Copies one dye's row with each value cut to a whole number, so 812.9 becomes 812. A row outside
// the matrix gives an empty vector, which RematchKeptTrace takes as nothing to match.
std::vector<int> TruncatedRow(const DynMatrix& m, int row) {
  std::vector<int> values;
  if (row < 0 || row >= m.GetRowCount()) return values;
  const float* r = m.GetRow(row);
  values.reserve(size_t(m.GetColCount()));
  for (int j = 0; j < m.GetColCount(); ++j) values.push_back(int(r[j]));
  return values;
}

void ShowConvertError(const EConvertError& e) { ui::message(e.what(), "Allotrace", MsgBox::kOk | MsgBox::kIconError); }

// Lends a size standard to a sample for one processing and puts everything back: the sample's
// own standard, and an empty sized stage (the scratch processing is not the sample's sizing).
class ClLentStandard {
 public:
  // own_ is filled in the initialiser list, before the body overwrites sample.SizeStandard;
  // swapping the two would lose the sample's own standard.
  ClLentStandard(ClSample& sample, ClSizeStandard* standard) : sample_(sample), own_(sample.SizeStandard) {
    sample_.SizeStandard = standard;
  }
  // Runs on every way out of the scope, an early return included. It also empties SizeData, so
  // whatever is wanted from the sized stage must be copied out before the scope closes.
  ~ClLentStandard() {
    sample_.SizeData.Clear();
    sample_.SizeStandard = own_;
  }
  // A copy would clear and restore the sample a second time, so copying is ruled out.
  ClLentStandard(const ClLentStandard&) = delete;
  ClLentStandard& operator=(const ClLentStandard&) = delete;

 private:
  // Held by reference: the sample has to outlive this object.
  ClSample& sample_;
  ClSizeStandard* own_;
};

}  // namespace

// Builds the frame from top to bottom: match button, name label, size chart, sample chart, size
// table, then the two popup menus. The handlers set here run only on later input, so they may name
// members such as pmnEditSize that are created further down.
TSizeEditChartFrame::TSizeEditChartFrame(QWidget* owner) : TSampleOverlayChartFrame(owner) {
  setObjectName("SizeEditor");
  tbMatch = new QToolButton(ToolBar);
  tbMatch->setObjectName("tbMatch");
  tbMatch->setToolTip("Size Match");
  tbMatch->setText("Match");
  tbMatch->setAutoRaise(true);
  connect(tbMatch, &QToolButton::clicked, this, [this] { tbMatchClick(); });
  ToolBar->addWidget(tbMatch);

  pnlSizeName = new QLabel(this);
  pnlSizeName->setObjectName("pnlSizeName");
  pnlSizeName->setAutoFillBackground(true);
  QPalette names = pnlSizeName->palette();
  names.setColor(QPalette::Window, Qt::white);
  names.setColor(QPalette::WindowText, ui::toQColor(Tc(ui::tc::clBlue)));
  pnlSizeName->setPalette(names);
  pnlSizeName->setAlignment(Qt::AlignCenter);
  pnlSizeName->setFixedHeight(20);

  // The size chart: the standard's own trace and bars on the top axis.
  ChartSize.setTitleVisible(false);
  ChartSize.setColor(Tc(ui::tc::clWhite));
  ChartSize.setBackWall(Tc(ui::tc::clWhite));
  ChartSize.setHorizontalAxis(ui::AxisId::Top);
  ChartSize.panMode = ui::PanMode::Horizontal;
  ui::ChartAxis& top = ChartSize.axis(ui::AxisId::Top);
  top.setVisible(true);
  top.setTitle("Size");
  ChartSize.bottomAxis().setVisible(false);
  ChartSize.axis(ui::AxisId::Right).setVisible(false);
  ChartSize.leftAxis().setGrid(false);
  ChartSize.leftAxis().setLabelsSize(35);
  // The three series share the top and left axes, so bars, selection marks and trace line up by
  // size.
  seriesSizeBar = &ChartSize.addSeries(ui::SeriesKind::Bars, ui::AxisId::Top, ui::AxisId::Left);
  seriesSizeBar->setColor(Tc(ui::tc::clRed));
  seriesSizeBar->setBarWidthPercent(1);
  seriesSelSize = &ChartSize.addSeries(ui::SeriesKind::Points, ui::AxisId::Top, ui::AxisId::Left);
  seriesSelSize->setColor(Tc(ui::tc::clGreen));
  seriesSelSize->setPointer(ui::PointerStyle::DownTriangle, 4);
  sizeSeries = &ChartSize.addSeries(ui::SeriesKind::FastLine, ui::AxisId::Top, ui::AxisId::Left);
  sizeSeries->setColor(Tc(ui::tc::clRed));
  ChartSize.onUserZoom = [this] { ChartSizeZoom(); };
  ChartSize.onUserUndoZoom = [this] { ChartSizeUndoZoom(); };
  ChartSize.onMouseDown = [this](const ui::PointerInput& in) { ChartSizeMouseDown(in); };
  ChartSize.onMouseMove = [this](const ui::PointerInput& in) { ChartSizeMouseMove(in); };
  // A release counts as a click only when it lies within 2 pixels of the press in both directions:
  // a press at x 100 let go at 102 selects a size, at 103 it was a drag.
  ChartSize.onMouseUp = [this](const ui::PointerInput& in) {
    if (in.button == ui::MouseButton::Left && std::abs(in.x - m_SizePressX) <= 2 && std::abs(in.y - m_SizePressY) <= 2)
      ChartSizeClick(in.x);
  };
  m_SizeHost = new ui::ChartHost(ChartSize, this);
  m_SizeHost->setObjectName("ChartSize");
  m_SizeHost->setFixedHeight(134);

  // The sample chart: scans / 10 along the bottom, the matched peaks as marks.
  Chart.bottomAxis().setVisible(true);
  Chart.bottomAxis().setTitle("Frame/10");
  srsPeaks = &Chart.addSeries(ui::SeriesKind::Points, ui::AxisId::Bottom, ui::AxisId::Left);
  srsPeaks->setPointer(ui::PointerStyle::DownTriangle, 4);
  srsPeaks->setColor(Tc(ui::tc::clGreen));
  Chart.onMouseDown = [this](const ui::PointerInput& in) { SampleChartMouseDown(in); };
  Chart.onMouseMove = [this](const ui::PointerInput& in) { SampleChartMouseMove(in); };
  Chart.onMouseUp = [this](const ui::PointerInput& in) {
    // The click test is taken before ChartMouseUp(in) handles the release, so it judges the state
    // as the press left it.
    const bool click = in.button == ui::MouseButton::Left && IsNearMarkedPoint(in.x, in.y);
    ChartMouseUp(in);
    if (click) ChartClick(in.x);
  };
  lbScore = new QLabel("Match Score: 0", ChartControl());
  lbScore->setObjectName("lbScore");
  lbScore->setAlignment(Qt::AlignRight | Qt::AlignTop);
  QPalette maroon = lbScore->palette();
  maroon.setColor(QPalette::WindowText, ui::toQColor(Tc(ui::tc::clMaroon)));
  lbScore->setPalette(maroon);
  // The label lies over the chart; without this it would swallow the presses and drags made on top
  // of it.
  lbScore->setAttribute(Qt::WA_TransparentForMouseEvents);
  lbScore->setGeometry(200, 4, 200, 18);
  pnlSampleChart->setMinimumHeight(157);

  lvSizeTable = new TListEditFrame(this);
  lvSizeTable->setObjectName("lvSizeTable");
  // Cell edits go through SetSizeCellText, which may refuse the text or replace it with the form
  // to be shown.
  lvSizeTable->model().onSetCellText = [this](ui::St_LEItem* item, int column, const std::string&, std::string& text) {
    return SetSizeCellText(item, column, text);
  };
  // Presses on the grid pass through eventFilter first, which notes that the next insert comes
  // from the table and not from the size chart.
  lvSizeTable->grid().installEventFilter(this);
  lvSizeTable->grid().setContextMenuPolicy(Qt::CustomContextMenu);
  connect(&lvSizeTable->grid(), &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    if (m_Mode == 2) pmnEditSize->popup(lvSizeTable->grid().mapToGlobal(at));
  });
  lvSizeTable->model().onSelectItem = [this](ui::St_LEItem* item) {
    // Item data is the size's index plus 1. The comparison stops the echo when SelectSize itself
    // moves the table's selection, and part 1 redraws the bars without touching the table again.
    if (item && item->data - 1 != m_SelectedSize) SelectSize(item->data - 1, 1);
  };

  // The cast relies on the base frame having made a QVBoxLayout. The name and the size chart go in
  // at places 1 and 2, and the table goes to the end.
  auto* column = static_cast<QVBoxLayout*>(layout());
  column->insertWidget(1, pnlSizeName);
  column->insertWidget(2, m_SizeHost);
  column->setStretchFactor(pnlSampleChart, 1);
  column->addWidget(lvSizeTable, 1);

  pmnEditSize = new QMenu(this);
  pmnEditSize->setObjectName("pmnEditSize");
  miEditSize = pmnEditSize->addAction("Edit Size");
  miEditSize->setObjectName("miEditSize");
  pmnEditSize->addSeparator();
  miInsertSize = pmnEditSize->addAction("Insert Size");
  miInsertSize->setObjectName("miInsertSize");
  miDeleteSize = pmnEditSize->addAction("Delete Size");
  miDeleteSize->setObjectName("miDeleteSize");
  pmnEditSize->addSeparator()->setVisible(false);
  miSetValuetoColumn = pmnEditSize->addAction("Set Value to Column");
  miSetValuetoColumn->setObjectName("miSetValuetoColumn");
  miSetValuetoColumn->setVisible(false);
  connect(pmnEditSize, &QMenu::aboutToShow, this, [this] { pmnEditSizePopup(); });
  connect(miEditSize, &QAction::triggered, this, [this] { miEditSizeClick(); });
  connect(miInsertSize, &QAction::triggered, this, [this] { miInsertSizeClick(); });
  connect(miDeleteSize, &QAction::triggered, this, [this] { miDeleteSizeClick(); });
  connect(miSetValuetoColumn, &QAction::triggered, this, [this] { miSetValuetoColumnClick(); });
  pmnSample = new QMenu(this);
  pmnSample->setObjectName("pmnSample");
  miSampleInsertSize = pmnSample->addAction("Insert Size");
  miSampleInsertSize->setObjectName("miSampleInsertSize");
  connect(miSampleInsertSize, &QAction::triggered, this, [this] { miSampleInsertSizeClick(); });
  ScaleSizeChart();
  resize(514, 454);
}

TSizeEditChartFrame::~TSizeEditChartFrame() {
  // The host refers to ChartSize, a member destroyed before the child widgets.
  delete m_SizeHost;
  m_SizeHost = nullptr;
}

// Starts afresh for another set of dyes: the standard, selection, pairs and kept trace are dropped
// before the rebuild, so nothing of the old match is drawn. The last dye is the one shown, for
// example index 4 of 5.
void TSizeEditChartFrame::SetDyeCount(int count) {
  TSampleOverlayChartFrame::SetDyeCount(count);
  m_SizeStandard = nullptr;
  m_SelectedSize = -1;
  m_Pairs.clear();
  m_MatchedTrace.clear();
  m_Score = 0;
  SetModified(false, true);
  if (count > 0) SetShownDye(count - 1);
}

// Keeps the caller's pointer, so later edits go straight into that object and it must stay alive
// while shown. Null empties the editor. The match is made before SetModified rebuilds the chart,
// because the rebuild already draws the pairs.
void TSizeEditChartFrame::SetSizeStandard(ClSizeStandard* standard) {
  m_SizeStandard = standard;
  m_SelectedSize = -1;
  MatchSample(false);
  SetModified(false, true);
  if (standard && !standard->sizes.empty()) {
    const float first = standard->sizes.front(), last = standard->sizes.back();
    // The axis gets a margin of a fifth of the size span: sizes from 100 to 500 give 500 + 80, so
    // 0 to 580. Taking front and back as the limits needs the sizes in ascending order.
    ChartSize.axis(ui::AxisId::Top).setRange(0, last + int((last - first) * 0.2f));
  }
  // Without sizes the rebuild returns before it reaches the matched peaks, so this call is what
  // resets the score label then.
  ShowMatchedPeaks();
}

// Marks the name with " *" and has the standard collect its unflagged indices anew after a change.
// With rebuild false the table stays as it is, which a cell edit in progress depends on.
void TSizeEditChartFrame::SetModified(bool modified, bool rebuild) {
  m_Modified = modified;
  std::string name;
  if (m_SizeStandard) {
    name = m_SizeStandard->name;
    if (modified) {
      name += " *";
      m_SizeStandard->CollectUnflaggedIndices();
    }
  }
  pnlSizeName->setText(ui::toQString(name));
  if (rebuild) RebuildChart();
}

// Mode 2 turns on the popup menus and mode 1 locks the table's cells. The table is filled again
// because its columns take their editable state from the mode at that moment.
void TSizeEditChartFrame::SetMode(int mode) {
  m_Mode = mode;
  UpdatePopups();
  FillSizeTable();
}

void TSizeEditChartFrame::UpdatePopups() {
  ChartSize.setPopupMenu(m_Mode == 2 ? pmnEditSize : nullptr, m_Mode == 2);
  Chart.setPopupMenu(m_Mode == 2 ? pmnSample : nullptr, m_Mode == 2);
}

// Returns the base frame's sample count. An unchanged count means nothing was added, so the chart
// title stays; the match is made again either way, against the first sample in the list.
int TSizeEditChartFrame::AddSample(ClSample* sample, bool update) {
  const int before = GetSampleCount();
  const int count = TSampleOverlayChartFrame::AddSample(sample, update);
  if (count != before) Chart.setTitle(sample->GetFileName());
  MatchSample(false);
  ShowMatchedPeaks();
  return count;
}

int TSizeEditChartFrame::RemoveSample(ClSample* sample, bool update) {
  const int before = GetSampleCount();
  const int count = TSampleOverlayChartFrame::RemoveSample(sample, update);
  if (count != before) Chart.setTitle("");
  // The kept trace goes with the last sample, or a rematch could still score against data that is
  // no longer shown.
  if (count == 0) {
    m_Pairs.clear();
    m_MatchedTrace.clear();
    m_Score = 0;
  }
  ShowMatchedPeaks();
  return count;
}

// The base chart is rebuilt only when there are samples, but the size chart and the table follow
// the standard and are refreshed even without one.
void TSizeEditChartFrame::RebuildChart() {
  if (GetSampleCount() > 0) TSampleOverlayChartFrame::RebuildChart();
  UpdatePopups();
  DrawSizeTrace();
  FillSizeTable();
}

// Processes the first sample with the edited standard, keeps the shown dye's trace and matches
// against it. Returns the score, or 0 without a sample or standard, after a cancel or when no
// match is found. It draws nothing: callers follow it with ShowMatchedPeaks.
int16_t TSizeEditChartFrame::MatchSample(bool showProgress) {
  m_Pairs.clear();
  m_Score = 0;
  m_RawScore = 0;
  m_MatchedTrace.clear();
  ClSample* sample = Samples().empty() ? nullptr : Samples().front();
  if (!sample || !m_SizeStandard) return 0;
  St_DataProcOptions options;
  // Baseline correction is the one step of these left on; smoothing, spike removal, saturation
  // correction and pull-up are switched off for this scratch run.
  options.DoSmooth = options.DoSpikeRemoval = options.DoSaturateCorrect = options.DoPullup = 0;
  options.DoBaseline = 1;
  options.AutoRawDataRange = 0;
  options.ValidDataStart = 0;
  ProgressBase& progress = ProgressOrNull(m_Progress);
  progress.Start("Data processing...", true);
  if (showProgress) progress.ShowProgress();
  bool ok = false;
  {
    // The inner scope sets how long the standard is lent: the sample has its own one back before
    // the progress is closed, and also when the cancel below returns early.
    const ClLentStandard lent(*sample, m_SizeStandard);
    progress.AddMessage(sample->GetFileName(), 0, true);
    // The line's round of input is where a Cancel pressed on the shown window arrives.
    if (progress.GetStatus() < 0) {
      progress.EndMessage(false, "User canceled");
      progress.CloseProgress();
      return 0;
    }
    sample->ProcessRawData(options, StageSized);
    progress.SetPosition(50);
    // Trace and scan limits are copied while the standard is still lent, since ~ClLentStandard
    // clears SizeData. The copy lets RematchKeptTrace run again later without processing the raw
    // data.
    m_MatchedTrace = TruncatedRow(sample->SizeData.Data, GetShownDye());
    m_MatchStart = sample->SizeData.StartScan;
    m_MatchEnd = sample->SizeData.EndScan;
    ok = RematchKeptTrace();
  }
  progress.EndMessage(ok, nullptr);
  progress.SetPosition(100);
  progress.CloseProgress();
  return m_Score;
}

// Matches the standard as it now stands against the trace kept by MatchSample, which is much less
// work than processing again. InsertSize uses it after adding a size away from the sample chart.
bool TSizeEditChartFrame::RematchKeptTrace() {
  m_Pairs.clear();
  if (!m_SizeStandard || m_MatchedTrace.empty()) {
    m_Score = 0;
    m_RawScore = 0;
    return false;
  }
  std::vector<int> positions;
  const bool ok = FindSizeStandardMatch(*m_SizeStandard, m_MatchedTrace, positions, m_MatchStart, m_MatchEnd, m_Pairs,
                                        m_Score, m_RawScore, false, nullptr, nullptr);
  // A failed search may have filled part of the results, so pairs and both scores are reset
  // together and no half match is drawn.
  if (!ok) {
    m_Pairs.clear();
    m_Score = 0;
    m_RawScore = 0;
  }
  return ok;
}

// Draws one mark per pair, at the height of the raw data of the shown dye. In a pair, x is the
// scan and y the size in tenths, so 75.0 is held as 750.
void TSizeEditChartFrame::ShowMatchedPeaks() {
  srsPeaks->clear();
  lbScore->setText("Match Score = 0");
  ClSample* sample = Samples().empty() ? nullptr : Samples().front();
  if (!sample || !m_SizeStandard) {
    RepaintChart();
    return;
  }
  const DynMatrix& raw = sample->RawData.Data;
  const int dye = GetShownDye();
  const int scans = raw.GetColCount();
  // -1 stands for no selection and is excluded in the comparison below, so no mark turns yellow by
  // accident.
  const int selectedTenths =
      m_SelectedSize >= 0 && m_SelectedSize < int(m_SizeStandard->sizes.size())
          ? SizeTenths(m_SizeStandard->sizes[size_t(m_SelectedSize)])
          : -1;
  for (const St_Point& p : m_Pairs) {
    // The pairs may reach past the raw data, so the scan is held within its columns. With no
    // columns the upper limit becomes 0 and the height falls back to 0.
    const int scan = std::clamp(p.x, 0, std::max(scans - 1, 0));
    const double y = dye >= 0 && dye < raw.GetRowCount() && scans > 0 ? raw.GetRow(dye)[scan] : 0.0;
    const bool selected = selectedTenths >= 0 && p.y == selectedTenths;
    // The bottom axis counts scans in tens: scan 2500 is drawn at 250.
    srsPeaks->add(scan * 0.1, y, Tc(selected ? ui::tc::clYellow : ui::tc::clGreen));
  }
  AutoScaleY();
  lbScore->setText(ui::toQString("Match Score = " + std::to_string(m_Score)));
  RepaintChart();
}

// Builds trace, bars and peaks again from the standard. The trace comes first, because
// DrawSizeBars passes m_SizeTrace on to place the bars.
void TSizeEditChartFrame::DrawSizeTrace() {
  seriesSizeBar->clear();
  sizeSeries->clear();
  seriesSelSize->clear();
  srsPeaks->clear();
  m_SizeTrace.clear();
  if (!m_SizeStandard || m_SizeStandard->sizes.empty()) {
    // The series were just emptied, so the view still has to be told, or the previous standard's
    // picture would stay on screen.
    if (m_SizeHost && m_SizeHost->view()) m_SizeHost->view()->chartChanged();
    return;
  }
  // A read-only standard is never written; only an editable one keeps the filled heights.
  if (m_Mode == 2 && HasNoHeights(m_SizeStandard->heights))
    std::fill(m_SizeStandard->heights.begin(), m_SizeStandard->heights.end(), 1000);
  const std::vector<int32_t> heights = DrawnSizeHeights(m_SizeStandard->heights);
  m_SizeTrace = BuildSizeTrace(m_SizeStandard->sizes, m_SizeStandard->flags, heights);
  sizeSeries->reserve(int(m_SizeTrace.size()));
  // The trace holds ten points per size unit, so point 1000 is drawn at size 100.
  for (size_t i = 0; i < m_SizeTrace.size(); ++i) sizeSeries->add(double(i) * 0.1, m_SizeTrace[i]);
  DrawSizeBars();
  ScaleSizeChart();
}

// Redraws the bars alone, enough for a changed selection, and ends by recolouring the matched
// peaks so both charts mark the same size.
void TSizeEditChartFrame::DrawSizeBars() {
  seriesSizeBar->clear();
  if (!m_SizeStandard) return;
  const std::vector<float>& sizes = m_SizeStandard->sizes;
  for (const St_SizeBar& bar : BuildSizeBars(sizes, m_SizeStandard->flags, m_SelectedSize, m_SizeTrace))
    seriesSizeBar->add(bar.size, bar.y, bar.selected ? Tc(ui::tc::clYellow) : seriesSizeBar->color());
  // Brings a selection past the end back to the last size. With no sizes left this gives -1, so
  // the indexing below is skipped.
  if (m_SelectedSize >= int(sizes.size())) m_SelectedSize = int(sizes.size()) - 1;
  if (m_SelectedSize >= 0) {
    ui::ChartAxis& top = ChartSize.axis(ui::AxisId::Top);
    // Both ends move by the same amount, which brings the selected size into view and keeps the
    // zoom width.
    const float shift = SizeAxisScroll(sizes[size_t(m_SelectedSize)], float(top.min()), float(top.max()));
    if (shift != 0.0f) top.setRange(top.min() + shift, top.max() + shift);
  }
  ShowMatchedPeaks();
  if (m_SizeHost && m_SizeHost->view()) m_SizeHost->view()->chartChanged();
}

// Fixes the height axis at -100 to 1400, leaving room below the baseline and above a peak of the
// default height 1000.
void TSizeEditChartFrame::ScaleSizeChart() { ChartSize.leftAxis().setRange(1000 * -0.1, 1000 * 1.4); }

// Fills the table from nothing, columns included, so that it follows both the standard and the
// mode. Without a standard only the column headings remain.
void TSizeEditChartFrame::FillSizeTable() {
  lvSizeTable->Clear();
  struct Column {
    const char* title;
    uint16_t width, length;
    bool editable, setValue;
  };
  static const Column columns[] = {{"No.", 55, 15, false, false},
                                   {"Size", 80, 15, true, false},
                                   {"Enabled", 80, 2, true, true},
                                   {"Comments", 120, 31, true, true}};
  for (const Column& c : columns) {
    ui::St_LEColumn* column = lvSizeTable->AddColumn(c.title, c.width, c.length);
    column->editable = c.editable && m_Mode != 1;
    column->setValueAllowed = c.setValue && m_Mode != 1;
  }
  if (!m_SizeStandard) return;
  for (int i = 0; i < int(m_SizeStandard->sizes.size()); ++i) {
    const std::vector<std::string> row = SizeTableRow(*m_SizeStandard, i);
    // The item carries i + 1, so the first size has data 1; each reader of item data takes the 1
    // off again. The first text is the item's own caption, the rest fill the other columns.
    ui::St_LEItem* item = lvSizeTable->AddItem(row[0], i + 1, 0);
    item->texts.assign(row.begin() + 1, row.end());
  }
  // Clearing the table lost its selection, so it is set again from m_SelectedSize.
  if (m_SelectedSize >= 0) lvSizeTable->SelectItemByData(m_SelectedSize + 1);
}

// part chooses what follows the new selection: 0 both, 1 the charts, 2 the table. The index is
// stored first, so the table's own select callback finds it unchanged and stops.
void TSizeEditChartFrame::SelectSize(int index, int part) {
  m_SelectedSize = index;
  if (part == 0 || part == 1) DrawSizeBars();
  if (part == 0 || part == 2) lvSizeTable->SelectItemByData(index + 1);
}

// Asks for the size in the dialog, checks it and adds it. A scan of 0 or more comes from the
// sample chart and can add a matched pair as well; -1 means there is no scan. The checks stand
// before InsertSizeAt, so a refused or cancelled insert leaves the standard as it was.
bool TSizeEditChartFrame::InsertSize(float proposedSize, int scan) {
  if (!m_SizeStandard) {
    ui::message("Please select a size standard first!", "Error", MsgBox::kOk);
    return false;
  }
  float size = proposedSize;
  bool enabled = true;
  std::string comment;
  try {
    if (!TSizeEditorDlg::Execute(size, enabled, comment)) return false;
  } catch (const EConvertError& e) {
    ShowConvertError(e);
    return false;
  }
  // The position is looked up for the size the dialog returned, which may differ from the proposed
  // one.
  const St_SizeInsert at = FindSizeInsertPosition(m_SizeStandard->sizes, size);
  if (!at.error.empty()) {
    ui::message(at.error, "Error", MsgBox::kOk);
    return false;
  }
  if (const std::string taken = CheckScanFree(m_Pairs, scan); !taken.empty()) {
    ui::message(taken, "Error", MsgBox::kOk);
    return false;
  }
  int32_t height = 1000;
  ClSample* sample = Samples().empty() ? nullptr : Samples().front();
  if (scan >= 0 && sample) {
    const DynMatrix& raw = sample->RawData.Data;
    const int dye = GetShownDye();
    const int scans = raw.GetColCount();
    // The peak search needs more than 20 scans of room at the start and about as many at the end:
    // of 5000 scans, 21 to 4979 qualify. Elsewhere the size is still added, with height 1000 and
    // no pair.
    if (dye >= 0 && dye < raw.GetRowCount() && scan > 20 && scan < scans - 20) {
      const float* r = raw.GetRow(dye);
      const std::vector<float> row(r, r + scans);
      // The pair and the height use the highest scan near the click, so the user need not hit the
      // top of the peak exactly.
      const int peak = HighestScanNear(row, scan);
      height = int32_t(row[size_t(peak)]);
      const St_PairInsert pair = FindPairInsertPosition(m_Pairs, peak, int(size * 10));
      if (!pair.error.empty()) {
        ui::message(pair.error, "Error", MsgBox::kOk);
        return false;
      }
      // Put in at the position found for it, so the pairs keep their order. The size is stored in
      // tenths, the unit ShowMatchedPeaks compares with.
      m_Pairs.insert(m_Pairs.begin() + pair.position, St_Point(peak, int(size * 10)));
    }
  }
  InsertSizeAt(*m_SizeStandard, at.position, size, enabled, comment, height);
  // Without a scan the new size has no pair yet, so the match is run again, after the insert so
  // that it takes part. With a scan a rematch would throw away the pair just placed by hand.
  if (scan < 0 && sample) RematchKeptTrace();
  SetModified(true, true);
  return true;
}

// Replaces the pairs but not the score; they hold until the next match overwrites them.
void TSizeEditChartFrame::SetMatchPairs(const std::vector<St_Point>& pairs) {
  m_Pairs = pairs;
  ShowMatchedPeaks();
}

void TSizeEditChartFrame::tbMatchClick() {
  MatchSample(true);
  ShowMatchedPeaks();
}

// Turns each size into its pixel on the top axis, in the order of sizes, so the hit that comes
// back is an index into the standard.
void TSizeEditChartFrame::ChartSizeClick(int x) {
  if (!m_SizeStandard) return;
  std::vector<double> pixels;
  for (float s : m_SizeStandard->sizes) pixels.push_back(ChartSize.toPixel(ui::AxisId::Top, s));
  const int hit = SizeAtPixel(m_SizeStandard->sizes, m_SizeStandard->flags, pixels, x);
  if (hit >= 0) SelectSize(hit, 0);
}

void TSizeEditChartFrame::ChartClick(int x) {
  if (!m_SizeStandard) return;
  std::vector<double> pixels;
  // Uses the same tenth scale as the drawn marks, otherwise clicks would miss them. The hit is the
  // index of the pair's size, not of the pair.
  for (const St_Point& p : m_Pairs) pixels.push_back(Chart.toPixel(ui::AxisId::Bottom, p.x * 0.1));
  const int hit = SizeOfPairAtPixel(m_SizeStandard->sizes, m_Pairs, pixels, x);
  if (hit >= 0) SelectSize(hit, 0);
}

// Remembers where the press fell, for the click test and for the size proposed by Insert Size. The
// popup is offered only for a press inside the plot, and each press decides this anew after a drag
// has turned it off.
void TSizeEditChartFrame::ChartSizeMouseDown(const ui::PointerInput& in) {
  miSetValuetoColumn->setEnabled(false);
  m_FromSizeChart = true;
  m_SizeChartX = in.x;
  m_SizePressX = in.x;
  m_SizePressY = in.y;
  if (m_Mode == 2) ChartSize.setPopupMenu(pmnEditSize, ChartSize.geometry().plot.contains(in.x, in.y));
}

void TSizeEditChartFrame::ChartSizeMouseMove(const ui::PointerInput& in) {
  // A drag (a pan or a zoom box) is no request for the menu.
  if (m_Mode == 2 && (std::abs(in.x - m_SizePressX) > 2 || std::abs(in.y - m_SizePressY) > 2))
    ChartSize.setPopupMenu(pmnEditSize, false);
}

void TSizeEditChartFrame::SampleChartMouseDown(const ui::PointerInput& in) {
  ChartMouseDown(in);
  if (m_Mode == 2) Chart.setPopupMenu(pmnSample, Chart.geometry().plot.contains(in.x, in.y));
}

void TSizeEditChartFrame::SampleChartMouseMove(const ui::PointerInput& in) {
  ChartMouseMove(in);
  // Once the pointer has left the pressed point the gesture is a drag, so the menu stays off until
  // the next press.
  if (m_Mode == 2 && !IsNearMarkedPoint(in.x, in.y)) Chart.setPopupMenu(pmnSample, false);
}

bool TSizeEditChartFrame::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &lvSizeTable->grid() && event->type() == QEvent::MouseButtonPress) {
    m_FromSizeChart = false;
    miSetValuetoColumn->setEnabled(lvSizeTable->CanSetValueToColumn());
  }
  // The press is only observed and goes on to the base class, so the grid can still select and
  // edit as usual.
  return TSampleOverlayChartFrame::eventFilter(watched, event);
}

// Edit and delete need a selected size; insert stays enabled because it works without one.
void TSizeEditChartFrame::pmnEditSizePopup() {
  const bool on = m_SizeStandard && m_SelectedSize >= 0;
  miEditSize->setEnabled(on);
  miDeleteSize->setEnabled(on);
}

void TSizeEditChartFrame::miEditSizeClick() {
  if (!m_SizeStandard || m_SelectedSize < 0 || m_SelectedSize >= int(m_SizeStandard->sizes.size())) return;
  const size_t i = size_t(m_SelectedSize);
  float size = m_SizeStandard->sizes[i];
  // The flag and comment lists may be shorter than the sizes. A missing flag counts as enabled and
  // a missing comment as empty. The dialog works on these local values, so a cancel changes
  // nothing in the standard.
  bool enabled = i >= m_SizeStandard->flags.size() || m_SizeStandard->flags[i] != 0;
  std::string comment = i < m_SizeStandard->comments.size() ? m_SizeStandard->comments[i] : std::string();
  try {
    if (!TSizeEditorDlg::Execute(size, enabled, comment)) return;
  } catch (const EConvertError& e) {
    ShowConvertError(e);
    return;
  }
  ClSizeStandard& s = *m_SizeStandard;
  s.sizes[i] = size;
  // Lengthens the list to one flag per size, with new ones enabled, before writing at i. The max
  // keeps a longer list from being cut; the comments are treated the same way.
  s.flags.resize(std::max(s.flags.size(), s.sizes.size()), 1);
  s.flags[i] = enabled ? 1 : 0;
  s.comments.resize(std::max(s.comments.size(), s.sizes.size()));
  s.comments[i] = comment;
  SetModified(true, true);
}

// Proposes a size from the last press: its place on the size chart's axis, or the selection when
// the press was in the table. Without a standard a table press proposes 0, and InsertSize then
// asks for a standard.
void TSizeEditChartFrame::miInsertSizeClick() {
  float proposed = 0;
  if (m_FromSizeChart)
    proposed = float(ProposedSizeFromSizeChart(ChartSize.toValue(ui::AxisId::Top, m_SizeChartX)));
  else if (m_SizeStandard)
    proposed = ProposedSizeFromSelection(m_SizeStandard->sizes, m_SelectedSize);
  InsertSize(proposed, -1);
}

void TSizeEditChartFrame::miSampleInsertSizeClick() {
  const double x = Chart.toValue(ui::AxisId::Bottom, m_PressX);
  // Turns the axis value back into a scan and rounds to the nearest: 123.46 gives 1234.6 + 0.5,
  // cut to 1235.
  const int scan = int(x * 10 + 0.5);
  InsertSize(float(ProposedSizeFromSample(scan, m_Pairs)), scan);
}

void TSizeEditChartFrame::miDeleteSizeClick() {
  if (!m_SizeStandard || m_SelectedSize < 0) return;
  // The pairs are handed over with the standard, so that the deletion can deal with both.
  DeleteSize(*m_SizeStandard, m_SelectedSize, m_Pairs);
  // The indices after the deleted size have moved, so the selection is dropped before the rebuild
  // reads it.
  m_SelectedSize = -1;
  SetModified(true, true);
}

void TSizeEditChartFrame::miSetValuetoColumnClick() { lvSizeTable->SetValueToColumn(); }

// A zoom box also changes the height axis; putting its fixed range back leaves only the size axis
// zoomed.
void TSizeEditChartFrame::ChartSizeZoom() { ScaleSizeChart(); }

void TSizeEditChartFrame::ChartSizeUndoZoom() {
  if (m_SizeStandard && !m_SizeStandard->sizes.empty())
    ChartSize.axis(ui::AxisId::Top).setRange(0, m_SizeStandard->sizes.back() + 10);
  ScaleSizeChart();
}

// Writes one edited cell into the standard and hands back the text to show. False refuses the
// edit, as it does without a standard, in mode 1, or when the text cannot be converted.
bool TSizeEditChartFrame::SetSizeCellText(ui::St_LEItem* item, int column, std::string& text) {
  if (!item || !m_SizeStandard || m_Mode == 1) return false;
  try {
    const std::optional<std::string> shown = ApplySizeCellText(*m_SizeStandard, item->data - 1, column, text);
    if (!shown) return false;
    text = *shown;
  } catch (const EConvertError& e) {
    ShowConvertError(e);
    return false;
  }
  // No rebuild here: it would clear the table and its items while this cell is still being edited.
  // The charts are redrawn on their own instead.
  SetModified(true, false);
  DrawSizeTrace();
  return true;
}
