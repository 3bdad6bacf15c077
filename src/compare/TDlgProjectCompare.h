// TDlgProjectCompare.h: "Project Comparison": the open project against a project file, sample
// pair by sample pair and peak by peak, with the pair's charts and the detail of one peak pair.
#pragma once

#include <QDialog>
#include <memory>
#include <string>

#include "charts/ClControlHolder.h"
#include "compare/headless/ClCompareColumnDrag.h"
#include "compare/headless/ClCompareReportGrid.h"
#include "compare/headless/ClProjectCompare.h"
#include "core/ClPointerArray.h"

class ClProject;
class ProgressBase;
class QFrame;
class QSplitter;
class QToolButton;
class TPrjCompareChartViewFrame;
namespace ui {
class GridView;
}

// Project A belongs to the caller and is never changed: the charts offer no editing and only
// project B, which this window owns, is read. The comparison is empty until B is opened.
class TDlgProjectCompare : public QDialog {
  Q_OBJECT
 public:
  // progress: the progress window the project reader reports to (null: none).
  TDlgProjectCompare(ClProject* projectA, ProgressBase* progress, QWidget* owner = nullptr);
  // Stores the comparison settings into the settings object, then frees the view, the cells,
  // the engine and project B.
  ~TDlgProjectCompare() override;

  // The main window's command: the active report frame is kept aside (none while the window is
  // open) and put back when it closes.
  static void Execute(ClProject* projectA, ProgressBase* progress = nullptr);

  // The settings record and the settings object.
  void LoadCompareSettings();
  void SaveCompareSettings();

  // ---- Event handlers (the tool bar, the grids)
  void tbOpenProjectClick();
  void tbSettingsClick();
  void tbGroupClick();
  void grdReportSelectCell(int col, int row);
  // Path of the grouping library (tests point it elsewhere).
  std::string GroupingLibrary;

  ClProjectCompare& Engine() { return *m_Compare; }
  ClCompareReportGrid& Report() { return *m_Report; }
  ClProject* ProjectB() const { return m_ProjectB; }
  TPrjCompareChartViewFrame* ChartView() const { return m_ChartView; }

  // ---- Components
  QFrame* ToolBar1;
  QToolButton *tbOpenProject, *tbSettings, *tbGroup;
  QFrame* pnlChartToolBar;
  QFrame* pnlChart;
  ui::GridView* grdDiffDeltail;
  ui::GridView* grdReport;
  QSplitter *Splitter1, *Splitter2;

 private:
  void ClearComparison();
  void ResetReportGrid();
  void FillReport();
  void RestoreSelection(ui::GridCoord target);
  void BindGrid(ui::GridView* view, bool report);

  ClPointerArray<ClProject> m_OpenedProjects;  // owns project B
  ClProject* m_ProjectA;
  ClProject* m_ProjectB = nullptr;
  ProgressBase* m_Progress;
  std::unique_ptr<ClProjectCompare> m_Compare;
  std::unique_ptr<ClCompareReportGrid> m_Report;  // the cell objects; before the engine goes
  TPrjCompareChartViewFrame* m_ChartView = nullptr;
  ClControlHolder m_ToolBarHolder;
  bool m_Busy = false;
  ClCompareColumnDrag m_Drag;
};

// The entry of the main window's "Project Comparison" command; nothing without a project.
void ShowProjectComparison(ClProject* projectA, ProgressBase* progress);
