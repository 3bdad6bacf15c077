// TAlleleToolBarFrame.cpp: the allele tool bar's buttons, the marker box and the recall of
// alleles by panel, dye or marker.
#include "alleles/TAlleleToolBarFrame.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

#include "alleles/TAlleleChartFrame.h"
#include "alleles/TAlleleOptionDlg.h"
#include "alleles/TAlleleReportFrame.h"
#include "alleles/TReportFrame.h"
#include "charts/ClChartController.h"
#include "charts/ClTableChartController.h"
#include "charts/TChartContainFrame.h"
#include "core/ClFragConfig.h"
#include "model/ClProject.h"
#include "model/ClSampleArray.h"
#include "model/St_ProjectSettings.h"
#include "panels/ClLocus.h"
#include "ui/core/display_list.h"
#include "ui/qt/qt_convert.h"

namespace {

// Extends the size tool bar with a marker box and the recall of alleles. A recall starts at the
// button or a scope entry, which gathers samples for RecallAlleles; that runs the option dialog,
// has the sample array call the alleles and ends in AfterRecall, which rebuilds charts and report.
// Marker and dye changes go to whichever report TReportFrame::Active returns, and do nothing there
// when none is active. The progress source, the panel editor command and the last recall mode are
// statics shared by all tool bars.
constexpr int kButtonWidth = 27;
constexpr int kButtonHeight = 22;

// A static inside a function is built on first use, so a source can be registered from any
// start-up code. The reference lets one function serve both reading and setting; an empty function
// means that none was registered.
std::function<ProgressBase*()>& progressSource() {
  static std::function<ProgressBase*()> source;
  return source;
}

std::function<void()>& panelEditorCommand() {
  static std::function<void()> command;
  return command;
}

int& rememberedMode() {
  // 0 recalls everything, 1 by dye and 2 by marker, as RecallAlleles stores them. It lasts as long
  // as the program runs and preselects the mode of the next recall.
  static int mode = 0;
  return mode;
}

// Small glyphs of the page's own buttons.
ui::DisplayList ChartTableGlyph() {
  // A zigzag trace above a small table. Coordinates in all four glyphs stay within 1 to 15.
  ui::DisplayList d;
  d.setPen(ui::Color::rgb(0, 0, 0x80), 1);
  d.polyline({{2, 8}, {5, 3}, {8, 8}, {11, 2}, {14, 8}});
  d.setPen(ui::Color::rgb(0x40, 0x40, 0x40), 1);
  d.rectangle({2, 10, 14, 15});
  d.line(2, 12, 14, 12);
  d.line(8, 10, 8, 15);
  return d;
}

ui::DisplayList SaveTableGlyph() {
  ui::DisplayList d;
  d.setPen(ui::Color::rgb(0x40, 0x40, 0x40), 1);
  d.setBrush(ui::Color::rgb(0xFF, 0xFF, 0xFF));
  d.rectangle({2, 2, 14, 14});
  d.line(2, 6, 14, 6);
  d.line(2, 10, 14, 10);
  d.line(7, 2, 7, 14);
  // A brush applies to the shapes drawn after it, so only the arrowhead turns green and the table
  // stays white.
  d.setBrush(ui::Color::rgb(0, 0x80, 0));
  d.polygon({{10, 11}, {15, 11}, {12.5, 15}});
  return d;
}

ui::DisplayList PanelGlyph() {
  ui::DisplayList d;
  d.setPen(ui::Color::rgb(0x40, 0x40, 0x40), 1);
  d.setBrush(ui::Color::rgb(0xC0, 0xC0, 0xFF));
  d.rectangle({1, 4, 7, 12});
  d.setBrush(ui::Color::rgb(0xC0, 0xFF, 0xC0));
  d.rectangle({9, 4, 15, 12});
  d.line(1, 14, 15, 14);
  return d;
}

ui::DisplayList RecallGlyph() {
  ui::DisplayList d;
  d.setPen(ui::Color::rgb(0x80, 0, 0), 2);
  d.polyline({{3, 12}, {3, 4}, {12, 4}});
  d.setBrush(ui::Color::rgb(0x80, 0, 0));
  d.polygon({{11, 1}, {15, 4}, {11, 7}});
  d.setPen(ui::Color::rgb(0, 0, 0x80), 1);
  d.polyline({{5, 14}, {8, 8}, {11, 14}});
  return d;
}

}  // namespace

