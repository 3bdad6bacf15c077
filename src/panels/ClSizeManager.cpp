// ClSizeManager.cpp: the two size-standard libraries, shipped (read-only) and customised (the user's).
#include "panels/ClSizeManager.h"

#include <optional>

#include "core/AppFolders.h"
#include "panels/LibraryFolder.h"
#include "panels/PanelMessages.h"
#include "panels/PanelText.h"

namespace {
// Set by LoadLibraries; before the first load, the data home's folder.
std::optional<std::string>& CustomizedFolderPath() {
  // An unset optional means that no folder was chosen yet, whereas an empty string is a result
  // that is kept.
  static std::optional<std::string> folder;
  return folder;
}
}  // namespace

ClSizeManager& ClSizeManager::StandardLibrary() {
  // Built on the first call, so the library can be used whatever the order in which other files'
  // globals are initialised.
  static ClSizeManager library;
  return library;
}

ClSizeManager& ClSizeManager::CustomizedLibrary() {
  static ClSizeManager library;
  return library;
}

const std::string& ClSizeManager::CustomizedFolder() {
  // Works out the default once. The returned reference follows a later LoadLibraries, which
  // assigns to the same string.
  if (!CustomizedFolderPath()) CustomizedFolderPath() = libraryfolder::SubFolder(AppFolders::DataHome(), CustomizedSizeStdFolderName);
  return *CustomizedFolderPath();
}

// Standards and paths are matched by index, so they must be cleared together.
void ClSizeManager::ClearAll() {
  standards.Clear();
  files.Clear();
}

// Finds the object by its address; -1 tells the save and delete methods that the standard is not a
// customised one.
int ClSizeManager::IndexOf(const ClSizeStandard* standard) const {
  for (int i = 0; i < standards.GetCount(); ++i)
    if (standards.GetAt(i) == standard) return i;
  return -1;
}

void ClSizeManager::Load(const std::string& folder) {
  for (const std::string& name : libraryfolder::ListXmlFiles(folder)) {
    ClSizeStandard* standard = standards.AddNew();
    std::string path = folder + "/" + name;
    // The comparison with 1 matters: LoadFromFile returns -1 after an exception, which a plain
    // truth test would take as success. The path is added only for a standard that stays, which
    // keeps the lists parallel.
    if (standard->LoadFromFile(path) == 1)
      files.Add(new std::string(path));
    else
      standards.Remove(standard);
  }
}

int ClSizeManager::LoadLibraries(const std::string& programFolder, const std::string& dataHome) {
  ClSizeManager& standard = StandardLibrary();
  ClSizeManager& customized = CustomizedLibrary();
  standard.ClearAll();
  customized.ClearAll();
  // Must precede the calls to CustomizedFolder below, so that they use this dataHome and not the
  // default.
  CustomizedFolderPath() = libraryfolder::SubFolder(dataHome, CustomizedSizeStdFolderName);
  if (!CustomizedFolder().empty()) AppFolders::EnsureFolder(CustomizedFolder());
  standard.Load(libraryfolder::SubFolder(programFolder, SizeStdFolderName));
  customized.Load(CustomizedFolder());
  return standard.standards.GetCount();
}

int ClSizeManager::LoadLibraries() { return LoadLibraries(AppFolders::ProgramFolder(), AppFolders::DataHome()); }

ClSizeStandard* ClSizeManager::FindSizeStandard(const std::string& name) {
  // Names are compared exactly, so two that differ only in case count as different standards.
  for (ClSizeManager* library : {&StandardLibrary(), &CustomizedLibrary()})
    for (ClSizeStandard* s : library->standards.GetVector())
      if (s->name == name) return s;
  return nullptr;
}

std::string ClSizeManager::GetFileName(const std::string& name) {
  return libraryfolder::LibraryFilePath(CustomizedFolder(), SizeStdFilePrefix, name);
}

// Works on the caller's string: each clash strips the prefix from it, and the user's answer
// replaces it. Unlike ClPanelManager::AddPanel, a typed name gets no prefix; "B" is looked up and
// stored as "B".
ClSizeStandard* ClSizeManager::AddSizeStandard(std::string& name) {
  ClLibraryPrompt* prompt = GetLibraryPrompt();
  while (ClSizeStandard* existing = FindSizeStandard(name)) {
    name = libraryfolder::WithoutPrefix(name, CustomizedSizeStdPrefix);
    if (!prompt) return nullptr;
    En_PromptAnswer answer = prompt->AskYesNoCancel(
        "Size standard '" + name + "' already exists!\nDo you want to replace it?\nClick 'No' to input a new name",
        "Size Name");
    if (answer == En_PromptAnswer::Cancel) return nullptr;
    // The standard already in the library is returned as it is, with its old contents; replacing
    // them is left to the caller.
    if (answer == En_PromptAnswer::Yes) return existing;
    if (!prompt->InputText("Input Dialog", "New size standard name", name) || name.empty()) return nullptr;
  }
  // Nothing is added until a free path is known, so a null result leaves the library unchanged.
  std::string path = GetFileName(name);
  if (!path.empty()) path = paneltext::MakeUniqueFileName(path);
  if (path.empty()) return nullptr;
  ClSizeManager& customized = CustomizedLibrary();
  ClSizeStandard* standard = customized.standards.AddNew();
  standard->name = name;
  customized.files.Add(new std::string(path));
  return standard;
}

bool ClSizeManager::SaveSizeStandard(ClSizeStandard* standard) {
  ClSizeManager& customized = CustomizedLibrary();
  int i = customized.IndexOf(standard);
  if (i < 0) return false;
  // Refers to the list's own entry, so that a rename below also changes the path used by later
  // saves and by deletion.
  std::string& recorded = *customized.files.GetAt(i);
  std::string newPath = GetFileName(standard->name);
  if (newPath.empty()) return false;
  // A rename that would replace another standard's file keeps the file where it is.
  if (newPath != recorded && !paneltext::FileExists(newPath)) {
    // A new standard may have no file here yet; the path is recorded in any case, and the write
    // below uses it.
    libraryfolder::MoveFileNoReplace(recorded, newPath);
    recorded = newPath;
  }
  if (!CustomizedFolder().empty()) AppFolders::EnsureFolder(CustomizedFolder());
  return standard->SaveToFile(recorded);
}

bool ClSizeManager::DeleteSizeStandard(ClSizeStandard* standard) {
  ClSizeManager& customized = CustomizedLibrary();
  int i = customized.IndexOf(standard);
  if (i < 0) return false;
  // Removing the file comes first, because a failure must leave the standard and its path in
  // place. After the two removals the caller's pointer is no longer to be used.
  if (!libraryfolder::DeleteFile(*customized.files.GetAt(i))) return false;
  customized.standards.RemoveAt(i);
  customized.files.RemoveAt(i);
  return true;
}
