// MainCommandTargets.h: the dialogs and windows that the main window's commands open but other
// parts of the program build (run wizard, preferences, editors, merge and comparison, exports,
// uploads, the comment editor). Each part registers its entry point once at start; the main
// window only calls through them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "shell/headless/MainActions.h"
#include "shell/headless/ServiceConnection.h"

class ClProject;
class ClProjectNavigator;
class ClSample;
class ClSampleArray;
class St_ProjectSettings;

struct St_MainCommandTargets {
  // Entry points that leave their command enabled while unset. The run wizard and the
  // preferences then show the shell's own dialogs (these two are for tests that answer in their
  // place); Print Report prints nothing.

  // The "Template", "Data Process" and "Additional" pages over settings (a copy that the pages
  // edit) and the project, as tabbed pages (mode 0) or wizard steps (mode 1); true on OK.
  std::function<bool(const std::string& caption, int mode, St_ProjectSettings& settings, ClProject& project)>
      runWizard;
  // "&Preference ...": true when the user accepted.
  std::function<bool()> preferences;
  // Prints or previews the charts and peak tables of the samples; the result is not used.
  std::function<int(ClProject& project, const std::vector<ClSample*>& samples, void* chartController)> printReport;

  // Entry points whose commands stay disabled while unset.

  // The panel manager as an editor on the project's samples and a working copy of its settings
  // (both null without a project); modal.
  std::function<void(ClSampleArray* samples, St_ProjectSettings* settings)> panelEditor;
  // The size-standard manager as an editor on the project's samples (null without one); modal.
  std::function<void(ClSampleArray* samples)> sizeTemplateEditor;
  // The merge window, modal.
  std::function<void()> mergeProject;
  // The file conversion window, modal.
  std::function<void()> fileConversion;
  // The project comparison window on the open project (null without one).
  std::function<void(ClProject* project)> projectComparison;
  // "Output Trace Data" on the navigator's project at its current step, modal.
  std::function<void(ClProjectNavigator& navigator)> outputTraceData;
  // The electropherogram export with the navigator's allele-step charts, modal; asked only of a
  // project that has allele data.
  std::function<void(ClProjectNavigator& navigator)> exportElectropherogram;
  // The submit dialog for the open project, modal.
  std::function<void(ClProject& project)> submitToDatabase;
  // The configured address of the laboratory database service ("Upload Projects to Database").
  std::function<std::string()> webServiceUrl;
  // How "Upload Projects to Database" shows and probes that address; without a probe the check
  // fails, without a cut no part of the address is shown.
  St_ConnectionCheck serviceConnection;
  // Asks why a sample is disabled; false when cancelled ("Disable" in the navigator's popup).
  std::function<bool(std::string& reason)> inputDisableReason;
  // Edits a sample's comment text; true when accepted ("Edit Comments").
  std::function<bool(std::string& comment)> editSampleComments;
};

// The one registry, empty until the parts register.
St_MainCommandTargets& MainCommandTargets();

// Whether the entry point an action needs is registered; true for actions that need none.
bool HasCommandTarget(En_MainAction id, const St_MainCommandTargets& targets);
// What SetViewState enables: the view state's rule and the entry point.
bool IsCommandEnabled(En_MainAction id, int viewState, const St_MainCommandTargets& targets);

// Registers a set for a scope (tests) and puts the previous one back afterwards.
class ClScopedCommandTargets {
 public:
  explicit ClScopedCommandTargets(St_MainCommandTargets targets);
  ~ClScopedCommandTargets();
  ClScopedCommandTargets(const ClScopedCommandTargets&) = delete;
  ClScopedCommandTargets& operator=(const ClScopedCommandTargets&) = delete;

 private:
  St_MainCommandTargets saved_;
};
