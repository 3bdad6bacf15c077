// ClLogStore_TextFile.cpp: the log store that appends entries to a text file.
#include "core/ClLogStore_TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "core/FileIO.h"

ClLogStore_TextFile::ClLogStore_TextFile(const char* fileName) : path_(fileName ? fileName : "") { Open(); }

ClLogStore_TextFile::~ClLogStore_TextFile() {
  if (fd_ >= 0 && written_) Append("\n");
  if (fd_ >= 0) ::close(fd_);
}

void ClLogStore_TextFile::Open() {
  if (path_.empty()) return;
  // Appends land at the end whoever else writes the file.
  fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
}

namespace {

// The last entries of a log file past the cap, from the first entry that starts within the last
// kMaxFileBytes; empty when it cannot be read.
std::string TailOf(int fd, uint64_t size, uint64_t keep) {
  std::string tail(static_cast<size_t>(keep), '\0');
  const off_t from = static_cast<off_t>(size - keep);
  size_t done = 0;
  while (done < tail.size()) {
    const ssize_t n = ::pread(fd, tail.data() + done, tail.size() - done, from + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::string();
    done += size_t(n);
  }
  const size_t entry = tail.find("\nLog: ");
  return entry == std::string::npos ? std::string() : tail.substr(entry);
}

}  // namespace

void ClLogStore_TextFile::MakeRoomFor(uint64_t bytes) {
  struct stat mine {};
  if (::fstat(fd_, &mine) != 0 || mine.st_size == 0 || uint64_t(mine.st_size) + bytes <= kMaxFileBytes) return;
  struct stat atName {};
  const bool stillThere = ::stat(path_.c_str(), &atName) == 0 && atName.st_dev == mine.st_dev && atName.st_ino == mine.st_ino;
  if (stillThere) {
    const std::string older = path_ + ".1";
    // A file past the cap was not grown by this store (older runs left it so): only its last
    // entries are kept, so the two files stay within the bound.
    if (uint64_t(mine.st_size) > kMaxFileBytes) {
      std::string error;
      if (!FileIO::WriteAtomically(older, TailOf(fd_, uint64_t(mine.st_size), kMaxFileBytes), error) ||
          ::unlink(path_.c_str()) != 0)
        return;
    } else if (::rename(path_.c_str(), older.c_str()) != 0) {
      return;
    }
  }
  ::close(fd_);
  Open();
}

void ClLogStore_TextFile::Append(const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A full disk is not reported (there is nowhere to report it); the next entry is tried again.
    if (n <= 0) return;
    done += size_t(n);
  }
}

std::string ClLogStore_TextFile::FormatTime(std::time_t time) {
  static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::tm tm{};
  if (!localtime_r(&time, &tm) || tm.tm_wday < 0 || tm.tm_wday > 6 || tm.tm_mon < 0 ||
      tm.tm_mon > 11)
    return "??? ??? ?? ??:??:?? ????";
  // The asctime layout, built here because asctime is undefined for years past 9999.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s %s%3d %.2d:%.2d:%.2d %d", kDays[tm.tm_wday],
                kMonths[tm.tm_mon], tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                tm.tm_year + 1900);
  return buf;
}

bool ClLogStore_TextFile::Write(const St_LogItem* const* entries, int count) {
  if (fd_ < 0) return false;
  for (int i = 0; i < count; ++i) {
    const St_LogItem& e = *entries[i];
    const std::string entry =
        std::string("\nLog: ") + FormatTime(e.time) + "\n -- " + e.category + " -- " + e.text;
    // One byte more for the line that closes the run.
    MakeRoomFor(entry.size() + 1);
    if (fd_ < 0) return false;
    Append(entry);
    written_ = true;
  }
  return true;
}
