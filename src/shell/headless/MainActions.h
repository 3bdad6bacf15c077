// MainActions.h: the main window's commands as one table (object name, caption, menu, shortcut,
// tool button, the lowest view state that enables them) and what a change of the view state does
// to the window.
#pragma once

#include <string>
#include <vector>

// Every command of the main window, in menu order.
enum class En_MainAction {
  OpenData,
  OpenProject,
  SaveProject,
  CloseAll,
  Exit,
  ShowNavigator,
  ShowGelImage,
  ShowReport,
  Preference,
  Run,
  AutoRun,
  AddSamples,
  PrintReport,
  ApplySampleGrouping,
  Options,
  ProjectComments,
  ClusteringAnalysis,
  PanelEditor,
  SizeTemplateEditor,
  MergeProject,
  FileConversion,
  ProjectComparison,
  FileNameGroupTool,
  OutputTraceData,
  ExportElectropherogram,
  UploadData,
  UploadProjects,
  MagicWizard,
  ShowLastEvent,
  Help,
  About,
  Count
};

// The main menu's entries, in menu bar order; the help menu is hidden.
enum class En_MainMenu { File, View, Project, Applications, Tools, Help };

struct St_MainActionInfo {
  En_MainAction id;
  const char* objectName;
  const char* caption;
  // The command is enabled from this view state on: -1 always, 0 with a project, 1 processed.
  int minViewState;
  En_MainMenu menu;
  // In the key-sequence text form ("Ctrl+S", "F5"); empty for none.
  const char* shortcut = "";
  // Also on the tool bar (the start page's button sits on the right one).
  bool toolButton = false;
  bool checkable = false;
  // The item exists but is not shown in its menu; its command still works.
  bool hiddenItem = false;
  // A separator goes before the item in its menu.
  bool separatorBefore = false;
};

// The whole table, one row per action in enum order.
const std::vector<St_MainActionInfo>& MainActionTable();
const St_MainActionInfo& MainActionInfo(En_MainAction id);

// Whether SetViewState enables the action in the state.
bool IsActionEnabled(En_MainAction id, int viewState);

// What SetViewState does besides the enabling: the start page's steps in order, whether the
// cover panel is shown, whether "Show Gel Image" takes the gel-image flag, and whether the start
// page's application link is hidden.
struct St_ViewStatePlan {
  std::vector<int> startPageSteps;
  bool showCover = false;
  bool checkGelImage = false;
  bool hideApplicationLink = false;
};
St_ViewStatePlan PlanViewState(int viewState);
