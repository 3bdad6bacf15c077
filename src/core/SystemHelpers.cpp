// SystemHelpers.cpp: per-user folders, guarded folder deletion, Office detection, the settings locale.
#include "core/SystemHelpers.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <utility>
#include <vector>

#include "core/AppFolders.h"

namespace fs = std::filesystem;

namespace {

// Owns one descriptor, with -1 standing for none. Copying is deleted because two owners would
// close the same number twice.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd_ >= 0) close(fd_);
  }
  int Get() const { return fd_; }
  // Closes the held descriptor before taking fd, so anything opened relative to the old one must
  // already be open.
  void Reset(int fd) {
    if (fd_ >= 0) close(fd_);
    fd_ = fd;
  }

 private:
  int fd_;
};

// O_NOFOLLOW checks only the last part of a path, which is why callers open one level at a time
// relative to its parent's descriptor.
constexpr int kDirFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

std::vector<std::string> OwnFolders() {
  std::vector<std::string> roots;
  for (const std::string& root : {AppFolders::SettingsFolder(), AppFolders::DataHome(),
                                  AppFolders::LocalAppData().empty()
                                      ? std::string()
                                      : AppFolders::LocalAppData() + "/Allotrace"}) {
    // An unknown base folder must not turn into "/" and allow everything.
    if (!root.empty() && root.front() == '/') roots.push_back(fs::path(root).lexically_normal());
  }
  return roots;
}

// Opens the parent of a folder strictly inside one of the program's folders, walking every level
// below the root with O_NOFOLLOW so no symbolic link is followed; name gets the last level.
bool OpenGuardedParent(const std::string& folder, Fd& parent, std::string& name) {
  if (folder.empty() || folder.front() != '/') return false;
  const fs::path target = fs::path(folder).lexically_normal();
  std::string text = target.string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  for (const std::string& root : OwnFolders()) {
    const std::string prefix = root.back() == '/' ? root : root + "/";
    // The prefix ends in "/", so "/a/bc" does not pass as lying inside "/a/b"; the size test
    // refuses the root itself.
    if (text.size() <= prefix.size() || text.compare(0, prefix.size(), prefix) != 0) continue;
    std::vector<std::string> levels;
    for (const fs::path& part : fs::path(text.substr(prefix.size()))) levels.push_back(part);
    for (const std::string& level : levels)
      if (level.empty() || level == "." || level == "..") return false;
    // The root is opened without O_NOFOLLOW, so it may itself be a link; the ban on links starts
    // with the levels below it.
    Fd dir(open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() < 0) return false;
    // Stops one level short: for "a/b/c" it opens a, then b, and c goes to name for the caller to
    // open or remove relative to parent.
    for (size_t i = 0; i + 1 < levels.size(); ++i) {
      const int next = openat(dir.Get(), levels[i].c_str(), kDirFlags);
      if (next < 0) return false;
      dir.Reset(next);
    }
    // dir closes its descriptor when it leaves scope, so parent needs a duplicate of its own.
    parent.Reset(dup(dir.Get()));
    name = levels.back();
    return parent.Get() >= 0;
  }
  return false;
}

struct Entry {
  std::string name;
  bool isFolder;
};

// Names in the folder other than "." and ".."; a link counts as a file, never as a folder.
std::vector<Entry> ListEntries(int dirFd) {
  std::vector<Entry> entries;
  // closedir closes the descriptor given to fdopendir; the duplicate keeps dirFd open for fstatat
  // and the caller. Both share one read position, so a second listing through the same dirFd would
  // start where the first ended.
  const int listFd = dup(dirFd);
  if (listFd < 0) return entries;
  DIR* dir = fdopendir(listFd);
  if (!dir) {
    close(listFd);
    return entries;
  }
  while (dirent* e = readdir(dir)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    struct stat st {};
    const bool isFolder =
        fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
    entries.push_back({name, isFolder});
  }
  closedir(dir);
  return entries;
}

