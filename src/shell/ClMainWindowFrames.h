// ClMainWindowFrames.h: what the main window gives each project navigator: the frames of its
// steps and the dialogs its commands show. The raw-data step gets the sample viewer and the
// allele step its report; the other frames come through the entry points their parts register
// (MainCommandTargets), and until they are built in the commands that need one do nothing.
#pragma once

#include "model/NavigatorViews.h"
#include "ui/forms/ClLibraryChooser.h"

class ClMainWindowFrames : public ClNavigatorFrames {
 public:
  std::unique_ptr<ClSampleViewer> CreateSampleViewer(ClSampleArray& samples) override;
  std::unique_ptr<ClSampleViewer> CreateAlleleViewer(ClSampleArray& samples) override;
  std::unique_ptr<ClReportView> CreateAlleleReport() override;
  bool InputDisableReason(std::string& reason) override;
  // The options dialog with its three pages (TDlgWizard), over the main window.
  bool ExecuteRunWizard(const std::string& caption, int mode, St_ProjectSettings& settings,
                        ClProject& project) override;
  int PrintReport(ClProject& project, const std::vector<ClSample*>& samples, void* chartController) override;
  // The program's progress window.
  ProgressBase* Progress() override;

  // The managers the run wizard's "Template" page opens for a choice.
  void SetLibraryChoosers(const St_LibraryChoosers& choosers) { choosers_ = choosers; }

 private:
  St_LibraryChoosers choosers_;
};
