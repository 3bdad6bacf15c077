// TSampleToolBarFrame.cpp: the sample tool bar's buttons, menus and commands.
#include "charts/TSampleToolBarFrame.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <vector>

#include "charts/ClChartController.h"
#include "charts/SampleToolBarImages.h"
#include "charts/TDlg_RevPullUp.h"
#include "charts/TSampleChartFrame.h"
#include "charts/TSetAxisDlg.h"
#include "charts/headless/ChartViewRequests.h"
#include "charts/headless/SampleToolBarRules.h"
#include "panels/St_Peak.h"
#include "core/ClFragConfig.h"
#include "core/UserMessages.h"
#include "model/ClSampleArray.h"
#include "model/CurrentProject.h"
#include "tracefiles/AbiColorMatrix.h"
#include "ui/core/services.h"
#include "ui/qt/qt_convert.h"

namespace {

constexpr int kButtonWidth = 27;
constexpr int kButtonHeight = 22;

// The one command shared by the whole program's tool bars. As a static inside a function it is
// built on first use, so it can be installed at any time, and it stays empty until then.
TSampleToolBarFrame::AllColorBrowseCommand& allColorBrowseCommand() {
  static TSampleToolBarFrame::AllColorBrowseCommand command;
  return command;
}

}  // namespace

// Replaces the command for tool bars that already exist too, because a click reads the shared slot
// again. Their button keeps the enabled state it got in the constructor, the only place that sets
// it here.
void TSampleToolBarFrame::SetAllColorBrowseCommand(AllColorBrowseCommand command) {
  allColorBrowseCommand() = std::move(command);
}

