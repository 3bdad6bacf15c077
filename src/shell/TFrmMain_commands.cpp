// TFrmMain_commands.cpp: what the main window's commands do: the Open Data road, opening and
// running projects, adding and grouping samples, the tools and uploads, help.
#include <QAction>
#include <QDesktopServices>
#include <QTreeWidget>
#include <QUrl>

#include <filesystem>
#include <functional>

#include "charts/TNavigatorFrame.h"
#include "clustering/TdlgAFLPCluster.h"
#include "core/AppFolders.h"
#include "core/ClFragConfig.h"
#include "core/RunCursorSetup.h"
#include "core/UserMessages.h"
#include "model/ClDynamicDLL.h"
#include "model/ClSample.h"
#include "shell/TAboutBox.h"
#include "shell/TDlgDataImport.h"
#include "shell/TFrmKVPreference.h"
#include "shell/TFrmMain.h"
#include "shell/TProgressDlg.h"
#include "shell/headless/HelpManual.h"
#include "shell/headless/MainCommandTargets.h"
#include "shell/headless/ProjectUpload.h"
#include "shell/headless/ServiceConnection.h"
#include "model/QuillgatherApi.h"
#include "ui/core/services.h"
#include "ui/qt/qt_convert.h"
#include "ui/qt/qt_dialog_runner.h"

namespace {

// The start page's busy mark over one command.
class BusyMark {
 public:
  // Calls the setter with true at once, and the destructor calls it with false, so a command that
  // returns early still clears the mark. It has to be a named local: an unnamed temporary would be
  // destroyed at the end of its own statement.
  explicit BusyMark(const std::function<void(bool)>& set) : set_(set) { set_(true); }
  ~BusyMark() { set_(false); }
  // A copy would call set_(false) from its own destructor and clear the mark while the command is
  // still running.
  BusyMark(const BusyMark&) = delete;
  BusyMark& operator=(const BusyMark&) = delete;

 private:
  // Held by value, because the commands pass a temporary built from a lambda that is gone once the
  // constructor returns.
  std::function<void(bool)> set_;
};

}  // namespace

// Looks each action up through Action(), so the actions must already exist when this runs.
void TFrmMain::ConnectCommands() {
  using A = En_MainAction;
  // Takes handlers without parameters that return void and drops the checked flag that triggered()
  // carries. Handlers that return bool or need the flag do not fit this pointer type and get their
  // own lambda below.
  auto on = [this](A id, void (TFrmMain::*handler)()) {
    connect(Action(id), &QAction::triggered, this, [this, handler] { (this->*handler)(); });
  };
  connect(Action(A::OpenData), &QAction::triggered, this, [this] { ImportData(); });
  on(A::OpenProject, &TFrmMain::OpenProjectClick);
  connect(Action(A::SaveProject), &QAction::triggered, this, [this] { SaveProject(); });
  connect(Action(A::CloseAll), &QAction::triggered, this, [this] { CloseProject(); });
  connect(Action(A::Exit), &QAction::triggered, this, [this] { close(); });
  // For a checkable action the flag is the state after the click, so it can be passed on directly
  // as the wanted visibility.
  connect(Action(A::ShowNavigator), &QAction::triggered, this, [this](bool on) { SetNavigatorShown(on); });
  connect(Action(A::ShowGelImage), &QAction::triggered, this, [this](bool on) { SetGelImageShown(on); });
  connect(Action(A::ShowReport), &QAction::triggered, this, [this](bool on) { SetReportShown(on); });
  on(A::Preference, &TFrmMain::PreferenceClick);
  on(A::Run, &TFrmMain::RunClick);
  on(A::AutoRun, &TFrmMain::AutoRunClick);
  on(A::AddSamples, &TFrmMain::AddSamplesClick);
  on(A::PrintReport, &TFrmMain::PrintReportClick);
  on(A::ApplySampleGrouping, &TFrmMain::ApplySampleGroupingClick);
  on(A::Options, &TFrmMain::OptionsClick);
  on(A::ProjectComments, &TFrmMain::EditProjectComments);
  on(A::ClusteringAnalysis, &TFrmMain::ClusteringAnalysisClick);
  on(A::PanelEditor, &TFrmMain::PanelEditorClick);
  on(A::SizeTemplateEditor, &TFrmMain::SizeTemplateEditorClick);
  on(A::MergeProject, &TFrmMain::MergeProjectClick);
  on(A::FileConversion, &TFrmMain::FileConversionClick);
  on(A::ProjectComparison, &TFrmMain::ProjectComparisonClick);
  on(A::FileNameGroupTool, &TFrmMain::FileNameGroupToolClick);
  on(A::OutputTraceData, &TFrmMain::OutputTraceDataClick);
  on(A::ExportElectropherogram, &TFrmMain::ExportElectropherogramClick);
  on(A::UploadData, &TFrmMain::UploadDataClick);
  on(A::UploadProjects, &TFrmMain::UploadProjectsClick);
  connect(Action(A::MagicWizard), &QAction::triggered, this, [this](bool checked) { MagicWizardClick(checked); });
  // ProgressDlg is tested at each click, not when connecting, since it may be null at either time.
  connect(Action(A::ShowLastEvent), &QAction::triggered, this, [] {
    if (ProgressDlg) ProgressDlg->Finish();
  });
  on(A::Help, &TFrmMain::HelpClick);
  connect(Action(A::About), &QAction::triggered, this, [this] { ShowAboutBox(this); });
}

