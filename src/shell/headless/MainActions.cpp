// MainActions.cpp: the main window's command table and the effects of a view-state change.
#include "shell/headless/MainActions.h"

const std::vector<St_MainActionInfo>& MainActionTable() {
  using A = En_MainAction;
  using M = En_MainMenu;
  // id, object name, caption, lowest state, menu, shortcut, tool button, checkable, hidden, separator
  static const std::vector<St_MainActionInfo> table = {
      {A::OpenData, "actOpenData", "&Open Data", -1, M::File, "", true},
      {A::OpenProject, "actOpenProject", "Open &Project", -1, M::File, "", true},
      {A::SaveProject, "actSaveProject", "&Save Project", 0, M::File, "Ctrl+S", true, false, false, true},
      {A::CloseAll, "actCloseAll", "&Close All", -1, M::File},
      {A::Exit, "actExit", "E&xit", -1, M::File, "", false, false, false, true},
      {A::ShowNavigator, "actShowNavigator", "Show &Navigator", -1, M::View, "", true, true},
      {A::ShowGelImage, "actShowGelImage", "Show &Gel Image", 0, M::View, "", true, true},
      {A::ShowReport, "actShowReport", "Show &Report", -1, M::View, "", true, true},
      {A::Preference, "actPreference", "&Preference ...", -1, M::View, "", false, false, false, true},
      {A::Run, "actRun", "&Run", 0, M::Project, "F5", true},
      {A::AutoRun, "actAutoRun", "&Auto Run", 0, M::Project},
      {A::AddSamples, "actAddSamples", "Add Samples to Project", 0, M::Project, "", false, false, false, true},
      {A::PrintReport, "actPrintReport", "&Print Report", 1, M::Project, "", true},
      {A::ApplySampleGrouping, "actApplySampleGrouping", "Apply Sample Grouping", 0, M::Project, "", false, false,
       false, true},
      {A::Options, "actOptions", "&Options", 0, M::Project, "", false, false, false, true},
      {A::ProjectComments, "actProjectComments", "Project &Comments", 0, M::Project},
      {A::ClusteringAnalysis, "actClusteringAnalysis", "Clustering Analysis", 1, M::Applications},
      {A::PanelEditor, "actPanelEditor", "&Panel Editor", -1, M::Tools},
      {A::SizeTemplateEditor, "actSizeTemplateEditor", "&Size Template Editor", -1, M::Tools},
      {A::MergeProject, "actMergeProject", "Merge Project", -1, M::Tools, "", false, false, false, true},
      {A::FileConversion, "actFileConversion", "File Conversion", -1, M::Tools, "", false, false, true},
      {A::ProjectComparison, "actProjectComparison", "Project Comparison", 1, M::Tools},
      {A::FileNameGroupTool, "actFileNameGroupTool", "File Name Group Tool", -1, M::Tools, "", false, false, true},
      {A::OutputTraceData, "actOutputTraceData", "Output Trace Data ...", 0, M::Tools, "", false, false, false, true},
      {A::ExportElectropherogram, "actExportElectropherogram", "Export Electropherogram ...", -1, M::Tools},
      {A::UploadData, "actExportToDatabase", "Upload Data to Database", 1, M::Tools, "F6", true, false, false, true},
      {A::UploadProjects, "actUploadProjects", "Upload Projects to Database", -1, M::Tools},
      {A::MagicWizard, "actMagicWizard", "Magic Wizard", -1, M::Tools, "", true, true, true},
      {A::ShowLastEvent, "actShowLastEvent", "Show Last Event", -1, M::Tools, "", true, false, true},
      {A::Help, "actHelp", "&Help", -1, M::Help, "F1"},
      {A::About, "actAbout", "&About...", -1, M::Help},
  };
  return table;
}

const St_MainActionInfo& MainActionInfo(En_MainAction id) { return MainActionTable()[static_cast<size_t>(id)]; }

bool IsActionEnabled(En_MainAction id, int viewState) { return viewState >= MainActionInfo(id).minViewState; }

St_ViewStatePlan PlanViewState(int viewState) {
  St_ViewStatePlan plan;
  if (viewState < 0) {
    plan.startPageSteps = {0};
    plan.showCover = true;
    return plan;
  }
  plan.checkGelImage = true;
  plan.startPageSteps = {2};
  if (viewState == 1) plan.startPageSteps.push_back(3);
  plan.hideApplicationLink = true;
  return plan;
}