// Builds the menus before the buttons, since tbShowColor and tbAxis take their menu as soon as
// they are made. The Show Color menu has no dye entries yet: InitToolBar adds them and must run
// before ShowDye can have an effect.
TSampleToolBarFrame::TSampleToolBarFrame(QWidget* owner, int dataKind, ClSampleArray* samples,
                                         ClChartController* controller)
    : TToolBarFrame(owner, controller), m_DataKind(dataKind), m_Samples(samples) {
  setObjectName("SampleToolBarFrame");
  AddSampleToolBarImages(ImageList1);
  ToolBar->setFixedHeight(26);
  namespace img = SampleToolBarImage;
  // The QToolBar makes the QToolButton itself while the action is added, so the fixed size can
  // only be set afterwards, through ButtonOf.
  auto button = [this](const char* name, const char* hint, int image) {
    QAction* a = ToolBar->addAction(ImageList1.Icon(image), hint);
    a->setObjectName(name);
    a->setToolTip(hint);
    if (QToolButton* b = ButtonOf(a)) b->setFixedSize(kButtonWidth, kButtonHeight);
    return a;
  };
  // A gap is an empty widget of exact width rather than a tool bar separator, whose width the
  // style decides. The returned action, not the widget, is what shows or hides it.
  auto separator = [this](const char* name, int width) {
    auto* gap = new QWidget(ToolBar);
    gap->setFixedSize(width, kButtonHeight);
    QAction* a = ToolBar->addWidget(gap);
    a->setObjectName(name);
    return a;
  };

  popShowColor = new QMenu(this);
  popShowColor->setObjectName("popShowColor");
  // Also the anchor of the dye entries: InitToolBar inserts them before this separator, which
  // keeps them above Show All and Hide All.
  miTool = popShowColor->addSeparator();
  miTool->setObjectName("miTool");
  miShowAll = popShowColor->addAction("&Show All");
  miShowAll->setObjectName("miShowAll");
  miHideAll = popShowColor->addAction("&Hide All");
  miHideAll->setObjectName("miHideAll");
  connect(miShowAll, &QAction::triggered, this, [this] { miShowAllClick(); });
  connect(miHideAll, &QAction::triggered, this, [this] { miHideAllClick(); });

  popAxis = new QMenu(this);
  popAxis->setObjectName("popAxis");
  miSetAxis = popAxis->addAction("Set Axis Ranges");
  miSetAxis->setObjectName("miSetAxis");
  popAxis->addSeparator()->setObjectName("N1");
  miIsAutoY = popAxis->addAction("Auto Fit Y");
  miIsAutoY->setObjectName("miIsAutoY");
  miIsAutoY->setCheckable(true);
  // setChecked emits toggled but not triggered, so setting the check from code never runs
  // miIsAutoYClick. The viewer relies on this when it copies FragConfig.IsAutoScaleY into the
  // entry.
  miIsAutoY->setChecked(true);
  connect(miSetAxis, &QAction::triggered, this, [this] { miSetAxisClick(); });
  // A click flips a checkable entry itself; the handler does the flipping, as it does when
  // called from code.
  connect(miIsAutoY, &QAction::triggered, this, [this] {
    // Worked through: the entry is checked, the click unchecks it, this line checks it again, and
    // miIsAutoYClick then unchecks it for good. Without this line the two flips would cancel out.
    miIsAutoY->setChecked(!miIsAutoY->isChecked());
    miIsAutoYClick();
  });

  tbShowColor = button("tbShowColor", "Show Color", img::ShowColor);
  tbShowColor->setMenu(popShowColor);
  // The button has two parts: its face triggers tbShowColorClick, its arrow opens the dye menu.
  // tbAxis below uses InstantPopup instead, so a press anywhere on it opens the menu and it needs
  // no click handler.
  if (QToolButton* b = ButtonOf(tbShowColor)) b->setPopupMode(QToolButton::MenuButtonPopup);
  tbZoomIn = button("tbZoomIn", "Zoom In", img::ZoomIn);
  tbZoomOut = button("tbZoomOut", "Zoom Out", img::ZoomOut);
  tbAxis = button("tbAxis", "Set Axis", img::Axis);
  tbAxis->setMenu(popAxis);
  if (QToolButton* b = ButtonOf(tbAxis)) b->setPopupMode(QToolButton::InstantPopup);
  tbBrowseAllColor = button("tbBrowseAllColor", "Browse by All Color", img::BrowseAllColor);
  tbBrowseAllColor->setEnabled(bool(allColorBrowseCommand()));
  Seperator1 = separator("Seperator1", 8);
  tbSpikeRemoval = button("tbSpikeRemoval", "Spike Removal", img::SpikeRemoval);
  tbSaturation = button("tbSaturation", "Saturation Correction", img::Saturation);
  tbSmooth = button("tbSmooth", "Smooth", img::Smooth);
  tbBaseline = button("tbBaseline", "Baseline Subtraction", img::Baseline);
  tbRefineMatrix = button("tbRefineMatrix", "Auto Pullup Removal", img::RefineMatrix);
  tbRevPullUp = button("tbRevPullUp", "Manual Pull-up Correction ", img::RevPullUp);
  sepDT = separator("sepDT", 13);
  tbDeviation = button("tbDeviation", "2nd Derivative Trace", img::Deviation);
  ToolButton1 = separator("ToolButton1", 11);
  chartsList = new QComboBox(ToolBar);
  chartsList->setObjectName("chartsList");
  chartsList->setFixedWidth(96);
  chartsList->setToolTip("Chart Num");
  // The action returned by addWidget is kept because a QToolBar shows or hides an embedded widget
  // through its action; calling setVisible on the combo box itself would not work.
  chartsListAction = ToolBar->addWidget(chartsList);
  chartsListAction->setObjectName("chartsListAction");

  connect(tbShowColor, &QAction::triggered, this, [this] { tbShowColorClick(); });
  connect(tbZoomIn, &QAction::triggered, this, [this] { tbZoomInClick(); });
  connect(tbZoomOut, &QAction::triggered, this, [this] { tbZoomOutClick(); });
  connect(tbBrowseAllColor, &QAction::triggered, this, [this] { tbBrowseAllColorClick(); });
  connect(tbSpikeRemoval, &QAction::triggered, this, [this] { tbSpikeRemovalClick(); });
  connect(tbSaturation, &QAction::triggered, this, [this] { tbSaturationClick(); });
  connect(tbSmooth, &QAction::triggered, this, [this] { tbSmoothClick(); });
  connect(tbBaseline, &QAction::triggered, this, [this] { tbBaselineClick(); });
  connect(tbRefineMatrix, &QAction::triggered, this, [this] { tbRefineMatrixClick(); });
  connect(tbRevPullUp, &QAction::triggered, this, [this] { tbRevPullUpClick(); });
  connect(tbDeviation, &QAction::triggered, this, [this] { tbDeviationClick(); });
  // activated reports only a choice made by the user. The viewer clears and refills this list on
  // layout, and with currentIndexChanged that refill would call chartsListChange.
  connect(chartsList, &QComboBox::activated, this, [this](int index) { chartsListChange(index); });

  for (QAction* a : {Seperator1, tbSpikeRemoval, tbSaturation, tbSmooth, tbBaseline, tbRefineMatrix}) a->setVisible(true);
}

