// ClProjectNavigator_commands.cpp: the main window's commands on the project (import, add,
// open, save, run wizard, run, sort, print, comment) and the view work that follows them.
#include <algorithm>

#include "core/ClFragConfig.h"
#include "core/ProgressBase.h"
#include "model/ClProjectNavigator.h"
#include "model/ClSample.h"
#include "model/ProjectLadder.h"
#include "panels/ClSizeManager.h"

bool ClProjectNavigator::ImportSamples(const std::vector<std::string>& files, std::vector<int>& results) {
  if (!Project.ImportSampleFiles(files, results, Progress())) return false;
  // Named before the first run, so that the run treats the ladder as one.
  NameLadderFromSamples(Project);
  CurrentStep = 0;
  ResetViewFlags();
  Project.AttachSamples(nullptr);
  BuildTree();
  if (ClSampleViewer* viewer = GetViewer(0)) viewer->RefreshSamples();
  ActivateCurrentView(true);
  return true;
}

void ClProjectNavigator::RefreshStepsAfterLoad() {
  for (int step = 0; step <= LastReachedStep(); ++step) {
    if (ClSampleViewer* viewer = GetViewer(step)) viewer->RefreshSamples();
    CurrentStep = step;
    RefreshViews(false);
  }
}

bool ClProjectNavigator::AddSamples(const std::vector<std::string>& files, std::vector<int>& results) {
  if (!Project.AddSampleFiles(files, results, Progress())) return false;
  // A project without a ladder takes one from the added runs, as an import does; in a project
  // with one, the added runs point at it.
  if (!NameLadderFromSamples(Project)) Project.SetLadderIndex(Project.LadderSampleIndex);
  NotifyEnabled = false;
  BuildTree();
  CurrentStep = 0;
  RefreshStepsAfterLoad();
  ActivateCurrentView(true);
  NotifyEnabled = true;
  return true;
}

bool ClProjectNavigator::OpenProject(const char* path, const St_FileStamp* proved) {
  if (path && !Project.LoadFromFile(path, Progress(), proved)) return false;
  ResetViewFlags();
  NotifyEnabled = false;
  CurrentStep = 0;
  // The samples keep the order they were saved in, which is the order the import (and any sort
  // the user asked for since) gave them: row numbers and gel rows stay as they were.
  BuildTree();
  RefreshStepsAfterLoad();
  ActivateCurrentView(true);
  NotifyEnabled = true;
  return true;
}

bool ClProjectNavigator::SaveProject(const std::string& path) {
  if (!Project.SaveToFile(path, Progress())) return false;
  if (Root) Root->Caption = RootCaption();
  return true;
}

bool ClProjectNavigator::ShowRunWizard(int mode) {
  // The pages edit a copy with its own panel and size standard, so Cancel leaves the project
  // exactly as it was.
  St_ProjectSettings copy;
  copy.Assign(Project);
  if (!frames_.ExecuteRunWizard("Run Wizard", mode, copy, Project)) return false;
  Project.Assign(copy);
  Project.Samples.ApplyPanelToSamples(0);
  Project.SetModified(pcSettingsChanged);
  return true;
}

bool ClProjectNavigator::RunProject() {
  ProgressBase& progress = ProgressOrNull(Progress());
  progress.Start("Data processing...", true);
  progress.ShowProgress();
  progress.AddMessage("Checking options...", 0, true);
  bool ok = false;
  std::string reason;
  if (!Project.CheckReady(reason, false)) {
    // A project that cannot run is a failure, shown as one.
    progress.EndMessage(false, "Not Ready!");
  } else {
    Project.IsModified = true;
    Project.TargetStep = 1;
    if (Project.CurrentPanel) {
      // The project's own copy stays: re-reading the library's panel of the same name threw
      // the panel editor's adjustments away without a word, and a panel gone from the
      // libraries would leave an empty one. Another panel chosen in the wizard has already
      // replaced the copy.
      Project.ApplyPanel(&Project.Panel);
    }
    if (Project.CurrentSizeStandard) {
      if (const ClSizeStandard* found = ClSizeManager::FindSizeStandard(Project.SizeStandard.GetName()))
        Project.SetSizeStandard(found);
      else
        Project.AttachSamples(nullptr);
    }
    ok = ProcessToStep(0, Project.TargetStep);
  }
  progress.CloseProgress();
  if (!ok) progress.Finish();
  // The reports were emptied for the run: one that stopped short shows the peaks there are.
  if (!ok) RefreshViews(true);
  return ok;
}

