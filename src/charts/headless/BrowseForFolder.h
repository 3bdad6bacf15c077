// BrowseForFolder.h: the shared folder picker, started on a preselected folder.
#pragma once

#include <string>

// Shows the Files service's folder picker with the title, starting in path (an empty path
// preselects nothing). OK: path becomes the chosen folder and the result is true. Cancel:
// false, path unchanged. The picker's parent window is the one the service chooses, so no
// owner is passed; without a Files service installed the result is false.
bool BrowseForFolder(const std::string& title, std::string& path);