TSampleToolBarFrame::~TSampleToolBarFrame() = default;

// Null when the action is not on the tool bar or when its widget is not a tool button, as with the
// gaps and the combo box, so callers test the result.
QToolButton* TSampleToolBarFrame::ButtonOf(QAction* action) const {
  return qobject_cast<QToolButton*>(ToolBar->widgetForAction(action));
}

int TSampleToolBarFrame::DyeCount() const { return m_Samples ? m_Samples->DyeCount : 0; }

// Empties the whole array before refilling it, so a drop from, say, 6 dyes to 4 leaves no stale
// pointers in slots 4 and 5. Deleting a QAction also takes it out of the menu. The new entries
// start unchecked; a caller that wants to keep the shown dyes must save the flags first and apply
// them afterwards, as RefreshSamples does.
void TSampleToolBarFrame::InitToolBar() {
  for (QAction*& entry : m_DyeEntries) {
    delete entry;
    entry = nullptr;
  }
  const int n = std::min(DyeCount(), kDyeEntries);
  for (int d = 0; d < n; ++d) {
    // The dye images follow the Show Color image in the list: dye 0 uses ShowColor + 1, dye 3 uses
    // ShowColor + 4.
    auto* entry = new QAction(ImageList1.Icon(SampleToolBarImage::ShowColor + 1 + d),
                              ui::toQString(DyeColorName(d)), this);
    entry->setObjectName(QString("miDye%1").arg(d));
    entry->setCheckable(true);
    entry->setChecked(false);
    entry->setData(d);
    connect(entry, &QAction::triggered, this, [this, entry] {
      // Takes back the flip Qt made on the click, because ToggleMenuOption makes its own.
      entry->setChecked(!entry->isChecked());
      ToggleMenuOption(entry);
    });
    popShowColor->insertAction(miTool, entry);
    m_DyeEntries[d] = entry;
  }
}

void TSampleToolBarFrame::ToggleMenuOption(QAction* entry) {
  if (!entry) return;
  entry->setChecked(!entry->isChecked());
  ApplyMenuChecks();
}

// Reads the checks back from the menu, so the menu is the source here. A slot without an entry
// counts as a hidden dye.
void TSampleToolBarFrame::ApplyMenuChecks() {
  bool flags[kDyeEntries] = {};
  for (int d = 0; d < kDyeEntries; ++d) flags[d] = m_DyeEntries[d] && m_DyeEntries[d]->isChecked();
  ApplyDyeChecks(flags, kDyeEntries);
}

// The common end of the menu, Show Color, Show All and Hide All paths: it brings the checks, the
// button's icon and the controller into step. With count 11, 4 dyes and 11 slots, n is 4 and the
// other flags are ignored. The setChecked calls do not emit triggered, so they cannot lead back
// here.
void TSampleToolBarFrame::ApplyDyeChecks(const bool* flags, int count) {
  const int n = std::min({count, DyeCount(), kDyeEntries});
  for (int d = 0; d < n; ++d)
    if (m_DyeEntries[d]) m_DyeEntries[d]->setChecked(flags[d]);
  tbShowColor->setIcon(ImageList1.Icon(ShowColorImageIndex(flags, std::max(n, 0))));
  if (m_Controller) m_Controller->SetDyeVisibility(flags, n, false);
}

// Without a controller the flags keep what the caller put there, so callers clear the array first.
void TSampleToolBarFrame::GetDyeVisibility(bool* flags, int count) const {
  if (m_Controller) m_Controller->GetDyeVisibility(flags, count);
}

// With dyes 0 and 2 shown, ShowDye(3, 0) leaves 0, 2 and 3 shown, while ShowDye(3, 1) leaves only
// 3, because mode 1 starts from cleared flags instead of the controller's.
void TSampleToolBarFrame::ShowDye(int dye, int mode) {
  if (dye < 0 || dye >= DyeCount() || !DyeEntry(dye)) return;
  bool flags[kDyeEntries] = {};
  if (mode != 1) GetDyeVisibility(flags, kDyeEntries);
  flags[dye] = true;
  ApplyDyeChecks(flags, DyeCount());
}

