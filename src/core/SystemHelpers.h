// SystemHelpers.h: per-user folders, guarded folder deletion, Office detection, the settings locale.
#pragma once

#include <string>

// The settings folder ("<config>/Corvanthiles/Allotrace/", created when missing) with a trailing
// slash; empty when no home folder is known (rather than a folder at the file-system root).
std::string GetUserDataFolder();

// The local data folder followed by each non-empty name, every level created when missing,
// ending in a slash. Empty when no home folder is known or a name is not a plain folder name
// ("", ".", ".." and names holding "/" are refused, so a caller's text cannot leave the folder).
std::string MakeLocalAppDataFolder(const std::string& name1, const std::string& name2 = "",
                                   const std::string& name3 = "", const std::string& name4 = "");

// Deletion works only strictly inside the program's own folders: the settings folder, the data
// home and "<local data>/Allotrace". Anything else, a path through a symbolic link, an empty
// path and the roots themselves are refused (false, nothing deleted). Symbolic links inside
// are removed as links, never followed.

// Removes every entry of folder that is not a folder (failures ignored) and, with
// withSubfolders, every subfolder through DeleteFolderTree. False when refused.
bool DeleteFolderFiles(const std::string& folder, bool withSubfolders);
// Removes folder with everything in it. Entries whose names begin with "." are left, so their
// folder stays and the result is false; deletion stops at the first failure.
bool DeleteFolderTree(const std::string& folder);

// True when the installed Excel (excel) or Word is version 12 or later. Linux has no Office
// registry: always false ("not installed"), so callers pick the older file forms.
bool GetOfficeVersions(bool excel);
// The version rule applied to a registry version text such as "Excel.Application.16".
bool IsOfficeVersion12OrLater(const std::string& versionText);

// English (United States): the settings file is read and written with "." decimals.
int GetSettingsLocaleId();