// One dialog serves ImportData and AddSamplesClick, so its result list lasts from one command to
// the next. Both rely on this and put the list back when their command does not go through.
TDlgDataImport& TFrmMain::DataImportDialog() {
  if (!dataImport_) {
    dataImport_ = std::make_unique<TDlgDataImport>(this);
    dataImport_->List().GroupingLibrary = groupingLibrary_;
  }
  return *dataImport_;
}

void TFrmMain::SetGroupingLibrary(const std::string& path) {
  groupingLibrary_ = path;
  // A dialog made earlier took its copy of the path at creation and needs the new one; a dialog
  // made later reads groupingLibrary_ itself.
  if (dataImport_) dataImport_->List().GroupingLibrary = path;
}

// The dialog runs before NewProject, so cancelling it leaves the open project untouched. True
// means that samples were imported, whether or not the grouping afterwards took effect.
bool TFrmMain::ImportData() {
  BusyMark busy([this](bool on) { SetBusy(on); });
  TDlgDataImport& dialog = DataImportDialog();
  dialog.HideGrouping(1);
  const std::vector<std::string> remembered = dialog.ResultList();
  if (ui::runDialog(dialog) != QDialog::Accepted) return false;
  if (!NewProject()) {
    // The old project stays open (its save question was cancelled): so does the old list.
    dialog.ResultList() = remembered;
    return false;
  }
  const std::vector<std::string> files = dialog.ResultList();
  if (files.empty()) return false;
  std::vector<int> flags(files.size(), 0);
  if (!current_->ImportSamples(files, flags)) {
    // A failed import closes the project that was just made for it, before the caption and view
    // state are set for it.
    CloseProject();
    return false;
  }
  UpdateCaption();
  if (dialog.IsGroupingRequested()) {
    const std::vector<St_GroupInfo> groups = dialog.List().LoadedGroups(flags);
    // The records point into groups, so groups must neither change nor go out of scope before
    // ApplyGroupInfo returns.
    std::vector<const St_GroupInfo*> records;
    for (const St_GroupInfo& group : groups) records.push_back(&group);
    // The tree follows the new order too.
    if (current_->Project.Samples.ApplyGroupInfo(records.data(), static_cast<int>(records.size())))
      current_->SortSamples();
  }
  SetViewState(0);
  return true;
}

void TFrmMain::OpenProjectClick() {
  BusyMark busy([this](bool on) { SetBusy(on); });
  ui::Files* files = ui::services().files;
  // Without a registered file service there is no way to ask for a path, and the command does
  // nothing.
  if (!files) return;
  ui::FileDialogSpec spec;
  spec.filter = "Allotrace Project(*.KVF;*.KFP)|*.KVF;*.KFP";
  spec.defaultExt = "KVP";
  spec.filterIndex = 1;
  spec.mustExist = true;
  if (current_) spec.fileName = current_->Project.GetProjectName();
  const ui::FileDialogResult chosen = files->open(spec);
  if (chosen.ok && !chosen.file().empty()) OpenProject(chosen.file());
}

// Nothing runs unless the wizard returns true. The view state is read from the project after
// RunProject, so it shows the step the project really stands at and not an assumed one.
void TFrmMain::RunClick() {
  BusyMark busy([this](bool on) { SetBusy(on); });
  if (!current_ || !current_->ShowRunWizard(1)) return;
  FragConfig.ChartLayoutFlags[0] = true;
  current_->RunProject();
  SetViewState(current_->Project.GetCurrentStep());
  if (!Action(En_MainAction::ShowReport)->isChecked()) SetReportShown(true);
}

