// ClProjectNavigator.cpp: the navigator's tree, item states and the switching of step views.
#include "model/ClProjectNavigator.h"

#include <algorithm>

#include "core/ClFragConfig.h"
#include "core/RunCursorSetup.h"
#include "model/ClSample.h"

namespace {

ClReportView* gActiveReportFrame = nullptr;
ClReportView* gSavedActiveReportFrame = nullptr;

ClSample* SampleOf(const ClTreeItem* item) { return item ? static_cast<ClSample*>(item->Data) : nullptr; }

}  // namespace

ClReportView* ActiveReportFrame() { return gActiveReportFrame; }
void SetActiveReportFrame(ClReportView* report) { gActiveReportFrame = report; }
void SaveActiveReportFrame() { gSavedActiveReportFrame = gActiveReportFrame; }
void RestoreActiveReportFrame() { gActiveReportFrame = gSavedActiveReportFrame; }
void ForgetReportFrame(ClReportView* report) {
  if (!report) return;
  if (gActiveReportFrame == report) gActiveReportFrame = nullptr;
  if (gSavedActiveReportFrame == report) gSavedActiveReportFrame = nullptr;
}

ClProjectNavigator::ClProjectNavigator(void* viewParent, ClControlHolder* toolBarHolder,
                                       std::function<void(int8_t)> onChange, ClNavigatorFrames& frames)
    : ViewParent(viewParent), ToolBarHolder(toolBarHolder), frames_(frames) {
  Project.OnProjectChange = std::move(onChange);
  viewers_.push_back(frames_.CreateSampleViewer(Project.Samples));
  reports_.push_back(nullptr);
  viewers_.push_back(frames_.CreateAlleleViewer(Project.Samples));
  reports_.push_back(frames_.CreateAlleleReport());
  for (size_t step = 0; step < viewers_.size(); ++step) {
    ClSampleViewer* viewer = viewers_[step].get();
    if (!viewer) continue;
    viewer->SetChartNotifier(
        [this](ClSampleViewer* v, ClSample* sample, bool opened) { ViewerItemCallback(v, sample, opened); });
    viewer->SetReportFrame(reports_[step].get());
  }
  BuildTree();
  CurrentItem = Root;
}

ClProjectNavigator::~ClProjectNavigator() {
  for (auto& report : reports_) ForgetReportFrame(report.get());
  for (auto& viewer : viewers_)
    if (viewer) viewer->SetReportFrame(nullptr);
  for (auto& report : reports_) {
    if (!report) continue;
    report->DetachFromParent();
    report.reset();
  }
  for (auto& viewer : viewers_) {
    if (!viewer) continue;
    viewer->AttachToParent(nullptr, nullptr, false);
    viewer.reset();
  }
  // Without a current project there are no settings to keep; the last template stays as it was.
  if (gCurrentSettings) gCurrentSettings->SaveRunTemplate(kLastTemplateSection);
  if (gCurrentProject == &Project) SetCurrentProject(nullptr);
}

void ClProjectNavigator::MakeCurrent() {
  gCurrentSettings = &Project;
  Project.LoadRunTemplate(kLastTemplateSection);
  SetCurrentProject(&Project);
}

std::string ClProjectNavigator::RootCaption() {
  std::string name = Project.GetProjectName();
  return name.empty() ? std::string("Untitled") : name;
}

int ClProjectNavigator::LastReachedStep() const {
  return std::min<int>(Project.CurrentStep, static_cast<int>(StepBranches.size()) - 1);
}

void ClProjectNavigator::BuildTree() {
  Tree.Clear();
  StepBranches.clear();
  Root = AddTreeItem(nullptr, 0, RootCaption(), nullptr);
  // The old items are gone; never leave the current item pointing at one of them.
  CurrentItem = Root;
  for (int step = 0; step < Project.GetStepCount(); ++step) {
    ClTreeItem* branch = AddTreeItem(Root, 1, Project.GetStepNames()[step], nullptr);
    StepBranches.push_back(branch);
    std::vector<std::string> names;
    std::vector<ClSample*> samples;
    Project.GetItems(step, names, samples);
    for (size_t i = 0; i < names.size() && i < samples.size(); ++i) AddTreeItem(branch, 2, names[i], samples[i]);
  }
}

void ClProjectNavigator::UpdateItemStates() {
  if (Tree.GetCount() == 0) return;
  for (size_t step = 0; step < StepBranches.size(); ++step)
    for (ClTreeItem* item : StepBranches[step]->Children.GetVector()) UpdateItemState(static_cast<int>(step), item);
}

