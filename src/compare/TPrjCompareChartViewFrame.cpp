// TPrjCompareChartViewFrame.cpp: the pair's allele charts, their side titles, the trimmed tool
// bar and the located peaks.
#include "compare/TPrjCompareChartViewFrame.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

#include "alleles/TAlleleToolBarFrame.h"
#include "charts/TQcPlotFrame.h"
#include "compare/headless/ClProjectCompare.h"
#include "model/ClProject.h"
#include "model/ClSample.h"
#include "ui/core/color.h"
#include "ui/qt/qt_convert.h"

namespace {

// These are TColor values with blue in the high byte, so 0xFF0000 is blue and not red;
// ApplySideTitle converts them with fromTColor.
constexpr uint32_t kTitleBlue = 0xFF0000;   // project A
constexpr uint32_t kTitleGreen = 0x008000;  // project B

}  // namespace

TPrjCompareChartFrame::TPrjCompareChartFrame(QWidget* owner) : TAlleleChartFrame(owner) {
  setObjectName("PrjCompareChart");
  SetReadOnly(true);
}

// The base refresh writes its own title, so the side title has to be put back after it.
void TPrjCompareChartFrame::RefreshView() {
  TAlleleChartFrame::RefreshView();
  ApplySideTitle();
}

void TPrjCompareChartFrame::SetSideTitle(const std::string& text, uint32_t colour) {
  m_SideTitle = text;
  m_SideColour = colour;
  // An empty title runs the base refresh to bring back the ordinary text. Otherwise only the label
  // changes and the chart is not refreshed.
  if (m_SideTitle.empty())
    TAlleleChartFrame::RefreshView();
  else
    ApplySideTitle();
}

void TPrjCompareChartFrame::ApplySideTitle() {
  if (m_SideTitle.empty()) return;
  pnlSampleFile->setText(ui::toQString(m_SideTitle));
  pnlSampleFile->setToolTip(ui::toQString(m_SideTitle));
  // Only the text colour is changed in a copy of the palette; the label's other colours stay.
  QPalette palette = pnlSampleFile->palette();
  palette.setColor(QPalette::WindowText, ui::toQColor(ui::Color::fromTColor(m_SideColour)));
  pnlSampleFile->setPalette(palette);
}

TPrjCompareChartViewFrame::TPrjCompareChartViewFrame(QWidget* owner, ClSampleArray* samples)
    : TAlleleViewerFrame(owner, samples) {
  setObjectName("PrjCompareChartView");
}

TParentChartFrame* TPrjCompareChartViewFrame::CreateChartFrame() { return new TPrjCompareChartFrame(this); }

// With no default items, charts appear only through explicit calls such as ShowSamplePair.
void TPrjCompareChartViewFrame::GetDefaultItems(std::vector<void*>& items) { items.clear(); }

void TPrjCompareChartViewFrame::CloseAllCharts() {
  TAlleleViewerFrame::CloseAllCharts();
  m_Compare = nullptr;
  m_SamplePair = nullptr;
  m_ShownA = m_ShownB = nullptr;
}

TSampleToolBarFrame* TPrjCompareChartViewFrame::CreateToolBar() {
  // The cast is unchecked and relies on the base creating a TAlleleToolBarFrame.
  auto* bar = static_cast<TAlleleToolBarFrame*>(TAlleleViewerFrame::CreateToolBar());
  // The panel editor would change project A's panel.
  bar->tbPanelEditor->setEnabled(false);
  bar->cbMarker->setEnabled(false);
  // Hidden through their actions, found by object name; a name that is not found is skipped.
  for (const char* name : {"Label1Action", "cbMarkerAction"})
    if (auto* item = bar->findChild<QAction*>(name)) item->setVisible(false);
  for (QAction* item : {bar->tbCallAllele, bar->tbSavePeakTable, bar->tbCalibration, bar->sepCalibration,
                        bar->tbBrowseAllColor})
    if (item) item->setVisible(false);
  return bar;
}

// The argument is ignored and false passed on, so a request to show the plot hides it.
void TPrjCompareChartViewFrame::ShowQcPlot(bool) { TAlleleViewerFrame::ShowQcPlot(false); }

TPrjCompareChartFrame* TPrjCompareChartViewFrame::ChartAt(int index) const {
  return dynamic_cast<TPrjCompareChartFrame*>(GetChartAt(index));
}

TPrjCompareChartFrame* TPrjCompareChartViewFrame::ChartOfSample(ClSample* sample) const {
  return sample ? dynamic_cast<TPrjCompareChartFrame*>(FindChartOf(sample)) : nullptr;
}

// One chart is enough for true: one of another type, one that is not read-only, or one with a
// pop-up menu. With no charts the answer is false.
bool TPrjCompareChartViewFrame::HasEditMenu() const {
  for (int i = 0; i < GetChartCount(); ++i) {
    TPrjCompareChartFrame* chart = ChartAt(i);
    if (!chart || !chart->IsReadOnly() || chart->Chart.popupMenu()) return true;
  }
  return false;
}

void TPrjCompareChartViewFrame::ShowSamplePair(ClProjectCompare* compare, St_SampleCompare* pair) {
  if (!pair) return;
  // The samples are compared as well as the pair, because the same pair record may have been given
  // other samples since it was shown.
  if (compare == m_Compare && pair == m_SamplePair && pair->SampleA == m_ShownA && pair->SampleB == m_ShownB) return;
  m_Compare = compare;
  m_SamplePair = pair;
  m_ShownA = pair->SampleA;
  m_ShownB = pair->SampleB;
  std::vector<void*> items;
  // A goes before B and a missing side is left out, so a pair with only B shows it as chart 0. The
  // titles below count in the same order.
  if (m_ShownA) items.push_back(m_ShownA);
  if (m_ShownB) items.push_back(m_ShownB);
  ShowItems(items);
  int next = 0;
  auto title = [&](ClSample* sample, ClProject* project, const char* side, uint32_t colour) {
    TPrjCompareChartFrame* chart = ChartAt(next++);
    if (!chart) return;
    const std::string projectName = project ? project->GetProjectName() : std::string();
    // File "x" of project "P" on side A becomes "R==> x - P". Without a project the title ends
    // after the dash.
    chart->SetSideTitle(side + sample->GetFileName() + " - " + projectName, colour);
    chart->EnablePopupMenu(false);
  };
  if (m_ShownA) title(m_ShownA, compare ? compare->GetProjectA() : nullptr, "R==> ", kTitleBlue);
  if (m_ShownB) title(m_ShownB, compare ? compare->GetProjectB() : nullptr, "S==> ", kTitleGreen);
}

void TPrjCompareChartViewFrame::SelectPeakPair(St_PeakCompare* pair) {
  // The peak pair is located in the samples of the shown pair, so ShowSamplePair has to come
  // first.
  if (!pair || !m_SamplePair) return;
  ShowDye(pair->GetDye(), 1);
  if (pair->PeakA) LocateAllelePeak(m_SamplePair->SampleA, pair->PeakA, 2, false);
  if (pair->PeakB) LocateAllelePeak(m_SamplePair->SampleB, pair->PeakB, 2, false);
  // Locating a peak clears every chart's selection first: A's peak is selected again, so the
  // pair shows in both charts.
  if (pair->PeakA && pair->PeakB)
    if (TPrjCompareChartFrame* chart = ChartOfSample(m_SamplePair->SampleA)) chart->SelectPeak(pair->PeakA);
}