TAlleleToolBarFrame::TAlleleToolBarFrame(QWidget* owner, int dataKind, ClSampleArray* samples,
                                         ClChartController* controller)
    : TSizeToolBarFrame(owner, dataKind, samples, controller) {
  setObjectName("AlleleToolBarFrame");
  sepCalibration->setVisible(true);

  // Inserting each action before the same fixed one lines the buttons up in the order of the
  // calls. ButtonOf may find no button, in which case the action goes without a fixed size.
  auto button = [this](const char* name, const char* hint, int image, QAction* before) {
    auto* a = new QAction(ImageList1.Icon(image), hint, this);
    a->setObjectName(name);
    a->setToolTip(hint);
    ToolBar->insertAction(before, a);
    if (QToolButton* b = ButtonOf(a)) b->setFixedSize(kButtonWidth, kButtonHeight);
    return a;
  };
  // After the calibration button: chart/table, peak table, panel editor, recall, marker box;
  // the group list stays last.
  QAction* before = ToolButton1;
  tbShowChartTable = button("tbShowChartTable", "Show Chart/Table", ImageList1.AddDrawn(ChartTableGlyph()), before);
  tbSavePeakTable = button("tbSavePeakTable", "Save Peak Table", ImageList1.AddDrawn(SaveTableGlyph()), before);
  tbPanelEditor = button("tbPanelEditor", "Panel Editor", ImageList1.AddDrawn(PanelGlyph()), before);
  // The command is looked up once, while the tool bar is being built, so it has to be registered
  // by then for the button to be enabled.
  tbPanelEditor->setEnabled(bool(panelEditorCommand()));

  popRecallAllele = new QMenu(this);
  popRecallAllele->setObjectName("popRecallAllele");
  // Exclusive, so SetRecallScope only has to check one entry and the others clear themselves.
  auto* scopes = new QActionGroup(this);
  scopes->setExclusive(true);
  auto scopeItem = [&](const char* name, const char* caption) {
    QAction* a = popRecallAllele->addAction(caption);
    a->setObjectName(name);
    a->setCheckable(true);
    scopes->addAction(a);
    return a;
  };
  miRecallAlleleAll = scopeItem("miRecallAlleleAll", "Call Allele - &All Samples");
  miRecallAlleleOpened = scopeItem("miRecallAlleleOpened", "Call Allele - &Opened Samples");
  miRecallAlleleCurrent = scopeItem("miRecallAlleleCurrent", "Call Allele - &Current Sample");
  miRecallAlleleAll->setChecked(true);
  connect(miRecallAlleleAll, &QAction::triggered, this, [this] { miRecallAlleleAllClick(); });
  connect(miRecallAlleleOpened, &QAction::triggered, this, [this] { miRecallAlleleOpenedClick(); });
  connect(miRecallAlleleCurrent, &QAction::triggered, this, [this] { miRecallAlleleCurrentClick(); });

  tbCallAllele = new QAction(ImageList1.Icon(ImageList1.AddDrawn(RecallGlyph())), "Recall &Allele", this);
  tbCallAllele->setObjectName("tbCallAllele");
  tbCallAllele->setToolTip("Recall Allele");
  tbCallAllele->setMenu(popRecallAllele);
  ToolBar->insertAction(before, tbCallAllele);
  if (QToolButton* b = ButtonOf(tbCallAllele)) {
    // Splits the button: its face repeats the last scope through tbCallAlleleClick, and its arrow
    // opens the menu to choose another.
    b->setPopupMode(QToolButton::MenuButtonPopup);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setObjectName("tbCallAlleleButton");
  }
  connect(tbCallAllele, &QAction::triggered, this, [this] { tbCallAlleleClick(); });

  Label1 = new QLabel(" Marker:", ToolBar);
  Label1->setObjectName("Label1");
  ToolBar->insertWidget(before, Label1)->setObjectName("Label1Action");
  cbMarker = new QComboBox(ToolBar);
  cbMarker->setObjectName("cbMarker");
  cbMarker->setToolTip("Marker");
  cbMarker->setFixedWidth(96);
  ToolBar->insertWidget(before, cbMarker)->setObjectName("cbMarkerAction");
  // The activated signal comes from a choice by the user, not from setCurrentIndex. Code that
  // changes the selection decides through SelectMarkerIndex whether the report is told.
  connect(cbMarker, &QComboBox::activated, this, [this](int) { cbMarkerChange(); });

  miIsAutoYByAllele = popAxis->addAction("Auto Fit Y By Alleles");
  miIsAutoYByAllele->setObjectName("miIsAutoYByAllele");
  miIsAutoYByAllele->setCheckable(true);
  connect(miIsAutoYByAllele, &QAction::triggered, this, [this] {
    // Qt has already flipped a checkable action when triggered arrives, and the handler flips it
    // again itself. Undoing Qt's flip first leaves one net change: off, on by Qt, off here, on in
    // the handler.
    miIsAutoYByAllele->setChecked(!miIsAutoYByAllele->isChecked());
    miIsAutoYByAlleleClick();
  });

  // The handlers this tool bar replaces.
  for (QAction* a : {tbShowColor, miShowAll, miHideAll, miSetAxis, miIsAutoY}) a->disconnect(this);
  // The base class's connections to this object were dropped just above; otherwise one click would
  // run both its handler and the one here. Handlers that still need the base behaviour call it
  // themselves.
  connect(tbShowColor, &QAction::triggered, this, [this] { tbShowColorClick(); });
  connect(miShowAll, &QAction::triggered, this, [this] { miShowAllClick(); });
  connect(miHideAll, &QAction::triggered, this, [this] { miHideAllClick(); });
  connect(miSetAxis, &QAction::triggered, this, [this] { miSetAxisClick(); });
  connect(miIsAutoY, &QAction::triggered, this, [this] {
    miIsAutoY->setChecked(!miIsAutoY->isChecked());
    miIsAutoYClick();
  });
  connect(tbShowChartTable, &QAction::triggered, this, [this] { tbShowChartTableClick(); });
  connect(tbSavePeakTable, &QAction::triggered, this, [this] { tbSavePeakTableClick(); });
  connect(tbPanelEditor, &QAction::triggered, this, [this] { tbPanelEditorClick(); });

  // Needs the three scope entries and the recall button, so it can't move further up.
  SetRecallScope(0);
  for (QAction* a : {Seperator1, tbSaturation, tbSpikeRemoval, tbSmooth, tbBaseline, tbRefineMatrix}) a->setVisible(false);
  FillMarkerList(nullptr, nullptr);
}

