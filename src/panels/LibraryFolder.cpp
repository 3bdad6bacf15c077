// LibraryFolder.cpp: the file handling the panel and size-standard libraries share.
#include "panels/LibraryFolder.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "panels/PanelText.h"

namespace fs = std::filesystem;

namespace libraryfolder {

// Derives folder and file paths for library entries and lists, deletes, renames and looks up those
// files. A path is built from a folder, a prefix and a cleaned name, then checked to lie directly
// inside the folder. Failures come back as an empty string, an empty list or false.
std::string SubFolder(const std::string& base, std::string_view name) {
  return base.empty() ? std::string() : base + "/" + std::string(name);
}

std::vector<std::string> ListXmlFiles(const std::string& folder) {
  std::vector<std::string> names;
  if (folder.empty()) return names;
  std::error_code ec;
  // The error_code overloads keep a missing or unreadable folder from throwing; an error simply
  // ends the loop.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    // An entry named just ".xml" is skipped, since std::filesystem gives such a name no extension.
    if (paneltext::EqualsNoCase(it->path().extension().string(), ".xml")) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string LibraryFilePath(const std::string& folder, std::string_view prefix, std::string_view name) {
  std::string path = folder + "/" + std::string(prefix) + paneltext::SafeFileNamePart(name) + ".xml";
  // Also refuses an empty folder, and a prefix holding a path separator, as only the name was
  // cleaned.
  return paneltext::IsDirectlyInside(folder, path) ? path : std::string();
}

bool DeleteFile(const std::string& path) {
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(path, ec))) return true;
  // The result is ignored: the remove below overwrites ec and alone decides success.
  fs::permissions(path, fs::perms::owner_write, fs::perm_options::add | fs::perm_options::nofollow, ec);
  return fs::remove(path, ec) && !ec;
}

bool MoveFileNoReplace(const std::string& from, const std::string& to) {
  // Needed because std::filesystem::rename may replace an existing file by itself.
  if (paneltext::FileExists(to)) return false;
  std::error_code ec;
  fs::rename(from, to, ec);
  return !ec;
}

std::string WithoutPrefix(const std::string& name, std::string_view prefix) {
  // One copy comes off: "Customized_Customized_A" gives "Customized_A".
  if (name.compare(0, prefix.size(), prefix) == 0) return name.substr(prefix.size());
  return name;
}

}  // namespace libraryfolder
