// TDlgProjectCompare.cpp: the comparison window's form, its commands and the grids' wiring.
#include "compare/TDlgProjectCompare.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include "compare/TDlgProjectCompareSettings.h"
#include "compare/TPrjCompareChartViewFrame.h"
#include "compare/headless/CompareFileGroups.h"
#include "compare/headless/CompareProjectFile.h"
#include "compare/headless/CompareSettingsForm.h"
#include "core/ClFragConfig.h"
#include "core/UserMessages.h"
#include "model/ClProject.h"
#include "model/NavigatorViews.h"
#include "ui/core/services.h"
#include "ui/qt/grid_view.h"

namespace {

// Project files are named in capitals by the instruments' software and in any case by users.
constexpr const char* kProjectFilter = "Corvanthiles Kestrova Project(*.KVF;*.KFP)|*.[Kk][Vv][Ff];*.[Kk][Ff][Pp]";

QToolButton* ToolButton(const char* name, const char* text, const char* hint, QWidget* parent) {
  auto* b = new QToolButton(parent);
  b->setObjectName(name);
  b->setText(text);
  b->setToolTip(hint);
  b->setAutoRaise(true);
  return b;
}

}  // namespace

TDlgProjectCompare::TDlgProjectCompare(ClProject* projectA, ProgressBase* progress, QWidget* owner)
    : QDialog(owner), m_ProjectA(projectA), m_Progress(progress) {
  setObjectName("DlgProjectCompare");
  setWindowTitle("Project Comparison");
  resize(1000, 640);

  ToolBar1 = new QFrame(this);
  ToolBar1->setObjectName("ToolBar1");
  tbOpenProject = ToolButton("tbOpenProject", "Open", "Open Project to Compare", ToolBar1);
  tbSettings = ToolButton("tbSettings", "Settings", "Settings", ToolBar1);
  tbGroup = ToolButton("tbGroup", "Groups", "Edit File Groups", ToolBar1);
  pnlChartToolBar = new QFrame(ToolBar1);
  pnlChartToolBar->setObjectName("pnlChartToolBar");
  auto* bar = new QHBoxLayout(ToolBar1);
  bar->setContentsMargins(2, 2, 2, 2);
  bar->addWidget(tbOpenProject);
  bar->addWidget(tbSettings);
  bar->addWidget(tbGroup);
  bar->addWidget(pnlChartToolBar, 1);

  Splitter1 = new QSplitter(Qt::Horizontal, this);
  Splitter1->setObjectName("Splitter1");
  Splitter2 = new QSplitter(Qt::Vertical, Splitter1);
  Splitter2->setObjectName("Splitter2");
  pnlChart = new QFrame(Splitter2);
  pnlChart->setObjectName("pnlChart");
  grdDiffDeltail = new ui::GridView(Splitter2);
  grdDiffDeltail->setObjectName("grdDiffDeltail");
  grdReport = new ui::GridView(Splitter1);
  grdReport->setObjectName("grdReport");
  Splitter2->addWidget(pnlChart);
  Splitter2->addWidget(grdDiffDeltail);
  Splitter2->setStretchFactor(0, 1);
  Splitter1->addWidget(Splitter2);
  Splitter1->addWidget(grdReport);
  Splitter1->setStretchFactor(0, 3);
  Splitter1->setStretchFactor(1, 2);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(ToolBar1);
  layout->addWidget(Splitter1, 1);

  m_Compare = std::make_unique<ClProjectCompare>();
  m_Report = std::make_unique<ClCompareReportGrid>(grdReport->grid(), grdDiffDeltail->grid());
  m_ToolBarHolder.SetHost(pnlChartToolBar);
  // The detail's three rows and a scroll bar; the charts take the rest.
  grdDiffDeltail->setMinimumHeight(3 * 17 + 20);
  Splitter2->setStretchFactor(1, 0);
  Splitter2->setSizes({560, 3 * 17 + 24});

  auto* chartLayout = new QVBoxLayout(pnlChart);
  chartLayout->setContentsMargins(0, 0, 0, 0);
  m_ChartView = new TPrjCompareChartViewFrame(this, m_ProjectA ? &m_ProjectA->Samples : nullptr);
  m_ChartView->SetChartNotifier(nullptr, nullptr);
  m_ChartView->AttachToParent(pnlChart, &m_ToolBarHolder, false);
  m_ChartView->RefreshSamples();

  BindGrid(grdReport, true);
  BindGrid(grdDiffDeltail, false);
  connect(tbOpenProject, &QToolButton::clicked, this, [this] { tbOpenProjectClick(); });
  connect(tbSettings, &QToolButton::clicked, this, [this] { tbSettingsClick(); });
  connect(tbGroup, &QToolButton::clicked, this, [this] { tbGroupClick(); });
  GroupingLibrary = DefaultGroupingLibrary();
  LoadCompareSettings();
}

TDlgProjectCompare::~TDlgProjectCompare() {
  SaveCompareSettings();
  // The charts show samples of project B: they go first, their tool bar given back to them.
  m_ToolBarHolder.Release();
  delete m_ChartView;
  m_ChartView = nullptr;
  m_Report.reset();
  m_Compare.reset();
  m_OpenedProjects.Clear();
}

void TDlgProjectCompare::LoadCompareSettings() { ::LoadCompareSettings(FragConfig, m_Compare->Settings); }