TAlleleToolBarFrame::~TAlleleToolBarFrame() = default;

void TAlleleToolBarFrame::SetProgressSource(std::function<ProgressBase*()> source) {
  progressSource() = std::move(source);
}

void TAlleleToolBarFrame::SetPanelEditorCommand(std::function<void()> command) {
  panelEditorCommand() = std::move(command);
}

int TAlleleToolBarFrame::RememberedRecallMode() { return rememberedMode(); }

void TAlleleToolBarFrame::SetRememberedRecallMode(int mode) { rememberedMode() = mode; }

void TAlleleToolBarFrame::InitToolBar() {
  TSizeToolBarFrame::InitToolBar();
  ShowDye(0, 1);
  UpdateMarkerList(nullptr);
}

void TAlleleToolBarFrame::UpdateToolBar() { UpdateMarkerList(nullptr); }

// The report takes the toggled option first; then the marker box goes back to "--None--" and the
// report is told to drop its current marker.
void TAlleleToolBarFrame::ToggleMenuOption(QAction* entry) {
  TSizeToolBarFrame::ToggleMenuOption(entry);
  ReportSettingsChanged(true);
  SelectMarkerIndex(0, true);
}

ClLocus* TAlleleToolBarFrame::GetSelectedMarker() const {
  // Both an empty box (index -1) and the "--None--" entry, whose data is a null pointer, give
  // null.
  const int index = cbMarker->currentIndex();
  if (index < 0) return nullptr;
  return static_cast<ClLocus*>(cbMarker->itemData(index).value<void*>());
}

// Values other than 1 and 2 count as all samples. The scope is kept so that the recall button can
// repeat it.
void TAlleleToolBarFrame::SetRecallScope(int scope) {
  m_RecallScope = scope;
  QAction* item = scope == 1 ? miRecallAlleleOpened : scope == 2 ? miRecallAlleleCurrent : miRecallAlleleAll;
  item->setChecked(true);
  // The item's caption without its accelerator, as its hint.
  tbCallAllele->setToolTip(item->text().remove('&'));
}

