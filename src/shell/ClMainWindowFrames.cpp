// ClMainWindowFrames.cpp: the frames and dialogs the main window gives each project navigator.
#include "shell/ClMainWindowFrames.h"

#include "alleles/TAlleleReportFrame.h"
#include "alleles/TAlleleViewerFrame.h"
#include "charts/TSampleViewerFrame.h"
#include "shell/TDlgWizard.h"
#include "shell/TFrmMain.h"
#include "shell/TProgressDlg.h"
#include "shell/headless/MainCommandTargets.h"

// The "Raw Data" step: the raw traces of every sample.
// Pages start out of sight; the navigator attaches the current one.
std::unique_ptr<ClSampleViewer> ClMainWindowFrames::CreateSampleViewer(ClSampleArray& samples) {
  auto viewer = std::make_unique<TSampleViewerFrame>(nullptr, 0, &samples);
  viewer->AttachToParent(nullptr, nullptr, false);
  return viewer;
}

// The "Allele Call" step: the allele charts, the ladder first.
std::unique_ptr<ClSampleViewer> ClMainWindowFrames::CreateAlleleViewer(ClSampleArray& samples) {
  auto viewer = std::make_unique<TAlleleViewerFrame>(nullptr, &samples);
  viewer->AttachToParent(nullptr, nullptr, false);
  return viewer;
}

// The report docks beside the allele viewer page when the page is attached.
std::unique_ptr<ClReportView> ClMainWindowFrames::CreateAlleleReport() { return std::make_unique<TAlleleReportFrame>(); }

bool ClMainWindowFrames::InputDisableReason(std::string& reason) {
  const auto& ask = MainCommandTargets().inputDisableReason;
  return ask && ask(reason);
}

bool ClMainWindowFrames::ExecuteRunWizard(const std::string& caption, int mode, St_ProjectSettings& settings,
                                          ClProject& project) {
  if (const auto& wizard = MainCommandTargets().runWizard) return wizard(caption, mode, settings, project);
  return TDlgWizard::ExecuteRunWizard(FrmMain, caption, mode, settings, project, choosers_);
}

int ClMainWindowFrames::PrintReport(ClProject& project, const std::vector<ClSample*>& samples, void* chartController) {
  const auto& print = MainCommandTargets().printReport;
  return print ? print(project, samples, chartController) : 0;
}

ProgressBase* ClMainWindowFrames::Progress() { return ProgressDlg; }
