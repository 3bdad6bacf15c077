// TFrmMergeProject.h: "Merge Projects": several project files merged into one sample tree, one
// band table over the merged panel's bins and the merged report layouts.
#pragma once

#include <QDialog>
#include <memory>
#include <string>
#include <vector>

#include "compare/headless/ClMergeProjAnalysis.h"
#include "compare/headless/MergeBandTable.h"
#include "compare/headless/MergeLayouts.h"

class QComboBox;
class QSplitter;
class QToolButton;
class QTreeWidget;
namespace ui {
class GridView;
}

class TFrmMergeProject : public QDialog {
  Q_OBJECT
 public:
  explicit TFrmMergeProject(QWidget* owner = nullptr);
  ~TFrmMergeProject() override;

  // The main window's command: the active report frame is kept aside (none while the window is
  // open) and put back when it closes.
  static void Execute();

  // Merges the files (nothing while a merge is shown: Close All first). False when a file was
  // refused; the files before it stay merged and are shown.
  bool MergeFiles(const std::vector<std::string>& paths);
  // ---- Event handlers
  void tbMergeClick();
  void tbCloseAllClick();
  void spbFileGroupEditClick();
  void sbSaveReportClick();
  void spbExpAFTableClick();
  // 0 the band table, then Allele List, Marker Table, Marker Table (Vertical), Peak Table,
  // Allele Count, Allele Count (Vertical).
  void SelectLayout(int index);
  void UpdateEnabling();

  // Path of the grouping library (tests point it elsewhere).
  std::string GroupingLibrary;
  St_MergeLayoutOptions LayoutOptions;

  ClMergeProjAnalysis& Analysis() { return *m_Analysis; }
  ClMergeBandTable& BandTable() { return *m_BandTable; }
  int Layout() const { return m_Layout; }

  // ---- Components
  QFrame* ToolBar1;
  QToolButton *tbMerge, *tbCloseAll, *spbFileGroupEdit, *sbSaveReport, *spbExpAFTable;
  QComboBox* cbLayout;
  QSplitter* Splitter1;
  QTreeWidget* tvProjects;
  ui::GridView* grdReport;

 private:
  void FillTree();
  void ShowLayout();
  bool Merged() const;

  std::unique_ptr<ClMergeProjAnalysis> m_Analysis;
  std::unique_ptr<ClMergeBandTable> m_BandTable;
  ClPointerArray<St_MergeCellData> m_LayoutCells;
  int m_Layout = 0;
};

void ShowMergeProjects();