void TSampleToolBarFrame::SetGroupWindow(int first, int last) {
  m_WindowFirst = first;
  m_WindowLast = last;
}

// Moves to another single dye: NextShowColorDye picks it from the dyes visible now, and mode 1
// hides the rest. A result outside the dye range is dropped by ShowDye.
void TSampleToolBarFrame::tbShowColorClick() {
  if (!m_Controller) return;
  const int n = DyeCount();
  ShowDye(NextShowColorDye(m_Controller->GetVisibleDyes(n), n), 1);
}

void TSampleToolBarFrame::miShowAllClick() {
  bool flags[kDyeEntries];
  std::fill(std::begin(flags), std::end(flags), true);
  ApplyDyeChecks(flags, kDyeEntries);
}

void TSampleToolBarFrame::miHideAllClick() {
  bool flags[kDyeEntries] = {};
  ApplyDyeChecks(flags, kDyeEntries);
}

void TSampleToolBarFrame::tbZoomInClick() {
  if (m_Controller) m_Controller->ZoomIn();
}

void TSampleToolBarFrame::tbZoomOutClick() {
  if (m_Controller) m_Controller->ZoomOut();
}

// The check mark is flipped first and is then the value that both the configuration and the
// controller receive. Without a controller the setting is still recorded.
void TSampleToolBarFrame::miIsAutoYClick() {
  miIsAutoY->setChecked(!miIsAutoY->isChecked());
  FragConfig.IsAutoScaleY = miIsAutoY->isChecked();
  if (m_Controller) m_Controller->SetAutoY(miIsAutoY->isChecked());
}

// Fills the dialog from the weakest source to the strongest: built-in defaults, then the ranges of
// chart 1, then the fixed ranges in FragConfig. Chart 1 is the first sample chart, as the QC plot
// holds index 0. The caller must have checked m_Controller.
bool TSampleToolBarFrame::RunSetAxisDialog(int& xMin, int& xMax, int& yMin, int& yMax, bool& fixX, bool& fixY) {
  xMin = 0;
  xMax = 1000;
  yMin = 0;
  yMax = 1000;
  float lo = 0, hi = 0;
  if (m_Controller->GetChartYRange(1, lo, hi)) {
    // The conversion cuts toward zero: 12.9 becomes 12 and -3.7 becomes -3.
    yMin = int(lo);
    yMax = int(hi);
  }
  if (!m_Controller->GetChartFixedXRange(1, lo, hi)) m_Controller->GetXRange(lo, hi);
  xMin = int(lo);
  xMax = int(hi);
  if (FragConfig.IsFixedXRange) {
    xMin = FragConfig.FixedXStart;
    xMax = FragConfig.FixedXEnd;
  }
  if (FragConfig.IsFixedYRange) {
    yMin = FragConfig.FixedYStart;
    yMax = FragConfig.FixedYEnd;
  }
  fixY = m_FixY;
  fixX = m_FixX;
  // Execute takes fixY before fixX, the reverse of this method's own parameters. Both are bool, so
  // a swap would compile without a warning.
  if (!TSetAxisDlg::Execute(xMin, xMax, yMin, yMax, fixY, fixX)) return false;
  m_FixY = fixY;
  m_FixX = fixX;
  return true;
}

