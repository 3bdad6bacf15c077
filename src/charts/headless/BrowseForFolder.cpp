// BrowseForFolder.cpp: the folder picker through the Files service.
#include "charts/headless/BrowseForFolder.h"

#include "ui/core/services.h"

bool BrowseForFolder(const std::string& title, std::string& path) {
  ui::Files* files = ui::services().files;
  if (!files) return false;
  std::optional<std::string> chosen = files->browseForFolder(title, path);
  if (!chosen) return false;
  path = *chosen;
  return true;
}
