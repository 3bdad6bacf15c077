// ClDataImportList.cpp: the data import dialog's file list, its folder scans and its grouping.
#include "shell/headless/ClDataImportList.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "core/ClFragConfig.h"
#include "panels/SortHelpers.h"
#include "shell/headless/ProgramTexts.h"
#include "shell/headless/RecentProjects.h"

namespace {

// Room the list box keeps beside the text, in pixels.
constexpr int kLineMargin = 15;

// Maintains the list of files to import, with a display line shortened to the list's width for
// each path. Paths come from single files, folder scans or "file:" addresses, and AddFile refuses
// one that is already listed. paths_ and lines_ run in parallel, so each change must touch both.
// Group reorders the list and keeps the group records in the same order, and LoadedGroups gives
// them out only while they still match. Accept copies the paths to ResultList, from which Refill
// can rebuild the list.
bool SameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

std::string UpperExtension(const std::string& name) {
  // The extension starts at the last dot and includes it: "run.01.fsa" gives ".FSA". A name
  // without a dot gives an empty text, which matches no wanted extension.
  const size_t dot = name.find_last_of('.');
  std::string ext = dot == std::string::npos ? std::string() : name.substr(dot);
  for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return ext;
}

std::string NameOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The path of a "file:" address on this host, percent-decoded; empty when it is not one or
// decodes to something no path can hold.
std::string LocalPathOf(const std::string& uri) {
  static const std::string scheme = "file://";
  if (uri.size() <= scheme.size() || !SameIgnoringCase(uri.substr(0, scheme.size()), scheme)) return {};
  std::string rest = uri.substr(scheme.size());
  const size_t slash = rest.find('/');
  if (slash == std::string::npos) return {};
  const std::string host = rest.substr(0, slash);
  if (!host.empty() && !SameIgnoringCase(host, "localhost")) return {};
  // The slash stays as the root of the path. The search for "?" and "#" runs before decoding, so a
  // file name that carries them as %3F or %23 still passes.
  rest = rest.substr(slash);
  // A query or fragment is no part of a file's name.
  if (rest.find_first_of("?#") != std::string::npos) return {};
  std::string path;
  for (size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] != '%') {
      path += rest[i];
      continue;
    }
    // Two digits must follow the percent sign, so an address ending in "%4" is refused.
    if (i + 2 >= rest.size()) return {};
    const int hi = HexValue(rest[i + 1]), lo = HexValue(rest[i + 2]);
    if (hi < 0 || lo < 0) return {};
    // In "%20" the digits 2 and 0 give 2 * 16 + 0 = 32, a space. The index then skips both digits.
    const char c = static_cast<char>(hi * 16 + lo);
    if (c == '\0') return {};
    path += c;
    i += 2;
  }
  return path;
}

}  // namespace

// Lengthens the tail by one folder at a time from the right until it no longer fits, then drops
// the folder added last. If "runs/jan/a.fsa" is the first tail too wide for
// "/data/runs/jan/a.fsa", the line is "/.../jan/a.fsa". The file name is kept even when it alone
// is too wide. Without a measure the path comes back whole.
std::string ClDataImportList::ShortenPath(const std::string& path, int listWidth, const TextWidth& width) {
  if (!width || width(path) + kLineMargin <= listWidth) return path;
  // The drive part of a Windows path; a "/" path has none.
  const std::string drive;
  size_t cut = path.rfind('/');
  while (cut != std::string::npos && cut > 0) {
    const size_t previous = path.rfind('/', cut - 1);
    if (previous == std::string::npos) break;
    cut = previous;
    const std::string tail = path.substr(cut + 1);
    if (width(drive + "/..." + tail) + kLineMargin < listWidth) continue;
    // The tail that no longer fits loses its first folder again.
    return drive + "/..." + tail.substr(tail.find('/'));
  }
  return path;
}

// Lines already made keep their form; only those built afterwards use the new width.
void ClDataImportList::SetMeasure(TextWidth width, int listWidth) {
  width_ = std::move(width);
  listWidth_ = listWidth;
}