// Removes parent/name with its contents; stops at the first failure. Names beginning with "."
// are left in place (their folder then cannot be removed).
bool RemoveTree(int parentFd, const std::string& name) {
  Fd dir(openat(parentFd, name.c_str(), kDirFlags));
  bool ok = true;
  // A folder that cannot be opened is still tried at the end, where the removal succeeds if it is
  // empty. A link fails both here and there.
  if (dir.Get() >= 0) {
    for (const Entry& e : ListEntries(dir.Get())) {
      if (!ok) break;
      // Skipping leaves ok true; the false result comes from the final unlinkat, which cannot
      // remove a folder that still has entries.
      if (e.name.front() == '.') continue;
      ok = e.isFolder ? RemoveTree(dir.Get(), e.name)
                      : unlinkat(dir.Get(), e.name.c_str(), 0) == 0;
    }
  }
  return ok && unlinkat(parentFd, name.c_str(), AT_REMOVEDIR) == 0;
}

// An empty path would become "/", so both callers return before this when their base folder is
// unknown.
std::string WithSlash(std::string path) {
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

}  // namespace

std::string GetUserDataFolder() {
  const std::string folder = AppFolders::SettingsFolder();
  if (folder.empty()) return std::string();
  AppFolders::EnsureFolder(folder);
  return WithSlash(folder);
}

std::string MakeLocalAppDataFolder(const std::string& name1, const std::string& name2,
                                   const std::string& name3, const std::string& name4) {
  std::string path = AppFolders::LocalAppData();
  if (path.empty()) return std::string();
  for (const std::string& name : {name1, name2, name3, name4}) {
    if (name.empty()) continue;
    // A refused name ends the call, but levels made for earlier names stay: "a" followed by ".."
    // leaves folder a behind and returns empty.
    if (name == "." || name == ".." || name.find('/') != std::string::npos) return std::string();
    path += "/" + name;
    AppFolders::EnsureFolder(path);  // failures are not reported; the path comes back anyway
  }
  return WithSlash(path);
}

bool DeleteFolderFiles(const std::string& folder, bool withSubfolders) {
  Fd parent;
  std::string name;
  if (!OpenGuardedParent(folder, parent, name)) return false;
  Fd dir(openat(parent.Get(), name.c_str(), kDirFlags));
  if (dir.Get() < 0) return false;
  // Results of the single removals are dropped, so true means only that the folder was accepted
  // and opened, not that it is now empty.
  for (const Entry& e : ListEntries(dir.Get())) {
    if (!e.isFolder)
      unlinkat(dir.Get(), e.name.c_str(), 0);
    else if (withSubfolders)
      RemoveTree(dir.Get(), e.name);
  }
  return true;
}

bool DeleteFolderTree(const std::string& folder) {
  if (folder.size() <= 3) return false;
  Fd parent;
  std::string name;
  if (!OpenGuardedParent(folder, parent, name)) return false;
  return RemoveTree(parent.Get(), name);
}

bool IsOfficeVersion12OrLater(const std::string& versionText) {
  // "12" counts anywhere in the text, not just as the version after the last point.
  if (versionText.find("12") != std::string::npos) return true;
  std::string upper = versionText;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const size_t at = upper.find("APPLICATION");
  if (at == std::string::npos) return false;
  // Skips the 11 letters of "APPLICATION", then everything up to the first digit:
  // "Excel.Application.16" gives 16 and true, "Excel.Application.9" gives 9 and false.
  size_t i = at + 11;
  while (i < upper.size() && !std::isdigit(static_cast<unsigned char>(upper[i]))) ++i;
  long number = 0;
  bool any = false;
  for (; i < upper.size() && std::isdigit(static_cast<unsigned char>(upper[i])); ++i) {
    any = true;
    // Further digits are ignored once the number reaches 1000000, so a long run cannot overflow
    // and the comparison with 12 still holds.
    if (number < 1000000) number = number * 10 + (upper[i] - '0');
  }
  return any && number >= 12;
}

bool GetOfficeVersions(bool /*excel*/) { return IsOfficeVersion12OrLater(std::string()); }

int GetSettingsLocaleId() { return 1033; }
