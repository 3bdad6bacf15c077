// ClLogStore_TextFile.h: the log store that appends entries to a text file.
#pragma once

#include <fstream>
#include <string>

#include "core/ClLog.h"

// Opens the file for appending (created when missing). A file that cannot be opened leaves the
// store closed, and flushed entries are then dropped silently. Each entry is written as
//   <LF>Log: Tue Dec 15 05:34:57 2026<LF> -- category -- text
// and reaches the file (no sync to disk) before Write returns. The store ends what it wrote
// with one more LF when it closes, so the file of a run reads the same however its entries
// were batched, and a run killed midway keeps every entry but the closing LF.
class ClLogStore_TextFile : public ClLogStore {
 public:
  explicit ClLogStore_TextFile(const char* fileName);
  ~ClLogStore_TextFile() override;

  bool Write(const St_LogItem* const* entries, int count) override;
  bool IsOpen() override { return out_.is_open(); }

  // The asctime form of the local time: 24 characters, English names whatever the locale.
  static std::string FormatTime(std::time_t time);

 private:
  std::ofstream out_;
  bool written_ = false;  // an entry went out since the file was opened
};