void TDlgProjectCompare::SaveCompareSettings() { ::SaveCompareSettings(m_Compare->Settings, FragConfig); }

void TDlgProjectCompare::BindGrid(ui::GridView* view, bool report) {
  ui::Grid& grid = view->grid();
  grid.input.onMouseMove = [this, view](const ui::GridMouse& e) {
    view->setSplitCursor(m_Drag.MouseMove(view->grid(), e.x, e.y));
  };
  grid.input.onMouseDown = [this, view](const ui::GridMouse&) { return m_Drag.MouseDown(view->grid()); };
  grid.input.onMouseUp = [this](const ui::GridMouse&) { m_Drag.MouseUp(); };
  if (report) {
    grid.model.selectionChanged = [this, view] {
      if (m_Busy) return;
      const ui::GridCoord c = view->grid().model.current();
      grdReportSelectCell(c.col, c.row);
    };
    grid.drawCell = [this, view](int col, int row, const ui::IRect& rect, int state, ui::DrawContext& ctx) {
      if (m_Busy || row < ClCompareReportGrid::kFixedRows) return;
      const bool selected = (state & ui::GridDraw::Selected) != 0;
      ClCompareReportGrid::DrawCell(view->grid().model.cell(col, row), rect, state,
                                    m_Report->ReportCellStyle(col, row, selected), view->grid().font, ctx);
    };
  } else {
    grid.drawCell = [this, view](int col, int row, const ui::IRect& rect, int state, ui::DrawContext& ctx) {
      const int n = int(m_Report->DetailFlags.size());
      if (col < 1 || col > n || row < 1) return;
      const bool selected = (state & ui::GridDraw::Selected) != 0;
      ClCompareReportGrid::DrawCell(view->grid().model.cell(col, row), rect, state,
                                    m_Report->DetailCellStyle(col, row, selected), view->grid().font, ctx);
    };
  }
}

void TDlgProjectCompare::ResetReportGrid() { m_Report->ResetGrid(); }

void TDlgProjectCompare::ClearComparison() {
  m_Busy = true;
  ResetReportGrid();
  m_Busy = false;
  grdReport->viewport()->update();
  m_ChartView->ClosePairCharts();
  m_Report->ShowDetail(nullptr);
  m_Compare->Reset();
  m_ProjectB = nullptr;
  m_OpenedProjects.Clear();
}

void TDlgProjectCompare::tbOpenProjectClick() {
  ui::FileDialogSpec spec;
  spec.title = "Open Project";
  spec.filter = kProjectFilter;
  spec.defaultExt = "KVP";
  spec.mustExist = true;
  const ui::FileDialogResult chosen = ui::services().files->open(spec);
  if (!chosen.ok || chosen.files.empty()) return;
  ClearComparison();
  ClProject* b = m_OpenedProjects.Add(new ClProject());
  std::string message;
  if (!ReadCompareProject(*b, chosen.files.front(), m_Progress, message)) {
    ui::message(message, "Error", MsgBox::kOk | MsgBox::kIconError);
    ClearComparison();
    return;
  }
  m_ProjectB = b;
  m_Compare->SetProjects(m_ProjectA, m_ProjectB);
  m_Compare->PairSamplesByFileName();
  m_Compare->BuildAllPeakPairs();
  m_Compare->RefreshDifferences();
  FillReport();
}

void TDlgProjectCompare::FillReport() {
  m_Busy = true;
  const ui::GridCoord target = m_Report->Fill(*m_Compare);
  m_Busy = false;
  grdReport->viewport()->update();
  RestoreSelection(target);
}

void TDlgProjectCompare::RestoreSelection(ui::GridCoord target) {
  m_Busy = true;
  grdReport->grid().model.setCurrent(target.col, target.row);
  grdReport->grid().layout.ensureVisible(target.col, target.row);
  m_Busy = false;
  grdReportSelectCell(target.col, target.row);
}

void TDlgProjectCompare::grdReportSelectCell(int col, int row) {
  if (m_Busy) return;
  if (!m_Report->SelectCell(col, row)) return;
  const St_PCCellData* data = m_Report->CellData(col, row);
  m_ChartView->ShowSamplePair(m_Compare.get(), data->SampleCompare);
  m_ChartView->SelectPeakPair(data->PeakCompare);
}

void TDlgProjectCompare::tbSettingsClick() {
  if (!TDlgProjectCompareSettings::Execute(m_Compare->Settings)) return;
  m_Busy = true;
  ResetReportGrid();
  m_Compare->BuildAllPeakPairs();
  m_Compare->RefreshDifferences();
  m_Busy = false;
  FillReport();
}

void TDlgProjectCompare::tbGroupClick() {
  std::string error;
  const int result = RegroupByFileGroups(*m_Compare, error, GroupingLibrary);
  if (!error.empty()) {
    ui::message(error, "Error", MsgBox::kOk | MsgBox::kIconWarning);
    return;
  }
  if (result > 0) FillReport();
}

void TDlgProjectCompare::Execute(ClProject* projectA, ProgressBase* progress) {
  SaveActiveReportFrame();
  SetActiveReportFrame(nullptr);
  {
    TDlgProjectCompare dialog(projectA, progress);
    ui::services().dialogs->exec(dialog);
  }
  RestoreActiveReportFrame();
}

void ShowProjectComparison(ClProject* projectA, ProgressBase* progress) {
  if (!projectA) return;
  TDlgProjectCompare::Execute(projectA, progress);
}
