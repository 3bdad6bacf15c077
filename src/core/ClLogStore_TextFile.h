// ClLogStore_TextFile.h: the log store that appends entries to a text file.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include "core/ClLog.h"

// Opens the file for appending (created when missing). A file that cannot be opened leaves the
// store closed, and flushed entries are then dropped silently. Each entry is written as
//   <LF>Log: Tue Dec 15 05:34:57 2026<LF> -- category -- text
// and reaches the file (no sync to disk) before Write returns. The store ends what it wrote
// with one more LF when it closes, so the file of a run reads the same however its entries
// were batched, and a run killed midway keeps every entry but the closing LF.
//
// The file is kept within kMaxFileBytes: when an entry would take it past, the file becomes
// "<name>.1" (replacing an older one) and a new file begins, so the two hold at most twice the
// cap. A file another program moved away meanwhile is not moved again: the store goes on in the
// new file at the name.
class ClLogStore_TextFile : public ClLogStore {
 public:
  // A run logs some kilobytes; 4 MiB keeps thousands of runs, and the older file keeps what
  // came before a flood.
  static constexpr uint64_t kMaxFileBytes = 4ull << 20;

  explicit ClLogStore_TextFile(const char* fileName);
  ~ClLogStore_TextFile() override;

  bool Write(const St_LogItem* const* entries, int count) override;
  bool IsOpen() override { return fd_ >= 0; }

  // The asctime form of the local time: 24 characters, English names whatever the locale.
  static std::string FormatTime(std::time_t time);

 private:
  void Open();
  // Moves a full file to "<name>.1" and opens a new one, before bytes more would pass the cap.
  void MakeRoomFor(uint64_t bytes);
  void Append(const std::string& text);

  std::string path_;
  int fd_ = -1;
  bool written_ = false;  // an entry went out since the file was opened
};
