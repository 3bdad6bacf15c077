// ClMainWindowFrames.cpp: the frames and dialogs the main window gives each project navigator.
#include "shell/ClMainWindowFrames.h"

#include "shell/TProgressDlg.h"

std::unique_ptr<ClSampleViewer> ClMainWindowFrames::CreateSampleViewer(ClSampleArray&) { return nullptr; }

std::unique_ptr<ClSampleViewer> ClMainWindowFrames::CreateAlleleViewer(ClSampleArray&) { return nullptr; }

std::unique_ptr<ClReportView> ClMainWindowFrames::CreateAlleleReport() { return nullptr; }

bool ClMainWindowFrames::InputDisableReason(std::string&) { return false; }

bool ClMainWindowFrames::ExecuteRunWizard(const std::string&, int, St_ProjectSettings&, ClProject&) { return false; }

int ClMainWindowFrames::PrintReport(ClProject&, const std::vector<ClSample*>&, void*) { return 0; }

ProgressBase* ClMainWindowFrames::Progress() { return ProgressDlg; }