void ClProjectNavigator::UpdateItemState(int step, ClTreeItem* item) {
  ClSample* sample = SampleOf(item);
  if (!sample) return;
  if (sample->IsDisabled()) {
    item->State = kStateDisabled;
  } else if (step == 0) {
    item->State = kStateRawData;
  } else {
    switch (sample->GetSizingQualityLevel()) {
      case 2: item->State = kStateGoodScore; break;
      case 1: item->State = kStateFairScore; break;
      default: item->State = kStateLowScore; break;
    }
  }
  const bool projectLadder = sample->LadderSample == sample;
  item->LadderMark = projectLadder ? 1 : 0;
  item->Label = (projectLadder || sample->SizingState.AllelicLadder == 1) ? "LD: " : "";
}

bool ClProjectNavigator::GetTree(ClTreeItemList& list) {
  if (Tree.GetCount() == 0 || !Root) return false;
  UpdateItemStates();
  list.Clear();
  ClTreeItem* top = list.AddNew();
  Root->CopyTo(top);
  for (int step = top->Children.GetCount() - 1; step > Project.CurrentStep && step >= 0; --step)
    top->Children.RemoveAt(step);
  return true;
}

int ClProjectNavigator::FindStepOfItem(const ClTreeItem* item) const {
  if (!item) return CurrentStep;
  for (size_t step = 0; step < StepBranches.size(); ++step)
    if (StepBranches[step] == item || StepBranches[step] == item->Parent) return static_cast<int>(step);
  return -1;
}

ClSampleViewer* ClProjectNavigator::GetViewer(int step) const {
  if (step < 0 || step >= static_cast<int>(viewers_.size())) return nullptr;
  return viewers_[step].get();
}

ClReportView* ClProjectNavigator::GetCurrentReport() const {
  if (CurrentStep < 0 || CurrentStep >= static_cast<int>(reports_.size())) return nullptr;
  return reports_[CurrentStep].get();
}

void ClProjectNavigator::ResetViewFlags() {
  FragConfig.IsAutoScaleY = true;
  FragConfig.IsAutoYByAllele = false;
  FragConfig.IsFixedXRange = false;
  FragConfig.IsFixedYRange = false;
  FragConfig.FixedXStart = 0;
  FragConfig.FixedXEnd = 0;
  FragConfig.FixedYStart = 0;
  FragConfig.FixedYEnd = 0;
}

void ClProjectNavigator::ActivateCurrentView(bool openDefault) {
  for (auto& viewer : viewers_)
    if (viewer) viewer->AttachToParent(nullptr, nullptr, false);
  ClSampleViewer* viewer = GetCurrentViewer();
  if (!viewer || CurrentStep > Project.CurrentStep || CurrentStep >= static_cast<int>(StepBranches.size())) return;
  viewer->AttachToParent(ViewParent, ToolBarHolder, true);
  ClTreeItem* branch = StepBranches[CurrentStep];
  CurrentItem = branch;
  branch->Shown = true;
  if (!openDefault) return;
  std::vector<ClSample*> opened;
  viewer->OpenDefaultCharts(opened);
  for (ClSample* sample : opened)
    if (ClTreeItem* item = branch->FindByData(sample)) item->Shown = true;
}

bool ClProjectNavigator::SelectItem(ClTreeItem* item, int mode) {
  if (!item) return false;
  const int step = FindStepOfItem(item);
  const bool chartToggle = item->Parent && item->Children.GetCount() == 0 && mode == 1 && item->Data;
  // The root belongs to no step: selecting it keeps the shown view rather than hiding all.
  if (step >= 0 && step != CurrentStep) {
    FragConfig.ChartLayoutFlags[0] = true;
    ResetViewFlags();
    CurrentStep = step;
    ActivateCurrentView(false);
  }
  ClSampleViewer* viewer = GetCurrentViewer();
  if (chartToggle && viewer) {
    ClSample* sample = SampleOf(item);
    if (sample->IsDisabled()) {
      viewer->CloseChartOf(sample, true);
      item->Shown = false;
    } else if (!item->Shown) {
      FragConfig.ChartLayoutFlags[4] = true;
      item->Shown = viewer->OpenChart(sample, true);
    } else {
      FragConfig.ChartLayoutFlags[1] = true;
      viewer->CloseChartOf(sample, true);
      item->Shown = false;
    }
  }
  CurrentItem = item;
  return item->Shown;
}

