// ClPanelManager.h: the two panel libraries, shipped (read-only) and customised (the user's).
#pragma once

#include <string>

#include "core/ClPointerArray.h"
#include "panels/ClPanel.h"

inline constexpr const char* PanelFolderName = "Panel";
inline constexpr const char* CustomizedPanelFolderName = "Customized Panel";
inline constexpr const char* CustomizedPanelPrefix = "Customized_";
inline constexpr const char* PanelFilePrefix = "KVPanel_";

// The panels of one folder with the path of each one's file, kept parallel. The shipped library
// sits beside the program and is only read; only customised panels are created, renamed, saved
// and deleted. Reloading discards every panel object of both libraries.
class ClPanelManager {
 public:
  ClPointerArray<ClPanel> panels;
  ClPointerArray<std::string> fileNames;

  // Rebuilds both libraries, files in byte order of their names; a file that does not load is
  // left out. The standard library comes from the panels downloaded from the laboratory
  // database (dataHome + "/Panel") when that folder holds panel files, else from the shipped
  // programFolder + "/Panel"; the customised one from dataHome + "/Customized Panel" (created
  // when missing). Returns the number of standard panels.
  static int LoadLibraries(const std::string& programFolder, const std::string& dataHome);
  // The same for the program's own folders (AppFolders).
  static int LoadLibraries();

  // First panel whose name equals name ignoring case, shipped library first; null when none.
  static ClPanel* FindPanel(const std::string& name);
  // First shipped panel whose name contains text ignoring case; null for an empty text.
  static ClPanel* FindStandardPanel(const std::string& text);
  // The customised file for a panel name; empty when the name cannot give a safe path.
  static std::string GetPanelFileName(const std::string& name);
  // A new, empty customised panel under a name no panel has; on a clash the user is asked
  // (library prompt, PanelMessages.h) for another name, which gets the "Customized_" prefix.
  // Null when declined, cancelled, empty or no free file name. Writes no file.
  static ClPanel* AddPanel(std::string name);
  // Writes a customised panel to the file for its current name, moving its old file first
  // (never over another panel's file). False for a panel not in the customised library.
  static bool SavePanel(ClPanel* panel);
  // Deletes a customised panel's file (read-only too) and the panel; false, with nothing
  // changed, when it is not customised or the file cannot be removed.
  static bool DeletePanel(ClPanel* panel);
  // Loads a panel file of either form into a new customised panel named "Customized_" + its
  // name (word characters only) and saves it; null on failure, with the reason in why (the
  // reader's or writer's notice; empty when the user declined another name).
  static ClPanel* ImportPanel(const std::string& path, std::string* why = nullptr);
  static const std::string& CustomizedFolder();
  // Where downloaded standard panels go: dataHome + "/Panel" (the shipped folder is read-only).
  static std::string DownloadedPanelFolder(const std::string& dataHome);
  // The folder the standard library was last loaded from; empty before the first load.
  static const std::string& StandardFolder();

 private:
  int IndexOf(const ClPanel* panel) const;
  void Load(const std::string& folder);
  void ClearAll();
};

extern ClPanelManager StandardPanelLibrary;
extern ClPanelManager CustomizedPanelLibrary;
