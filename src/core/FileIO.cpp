// FileIO.cpp: POSIX file access; the rename is what makes a save all-or-nothing.
#include "core/FileIO.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <random>
#include <vector>

#include "core/ClFileSource.h"
#include "core/LargePages.h"

namespace FileIO {

namespace {

std::string Reason(const std::string& what, const std::string& path) {
  return what + " '" + path + "': " + std::strerror(errno);
}

constexpr char kTempChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr size_t kTempSuffix = 6;
// Ends every temporary file name, so that the clean-up never takes a user's own hidden copy
// (".plate.kfp.backup") for one.
constexpr char kTempTag[] = ".allotrace-tmp";
// Links followed before a chain counts as a loop, as the kernel counts them.
constexpr int kMaxLinks = 40;

std::filesystem::path FolderOf(const std::filesystem::path& target) {
  return target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
}

// What a temporary file's name holds of its target's name: the name itself, or, where the dot,
// the letters and the tag would take it past the longest name a folder entry may have (a
// project named with 234 of its 255 bytes could not be saved), its start and a digest of the
// whole. The start ends before a character of several bytes, so the name stays readable.
std::string TempStem(const std::string& name) {
  constexpr size_t kAdded = 1 + 1 + kTempSuffix + sizeof kTempTag - 1;
  if (name.size() + kAdded <= NAME_MAX) return name;
  constexpr size_t kKept = 64;
  size_t keep = kKept;
  while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
  uint64_t digest = 14695981039346656037ull;  // FNV-1a: names differ in their ends too
  for (const unsigned char c : name) digest = (digest ^ c) * 1099511628211ull;
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(digest));
  return name.substr(0, keep) + "~" + hex;
}

// "<folder>/.<stem>.": a save's temporary file adds kTempSuffix letters or digits and kTempTag.
std::string TempPrefix(const std::filesystem::path& target) {
  return FolderOf(target).string() + "/." + TempStem(target.filename().string()) + ".";
}

bool IsTemporaryOf(const std::string& name, const std::string& prefix) {
  const size_t tag = sizeof kTempTag - 1;
  if (name.size() != prefix.size() + kTempSuffix + tag || name.compare(0, prefix.size(), prefix) != 0) return false;
  if (name.compare(prefix.size() + kTempSuffix, tag, kTempTag) != 0) return false;
  const std::string letters = name.substr(prefix.size(), kTempSuffix);
  return letters.find_first_not_of(kTempChars) == std::string::npos;
}

// The file a chain of symbolic links at path ends in, which need not exist yet. False with
// error when a link cannot be read or the chain does not end (a loop).
bool FollowLinks(const std::string& path, std::string& target, std::string& error) {
  namespace fs = std::filesystem;
  target = path;
  for (int hops = 0;; ++hops) {
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
    if (hops == kMaxLinks) {
      error = "cannot follow the link '" + path + "': " + std::strerror(ELOOP);
      return false;
    }
    std::error_code ec;
    const fs::path next = fs::read_symlink(target, ec);
    if (ec) {
      error = "cannot follow the link '" + path + "': " + ec.message();
      return false;
    }
    target = (next.is_absolute() ? next : fs::path(target).parent_path() / next).string();
  }
}

// The stem of the target a temporary file name stands for (".<stem>.<letters><tag>"); empty when
// the name is none.
std::string TargetOfTemporary(const std::string& name) {
  const size_t tag = sizeof kTempTag - 1;
  if (name.size() < 2 + 1 + kTempSuffix + tag || name[0] != '.') return std::string();
  const size_t dot = name.size() - tag - kTempSuffix - 1;
  if (name[dot] != '.') return std::string();
  std::string target = name.substr(1, dot - 1);
  return IsTemporaryOf(name, '.' + target + '.') ? target : std::string();
}

// The leftovers found in each folder listed so far, by the stem of the target they belong to. A folder is
// listed once a process: a save's own temporary file is gone or locked while the process runs,
// so listing it again at every save (a cost that grows with the folder) finds nothing new of
// ours.
struct St_ListedFolders {
  std::mutex lock;
  std::map<std::string, std::map<std::string, std::vector<std::string>>> folders;
};

St_ListedFolders& ListedFolders() {
  static St_ListedFolders listed;
  return listed;
}

// Removes the leftovers among candidates: a save still running holds its file locked; a killed
// one no longer does.
void RemoveUnlocked(const std::vector<std::string>& candidates) {
  for (const std::string& leftover : candidates) {
    const int fd = ::open(leftover.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0)
      ::unlink(leftover.c_str());
    ::close(fd);
  }
}

// The temporary files in folder, by the stem of the target they belong to.
std::map<std::string, std::vector<std::string>> ListTemporaries(const std::filesystem::path& folder) {
  std::map<std::string, std::vector<std::string>> byTarget;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string of = TargetOfTemporary(it->path().filename().string());
    if (!of.empty()) byTarget[of].push_back(it->path().string());
  }
  return byTarget;
}

