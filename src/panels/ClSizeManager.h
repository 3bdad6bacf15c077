// ClSizeManager.h: the two size-standard libraries, shipped (read-only) and customised (the user's).
#pragma once

#include <string>

#include "core/ClPointerArray.h"
#include "panels/ClSizeStandard.h"

inline constexpr const char* SizeStdFolderName = "SizeStd";
inline constexpr const char* CustomizedSizeStdFolderName = "Customized SizeStd";
inline constexpr const char* CustomizedSizeStdPrefix = "Customized_";
inline constexpr const char* SizeStdFilePrefix = "KVSize_";

// The standards of one folder with the path of each one's file, in the same order. The shipped
// library sits beside the program and is only read; the customised one lives in the data home
// and is the only one that is written.
class ClSizeManager {
 public:
  ClPointerArray<ClSizeStandard> standards;
  ClPointerArray<std::string> files;

  static ClSizeManager& StandardLibrary();
  static ClSizeManager& CustomizedLibrary();

  // Reloads both libraries from programFolder + "/SizeStd" and dataHome + "/Customized SizeStd"
  // (the latter created when missing); returns the number of shipped standards. A file that
  // does not read completely is left out, so no empty standard is offered.
  static int LoadLibraries(const std::string& programFolder, const std::string& dataHome);
  // The same for the program's own folders (AppFolders).
  static int LoadLibraries();

  // First standard of that exact name, shipped library first; null when none.
  static ClSizeStandard* FindSizeStandard(const std::string& name);
  // A new empty customised standard for name, the existing one the user chose to replace, or
  // null (declined, empty name, no free file name). name receives the name finally used.
  // Questions go through the library prompt (PanelMessages.h). Nothing is written.
  static ClSizeStandard* AddSizeStandard(std::string& name);
  // Writes a customised standard to the file for its current name, renaming its old file
  // first; false for a standard not in the customised library or a failed write.
  static bool SaveSizeStandard(ClSizeStandard* standard);
  // Deletes a customised standard's file (read-only too) and the standard; false, with nothing
  // changed, when it is not a customised standard or the file cannot be removed.
  static bool DeleteSizeStandard(ClSizeStandard* standard);
  // The customised file of a standard named name; empty when name cannot give a safe path.
  static std::string GetFileName(const std::string& name);
  static const std::string& CustomizedFolder();

 private:
  int IndexOf(const ClSizeStandard* standard) const;
  void Load(const std::string& folder);
  void ClearAll();
};
