// MainActions.cpp: the main window's command table and the effects of a view-state change.
#include "shell/headless/MainActions.h"

const std::vector<St_MainActionInfo>& MainActionTable() {
  using A = En_MainAction;
  static const std::vector<St_MainActionInfo> table = {
      {A::OpenData, "actOpenData", "&Open Data", -1},
      {A::OpenProject, "actOpenProject", "Open &Project", -1},
      {A::SaveProject, "actSaveProject", "&Save Project", 0},
      {A::CloseAll, "actCloseAll", "&Close All", -1},
      {A::Exit, "actExit", "E&xit", -1},
      {A::ShowNavigator, "actShowNavigator", "Show &Navigator", -1},
      {A::ShowGelImage, "actShowGelImage", "Show &Gel Image", 0},
      {A::ShowReport, "actShowReport", "Show &Report", -1},
      {A::Preference, "actPreference", "&Preference ...", -1},
      {A::Run, "actRun", "&Run", 0},
      {A::AutoRun, "actAutoRun", "&Auto Run", 0},
      {A::AddSamples, "actAddSamples", "Add Samples to Project", 0},
      {A::PrintReport, "actPrintReport", "&Print Report", 1},
      {A::ApplySampleGrouping, "actApplySampleGrouping", "Apply Sample Grouping", 0},
      {A::Options, "actOptions", "&Options", 0},
      {A::ProjectComments, "actProjectComments", "Project &Comments", 0},
      {A::ClusteringAnalysis, "actClusteringAnalysis", "Clustering Analysis", 1},
      {A::PanelEditor, "actPanelEditor", "&Panel Editor", -1},
      {A::SizeTemplateEditor, "actSizeTemplateEditor", "&Size Template Editor", -1},
      {A::MergeProject, "actMergeProject", "Merge Project", -1},
      {A::FileConversion, "actFileConversion", "File Conversion", -1},
      {A::ProjectComparison, "actProjectComparison", "Project Comparison", 1},
      {A::FileNameGroupTool, "actFileNameGroupTool", "File Name Group Tool", -1},
      {A::OutputTraceData, "actOutputTraceData", "Output Trace Data ...", 0},
      {A::ExportElectropherogram, "actExportElectropherogram", "Export Electropherogram ...", -1},
      {A::UploadData, "actExportToDatabase", "Upload Data to Database", 1},
      {A::UploadProjects, "actUploadProjects", "Upload Projects to Database", -1},
      {A::MagicWizard, "actMagicWizard", "Magic Wizard", -1},
      {A::ShowLastEvent, "actShowLastEvent", "Show Last Event", -1},
      {A::Help, "actHelp", "&Help", -1},
      {A::About, "actAbout", "&About...", -1},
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