// RemoveStaleTemporaries for a save, from the one listing of the target's folder.
void RemoveStaleTemporariesOnce(const std::string& target) {
  namespace fs = std::filesystem;
  // By the folder's own path, so that another spelling of it is no other folder.
  std::error_code ec;
  const fs::path folder = fs::canonical(FolderOf(target), ec);
  if (ec) return;
  std::vector<std::string> leftovers;
  {
    St_ListedFolders& listed = ListedFolders();
    const std::lock_guard<std::mutex> hold(listed.lock);
    const auto [found, fresh] = listed.folders.try_emplace(folder.string());
    if (fresh) found->second = ListTemporaries(folder);
    const auto mine = found->second.find(TempStem(fs::path(target).filename().string()));
    if (mine == found->second.end()) return;
    leftovers = std::move(mine->second);
    found->second.erase(mine);
  }
  RemoveUnlocked(leftovers);
}

}  // namespace

void RemoveStaleTemporaries(const std::string& path) {
  std::string target, error;
  if (path.empty() || !FollowLinks(path, target, error)) return;
  std::map<std::string, std::vector<std::string>> byTarget = ListTemporaries(FolderOf(target));
  const auto mine = byTarget.find(TempStem(std::filesystem::path(target).filename().string()));
  if (mine != byTarget.end()) RemoveUnlocked(mine->second);
}

namespace {

// A rename is only lasting once the folder's entry is on disk too.
void SyncFolder(const std::filesystem::path& target) {
  const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
}

template <class Bytes>
bool ReadAllInto(const std::string& path, Bytes& bytes, std::string& error, uint64_t maxBytes) {
  bytes.clear();
  ClFileSource file(0);  // read whole below, without a window
  if (!file.Open(path, error, maxBytes)) return false;
  // Hinted before the memory is first written: a project file is tens of megabytes.
  bytes.reserve(static_cast<size_t>(file.Size()));
  AdviseLargePages(bytes.data(), bytes.capacity());
  bytes.resize(static_cast<size_t>(file.Size()));
  if (file.ReadAt(0, bytes.data(), bytes.size()) != bytes.size()) {
    error = "short read '" + path + "'";
    bytes.clear();
    return false;
  }
  return true;
}

}  // namespace

bool ReadAll(const std::string& path, std::vector<uint8_t>& bytes, std::string& error,
             uint64_t maxBytes) {
  return ReadAllInto(path, bytes, error, maxBytes);
}

bool ReadAll(const std::string& path, ByteBuffer& bytes, std::string& error, uint64_t maxBytes) {
  return ReadAllInto(path, bytes, error, maxBytes);
}

bool WriteAtomically(const std::string& path, std::span<const uint8_t> bytes, std::string& error) {
  AtomicFile file;
  if (!file.Open(path, error)) return false;
  file.Append(bytes);
  return file.Commit(error);
}

