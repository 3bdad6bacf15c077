// FileIO.cpp: POSIX file access; the rename is what makes a save all-or-nothing.
#include "core/FileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>

#include "core/LargePages.h"

namespace FileIO {

namespace {

std::string Reason(const std::string& what, const std::string& path) {
  return what + " '" + path + "': " + std::strerror(errno);
}

constexpr char kTempChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr size_t kTempSuffix = 6;

// "<folder>/.<name>." followed by kTempSuffix letters or digits: a save's temporary file.
std::string TempPrefix(const std::filesystem::path& target) {
  const std::filesystem::path folder = target.parent_path();
  return (folder.empty() ? std::filesystem::path(".") : folder).string() + "/." + target.filename().string() + ".";
}

// Temporary files an earlier save of the same target left behind when it was killed part-way.
void RemoveStaleTemporaries(const std::filesystem::path& target) {
  namespace fs = std::filesystem;
  std::string prefix = ".";
  prefix.append(target.filename().string()).append(".");
  const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() != prefix.size() + kTempSuffix || name.compare(0, prefix.size(), prefix) != 0) continue;
    if (name.find_first_not_of(kTempChars, prefix.size()) != std::string::npos) continue;
    struct stat st {};
    if (::lstat(it->path().c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid())
      ::unlink(it->path().c_str());
  }
}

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
  // Non-blocking, so that a FIFO (or a device) named like a data file cannot hang the open; the
  // check below refuses it, and a regular file is then read as usual.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    error = Reason("cannot open", path);
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = "not a regular file '" + path + "'";
    ::close(fd);
    return false;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  if (static_cast<uint64_t>(st.st_size) > maxBytes) {
    error = "file larger than " + std::to_string(maxBytes) + " bytes '" + path + "'";
    ::close(fd);
    return false;
  }
  // Hinted before the memory is first written: a project file is tens of megabytes.
  bytes.reserve(static_cast<size_t>(st.st_size));
  AdviseLargePages(bytes.data(), bytes.capacity());
  bytes.resize(static_cast<size_t>(st.st_size));
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  if (done != bytes.size()) {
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
  namespace fs = std::filesystem;
  Discard();
  error_.clear();
  size_ = 0;
  // A project reached through a symbolic link is saved into the file the link names; the link
  // itself stays.
  std::string target = path;
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    std::error_code ec;
    const fs::path resolved = fs::weakly_canonical(path, ec);
    if (ec) {
      error = "cannot follow the link '" + path + "': " + ec.message();
      return false;
    }
    target = resolved.string();
  }
  path_ = target;
  if (::stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    error = "not a regular file '" + path + "'";
    return false;
  }
  RemoveStaleTemporaries(target);
  // Created with the usual mode under the umask (the process umask is never touched), under a
  // name no other file has.
  const std::string prefix = TempPrefix(target);
  std::random_device device;
  std::mt19937 random(device());
  std::uniform_int_distribution<size_t> pick(0, sizeof kTempChars - 2);
  for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
    std::string name = prefix;
    for (size_t k = 0; k < kTempSuffix; ++k) name += kTempChars[pick(random)];
    fd_ = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ >= 0) tmp_ = name;
    else if (errno != EEXIST) break;
  }
  if (fd_ < 0) {
    error = Reason("cannot create a temporary file for", path);
    return false;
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

bool WriteAtomically(const std::string& path, std::string_view text, std::string& error) {
  return WriteAtomically(
      path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
      error);
}

}  // namespace FileIO
