// ClPanelManager.cpp: the two panel libraries, shipped (read-only) and customised (the user's).
#include "panels/ClPanelManager.h"

#include <climits>
#include <cstring>
#include <optional>

#include "core/AppFolders.h"
#include "panels/LibraryFolder.h"
#include "panels/PanelFiles.h"
#include "panels/PanelMessages.h"
#include "panels/PanelText.h"

// Holds two panel libraries, each a list of panels with a parallel list of file paths, so that
// index i means the same panel in both. LoadLibraries clears and refills them from their folders
// and settles the customised folder that later saves use. Look-ups walk the shipped library before
// the customised one. Editing goes through the customised library alone: AddPanel reserves a name
// and a path, SavePanel writes the file, and DeletePanel removes file and entries. ImportPanel
// chains these steps and undoes the addition when the save fails.
ClPanelManager StandardPanelLibrary;
ClPanelManager CustomizedPanelLibrary;

namespace {

// Set by LoadLibraries; before the first load, the data home's folder.
std::optional<std::string>& CustomizedFolderPath() {
  // The optional keeps "not chosen yet" apart from an empty path, so an empty result is stored and
  // not worked out again.
  static std::optional<std::string> folder;
  return folder;
}

// Searching backwards from position 0 can match only at the very start of the name. The comparison
// is case-sensitive.
bool HasPrefix(const std::string& name) { return name.rfind(CustomizedPanelPrefix, 0) == 0; }

std::string& StandardFolderPath() {
  static std::string folder;
  return folder;
}

}  // namespace

const std::string& ClPanelManager::CustomizedFolder() {
  if (!CustomizedFolderPath()) CustomizedFolderPath() = libraryfolder::SubFolder(AppFolders::DataHome(), CustomizedPanelFolderName);
  return *CustomizedFolderPath();
}

// Both lists are emptied together, because a path without its panel would shift every later index.
void ClPanelManager::ClearAll() {
  panels.Clear();
  fileNames.Clear();
}

// Compares addresses, not names. A shipped panel gives -1 in the customised library, which is how
// SavePanel and DeletePanel refuse it.
int ClPanelManager::IndexOf(const ClPanel* panel) const {
  for (int i = 0; i < panels.GetCount(); ++i)
    if (panels.GetAt(i) == panel) return i;
  return -1;
}

void ClPanelManager::Load(const std::string& folder) {
  for (const std::string& name : libraryfolder::ListXmlFiles(folder)) {
    // The panel joins the list before its file is read and leaves it again on failure. Its path is
    // added only on success, so both lists grow by one or not at all.
    ClPanel* panel = panels.AddNew();
    std::string path = folder + "/" + name;
    if (LoadPanelFile(*panel, path))
      fileNames.Add(new std::string(path));
    else
      panels.Remove(panel);
  }
}

int ClPanelManager::LoadLibraries(const std::string& programFolder, const std::string& dataHome) {
  StandardPanelLibrary.ClearAll();
  CustomizedPanelLibrary.ClearAll();
  // Set before CustomizedFolder is called below, which would otherwise fill in the default data
  // home instead of the dataHome passed in.
  CustomizedFolderPath() = libraryfolder::SubFolder(dataHome, CustomizedPanelFolderName);
  if (!CustomizedFolder().empty()) AppFolders::EnsureFolder(CustomizedFolder());
  const std::string downloaded = DownloadedPanelFolder(dataHome);
  // The choice rests on the folder listing alone, before any file is parsed. The two sources are
  // never merged.
  const bool useDownloaded = !downloaded.empty() && !libraryfolder::ListXmlFiles(downloaded).empty();
  StandardFolderPath() = useDownloaded ? downloaded : libraryfolder::SubFolder(programFolder, PanelFolderName);
  StandardPanelLibrary.Load(StandardFolderPath());
  CustomizedPanelLibrary.Load(CustomizedFolder());
  return StandardPanelLibrary.panels.GetCount();
}

std::string ClPanelManager::DownloadedPanelFolder(const std::string& dataHome) {
  return libraryfolder::SubFolder(dataHome, PanelFolderName);
}

const std::string& ClPanelManager::StandardFolder() { return StandardFolderPath(); }

int ClPanelManager::LoadLibraries() { return LoadLibraries(AppFolders::ProgramFolder(), AppFolders::DataHome()); }

// AddPanel repeats this look-up until it finds nothing, so a new name must differ from those in
// both libraries by more than case.
ClPanel* ClPanelManager::FindPanel(const std::string& name) {
  for (ClPanelManager* library : {&StandardPanelLibrary, &CustomizedPanelLibrary})
    for (ClPanel* p : library->panels.GetVector())
      if (paneltext::EqualsNoCase(p->PanelName, name)) return p;
  return nullptr;
}

ClPanel* ClPanelManager::FindStandardPanel(const std::string& text) {
  // The empty string is part of every name, so without this test an empty text would pick the
  // first panel.
  if (text.empty()) return nullptr;
  for (ClPanel* p : StandardPanelLibrary.panels.GetVector())
    if (paneltext::ContainsNoCase(p->PanelName, text)) return p;
  return nullptr;
}

