// ClFileSource.cpp: POSIX reads at an offset, so a reader can move back and forth in the file.
#include "core/ClFileSource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {
St_FileStamp StampOf(const struct stat& st) {
  return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino), static_cast<uint64_t>(st.st_size),
          int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}
}  // namespace

St_FileStamp FileStampOf(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? StampOf(st) : St_FileStamp();
}

bool ClFileSource::Open(const std::string& path, std::string& error, uint64_t maxBytes) {
  Close();
  // Non-blocking, so that a FIFO (or a device) named like a data file cannot hang the open; the
  // check below refuses it, and a regular file is then read as usual.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    error = "cannot open '" + path + "': " + std::strerror(errno);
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
  fd_ = fd;
  size_ = static_cast<uint64_t>(st.st_size);
  stamp_ = StampOf(st);
  return true;
}

void ClFileSource::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  size_ = 0;
  stamp_ = {};
}

size_t ClFileSource::ReadAt(uint64_t offset, void* dst, size_t count) {
  if (fd_ < 0) return 0;
  size_t done = 0;
  while (done < count) {
    const ssize_t n = ::pread(fd_, static_cast<uint8_t*>(dst) + done, count - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  return done;
}