// The same run and state update as RunClick, but with no wizard, and the report's visibility stays
// as it is.
void TFrmMain::AutoRunClick() {
  BusyMark busy([this](bool on) { SetBusy(on); });
  if (!current_) return;
  current_->RunProject();
  SetViewState(current_->Project.GetCurrentStep());
}

void TFrmMain::OptionsClick() {
  // Uses the wizard with 0 where RunClick passes 1; accepting it here only redraws and refreshes
  // the views and does not run the project.
  if (!current_ || !current_->ShowRunWizard(0)) return;
  current_->RedrawViewers(true);
  current_->RefreshViews(true);
}

void TFrmMain::PreferenceClick() {
  const auto& preferences = MainCommandTargets().preferences;
  // The preference dialog comes first in the condition, so it also opens without a project; only
  // the redraw below needs one. A registered target replaces the built-in form.
  if (!(preferences ? preferences() : TFrmKVPreference::Execute(this)) || !current_) return;
  current_->RedrawViewers(true);
  current_->RefreshViews(true);
  // The tree paints its rows on the viewport, so the repaint is requested there.
  if (NavigatorFrame1) NavigatorFrame1->TreeView->viewport()->update();
}

void TFrmMain::AddSamplesClick() {
  BusyMark busy([this](bool on) { SetBusy(on); });
  TDlgDataImport& dialog = DataImportDialog();
  dialog.HideGrouping(0);
  std::vector<std::string> remembered = dialog.ResultList();
  // Emptied so that the dialog returns just the files picked this time; the earlier list waits in
  // remembered.
  dialog.ResultList().clear();
  // current_ is tested first: without a project the dialog is not shown, and control still reaches
  // the line that restores the list.
  if (current_ && ui::runDialog(dialog) == QDialog::Accepted && !dialog.ResultList().empty()) {
    const std::vector<std::string> files = dialog.ResultList();
    std::vector<int> flags(files.size(), 0);
    if (current_->AddSamples(files, flags)) {
      SetViewState(current_->Project.GetCurrentStep());
      // Only what became part of the project joins its list.
      for (size_t i = 0; i < files.size(); ++i)
        if (flags[i] == 1) remembered.push_back(files[i]);
    }
  }
  // Runs on each path, since the list was emptied above even if the dialog is then cancelled.
  dialog.ResultList() = remembered;
}

void TFrmMain::PrintReportClick() {
  if (current_) current_->PrintCurrentView();
}

void TFrmMain::ApplySampleGroupingClick() {
  BusyMark busy([this](bool on) { SetBusy(on); });
  if (!current_) return;
  if (!current_->Project.Samples.GroupByFileName(true, groupingLibrary_)) {
    // The array only logs a library it cannot load; the user is told here.
    ClDynamicDLL<QuillgatherEntry> library(groupingLibrary_, "Quillgather");
    if (!library.IsLoaded()) ui::message(library.GetErrorText(), "Error", MsgBox::kOk | MsgBox::kIconWarning);
    return;
  }
  // Set only after the grouping succeeded, so a failed attempt leaves the setting as it was.
  FragConfig.DoSampleGrouping = true;
  current_->SortSamples();
  // The state keeps its value; the call repeats the work tied to it after the new order.
  SetViewState(viewState_);
}

void TFrmMain::ClusteringAnalysisClick() {
  BusyMark busy([this](bool on) { SetBusy(on); });
  if (current_) ShowClusteringWindow(&current_->Project, this);
}

void TFrmMain::PanelEditorClick() {
  const auto& editor = MainCommandTargets().panelEditor;
  if (!editor) return;
  // The editor gets this copy of the settings, and the project takes them over only through the
  // Assign below. Without a project both arguments are null and the editor still opens.
  St_ProjectSettings copy;
  if (current_) copy.Assign(current_->Project);
  editor(current_ ? &current_->Project.Samples : nullptr, current_ ? &copy : nullptr);
  // A working copy whose panel has no name holds no panel to keep; one emptied of its
  // markers in the editor still goes back.
  if (current_ && !copy.Panel.PanelName.empty()) current_->Project.Assign(copy);
  ProjectChanged(0);
}

void TFrmMain::SizeTemplateEditorClick() {
  // Without a project the editor opens with a null sample array.
  if (const auto& editor = MainCommandTargets().sizeTemplateEditor) editor(current_ ? &current_->Project.Samples : nullptr);
}

