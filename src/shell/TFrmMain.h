// TFrmMain.h: the main window: the project slot (new, open, save, close), the launch argument,
// the caption, the view state that enables the commands, the recent projects, the panels the
// navigator tree and the views dock into, and the commands of its menus, tool bar and keys.
#pragma once

#include <QMainWindow>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/AppMsgManager.h"
#include "core/ClPointerArray.h"
#include "model/ClProjectNavigator.h"
#include "charts/ClControlHolder.h"
#include "shell/ClMainWindowFrames.h"
#include "shell/headless/MainActions.h"
#include "shell/headless/RecentProjects.h"
#include "ui/forms/ShellForms.h"
#include "ui/core/services.h"

class ClProject;
class QAction;
class QFrame;
class QMenu;
class QSplitter;
class QToolBar;
class TDlgDataImport;
class TNavigatorFrame;
class TProgramCover;

class TFrmMain : public QMainWindow {
  Q_OBJECT

 public:
  // Reads all settings, applies the start-up ones, then runs the creation steps: splash
  // status, view state -1, the recent menu, the size-standard and panel libraries, the locale.
  TFrmMain();
  ~TFrmMain() override;

  // The arguments after the program name, as given; read by ParseCommandLine when the window is
  // first shown.
  void SetLaunchArguments(std::vector<std::string> args) { launchArgs_ = std::move(args); }
  void SetStartPage(ClStartPage* startPage) { startPage_ = startPage; }
  void SetEditorForms(ClProjectEditorForm* panelManager, ClProjectEditorForm* sizeManager);
  // The navigator tree: its widget goes into pnlNavigator, its interface gets the navigator.
  void DockNavigatorFrame(QWidget* frame, ClNavigatorPane* pane);

  void SetViewState(int state);
  int ViewState() const { return viewState_; }
  void UpdateCaption();
  // False when the user cancelled (or the save that the user asked for failed).
  bool CloseProject();
  bool NewProject();
  bool OpenProject(const std::string& path);
  // True when the project was written.
  bool SaveProject();
  void ShowStartPage(bool show);
  // Fills the launch values from the arguments; false when they are missing or malformed.
  bool ParseCommandLine();
  void AddRecentProject();
  void BuildRecentMenu();
  // The change notification every navigator gets: the current viewer reloads its charts and the
  // reports take the re-sort preference. The code is not used.
  void ProjectChanged(int8_t code);

  // The View commands' operations, also applied from the settings at start.
  void SetNavigatorShown(bool shown);
  void SetGelImageShown(bool shown);
  void SetReportShown(bool shown);
  // Opens the recent entry named by a "Reopen Project" item's tag; nothing for a blank entry.
  void OpenRecentProject(int tag);
  // "Project &Comments".
  void EditProjectComments();

  // The commands (TFrmMain_commands.cpp). The Open Data road: true when the dialog was accepted
  // with files and a new project was made for them.
  bool ImportData();
  void OpenProjectClick();
  void RunClick();
  void AutoRunClick();
  void OptionsClick();
  void PreferenceClick();
  void AddSamplesClick();
  void PrintReportClick();
  void ApplySampleGroupingClick();
  void ClusteringAnalysisClick();
  void PanelEditorClick();
  void SizeTemplateEditorClick();
  void MergeProjectClick();
  void FileConversionClick();
  void ProjectComparisonClick();
  void FileNameGroupToolClick();
  void OutputTraceDataClick();
  void ExportElectropherogramClick();
  void UploadDataClick();
  void UploadProjectsClick();
  void MagicWizardClick(bool checked);
  void HelpClick();
  // Enables every command by the view state and the registered entry points.
  void UpdateCommandEnabling();
  // The kept data import dialog, made on first use.
  TDlgDataImport& DataImportDialog();
  // The grouping library the commands and the data import dialog load (the program's own by
  // default); always an absolute path.
  void SetGroupingLibrary(const std::string& path);
  const std::string& GroupingLibrary() const { return groupingLibrary_; }

  // The navigator's popup entries (TFrmMain_navigator.cpp).
  void NavigatorPopup();
  void miSampleInfoClick();
  void miSortSamplesClick();
  void miDisableClick();
  void miEditCommentsClick();
  // The window's key preview: the tree's paging keys and the report's Alt+arrow moves.
  void FormKeyDown(AppMessage& message, bool& handled);

  ClProjectNavigator* CurrentNavigator() const { return current_; }
  QAction* Action(En_MainAction id) const { return actions_[static_cast<size_t>(id)]; }
  QAction* RecentProjectItem(int index) const { return recentItems_[static_cast<size_t>(index)]; }

  QWidget* pnlToolBar = nullptr;
  QToolBar* ToolBar = nullptr;
  QToolBar* ToolbarRight = nullptr;
  QSplitter* Splitter1 = nullptr;
  QFrame* pnlNavigator = nullptr;
  QWidget* pnSampleView = nullptr;
  // The shown viewer's tool bar, lent through the view tool-bar holder, above the viewer.
  QWidget* pnlViewToolBar = nullptr;
  QWidget* pnlCover = nullptr;
  TProgramCover* ProgramCover1 = nullptr;
  QMenu* mnuReopenProject = nullptr;
  TNavigatorFrame* NavigatorFrame1 = nullptr;
  QAction* miSampleInfo = nullptr;
  QAction* miSortSamples = nullptr;
  QAction* miDisable = nullptr;
  QAction* miEditComments = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildActions();
  void BuildMenus();
  void BuildLayout();
  void BuildNavigatorFrame();
  void ConnectCommands();
  void FormCreate();
  void FormShow();
  void SetBusy(bool busy);
  void ApplyReportSetting();
  void UpdateCoverPanel(bool showCover);

  std::array<QAction*, static_cast<size_t>(En_MainAction::Count)> actions_{};
  std::array<QAction*, kRecentProjectItems> recentItems_{};
  // Declared before the navigators: they use it until they are gone.
  ClMainWindowFrames frames_;
  ClControlHolder viewToolBarHolder_;
  ClPointerArray<ClProjectNavigator> navigators_;
  ClProjectNavigator* current_ = nullptr;
  int viewState_ = -1;
  std::vector<std::string> launchArgs_;
  ClStartPage* startPage_ = nullptr;
  ClProjectEditorForm* panelManager_ = nullptr;
  ClProjectEditorForm* sizeManager_ = nullptr;
  ClNavigatorPane* navigatorPane_ = nullptr;
  std::unique_ptr<ClNavigatorPane> ownPane_;
  std::unique_ptr<TDlgDataImport> dataImport_;
  // "Upload Projects to Database" reads each file into it; the last one stays until the next.
  std::unique_ptr<ClProject> uploadProject_;
  std::string groupingLibrary_;
  bool shown_ = false;
  ui::Lifetime lifetime_;
};

// The main window of the run, or null.
extern TFrmMain* FrmMain;