bool ClProjectNavigator::ShowItems(const std::vector<ClTreeItem*>& items) {
  ClSampleViewer* viewer = GetCurrentViewer();
  if (items.empty() || !viewer) return false;
  __RunCursorSetup cursor;
  std::vector<ClSample*> samples;
  viewer->GetDefaultItems(samples);
  viewer->UpdateToolBarChecks();
  for (const ClTreeItem* item : items)
    if (ClSample* sample = SampleOf(item)) samples.push_back(sample);
  viewer->ShowItems(samples);
  return true;
}

bool ClProjectNavigator::HideItems(const std::vector<ClTreeItem*>& items) {
  ClSampleViewer* viewer = GetCurrentViewer();
  if (items.empty() || !viewer) return false;
  __RunCursorSetup cursor;
  viewer->BeginUpdate();
  for (const ClTreeItem* item : items)
    if (ClSample* sample = SampleOf(item)) viewer->CloseChartOf(sample, false);
  viewer->RefreshLayout();
  viewer->EndUpdate();
  return true;
}

bool ClProjectNavigator::IsSampleGrouping() { return FragConfig.DoSampleGrouping; }

int ClProjectNavigator::GetMaxChartNumber() { return FragConfig.MaxChartInPage; }

int ClProjectNavigator::ShowItemGroup(ClTreeItem* item) {
  ClSample* chosen = SampleOf(item);
  ClSampleViewer* viewer = GetCurrentViewer();
  if (!chosen || !viewer) return 0;
  __RunCursorSetup cursor;
  std::vector<ClSample*> samples;
  viewer->GetDefaultItems(samples);
  int appended = 0;
  for (ClSample* sample : Project.Samples.GetVector()) {
    if (sample->IsDisabled() || sample->GroupInfo.group != chosen->GroupInfo.group) continue;
    samples.push_back(sample);
    ++appended;
  }
  viewer->ShowItems(samples);
  return appended;
}

void ClProjectNavigator::GetFixedItems(std::vector<ClTreeItem*>& items) {
  items.clear();
  ClSampleViewer* viewer = GetCurrentViewer();
  if (!viewer || CurrentStep >= static_cast<int>(StepBranches.size())) return;
  std::vector<ClSample*> fixed;
  viewer->GetDefaultItems(fixed);
  for (ClSample* sample : fixed) items.push_back(StepBranches[CurrentStep]->FindByData(sample));
}

void ClProjectNavigator::ViewerItemCallback(ClSampleViewer* viewer, ClSample* sample, bool opened) {
  int step = -1;
  for (size_t i = 0; i < viewers_.size(); ++i)
    if (viewers_[i].get() == viewer) step = static_cast<int>(i);
  if (step < 0 || step >= static_cast<int>(StepBranches.size())) return;
  if (step != CurrentStep) {
    CurrentStep = step;
    ActivateCurrentView(false);
  }
  ClTreeItem* found = nullptr;
  if (sample) {
    CurrentItem = StepBranches[step];
    found = StepBranches[step]->FindByData(sample);
    if (found) found->Shown = opened;
  }
  UpdateItemStates();
  NotifyItemChanged(found);
}

void ClProjectNavigator::CloseSampleCharts(ClSample* sample, bool relayout) {
  for (auto& viewer : viewers_)
    if (viewer) viewer->CloseChartOf(sample, relayout);
}

bool ClProjectNavigator::ToggleSampleDisabled(ClSample* sample, bool isDisabled) {
  if (!sample) return false;
  if (!isDisabled) {
    std::string reason;
    if (!frames_.InputDisableReason(reason)) return false;
    sample->SetFailure(reason, false);
  } else {
    sample->ClearFailure();
  }
  CloseSampleCharts(sample, true);
  __RunCursorSetup cursor;
  std::vector<int> order;
  for (int step = 0; step < static_cast<int>(StepBranches.size()); ++step)
    if (step != CurrentStep) order.push_back(step);
  if (CurrentStep >= 0 && CurrentStep < static_cast<int>(StepBranches.size())) order.push_back(CurrentStep);
  for (int step : order) {
    if (ClTreeItem* item = StepBranches[step]->FindByData(sample)) {
      UpdateItemState(step, item);
      NotifyItemChanged(item);
    }
    if (ClSampleViewer* viewer = GetViewer(step)) viewer->UpdateQcPlot();
  }
  return true;
}
