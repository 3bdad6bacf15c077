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
  namespace fs = std::filesystem;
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
  int fd = ::mkstemp(name.data());
  if (fd < 0) {
    error = Reason("cannot create a temporary file for", path);
    return false;
  }
  std::string tmp(name.data());
  size_t done = 0;
  bool ok = true;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      error = Reason("cannot write", path);
      break;
    }
    done += static_cast<size_t>(n);
  }
  if (ok && ::fsync(fd) != 0) {
    ok = false;
    error = Reason("cannot flush", path);
  }
  // mkstemp makes the file 0600; a saved file gets the usual permissions under the umask.
  mode_t mask = ::umask(0);
  ::umask(mask);
  if (ok) ::fchmod(fd, 0666 & ~mask);
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = Reason("cannot close", path);
  }
  if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) {
    ok = false;
    error = Reason("cannot replace", path);
  }
  if (!ok) ::unlink(tmp.c_str());
  return ok;
}

bool WriteAtomically(const std::string& path, std::string_view text, std::string& error) {
  return WriteAtomically(
      path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
      error);
}

}  // namespace FileIO
