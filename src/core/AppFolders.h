// AppFolders.h: where Allotrace keeps its files on Linux, in place of the Windows shell folders.
#pragma once

#include <string>

// Each folder is returned without a trailing slash; an empty string means it cannot be known
// (no HOME and no XDG variable).
//
//   roaming application data -> $XDG_CONFIG_HOME, else ~/.config
//   local application data   -> $XDG_DATA_HOME, else ~/.local/share
//   common application data  -> first entry of $XDG_CONFIG_DIRS, else /etc/xdg
//   program folder           -> the executable's folder in a build tree,
//                               PREFIX/share/allotrace when installed in PREFIX/lib/Allotrace
namespace AppFolders {

std::string RoamingAppData();
std::string LocalAppData();
std::string CommonAppData();

// "<roaming>/Corvanthiles/Allotrace": settings file, comment templates.
std::string SettingsFolder();
// "<local>/Corvanthiles/Allotrace": files written where the Windows program wrote into its own
// folder (log, run templates, peak-filter workbook, upload log, help page).
std::string DataHome();

// Read-only resources shipped with the program (standard panels and size standards).
std::string ProgramFolder();
// Folder of the running executable, resolved through /proc/self/exe; empty on failure.
std::string ExecutableFolder();
// The program folder that belongs to an executable in exeFolder (build tree or installed).
std::string ProgramFolderFor(const std::string& exeFolder);
// Tests and tools point the program folder elsewhere; an empty path restores the default.
void SetProgramFolder(const std::string& folder);

// Creates the folder and its parents; true when it exists afterwards.
bool EnsureFolder(const std::string& folder);

}  // namespace AppFolders
