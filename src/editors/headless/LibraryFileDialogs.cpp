// LibraryFileDialogs.cpp: the library managers' import and export file dialogs.
#include "editors/headless/LibraryFileDialogs.h"

ui::FileDialogResult AskImportFiles(const std::string& filter, const std::string& initialDir) {
  if (!ui::services().files) return {};
  ui::FileDialogSpec spec;
  spec.filter = filter;
  spec.defaultExt = "XML";
  spec.initialDir = initialDir;
  spec.multiSelect = true;
  spec.mustExist = true;
  return ui::services().files->open(spec);
}

std::string AskExportFile(const std::string& filter, const std::string& fileName) {
  if (!ui::services().files) return {};
  ui::FileDialogSpec spec;
  spec.filter = filter;
  spec.defaultExt = "XML";
  spec.fileName = fileName;
  spec.overwritePrompt = true;
  const ui::FileDialogResult chosen = ui::services().files->save(spec);
  return chosen.ok ? chosen.file() : std::string();
}
