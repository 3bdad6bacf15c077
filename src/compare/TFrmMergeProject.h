// TFrmMergeProject.h: "Merge Projects": several project files merged into one sample tree, the
// allele charts of the merged samples and the merged report.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "compare/headless/ClMergeProjAnalysis.h"
#include "compare/headless/MergeWindowRules.h"
#include "core/ClPointerArray.h"
#include "model/ClSampleArray.h"
#include "model/ClTreeItem.h"

class QAction;
class QComboBox;
class QFrame;
class QMenu;
class QMenuBar;
class QSplitter;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class TChartContainFrame;
class TMergeProjReportFrame;
class TMergeViewerFrame;

class TFrmMergeProject : public QDialog {
  Q_OBJECT
 public:
  // Asks for the project files to merge (the main program's data-import dialog in project-list
  // mode); false when cancelled. Without one the Files service's chooser asks.
  using ProjectListChooser = std::function<bool(QWidget* window, std::vector<std::string>& files)>;
  static ProjectListChooser ChooseProjects;
  explicit TFrmMergeProject(QWidget* owner = nullptr);
  ~TFrmMergeProject() override;

  // The main window's command: the active report frame is kept aside (none while the window is
  // open) and put back when it closes.
  static void Execute();

  // Merges the files (nothing while a merge is shown: Close All first). False when a file was
  // refused; the files before it stay merged and are shown.
  bool MergeFiles(const std::vector<std::string>& paths);

  // ---- Event handlers
  void FormShow();
  void miMergeProjClick();
  void miCloseAllClick();
  void miClusteringClick();
  void tvNavigatorTreeDblClick(QTreeWidgetItem* node);
  void cbMarkerListChange(int index);
  void tbtnChangeSampleNameClick();
  void tbChangeProjectClick(int group);
  void miDyeClick(int dye);
  void miShowAllClick();
  void miHideAllClick();
  void tbtnColorClick();
  // The viewer's chart notifier: a closed chart's node loses its shown picture.
  static void ChartNotify(void* context, TChartContainFrame* container, void* item, int event);

  ClMergeProjAnalysis& Analysis() { return *m_Analysis; }
  TMergeProjReportFrame* Report() const { return m_Report; }
  TMergeViewerFrame* Viewer() const { return m_Viewer.get(); }
  const ClPointerArray<ClTreeItem>& TreeItems() const { return m_TreeItems; }
  const bool* ChosenDyes() const { return m_DyeChosen; }
  int DyeCount() const { return m_DyeCount; }
  std::vector<QAction*> DyeItems() const;
  QIcon Image(int index) const;

  // ---- Components
  QMenuBar* MainMenu;
  QMenu* mnProject;
  QAction *miMergeProj, *miLoadProjects, *miSaveProjects, *miCloseAll;
  QMenu* mnEdit;
  QAction *miAddProject, *miRemoveProject;
  QMenu* mnApplication;
  QAction* miClustering;
  QFrame* ToolBar1;
  QToolButton *tbOpenProjects, *tbCloseAll, *tbAddProject, *tbDeleteProject, *tbtnChangeSampleName, *tbtnColor;
  QMenu* pmChangeName;
  QMenu* pmColor;
  QAction *miTool, *miShowAll, *miHideAll;
  QComboBox* cbMarkerList;
  QSplitter* Splitter1;
  QTreeWidget* tvNavigatorTree;
  QWidget* pnlChartView;
  QWidget* pnlReport;

  // Closing runs Close All.
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildNavigatorTree();
  void SetNodeImage(QTreeWidgetItem* node, int image);
  void AttachViewer();
  void FillMarkerList();
  void BuildProjectMenu();
  void BuildDyeMenu();
  void ApplyDyeChoice();
  bool Merged() const;

  ClSampleArray m_Samples;
  ClPointerArray<ClTreeItem> m_TreeItems;
  std::vector<QAction*> m_ProjectItems;
  std::unique_ptr<ClMergeProjAnalysis> m_Analysis;
  TMergeProjReportFrame* m_Report = nullptr;
  std::unique_ptr<TMergeViewerFrame> m_Viewer;
  QAction* m_DyeItems[kMergeDyeFlags] = {};
  bool m_DyeChosen[kMergeDyeFlags] = {};
  int m_DyeCount = -1;
  std::vector<QIcon> m_Images;
  bool m_Closed = false;
};

void ShowMergeProjects();
