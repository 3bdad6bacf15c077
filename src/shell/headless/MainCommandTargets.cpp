// MainCommandTargets.cpp: the registry of the commands' entry points and which command needs which.
#include "shell/headless/MainCommandTargets.h"

#include <utility>

// Keeps one process-wide set of callbacks and decides from it whether a command can run. The
// function-local static is built on the first call, and callers change it in place through the
// returned reference. IsCommandEnabled joins the view state's rule with HasCommandTarget, while
// ClScopedCommandTargets swaps the whole set.
St_MainCommandTargets& MainCommandTargets() {
  static St_MainCommandTargets targets;
  return targets;
}

bool HasCommandTarget(En_MainAction id, const St_MainCommandTargets& t) {
  using A = En_MainAction;
  switch (id) {
    case A::PanelEditor: return static_cast<bool>(t.panelEditor);
    case A::SizeTemplateEditor: return static_cast<bool>(t.sizeTemplateEditor);
    case A::MergeProject: return static_cast<bool>(t.mergeProject);
    case A::FileConversion: return static_cast<bool>(t.fileConversion);
    case A::ProjectComparison: return static_cast<bool>(t.projectComparison);
    case A::OutputTraceData: return static_cast<bool>(t.outputTraceData);
    case A::ExportElectropherogram: return static_cast<bool>(t.exportElectropherogram);
    case A::UploadData: return static_cast<bool>(t.submitToDatabase);
    case A::UploadProjects: return static_cast<bool>(t.webServiceUrl);
    // Actions not listed count as available, so a new command that depends on an entry point needs
    // its own case here.
    default: return true;
  }
}

bool IsCommandEnabled(En_MainAction id, int viewState, const St_MainCommandTargets& targets) {
  return IsActionEnabled(id, viewState) && HasCommandTarget(id, targets);
}

ClScopedCommandTargets::ClScopedCommandTargets(St_MainCommandTargets targets)
    : saved_(std::exchange(MainCommandTargets(), std::move(targets))) {}

// Overwrites whatever was registered during the scope; nested scopes must therefore end in reverse
// order.
ClScopedCommandTargets::~ClScopedCommandTargets() { MainCommandTargets() = std::move(saved_); }