void TSampleToolBarFrame::miSetAxisClick() {
  if (!m_Controller) return;
  int xMin = 0, xMax = 0, yMin = 0, yMax = 0;
  bool fixX = false, fixY = false;
  if (!RunSetAxisDialog(xMin, xMax, yMin, yMax, fixX, fixY)) return;
  float lo = 0, hi = 0;
  // A fixed Y range and Auto Fit Y exclude each other: accepting the dialog with Y free turns Auto
  // Fit Y on, even if the user had switched it off before.
  miIsAutoY->setChecked(!fixY);
  FragConfig.IsAutoScaleY = !fixY;
  m_Controller->SetAutoY(miIsAutoY->isChecked());
  m_Controller->SetFixedYRange(fixY);
  m_Controller->SetFixedXRange(fixX);
  FragConfig.IsFixedXRange = fixX;
  FragConfig.IsFixedYRange = fixY;
  // Limits are stored only for an axis that is fixed, so the last fixed limits of a free axis stay
  // in the configuration.
  if (fixX) {
    FragConfig.FixedXStart = xMin;
    FragConfig.FixedXEnd = xMax;
  }
  if (fixY) {
    FragConfig.FixedYStart = yMin;
    FragConfig.FixedYEnd = yMax;
  }
  // While Y is fixed the entry is locked; accepting this dialog with Y free unlocks it.
  miIsAutoY->setEnabled(!fixY);
  // With X free the typed limits give way to the data range of chart 1. Typed 100 to 500 over data
  // from 0 to 8000 gives 0 to 8000; without a data range the typed values stand.
  if (!fixX && m_Controller->GetChartDataXRange(1, lo, hi)) {
    xMin = int(lo);
    xMax = int(hi);
  }
  if (!fixY)
    m_Controller->SetXRange(float(xMin), float(xMax), nullptr);
  else
    m_Controller->SetAxisRanges(float(xMin), float(xMax), float(yMin), float(yMax));
  m_Controller->SetFixedXLimits(xMin, xMax);
}

void TSampleToolBarFrame::tbBrowseAllColorClick() {
  // A copy: the browser may replace the installed command while it runs.
  AllColorBrowseCommand command = allColorBrowseCommand();
  if (!command || !m_Samples) return;
  std::vector<ClSample*> samples;
  m_Samples->GetEnabledSamples(samples);
  ClSample* current = nullptr;
  if (m_Controller) {
    std::vector<TParentChartFrame*> charts;
    m_Controller->GetCharts(charts);
    // Searched from the back, so the last sample chart in the controller's list supplies the
    // current sample. A chart of another type, such as the QC plot, fails the cast and is passed
    // over; with no match current stays null.
    for (auto it = charts.rbegin(); it != charts.rend(); ++it)
      if (auto* chart = dynamic_cast<TSampleChartFrame*>(*it)) {
        current = chart->GetSample();
        break;
      }
  }
  command(m_DataKind, samples, current);
  if (m_Controller) m_Controller->RefreshAllCharts();
}

// The loop does not test IsDisabled, so disabled samples are corrected too. Charts are redrawn
// once, after the last sample. The template is defined here, so only code in this source file can
// instantiate it.
template <typename Operation>
void TSampleToolBarFrame::CorrectAllSamples(Operation operation) {
  if (!m_Samples) return;
  for (ClSample* sample : m_Samples->GetVector()) operation(*sample, *sample->GetData(m_DataKind));
  if (m_Controller) m_Controller->RefreshAllCharts();
  SetCurrentProjectModified(ChangeRawTraces);
}

void TSampleToolBarFrame::tbSpikeRemovalClick() {
  CorrectAllSamples([](ClSample&, ClMatrixData& data) { data.RemoveSpikes(); });
}

// Does not go through CorrectAllSamples because the saturation marks have to be put on the charts
// after the refresh.
void TSampleToolBarFrame::tbSaturationClick() {
  if (!m_Samples) return;
  for (ClSample* sample : m_Samples->GetVector()) {
    std::vector<ST_SaturatePeak> peaks;
    std::vector<ST_PeakUnderSaturate> under;
    sample->GetData(m_DataKind)->RepairSaturatedPeaks(sample->SizingState.StandardDye, peaks, under, true);
  }
  if (m_Controller) {
    m_Controller->RefreshAllCharts();
    std::vector<TParentChartFrame*> charts;
    // The group window counts sample charts from 0 while this list starts with the QC plot, hence
    // the shift by one: a window of 2 to 4 marks list entries 3, 4 and 5.
    m_Controller->GetCharts(charts);
    // Index 0 is the QC plot; charts closed since the last layout are no longer in the list.
    if (charts.size() > 1)
      for (int i = m_WindowFirst + 1; i <= m_WindowLast + 1 && i < int(charts.size()); ++i)
        if (auto* chart = dynamic_cast<TSampleChartFrame*>(charts[size_t(i)])) chart->ShowSaturationMarks();
  }
  SetCurrentProjectModified(ChangeRawTraces);
}