void ClProjectNavigator::DropReportCells() {
  // The samples' peaks are about to be replaced, and a progress window lets the reports paint
  // meanwhile: no report may keep cells that point at the old ones.
  for (int step = 0; step < static_cast<int>(reports_.size()); ++step)
    if (ClReportView* report = reports_[step].get()) report->SetProject(&Project, GetViewer(step));
}

bool ClProjectNavigator::ProcessToStep(int start, int end) {
  CurrentStep = start;
  const int previous = Project.CurrentStep;
  DropReportCells();
  if (!Project.RunStep(start, end, Progress())) {
    ActivateCurrentView(false);
    return false;
  }
  for (int step = start; step <= LastReachedStep(); ++step) {
    if (CurrentStep >= 0 && CurrentStep < static_cast<int>(StepBranches.size())) StepBranches[CurrentStep]->Shown = false;
    CurrentStep = step;
    ClReportView* report = GetCurrentReport();
    SetActiveReportFrame(report);
    if (report) report->ReloadSamples();
    if (ClSampleViewer* viewer = GetViewer(step)) viewer->RefreshSamples();
    RefreshViews(false);
  }
  // A page the run before left without charts (it sized no sample) gets its defaults too.
  std::vector<ClSample*> shown;
  ClSampleViewer* viewer = GetCurrentViewer();
  const bool noCharts = viewer && viewer->GetChartSamples(shown) == 0;
  ActivateCurrentView(Project.CurrentStep > previous || noCharts);
  return true;
}

bool ClProjectNavigator::ForEachReport(bool all, const std::function<void(ClReportView*, ClSampleViewer*)>& action) {
  if (!all) {
    ClReportView* report = GetCurrentReport();
    if (report) action(report, GetCurrentViewer());
    SetActiveReportFrame(report);
    return report != nullptr;
  }
  for (int step = 0; step <= Project.CurrentStep && step < static_cast<int>(reports_.size()); ++step)
    if (ClReportView* report = reports_[step].get()) action(report, GetViewer(step));
  return true;
}

bool ClProjectNavigator::RefreshViews(bool all) {
  return ForEachReport(all, [this](ClReportView* report, ClSampleViewer* viewer) {
    report->SetProject(&Project, viewer);
    report->ReloadReport();
  });
}

bool ClProjectNavigator::ApplyAutoSortReport(bool all) {
  return ForEachReport(all, [](ClReportView* report, ClSampleViewer*) {
    report->RefreshTable(FragConfig.AutoSort, false);
  });
}

void ClProjectNavigator::RedrawViewers(bool all) {
  if (!all) {
    if (ClSampleViewer* viewer = GetCurrentViewer()) viewer->ReloadCharts(false);
    return;
  }
  for (int step = 0; step <= LastReachedStep(); ++step)
    if (ClSampleViewer* viewer = GetViewer(step)) viewer->ReloadCharts(false);
}

void ClProjectNavigator::SortSamples() {
  Project.Samples.SortSamples();
  // The ladder index is stored by position: it moves with its sample.
  KeepLadderWithItsSample(Project);
  for (ClTreeItem* branch : StepBranches) {
    // Items follow their samples' new list order; an item whose sample has gone keeps its
    // place after them.
    std::vector<ClTreeItem*>& items = branch->Children.GetVector();
    std::vector<ClTreeItem*> ordered;
    ordered.reserve(items.size());
    for (ClSample* sample : Project.Samples.GetVector()) {
      auto it = std::find_if(items.begin(), items.end(), [sample](ClTreeItem* i) { return i && i->Data == sample; });
      if (it == items.end()) continue;
      ordered.push_back(*it);
      *it = nullptr;
    }
    for (ClTreeItem* item : items)
      if (item) ordered.push_back(item);
    items.swap(ordered);
  }
  for (int step = 0; step <= LastReachedStep(); ++step)
    if (ClSampleViewer* viewer = GetViewer(step)) viewer->UpdateQcPlot();
  RefreshViews(true);
}

int ClProjectNavigator::PrintCurrentView() {
  ClSampleViewer* alleleViewer = GetViewer(1);
  if (!alleleViewer) return 0;
  std::vector<ClSample*> samples;
  alleleViewer->GetChartSamples(samples);
  return frames_.PrintReport(Project, samples, alleleViewer->GetChartController());
}

void ClProjectNavigator::EditComment(ClSample* sample) {
  if (ClSampleViewer* viewer = GetCurrentViewer()) viewer->RefreshChartOf(sample);
}
