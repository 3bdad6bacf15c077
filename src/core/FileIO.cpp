// FileIO.cpp: POSIX file access; the rename is what makes a save all-or-nothing.
#include "core/FileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "core/LargePages.h"

namespace FileIO {

namespace {
std::string Reason(const std::string& what, const std::string& path) {
  return what + " '" + path + "': " + std::strerror(errno);
}
}  // namespace

bool ReadAll(const std::string& path, std::vector<uint8_t>& bytes, std::string& error,
             uint64_t maxBytes) {
  bytes.clear();
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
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
  if (static_cast<uint64_t>(st.st_size) > maxBytes) {
    error = "file larger than " + std::to_string(maxBytes) + " bytes '" + path + "'";
    ::close(fd);
    return false;
  }
  // Hinted before the zero fill touches it: a project file is tens of megabytes.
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
  path_ = path;
  fs::path target(path);
  fs::path folder = target.parent_path();
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    error = "not a regular file '" + path + "'";
    return false;
  }
  std::string tmpl = (folder.empty() ? fs::path(".") : folder).string() + "/." +
                     target.filename().string() + ".XXXXXX";
  std::vector<char> name(tmpl.begin(), tmpl.end());
  name.push_back('\0');
  fd_ = ::mkstemp(name.data());
  if (fd_ < 0) {
    error = Reason("cannot create a temporary file for", path);
    return false;
  }
  tmp_ = name.data();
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
  // mkstemp makes the file 0600; a saved file gets the usual permissions under the umask.
  mode_t mask = ::umask(0);
  ::umask(mask);
  if (ok) ::fchmod(fd_, 0666 & ~mask);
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
  if (ok) tmp_.clear();  // renamed: nothing left to remove
  Discard();
  return ok;
}

bool WriteAtomically(const std::string& path, std::string_view text, std::string& error) {
  return WriteAtomically(
      path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
      error);
}

}  // namespace FileIO
