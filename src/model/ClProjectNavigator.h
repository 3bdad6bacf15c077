// ClProjectNavigator.h: binds one project to the main window: its tree, one viewer and report
// per processing step, which step is shown, and the commands that load, run and save it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/ClProject.h"
#include "model/ClTreeItem.h"
#include "model/NavigatorViews.h"

class ClProjectNavigator : public ClNavigatable {
 public:
  // Sample item states.
  static constexpr int16_t kStateLowScore = -1;  // later step, score below 85 or none
  static constexpr int16_t kStateRawData = 0;
  static constexpr int16_t kStateGoodScore = 1;   // 92 or more
  static constexpr int16_t kStateFairScore = 2;   // 85 to 91
  static constexpr int16_t kStateDisabled = 3;

  // No view is shown until a command activates a step.
  ClProjectNavigator(void* viewParent, ClControlHolder* toolBarHolder, std::function<void(int8_t)> onChange,
                     ClNavigatorFrames& frames);
  // Saves the current settings as the "LastTemplate" run template (nothing when no project is
  // current) and clears the current project when it is this one.
  ~ClProjectNavigator() override;

  // The project and its settings become current, starting from the "LastTemplate" settings.
  void MakeCurrent();

  void BuildTree() override;
  void UpdateItemStates() override;
  // The root, and only the steps the project has reached; false for an empty tree.
  bool GetTree(ClTreeItemList& list) override;
  bool SelectItem(ClTreeItem* item, int mode) override;
  bool ShowItems(const std::vector<ClTreeItem*>& items) override;
  bool HideItems(const std::vector<ClTreeItem*>& items) override;
  bool IsSampleGrouping() override;
  int ShowItemGroup(ClTreeItem* item) override;
  int GetMaxChartNumber() override;
  void GetFixedItems(std::vector<ClTreeItem*>& items) override;

  void UpdateItemState(int step, ClTreeItem* item);
  // The current step for null; -1 when the item is no step item and not under one.
  int FindStepOfItem(const ClTreeItem* item) const;
  ClSampleViewer* GetCurrentViewer() const { return GetViewer(CurrentStep); }
  ClReportView* GetCurrentReport() const;
  ClSampleViewer* GetViewer(int step) const;
  void ActivateCurrentView(bool openDefault);
  void ViewerItemCallback(ClSampleViewer* viewer, ClSample* sample, bool opened);
  void CloseSampleCharts(ClSample* sample, bool relayout);
  // Disables an enabled sample (after asking why) or enables a disabled one; false when the
  // user cancels the question.
  bool ToggleSampleDisabled(ClSample* sample, bool isDisabled);
  static void ResetViewFlags();

  // Commands of the main window. results gets one entry per file.
  bool ImportSamples(const std::vector<std::string>& files, std::vector<int>& results);
  bool AddSamples(const std::vector<std::string>& files, std::vector<int>& results);
  // Null path: only the tree and views of the loaded project are rebuilt. proved: the stamp of
  // the check the file just passed (see ClProject::LoadFromFile).
  bool OpenProject(const char* path, const St_FileStamp* proved = nullptr);
  bool SaveProject(const std::string& path);
  // mode 0 tabbed pages, 1 wizard steps; true on OK. Cancel changes nothing.
  bool ShowRunWizard(int mode);
  bool RunProject();
  bool ProcessToStep(int start, int end);
  bool RefreshViews(bool all);
  bool ApplyAutoSortReport(bool all);
  void RedrawViewers(bool all);
  void SortSamples();
  int PrintCurrentView();
  void EditComment(ClSample* sample);

  ClTreeItem* Root = nullptr;
  std::vector<ClTreeItem*> StepBranches;
  int32_t CurrentStep = -1;
  void* ViewParent = nullptr;
  ClControlHolder* ToolBarHolder = nullptr;
  ClProject Project;

 private:
  ProgressBase* Progress() const { return frames_.Progress(); }
  std::string RootCaption();
  int LastReachedStep() const;
  // The current report (all false) or every report up to the project's step (all true).
  bool ForEachReport(bool all, const std::function<void(ClReportView*, ClSampleViewer*)>& action);
  void RefreshStepsAfterLoad();
  // Empties every report (bound to the project still) before the samples' peaks are rebuilt.
  void DropReportCells();

  ClNavigatorFrames& frames_;
  std::vector<std::unique_ptr<ClSampleViewer>> viewers_;
  std::vector<std::unique_ptr<ClReportView>> reports_;
};
