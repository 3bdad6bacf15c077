// ClLogStore_TextFile.cpp: the log store that appends entries to a text file.
#include "core/ClLogStore_TextFile.h"

#include <cstdio>

ClLogStore_TextFile::ClLogStore_TextFile(const char* fileName) {
  if (fileName && *fileName) out_.open(fileName, std::ios::out | std::ios::app | std::ios::binary);
}

ClLogStore_TextFile::~ClLogStore_TextFile() {
  if (out_.is_open() && written_) {
    out_ << '\n';
    out_.flush();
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
  if (!out_.is_open()) return false;
  for (int i = 0; i < count; ++i) {
    const St_LogItem& e = *entries[i];
    out_ << '\n' << "Log: " << FormatTime(e.time) << '\n' << " -- " << e.category << " -- " << e.text;
    out_.flush();
    written_ = true;
  }
  // A full disk is not reported (there is nowhere to report it); clear the state so the next
  // batch is tried again.
  out_.clear();
  return true;
}