std::string ClDataImportList::LineOf(const std::string& path) const { return ShortenPath(path, listWidth_, width_); }

// Replaces the list with ResultList. GroupRecords stays as it is, and GroupsMatchList decides
// later whether it still applies.
void ClDataImportList::Refill() {
  paths_.clear();
  lines_.clear();
  for (const std::string& path : ResultList) {
    paths_.push_back(path);
    lines_.push_back(LineOf(path));
  }
}

bool ClDataImportList::AddFile(const std::string& path) {
  for (const std::string& listed : paths_)
    if (SameIgnoringCase(listed, path)) return false;
  paths_.push_back(path);
  lines_.push_back(LineOf(path));
  return true;
}

void ClDataImportList::AddFiles(std::vector<std::string> files, bool sort) {
  if (files.empty()) return;
  // Only the new files are sorted among themselves; they are then appended after those already
  // listed.
  if (sort) ShellSortStrings(files.data(), static_cast<int>(files.size()), true);
  for (const std::string& file : files) AddFile(file);
}

std::vector<std::string> ClDataImportList::ScanFolder(const std::string& folder) const {
  static const std::vector<std::string> projectExtensions = {".KVF", ".KFP"};
  static const std::vector<std::string> dataExtensions = {".FSA", ".ABI", ".RSD", ".ESD", ".SCF", ".SMD"};
  const std::vector<std::string>& wanted = IsProjectListMode() ? projectExtensions : dataExtensions;
  std::vector<std::string> files;
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, std::filesystem::directory_options::skip_permission_denied, ec);
  // The calls that take an error code do not throw. A folder that cannot be opened gives an empty
  // result, and an error on the way ends the scan with the files found so far. Subfolders are not
  // entered.
  for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    // A separate code keeps one entry with an unreadable type from ending the whole scan.
    std::error_code typeError;
    if (!it->is_regular_file(typeError)) continue;
    const std::string name = it->path().filename().string();
    if (std::find(wanted.begin(), wanted.end(), UpperExtension(name)) == wanted.end()) continue;
    files.push_back(it->path().string());
  }
  return files;
}

void ClDataImportList::AddFolder(const std::string& folder) {
  // Directory order is unspecified, so the files are sorted before they are added.
  AddFiles(ScanFolder(folder), true);
  CurrentFolder = folder;
}

bool ClDataImportList::RemoveLines(const std::vector<int>& lines, int& selectLine) {
  selectLine = -1;
  std::vector<int> removed;
  for (int line : lines)
    if (line >= 0 && line < Count()) removed.push_back(line);
  if (paths_.empty() || removed.empty()) return false;
  std::sort(removed.begin(), removed.end());
  removed.erase(std::unique(removed.begin(), removed.end()), removed.end());
  for (auto it = removed.rbegin(); it != removed.rend(); ++it) {
    paths_.erase(paths_.begin() + *it);
    lines_.erase(lines_.begin() + *it);
  }
  if (!paths_.empty()) selectLine = std::min(removed.front(), Count() - 1);
  return true;
}

void ClDataImportList::RemoveAll() {
  paths_.clear();
  lines_.clear();
  GroupRecords.clear();
}

// Compares group, then second, then third. A negative number in b does not put a after it; the
// next number decides. This is no strict weak ordering, so it must not be given to std::sort:
// (2,0,0) and (1,0,0) both tie with (-1,1,0), yet the first goes after the second.
bool ClDataImportList::GoesAfter(const St_GroupInfo& a, const St_GroupInfo& b) {
  if (a.group < b.group) return false;
  if (a.group > b.group && b.group >= 0) return true;
  if (a.second < b.second) return false;
  if (a.second > b.second && b.second >= 0) return true;
  return a.third > b.third && b.third >= 0;
}

