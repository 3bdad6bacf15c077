// LibraryFileDialogs.h: the file dialogs through which the panel and size-standard managers
// import and export their XML files.
#pragma once

#include <string>

#include "ui/core/services.h"

// Several existing XML files at once, starting in initialDir (empty: the dialog's own choice).
// Not ok when cancelled or when no file dialog is installed.
ui::FileDialogResult AskImportFiles(const std::string& filter, const std::string& initialDir);

// One XML file, fileName offered, overwriting asked first. Empty when cancelled or when no file
// dialog is installed.
std::string AskExportFile(const std::string& filter, const std::string& fileName);