void TFrmMain::MergeProjectClick() {
  const auto& merge = MainCommandTargets().mergeProject;
  if (!merge) return;
  ShowStartPage(false);
  AppWorkMode = "MergeProject";
  merge();
  // The mode returns to "Regular" as soon as merge() returns, whatever it was before, so work that
  // merge() left for later would no longer see "MergeProject".
  AppWorkMode = "Regular";
}

void TFrmMain::FileConversionClick() {
  if (const auto& conversion = MainCommandTargets().fileConversion) conversion();
}

void TFrmMain::ProjectComparisonClick() {
  BusyMark busy([this](bool on) { SetBusy(on); });
  const auto& compare = MainCommandTargets().projectComparison;
  if (compare) compare(current_ ? &current_->Project : nullptr);
}

void TFrmMain::FileNameGroupToolClick() {
  BusyMark busy([this](bool on) { SetBusy(on); });
  std::vector<std::string> names;
  if (current_)
    for (ClSample* sample : current_->Project.Samples.GetVector()) names.push_back(sample->GetFileName());
  // One group per name, in the same order. Without a project both vectors are empty and the
  // library is still called.
  std::vector<St_GroupInfo> groups(names.size());
  std::string error;
  // What the tool shows belongs to the library; its groups are not kept.
  GroupFileNames(names, groups, {"", false, false}, error, groupingLibrary_);
  if (!error.empty()) ui::message(error, "Error", MsgBox::kOk | MsgBox::kIconWarning);
}

void TFrmMain::OutputTraceDataClick() {
  const auto& output = MainCommandTargets().outputTraceData;
  if (output && current_) output(*current_);
}

void TFrmMain::ExportElectropherogramClick() {
  const auto& exportTraces = MainCommandTargets().exportElectropherogram;
  if (!exportTraces || !current_) return;
  // A project at step 0 gets the message and no export; from step 1 on the export runs.
  if (current_->Project.GetCurrentStep() < 1) {
    ui::message("Allele data not available.", "Error", MsgBox::kOk);
    return;
  }
  exportTraces(*current_);
}

void TFrmMain::UploadDataClick() {
  const auto& submit = MainCommandTargets().submitToDatabase;
  if (!submit || !current_) return;
  // An empty FilePath means the project has no file yet, so nothing is submitted.
  if (current_->Project.FilePath.empty()) {
    ui::message("Please Save Project First", "Error", MsgBox::kOk | MsgBox::kIconError);
    return;
  }
  submit(current_->Project);
}

void TFrmMain::UploadProjectsClick() {
  const auto& serviceUrl = MainCommandTargets().webServiceUrl;
  if (!serviceUrl) return;
  // A separate dialog, not the kept one: project list mode and the chosen project files would
  // otherwise show up in the next Open Data or Add Samples. It therefore needs the grouping
  // library set by hand.
  TDlgDataImport dialog(this);
  dialog.List().GroupingLibrary = groupingLibrary_;
  dialog.SetProjectListMode();
  if (ui::runDialog(dialog) != QDialog::Accepted) return;
  // Starts after the dialog has closed, so the user picks files with the normal cursor.
  __RunCursorSetup wait;
  // Stands in when there is no progress window, so the calls below need no null test. It is
  // declared before the reference that may bind to it and lives as long.
  NullProgress none;
  ProgressBase& progress = ProgressDlg ? static_cast<ProgressBase&>(*ProgressDlg) : none;
  progress.Start("Upload Projects to Database", false);
  progress.ShowProgress();
  UploadProjectFiles(
      dialog.ResultList(), serviceUrl(),
      MainCommandTargets().serviceConnection, progress,
      uploadProject_);
  progress.CloseProgress();
  progress.Finish();
}

void TFrmMain::MagicWizardClick(bool checked) {
  // The check has already toggled: a page that was shown is hidden, a hidden one shown.
  ShowStartPage(checked);
}

void TFrmMain::HelpClick() {
  const std::string path = HelpManualPath(AppFolders::ProgramFolder());
  std::error_code ec;
  // The error_code overload returns false on a file system error instead of throwing, so such an
  // error counts as a missing manual.
  const bool there = std::filesystem::exists(path, ec);
  if (!there) ui::message(kHelpManualMissing, "Error", MsgBox::kOk | MsgBox::kIconWarning);
  // As before the message: a missing manual simply fails to open. One that is there but finds no
  // program for PDF files tells the user where it is.
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(ui::toQString(path))) && there)
    ui::message(HelpViewerMissing(path), "Help", MsgBox::kOk | MsgBox::kIconWarning);
}