// A Shell sort that makes the same swaps in order, so order[i] is the old position of the item now
// at i. Groups 3, 1, 2 end as 1, 2, 3 with order 1, 2, 0.
std::vector<int> ClDataImportList::SortByGroups(std::vector<St_ImportGroupRecord>& items) {
  const int n = static_cast<int>(items.size());
  std::vector<int> order(items.size());
  for (int i = 0; i < n; ++i) order[static_cast<size_t>(i)] = i;
  for (int gap = n / 2; gap > 0; gap /= 2) {
    for (int i = gap; i < n; ++i) {
      for (int j = i; j >= gap && GoesAfter(items[static_cast<size_t>(j - gap)].group, items[static_cast<size_t>(j)].group);
           j -= gap) {
        std::swap(items[static_cast<size_t>(j - gap)], items[static_cast<size_t>(j)]);
        std::swap(order[static_cast<size_t>(j - gap)], order[static_cast<size_t>(j)]);
      }
    }
  }
  return order;
}

bool ClDataImportList::Group(bool showTool, std::string& error) {
  std::vector<std::string> names;
  for (const std::string& path : paths_) names.push_back(NameOf(path));
  std::vector<St_GroupInfo> groups(names.size());
  // A result below 1 leaves the list and the earlier group records untouched.
  if (GroupFileNames(names, groups, {"IMPSAMPLE", true, showTool}, error, GroupingLibrary) < 1) return false;
  std::vector<St_ImportGroupRecord> items;
  for (size_t i = 0; i < names.size(); ++i) items.push_back({names[i], groups[i]});
  const std::vector<int> order = SortByGroups(items);
  std::vector<std::string> reordered;
  for (int index : order) reordered.push_back(paths_[static_cast<size_t>(index)]);
  paths_.clear();
  lines_.clear();
  // Added unsorted, since sorting by path would undo the group order and part the lines from their
  // records.
  AddFiles(reordered, false);
  GroupRecords = std::move(items);
  return true;
}

// Adding and removing single lines leaves GroupRecords alone, so outdated records are recognised
// here by count and by file name in order. Folders are not compared.
bool ClDataImportList::GroupsMatchList() const {
  if (GroupRecords.size() != paths_.size()) return false;
  for (size_t i = 0; i < paths_.size(); ++i)
    if (GroupRecords[i].name != NameOf(paths_[i])) return false;
  return true;
}

std::vector<St_GroupInfo> ClDataImportList::LoadedGroups(const std::vector<int>& flags) const {
  std::vector<St_GroupInfo> groups;
  if (!GroupsMatchList()) return groups;
  for (size_t i = 0; i < flags.size() && i < GroupRecords.size(); ++i)
    if (flags[i] == 1) groups.push_back(GroupRecords[i].group);
  return groups;
}

void ClDataImportList::Accept(ClFragConfig& config) {
  ResultList = paths_;
  // Only the folder of the last path is remembered, and an empty list leaves the recent folders as
  // they were.
  if (!ResultList.empty()) AddRecentFolder(config.RecentDir, FolderOf(ResultList.back()));
  config.DoSampleGrouping = DoGroup;
}

void ClDataImportList::AddRecentFolder(std::vector<std::string>& list, const std::string& folder) {
  AddRecentProject(list, TrimText(folder));
}

std::vector<std::string> ClDataImportList::LocalFilesFromUris(const std::vector<std::string>& uris) {
  std::vector<std::string> files;
  for (const std::string& uri : uris) {
    const std::string path = LocalPathOf(uri);
    std::error_code ec;
    // Folders, missing files and addresses that do not decode are dropped without a message.
    if (!path.empty() && std::filesystem::is_regular_file(path, ec)) files.push_back(path);
  }
  return files;
}

std::string ClDataImportList::FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  // The closing slash is kept: "/data/a.fsa" gives "/data/". A bare file name gives an empty text.
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string ClDataImportList::DefaultFolder(const std::string& stored) {
  // Only an absolute stored folder counts. After it come a non-empty HOME, the home directory of
  // the user database and at last the root, so the result is never empty unless that database
  // entry is.
  if (!stored.empty() && stored.front() == '/') return stored;
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* user = getpwuid(getuid()); user && user->pw_dir) return user->pw_dir;
  return "/";
}

std::string ClDataImportList::DefaultFolderQuestion(const std::string& folder) {
  return "Default folder has been set to \"" + folder + "\".\nWould you like to load the folder?";
}