// Without a panel only "--None--" is listed. The entries hold raw pointers to the panel's own
// markers, so the box has to be refilled when those are replaced. A name has to match exactly,
// case included; if it is not found, or none is given, "--None--" stays selected and the report is
// not told.
void TAlleleToolBarFrame::FillMarkerList(ClPanel* panel, const char* name) {
  cbMarker->clear();
  cbMarker->addItem("--None--", QVariant::fromValue<void*>(nullptr));
  if (panel)
    for (ClLocus* marker : panel->Loci.GetVector())
      cbMarker->addItem(QString::fromLatin1(marker->MarkerTitle), QVariant::fromValue<void*>(marker));
  cbMarker->setCurrentIndex(0);
  if (!name) return;
  const int index = cbMarker->findText(QString::fromLatin1(name), Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (index >= 0) SelectMarkerIndex(index, true);
}

void TAlleleToolBarFrame::UpdateMarkerList(const char* name) {
  ClPanel* panel = gCurrentSettings ? &gCurrentSettings->Panel : nullptr;
  // Declared outside the block because name points into it until FillMarkerList has run. The
  // selection is carried over by name, as the pointers may belong to markers that are gone. Index
  // 0 is left out, being "--None--".
  std::string kept;
  if (!name && cbMarker->currentIndex() > 0) {
    kept = cbMarker->currentText().toStdString();
    name = kept.c_str();
  }
  FillMarkerList(panel, name);
}

void TAlleleToolBarFrame::SelectMarkerIndex(int index, bool apply) {
  // Setting the index does not fire the box's activated signal, so the handler is called by hand
  // when the report should follow.
  cbMarker->setCurrentIndex(index);
  if (apply) cbMarkerChange();
}

void TAlleleToolBarFrame::cbMarkerChange() {
  if (auto* report = dynamic_cast<TAlleleReportFrame*>(TReportFrame::Active()))
    report->SetCurrentMarker(GetSelectedMarker());
}

// Empty without a controller; charts of other kinds are left out.
std::vector<TAlleleChartFrame*> TAlleleToolBarFrame::AlleleCharts() const {
  std::vector<TAlleleChartFrame*> result;
  if (!m_Controller) return result;
  std::vector<TParentChartFrame*> charts;
  m_Controller->GetCharts(charts);
  for (TParentChartFrame* chart : charts)
    if (auto* allele = dynamic_cast<TAlleleChartFrame*>(chart)) result.push_back(allele);
  return result;
}

// Without an active report nothing happens, not even the activation of the charts. Hiding all dyes
// passes false and leaves the charts as they are.
void TAlleleToolBarFrame::ReportSettingsChanged(bool activate) {
  TReportFrame* report = TReportFrame::Active();
  if (!report) return;
  report->ApplySettings();
  if (activate)
    for (TAlleleChartFrame* chart : AlleleCharts()) chart->Activate(true);
}

void TAlleleToolBarFrame::tbShowColorClick() {
  TSizeToolBarFrame::tbShowColorClick();
  // Only the box is reset here, without a call to SetCurrentMarker; the report is refreshed by the
  // next line.
  SelectMarkerIndex(0, false);
  ReportSettingsChanged(true);
}

void TAlleleToolBarFrame::miShowAllClick() {
  TSizeToolBarFrame::miShowAllClick();
  ReportSettingsChanged(true);
}

void TAlleleToolBarFrame::miHideAllClick() {
  TSizeToolBarFrame::miHideAllClick();
  ReportSettingsChanged(false);
}

// The two automatic Y modes exclude each other, so plain auto fit goes off, in menu and
// configuration, whichever way this option is about to flip.
void TAlleleToolBarFrame::miIsAutoYByAlleleClick() {
  miIsAutoY->setChecked(false);
  FragConfig.IsAutoScaleY = false;
  miIsAutoYByAllele->setChecked(!miIsAutoYByAllele->isChecked());
  const bool on = miIsAutoYByAllele->isChecked();
  FragConfig.IsAutoYByAllele = on;
  if (auto* table = dynamic_cast<ClTableChartController*>(m_Controller)) table->SetAutoYByAllele(on);
}

void TAlleleToolBarFrame::miIsAutoYClick() {
  // The other half of that exclusion: fitting by alleles is cleared first, then the base class
  // handles its own option.
  if (miIsAutoYByAllele->isChecked()) {
    miIsAutoYByAllele->setChecked(false);
    FragConfig.IsAutoYByAllele = false;
    if (auto* table = dynamic_cast<ClTableChartController*>(m_Controller)) table->SetAutoYByAlleleFlag(false);
  }
  TSizeToolBarFrame::miIsAutoYClick();
}

void TAlleleToolBarFrame::miSetAxisClick() {
  if (!m_Controller) return;
  int xMin = 0, xMax = 0, yMin = 0, yMax = 0;
  bool fixX = false, fixY = false;
  // Leaving the dialog without accepting returns before any setting is written.
  if (!RunSetAxisDialog(xMin, xMax, yMin, yMax, fixX, fixY)) return;
  float lo = 0, hi = 0;
  m_Controller->SetFixedXRange(fixX);
  FragConfig.IsFixedXRange = fixX;
  if (fixX) {
    FragConfig.FixedXStart = xMin;
    FragConfig.FixedXEnd = xMax;
  } else if (m_Controller->GetChartDataXRange(1, lo, hi)) {
    // With X not fixed, the limits from the dialog give way to the extent of the chart data, cut
    // to whole numbers: 75.8 to 500.9 becomes 75 to 500. If no extent is available, the dialog's
    // values stay in use.
    xMin = int(lo);
    xMax = int(hi);
  }
  auto* table = dynamic_cast<ClTableChartController*>(m_Controller);
  if (fixY) {
    FragConfig.IsFixedYRange = true;
    // A fixed Y range rules out both automatic modes. Their entries are disabled as well as
    // cleared, so neither can be turned on until the range is released in the branch below.
    for (QAction* item : {miIsAutoY, miIsAutoYByAllele}) {
      item->setChecked(false);
      item->setEnabled(false);
    }
    FragConfig.IsAutoScaleY = false;
    FragConfig.IsAutoYByAllele = false;
    FragConfig.FixedYStart = yMin;
    FragConfig.FixedYEnd = yMax;
    if (table) table->SetAutoYByAllele(false);
    m_Controller->SetAutoY(false);
    m_Controller->SetFixedYRange(true);
    m_Controller->SetAxisRanges(float(xMin), float(xMax), float(yMin), float(yMax));
  } else {
    miIsAutoY->setEnabled(true);
    miIsAutoYByAllele->setEnabled(true);
    m_Controller->SetFixedYRange(false);
    // Auto fit comes back only when a fixed range is being released. If Y was not fixed before,
    // the user's choice of automatic mode is left alone. The test reads the old setting, so it has
    // to precede the line that clears it.
    if (FragConfig.IsFixedYRange) {
      miIsAutoY->setChecked(true);
      miIsAutoYByAllele->setChecked(false);
      m_Controller->SetAutoY(true);
      FragConfig.IsAutoScaleY = true;
    }
    FragConfig.IsFixedYRange = false;
    m_Controller->SetXRange(float(xMin), float(xMax), nullptr);
  }
  m_Controller->SetFixedXLimits(xMin, xMax);
}

void TAlleleToolBarFrame::tbShowChartTableClick() {
  if (auto* table = dynamic_cast<ClTableChartController*>(m_Controller)) table->NextDisplayMode();
}

void TAlleleToolBarFrame::tbSavePeakTableClick() {
  if (auto* report = dynamic_cast<TAlleleReportFrame*>(TReportFrame::Active())) report->SavePeakTableText();
}

void TAlleleToolBarFrame::tbPanelEditorClick() {
  if (const auto& command = panelEditorCommand()) command();
}

void TAlleleToolBarFrame::tbCallAlleleClick() {
  // The scope handlers are reused, so the button gathers its samples just as the menu does.
  switch (m_RecallScope) {
    case 1:
      miRecallAlleleOpenedClick();
      break;
    case 2:
      miRecallAlleleCurrentClick();
      break;
    default:
      miRecallAlleleAllClick();
      break;
  }
}

void TAlleleToolBarFrame::miRecallAlleleAllClick() {
  // Set before the samples are checked, so the choice is remembered even if there is nothing to
  // recall; the other two handlers do the same.
  SetRecallScope(0);
  if (!m_Samples) return;
  RecallAlleles(0, m_Samples->GetVector());
}

void TAlleleToolBarFrame::miRecallAlleleOpenedClick() {
  SetRecallScope(1);
  std::vector<ClSample*> samples;
  // The cast relies on allele charts having a sample as their data item; charts without one are
  // skipped. With none left, the option dialog is not shown.
  for (TAlleleChartFrame* chart : AlleleCharts())
    if (auto* sample = static_cast<ClSample*>(chart->GetDataItem())) samples.push_back(sample);
  if (samples.empty()) return;
  RecallAlleles(1, samples);
}

void TAlleleToolBarFrame::miRecallAlleleCurrentClick() {
  SetRecallScope(2);
  if (!m_Controller) return;
  auto* chart = dynamic_cast<TAlleleChartFrame*>(m_Controller->GetRelativeChart(0, true));
  if (!chart || !chart->GetDataItem()) return;
  RecallAlleles(2, {static_cast<ClSample*>(chart->GetDataItem())});
}

// The dialog gets a copy of the project settings, and the calls run on that copy's options.
// Project settings are written only for scope 0: the whole copy in the full mode, the matching
// marker in marker mode. Recalling by dye, or just the opened or current samples, leaves them
// unchanged.
void TAlleleToolBarFrame::RecallAlleles(int scope, const std::vector<ClSample*>& samples) {
  if (!gCurrentSettings || !m_Samples) return;
  St_RecallOption option;
  option.scope = uint8_t(scope);
  option.callMode = uint8_t(rememberedMode());
  option.marker = GetSelectedMarker();
  bool flags[kDyeEntries] = {};
  GetDyeVisibility(flags, kDyeEntries);
  // The smaller of the two counts keeps the loop inside dyeOn when a project has more dyes than it
  // holds. The currently visible dyes thus become the dialog's starting choice.
  const int dyes = std::min(int(m_Samples->DyeCount), int(St_RecallOption::kDyes));
  for (int d = 0; d < dyes; ++d) option.dyeOn[d] = flags[d];

  St_ProjectSettings copy;
  copy.Assign(*gCurrentSettings);
  if (!TAlleleOptionDlg::Execute(this, scope, option, gCurrentProject, copy)) return;

  // Asked for only once the dialog is accepted. With no source registered the calls get a null
  // progress.
  ProgressBase* progress = progressSource() ? progressSource()() : nullptr;
  auto* report = dynamic_cast<TAlleleReportFrame*>(TReportFrame::Active());
  if (option.callMode == St_RecallOption::ByMarker) {
    rememberedMode() = 2;
    if (!option.marker) return;
    ClPointerArray<ClLocus> markers;
    // A copy, so that the list for the call and the assignment below don't depend on who owns the
    // marker in the option.
    ClLocus* marker = markers.AddCopy(*option.marker);
    if (!marker) return;
    const std::string name = marker->MarkerTitle;
    // Only a recall of all samples makes the edited marker the project's own; it is matched by
    // name. For a narrower scope it affects just the samples being called.
    if (scope == 0)
      for (ClLocus* own : gCurrentSettings->Panel.Loci.GetVector())
        if (name == own->MarkerTitle) own->Assign(*marker);
    m_Samples->CallMarkers(copy.Options, progress, markers, &samples);
    AfterRecall(report);
    // The box selects the project's own marker of that name, which the report then keeps.
    UpdateMarkerList(name.c_str());
  } else if (option.callMode == St_RecallOption::ByDye) {
    rememberedMode() = 1;
    // One byte per dye, 1 for those to recall: on, off, on gives 1, 0, 1. The full mode passes
    // null in its place.
    uint8_t mask[St_RecallOption::kDyes] = {};
    for (int d = 0; d < St_RecallOption::kDyes; ++d) mask[d] = option.dyeOn[d] ? 1 : 0;
    m_Samples->CallAlleles(copy.Options, progress, mask, &samples);
    AfterRecall(report);
  } else {
    rememberedMode() = 0;
    if (scope == 0) gCurrentSettings->Assign(copy);
    m_Samples->CallAlleles(copy.Options, progress, nullptr, &samples);
    AfterRecall(report);
  }
}

// Every mode rebuilds the samples' peak lists, so the charts and the report, which point into
// them, are rebuilt too.
void TAlleleToolBarFrame::AfterRecall(TAlleleReportFrame* report) {
  // The charts are reloaded only when the tool bar sits directly in a chart container, and the
  // report only if an allele report was active when the recall began.
  if (auto* viewer = dynamic_cast<TChartContainFrame*>(parentWidget())) viewer->ReloadCharts(false);
  if (report) report->ReloadReport();
}
