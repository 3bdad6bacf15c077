// TPrjCompareChartViewFrame.cpp: the pair's charts, their side titles and the located peaks.
#include "compare/TPrjCompareChartViewFrame.h"

#include <QLabel>
#include <cstring>

#include "charts/ClChartController.h"
#include "compare/headless/ClProjectCompare.h"
#include "model/ClProject.h"
#include "model/ClSample.h"
#include "panels/ClLocus.h"
#include "panels/ClPanel.h"
#include "ui/core/color.h"
#include "ui/qt/qt_convert.h"

namespace {

constexpr uint32_t kTitleBlue = 0xFF0000;   // project A
constexpr uint32_t kTitleGreen = 0x008000;  // project B
// Without a marker the located peak is shown with this much room on each side.
constexpr float kPeakMargin = 10.0f;

}  // namespace

void TPrjCompareChartFrame::RefreshView() {
  TSampleChartFrame::RefreshView();
  ApplySideTitle();
}

void TPrjCompareChartFrame::SetSideTitle(const std::string& text, uint32_t colour) {
  m_SideTitle = text;
  m_SideColour = colour;
  ApplySideTitle();
}

void TPrjCompareChartFrame::ApplySideTitle() {
  if (m_SideTitle.empty()) return;
  pnlSampleFile->setText(ui::toQString(m_SideTitle));
  pnlSampleFile->setToolTip(ui::toQString(m_SideTitle));
  QPalette palette = pnlSampleFile->palette();
  palette.setColor(QPalette::WindowText, ui::toQColor(ui::Color::fromTColor(m_SideColour)));
  pnlSampleFile->setPalette(palette);
}

TPrjCompareChartViewFrame::TPrjCompareChartViewFrame(QWidget* owner) : TChartContainFrame(owner) {
  setObjectName("PrjCompareChartView");
  SetXScrollBarFlag(true);
}

TParentChartFrame* TPrjCompareChartViewFrame::CreateChartFrame() { return new TPrjCompareChartFrame(StackArea()); }

void TPrjCompareChartViewFrame::GetDefaultItems(std::vector<void*>& items) { items.clear(); }

void TPrjCompareChartViewFrame::CloseAllCharts() {
  TChartContainFrame::CloseAllCharts();
  m_Compare = nullptr;
  m_SamplePair = nullptr;
  m_ShownA = m_ShownB = nullptr;
  m_ShownDye = -1;
}

TPrjCompareChartFrame* TPrjCompareChartViewFrame::ChartAt(int index) const {
  return dynamic_cast<TPrjCompareChartFrame*>(GetChartAt(index));
}

void TPrjCompareChartViewFrame::ShowSamplePair(ClProjectCompare* compare, St_SampleCompare* pair) {
  if (!pair) return;
  if (compare == m_Compare && pair == m_SamplePair && pair->SampleA == m_ShownA && pair->SampleB == m_ShownB) return;
  m_Compare = compare;
  m_SamplePair = pair;
  m_ShownA = pair->SampleA;
  m_ShownB = pair->SampleB;
  std::vector<void*> items;
  if (m_ShownA) items.push_back(m_ShownA);
  if (m_ShownB) items.push_back(m_ShownB);
  ShowItems(items);
  int next = 0;
  auto title = [&](ClSample* sample, ClProject* project, const char* side, uint32_t colour) {
    TPrjCompareChartFrame* chart = ChartAt(next++);
    if (!chart) return;
    const std::string projectName = project ? project->GetProjectName() : std::string();
    chart->SetSideTitle(side + sample->GetFileName() + " - " + projectName, colour);
    chart->LocatedPeak = nullptr;
  };
  if (m_ShownA) title(m_ShownA, compare ? compare->GetProjectA() : nullptr, "R==> ", kTitleBlue);
  if (m_ShownB) title(m_ShownB, compare ? compare->GetProjectB() : nullptr, "S==> ", kTitleGreen);
}

void TPrjCompareChartViewFrame::SelectPeakPair(St_PeakCompare* pair) {
  if (!pair || !m_SamplePair) return;
  m_ShownDye = pair->GetDye();
  if (pair->PeakA) LocatePeak(m_SamplePair->SampleA, pair->PeakA);
  if (pair->PeakB) LocatePeak(m_SamplePair->SampleB, pair->PeakB);
}

void TPrjCompareChartViewFrame::LocatePeak(ClSample* sample, St_AllelePeak* peak) {
  auto* chart = dynamic_cast<TPrjCompareChartFrame*>(FindChartOf(sample));
  if (!chart) return;
  chart->LocatedPeak = peak;
  float lower = peak->Size - kPeakMargin, upper = peak->Size + kPeakMargin;
  // The marker of the peak's name, in the sample's own panel.
  if (sample->Panel && peak->MarkerName[0])
    for (ClLocus* marker : sample->Panel->Loci.GetVector())
      if (std::strncmp(marker->MarkerTitle, peak->MarkerName, sizeof marker->MarkerTitle) == 0) {
        marker->GetBoundaries(lower, upper);
        break;
      }
  if (GetController()) GetController()->SetXRange(lower, upper, nullptr);
}