std::string ClPanelManager::GetPanelFileName(const std::string& name) {
  return libraryfolder::LibraryFilePath(CustomizedFolder(), PanelFilePrefix, name);
}

// Loops until the name is free in both libraries. If "Customized_A" is taken, the question shows
// "A"; an answer of "B" becomes "Customized_B" and is looked up again. A first name that is free
// is used as given, without adding a prefix.
ClPanel* ClPanelManager::AddPanel(std::string name) {
  ClLibraryPrompt* prompt = GetLibraryPrompt();
  while (FindPanel(name)) {
    name = libraryfolder::WithoutPrefix(name, CustomizedPanelPrefix);
    if (!prompt) return nullptr;
    if (prompt->AskYesNo("Panel '" + name + "' already exists!\nDo you want to input a new name?", "Panel Name") !=
        En_PromptAnswer::Yes)
      return nullptr;
    // The test for an empty answer must come before the prefix is added, since a prefixed name is
    // never empty.
    if (!prompt->InputText("Input Dialog", "New panel name", name) || name.empty()) return nullptr;
    if (!HasPrefix(name)) name = CustomizedPanelPrefix + name;
  }
  // The path is settled before the library is touched, so a failure here leaves both lists as they
  // were.
  std::string file = GetPanelFileName(name);
  if (!file.empty()) file = paneltext::MakeUniqueFileName(file);
  if (file.empty()) return nullptr;
  ClPanel* panel = CustomizedPanelLibrary.panels.AddNew();
  panel->PanelName = name;
  CustomizedPanelLibrary.fileNames.Add(new std::string(file));
  return panel;
}

bool ClPanelManager::SavePanel(ClPanel* panel) {
  int i = CustomizedPanelLibrary.IndexOf(panel);
  if (i < 0) return false;
  // A reference into the list, so the assignment below updates the stored path itself.
  std::string& recorded = *CustomizedPanelLibrary.fileNames.GetAt(i);
  std::string newPath = GetPanelFileName(panel->GetName());
  if (newPath.empty()) return false;
  // A move that would replace another panel's file keeps the file where it is.
  if (newPath != recorded && !paneltext::FileExists(newPath)) {
    // A panel fresh from AddPanel may have no file to move yet; the new path is recorded either
    // way. If AddPanel had to choose a different file name because the plain one was taken, the
    // test above finds that file and the chosen path stays.
    libraryfolder::MoveFileNoReplace(recorded, newPath);
    recorded = newPath;
  }
  if (!CustomizedFolder().empty()) AppFolders::EnsureFolder(CustomizedFolder());
  return SavePanelFile(*panel, recorded);
}

bool ClPanelManager::DeletePanel(ClPanel* panel) {
  int i = CustomizedPanelLibrary.IndexOf(panel);
  if (i < 0) return false;
  // The file goes first: if it cannot be removed, both lists are still complete. Once the entries
  // are removed, the caller must not use the panel pointer again.
  if (!libraryfolder::DeleteFile(*CustomizedPanelLibrary.fileNames.GetAt(i))) return false;
  CustomizedPanelLibrary.panels.RemoveAt(i);
  CustomizedPanelLibrary.fileNames.RemoveAt(i);
  return true;
}

ClPanel* ClPanelManager::ImportPanel(const std::string& path, std::string* why) {
  // The readers' and the writer's notices give the reason of a refusal.
  ClPanelNoticeCapture notices;
  auto refused = [&]() -> ClPanel* {
    // The latest notice is taken as the reason. When nothing was reported, as after a declined
    // name, the text is empty.
    if (why) *why = notices.Texts().empty() ? std::string() : notices.Texts().back();
    return nullptr;
  };
  // Read into a local panel, so that a file that fails to load never reaches the library.
  ClPanel loaded;
  if (!LoadPanelFile(loaded, path)) return refused();
  std::string name = paneltext::ReplaceNonWordChars(loaded.PanelName, '_');
  if (!HasPrefix(name)) name = CustomizedPanelPrefix + name;
  // The file is named after the panel: a name too long for a file name is refused by its length.
  if (const size_t bytes = std::strlen(PanelFilePrefix) + name.size() + 4; bytes > NAME_MAX) {
    // The length includes the added prefix, while the message counts the characters of the name as
    // loaded. With a NAME_MAX of 255, a prefixed name of 243 bytes gives 8 + 243 + 4 = 255 and
    // passes; 244 is refused.
    PanelMessageBox(path + ": the panel's name has " + std::to_string(loaded.PanelName.size()) +
                        " characters: its file name would have " + std::to_string(bytes) + " bytes, more than the " +
                        std::to_string(NAME_MAX) + " a file name may have; the panel is not imported.",
                    "Error", 0);
    return refused();
  }
  ClPanel* target = AddPanel(name);
  if (!target) return refused();
  // Assign copies the loaded name too, so the name AddPanel settled on is kept aside and put back.
  // Otherwise the panel could carry a name already in use, and SavePanel would derive its file
  // from it.
  const std::string given = target->PanelName;
  target->Assign(loaded);
  target->PanelName = given;
  // Kept only when on disk: the longer name can take a panel at the cap past it.
  if (!SavePanel(target)) {
    DeletePanel(target);
    return refused();
  }
  return target;
}