void TSampleToolBarFrame::tbSmoothClick() {
  CorrectAllSamples([](ClSample&, ClMatrixData& data) { data.Smooth(75, true); });
}

void TSampleToolBarFrame::tbBaselineClick() {
  CorrectAllSamples([](ClSample&, ClMatrixData& data) { data.SubtractBaseline(false); });
}

void TSampleToolBarFrame::tbRefineMatrixClick() {
  CorrectAllSamples([](ClSample& sample, ClMatrixData& data) {
    const int8_t type = sample.GetFileType();
    data.RefinePullUpMatrix(type == TraceFileAbif || type == TraceFileSpectruMedix);
  });
}

// One dialog, based on the first sample, serves the whole set. A cancel returns before the dye or
// the matrix is stored in the memory, and before any trace is touched.
void TSampleToolBarFrame::tbRevPullUpClick() {
  if (!m_Samples || m_Samples->GetCount() == 0) return;
  const std::vector<ClSample*>& samples = m_Samples->GetVector();
  ClSample* first = samples.front();
  // A stage's data has one row per dye and one column per scan, so the row count is the size the
  // matrix must match.
  const int n = first->GetData(m_DataKind)->Data.GetRowCount();
  St_PullUpMemory& memory = PullUpMemory();
  int dye = memory.StartDye(n, first->SizingState.StandardDye);
  ClMatrix<float> matrix = memory.MatrixFor(n);
  int mode = 1;
  if (!TDlg_RevPullUp::Execute(dye, matrix, mode)) return;
  memory.Dye = dye;
  // A matrix fits only samples with the first sample's dye count: the others are named once
  // and left as they are, rather than ending the run half done.
  const std::vector<ClSample*> skipped = SamplesWithOtherDyeCount(samples, m_DataKind, n);
  if (!skipped.empty())
    ui::message(OtherDyeCountMessage(skipped, n), "Pull-up Correction", MsgBox::kOk | MsgBox::kIconWarning);
  int changed = 0;
  for (ClSample* sample : samples) {
    if (std::find(skipped.begin(), skipped.end(), sample) != skipped.end()) continue;
    ClMatrixData& data = *sample->GetData(m_DataKind);
    if (data.Data.GetRowCount() == 0 || data.Data.GetColCount() == 0) continue;
    try {
      data.ApplyColorMatrix(dye, matrix, mode == 1);
      // Counted only once ApplyColorMatrix has returned, so a sample that throws does not mark the
      // project modified.
      ++changed;
    } catch (const XMatrixComputeError&) {
      // Only a malformed single-dye row gets here; the sample keeps its traces.
    }
  }
  if (m_Controller) m_Controller->RefreshAllCharts();
  // The matrix is remembered for the next dialog even when no sample could be changed.
  memory.Store(matrix);
  if (changed > 0) SetCurrentProjectModified(ChangeRawTraces);
}

// Works on the raw stage only: it writes to RawData directly, so a tool bar of another data kind
// must do nothing here.
void TSampleToolBarFrame::tbDeviationClick() {
  if (m_DataKind != 0 || !m_Samples) return;
  bool changed = false;
  for (ClSample* sample : m_Samples->GetVector()) {
    DynMatrix& raw = sample->RawData.Data;
    for (int d = 0; d < raw.GetRowCount(); ++d) {
      SecondDerivativeRow(raw.GetRow(d), raw.GetColCount());
      // Only traces of more than 8 scans count as changed; a set of shorter ones leaves the
      // project unmarked.
      changed = changed || raw.GetColCount() > 8;
    }
  }
  if (m_Controller) m_Controller->RefreshAllCharts();
  // The raw traces are rewritten in place: closing must ask before the change is lost.
  if (changed) SetCurrentProjectModified(ChangeRawTraces);
}

// List indexes start at 0 and group numbers at 1. With 5 groups, index 4 sets LastGroup to true (5
// <= 5) and index 3 sets it to false (5 <= 4 fails). Both requests are set before ShowChartGroup
// so that they are in place while it runs.
void TSampleToolBarFrame::chartsListChange(int index) {
  if (index < 0) return;
  const int n = chartsList->count();
  SetViewRequest(En_ViewRequest::FollowSelection);
  SetViewRequest(En_ViewRequest::LastGroup, n <= index + 1);
  if (m_Controller) m_Controller->ShowChartGroup(index + 1);
}
