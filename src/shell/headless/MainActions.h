// MainActions.h: the main window's commands as one table (object name, caption, the lowest view
// state that enables them) and what a change of the view state does to the window.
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

struct St_MainActionInfo {
  En_MainAction id;
  const char* objectName;
  const char* caption;
  // The command is enabled from this view state on: -1 always, 0 with a project, 1 processed.
  int minViewState;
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
