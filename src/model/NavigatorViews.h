// NavigatorViews.h: what the project navigator needs of the GUI frames (viewers, reports,
// dialogs, printing, the progress dialog), as interfaces the frames implement.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class ClProject;
class ClReportView;
class ClSample;
class ClSampleArray;
class St_ProjectSettings;
class ProgressBase;
// The main window's holder of the current viewer's tool bar; the model only passes it on.
class ClControlHolder;

class ClSampleViewer;
// Called by a viewer whenever one of its charts opens or closes, also for its own changes.
using ClChartNotifier = std::function<void(ClSampleViewer* viewer, ClSample* sample, bool opened)>;

// The charts of one processing step over the project's samples.
class ClSampleViewer {
 public:
  virtual ~ClSampleViewer() = default;
  // Remembers the report shown beside the charts (null: none) and hides it.
  virtual void SetReportFrame(ClReportView* report) = 0;
  // Null parent: takes the viewer and its report out of their parent.
  virtual void AttachToParent(void* parent, ClControlHolder* toolBarHolder, bool dockReport) = 0;
  virtual void SetChartNotifier(ClChartNotifier notifier) = 0;
  // The samples whose charts the viewer always shows first.
  virtual void GetDefaultItems(std::vector<ClSample*>& samples) = 0;
  // Opens the default charts and returns their samples.
  virtual void OpenDefaultCharts(std::vector<ClSample*>& samples) = 0;
  // False when the viewer refuses, for example at its chart limit.
  virtual bool OpenChart(ClSample* sample, bool relayout) = 0;
  virtual void CloseChartOf(ClSample* sample, bool relayout) = 0;
  // The open charts become exactly these samples, in this order.
  virtual void ShowItems(const std::vector<ClSample*>& samples) = 0;
  virtual void BeginUpdate() = 0;
  virtual void EndUpdate() = 0;
  virtual void RefreshLayout() = 0;
  virtual void UpdateToolBarChecks() = 0;
  virtual void ReloadCharts(bool all) = 0;
  // False when no chart shows the sample.
  virtual bool RefreshChartOf(ClSample* sample) = 0;
  // Takes a changed sample list into account (charts of samples that are gone close).
  virtual void RefreshSamples() = 0;
  virtual void UpdateQcPlot() = 0;
  // The sample of every open chart, in chart order; returns the count.
  virtual int GetChartSamples(std::vector<ClSample*>& samples) = 0;
  // Handed to the print form unchanged.
  virtual void* GetChartController() = 0;
  // The first count (at most 11) dye-visibility flags of the viewer's chart controller, which
  // the reports bound to the viewer follow. A viewer without a controller shows every dye.
  virtual void GetDyeVisibility(bool* flags, int count) {
    for (int i = 0; i < count && i < 11; ++i) flags[i] = true;
  }
};

// The allele report beside a step's charts.
class ClReportView {
 public:
  virtual ~ClReportView() = default;
  // Clears the report and binds it to the project and the viewer of its step.
  virtual void SetProject(ClProject* project, ClSampleViewer* viewer) = 0;
  // Collects the samples and builds the table when a project is set.
  virtual void ReloadReport() = 0;
  virtual void RefreshTable(bool resort, bool keepPosition) = 0;
  virtual void ReloadSamples() = 0;
  virtual void DetachFromParent() = 0;
};

// The report frame that report commands act on; null when none.
ClReportView* ActiveReportFrame();
void SetActiveReportFrame(ClReportView* report);
// Keeps the active report frame aside and puts it back, around windows that build views of
// their own (the project comparison, printing).
void SaveActiveReportFrame();
void RestoreActiveReportFrame();
// A report frame that goes away is no longer active, nor kept aside to come back.
void ForgetReportFrame(ClReportView* report);

// Creates the frames of a navigator and shows the dialogs its commands need.
class ClNavigatorFrames {
 public:
  virtual ~ClNavigatorFrames() = default;
  virtual std::unique_ptr<ClSampleViewer> CreateSampleViewer(ClSampleArray& samples) = 0;
  virtual std::unique_ptr<ClSampleViewer> CreateAlleleViewer(ClSampleArray& samples) = 0;
  virtual std::unique_ptr<ClReportView> CreateAlleleReport() = 0;
  // Asks why a sample is disabled; false when cancelled.
  virtual bool InputDisableReason(std::string& reason) = 0;
  // The "Template", "Data Process" and "Additional" pages over settings (a copy the pages
  // edit) and the project, as tabbed pages (mode 0) or wizard steps (mode 1); true on OK.
  virtual bool ExecuteRunWizard(const std::string& caption, int mode, St_ProjectSettings& settings,
                                ClProject& project) = 0;
  // Prints or previews the charts and peak tables of the samples.
  virtual int PrintReport(ClProject& project, const std::vector<ClSample*>& samples, void* chartController) = 0;
  // The progress dialog; null when there is none.
  virtual ProgressBase* Progress() = 0;
};
