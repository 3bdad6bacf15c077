// TFrmMain_project.cpp: the main window's project slot: create, open, save and close a project,
// and the recent list it leaves behind.
#include <filesystem>

#include "core/ClFileSource.h"
#include "core/ClFragConfig.h"
#include "core/ClLogManager.h"
#include "core/FileIO.h"
#include "core/UserMessages.h"
#include "model/ClSample.h"
#include "shell/TFrmMain.h"
#include "shell/headless/ProgramTexts.h"
#include "ui/core/services.h"

namespace {

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FirstPlateId(ClProject& project) {
  return project.Samples.GetCount() > 0 ? project.Samples.GetAt(0)->Info.GetValue("Plate ID") : std::string();
}

}  // namespace

bool TFrmMain::CloseProject() {
  if (!current_) return true;
  if (current_->Project.IsModified) {
    const int answer = ui::message("Current project has been changed, save changes?", "Confirm",
                                   MsgBox::kYesNoCancel | MsgBox::kIconWarning);
    if (answer == MsgBox::kIdCancel) return false;
    if (answer == MsgBox::kIdYes && !SaveProject()) return false;
  }
  AddRecentProject();
  FragConfig.ChartsPerGroup = 0;
  FragConfig.ChartLayoutFlags[0] = true;
  if (panelManager_) panelManager_->DetachProject();
  if (sizeManager_) sizeManager_->DetachProject();
  current_ = nullptr;
  // The viewers' tool bars go back before the viewers go.
  viewToolBarHolder_.Release();
  navigators_.Clear();
  if (navigatorPane_) navigatorPane_->SetNavigator(nullptr);
  UpdateCaption();
  SetViewState(-1);
  return true;
}

bool TFrmMain::NewProject() {
  if (!CloseProject()) return false;
  auto* navigator = new ClProjectNavigator(
      pnSampleView, &viewToolBarHolder_, [this](int8_t code) { ProjectChanged(code); }, frames_);
  navigators_.Add(navigator);
  current_ = navigator;
  current_->MakeCurrent();
  if (navigatorPane_) navigatorPane_->SetNavigator(current_);
  UpdateCaption();
  return true;
}

bool TFrmMain::OpenProject(const std::string& path) {
  // The file is proved before the open project is closed: a foreign or cut file is refused
  // with its name and leaves the open project as it was. The load then reads it once more.
  std::string message, reason;
  St_FileStamp proved;
  if (!ClProject::CheckFile(path, message, &reason, &proved)) {
    // The log keeps the refusal with its reason, for whoever looks into it later.
    ClLogManager::Instance()->Log("Open Project", (message + (reason.empty() ? "" : " Refused: " + reason + ".")).c_str());
    ui::message(message, "Error", MsgBox::kOk | MsgBox::kIconWarning);
    return false;
  }
  if (!NewProject()) return false;
  if (current_->OpenProject(path.c_str(), &proved)) {
    SetViewState(current_->Project.GetCurrentStep());
    UpdateCaption();
    // The project opens without what it held out of range; the user is told what went.
    if (const std::string& notice = current_->Project.LoadNotice(); !notice.empty())
      ui::message(notice, "Warning", MsgBox::kOk | MsgBox::kIconWarning);
    return true;
  }
  CloseProject();
  return false;
}

bool TFrmMain::SaveProject() {
  SetBusy(true);
  bool saved = false;
  ui::Files* files = ui::services().files;
  if (current_ && files) {
    ClProject& project = current_->Project;
    const std::string proposed = ProposedProjectName(project.GetProjectName(nullptr, true), FirstPlateId(project));
    ui::FileDialogSpec spec;
    spec.filter = "Allotrace Project(*.KVF)|*.KVF";
    spec.filterIndex = 1;
    spec.defaultExt = "KVF";
    // Not "must exist": saving under a new name is what the dialog is for.
    spec.mustExist = false;
    // The replace question below is the program's own.
    spec.overwritePrompt = false;
    spec.initialDir = FolderOf(proposed);
    spec.fileName = NameOf(proposed);
    for (;;) {
      const ui::FileDialogResult chosen = files->save(spec);
      if (!chosen.ok || chosen.file().empty()) break;
      const std::string path = chosen.file();
      if (FileIO::IsReadOnlyFile(path)) {
        // Refused with the file named; the dialog opens again for another name.
        ui::message("Cannot write to file " + path + "!", "Error", MsgBox::kOk | MsgBox::kIconWarning);
        spec.initialDir = FolderOf(path);
        spec.fileName = NameOf(path);
        continue;
      }
      // Another window or program saved over the file since this one read it: the save would
      // lose what that one wrote, so the user decides.
      if (project.ChangedSinceOpened(path)) {
        const int answer = ui::message("File " + path +
                                           " has been changed since it was opened (saved by another window or "
                                           "program), replace it?",
                                       "Warning", MsgBox::kYesNo | MsgBox::kIconWarning);
        if (answer != MsgBox::kIdYes) {
          spec.initialDir = FolderOf(path);
          spec.fileName = NameOf(path);
          continue;
        }
      }
      std::error_code ec;
      if (path != project.FilePath && std::filesystem::exists(path, ec)) {
        const int answer = ui::message("File " + path + " already exists, replace it?", "Wanrnning",
                                       MsgBox::kYesNo | MsgBox::kIconWarning);
        if (answer != MsgBox::kIdYes) {
          spec.initialDir = FolderOf(path);
          spec.fileName = NameOf(path);
          continue;
        }
      }
      if (current_->SaveProject(path)) {
        saved = true;
        if (navigatorPane_) navigatorPane_->RebuildTree();
        UpdateCaption();
      }
      break;
    }
  }
  SetBusy(false);
  return saved;
}

void TFrmMain::AddRecentProject() {
  if (!current_) return;
  ClProject& project = current_->Project;
  const std::string path = project.GetProjectName(nullptr, true);
  if (TrimText(path).empty()) return;
  ::AddRecentProject(FragConfig.RecentProject, path);
  BuildRecentMenu();
  if (project.GetCurrentStep() > 0)
    FragConfig.TakeLargeSizeFit(project.isUseLargeSizeFitPara != 0, project.SizeMax, project.Parabolic,
                                project.Cubic);
}
