// ClFileSource.h: a regular file opened to be read in place, piece by piece, with a size cap.
#pragma once

#include <cstdint>
#include <string>

#include "core/ClByteSource.h"
#include "core/FileIO.h"

// Which file, in which state: the same stamp twice is the same file, not rewritten between.
struct St_FileStamp {
  uint64_t Device = 0;
  uint64_t Inode = 0;
  uint64_t Size = 0;
  int64_t ModifiedNs = 0;
  bool operator==(const St_FileStamp&) const = default;
};

// The stamp of the file path names now (through its links); all zero when there is none.
St_FileStamp FileStampOf(const std::string& path);

// Reads go to the one descriptor opened, so a file renamed over the path meanwhile (a save)
// does not change what is read; a file rewritten in place does.
class ClFileSource : public ClByteSource {
 public:
  explicit ClFileSource(size_t window = kDefaultWindow) : ClByteSource(window) {}
  ~ClFileSource() override { Close(); }

  // False with error, and nothing open, for a file that cannot be opened ("cannot open ..."),
  // one that is not a regular file (a FIFO or a device is never waited on) or one larger than
  // maxBytes.
  bool Open(const std::string& path, std::string& error, uint64_t maxBytes = FileIO::kDefaultMaxBytes);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }

  // The size when the file was opened.
  uint64_t Size() const override { return size_; }
  // The file's stamp when it was opened; all zero when nothing is open.
  const St_FileStamp& Stamp() const { return stamp_; }
  size_t ReadAt(uint64_t offset, void* dst, size_t count) override;

 private:
  int fd_ = -1;
  uint64_t size_ = 0;
  St_FileStamp stamp_;
};