AtomicFile::~AtomicFile() { Discard(); }

void AtomicFile::Discard() {
  if (fd_ >= 0) ::close(fd_);
  if (!tmp_.empty()) ::unlink(tmp_.c_str());
  fd_ = -1;
  tmp_.clear();
}

bool AtomicFile::Open(const std::string& path, std::string& error) {
  Discard();
  error_.clear();
  size_ = 0;
  // A project reached through a symbolic link is saved into the file the link names, created
  // when the link dangles; the link itself stays.
  std::string target;
  if (!FollowLinks(path, target, error)) return false;
  path_ = target;
  struct stat st {};
  const bool existed = ::stat(target.c_str(), &st) == 0;
  if (existed && !S_ISREG(st.st_mode)) {
    error = "not a regular file '" + path + "'";
    return false;
  }
  RemoveStaleTemporariesOnce(target);
  // Created with the usual mode under the umask (the process umask is never touched), under a
  // name no other file has.
  const std::string prefix = TempPrefix(target);
  std::random_device device;
  std::mt19937 random(device());
  std::uniform_int_distribution<size_t> pick(0, sizeof kTempChars - 2);
  for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
    std::string name = prefix;
    for (size_t k = 0; k < kTempSuffix; ++k) name += kTempChars[pick(random)];
    name += kTempTag;
    fd_ = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ >= 0) tmp_ = name;
    else if (errno != EEXIST) break;
  }
  if (fd_ < 0) {
    error = Reason("cannot create a temporary file for", path);
    return false;
  }
  // Held while the save runs, so that a clean-up beside the file leaves this one alone.
  (void)::flock(fd_, LOCK_EX | LOCK_NB);
  if (existed) {
    // The new file keeps what the user set on the old one. The group first: changing it may
    // clear the set-group bit. A group this user is no member of cannot be kept; the save goes on.
    (void)::fchown(fd_, static_cast<uid_t>(-1), st.st_gid);
    (void)::fchmod(fd_, st.st_mode & 07777);
  }
  return true;
}

bool AtomicFile::Append(std::span<const uint8_t> bytes) {
  if (fd_ < 0 || !error_.empty()) return false;
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error_ = Reason("cannot write", path_);
      return false;
    }
    done += static_cast<size_t>(n);
  }
  // Starts the disk write of this piece now, so the final flush waits for less.
  (void)::sync_file_range(fd_, static_cast<off_t>(size_), static_cast<off_t>(bytes.size()), SYNC_FILE_RANGE_WRITE);
  size_ += bytes.size();
  return true;
}

bool AtomicFile::WriteAt(uint64_t offset, std::span<const uint8_t> bytes) {
  if (fd_ < 0 || !error_.empty()) return false;
  if (offset > size_ || bytes.size() > size_ - offset) {
    error_ = "cannot write '" + path_ + "': range not written yet";
    return false;
  }
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::pwrite(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error_ = Reason("cannot write", path_);
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

bool AtomicFile::Commit(std::string& error) {
  if (fd_ < 0) {
    error = "cannot write '" + path_ + "': not open";
    return false;
  }
  bool ok = error_.empty();
  if (!ok) error = error_;
  if (ok && ::fsync(fd_) != 0) {
    ok = false;
    error = Reason("cannot flush", path_);
  }
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = Reason("cannot close", path_);
  }
  if (ok && ::rename(tmp_.c_str(), path_.c_str()) != 0) {
    ok = false;
    error = Reason("cannot replace", path_);
  }
  if (ok) {
    tmp_.clear();  // renamed: nothing left to remove
    SyncFolder(path_);
  }
  Discard();
  return ok;
}

bool IsReadOnlyFile(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  return (st.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0;
}

bool WriteAtomically(const std::string& path, std::string_view text, std::string& error) {
  return WriteAtomically(
      path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
      error);
}

}  // namespace FileIO
