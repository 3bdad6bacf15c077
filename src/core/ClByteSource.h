// ClByteSource.h: bytes fetched on demand by offset, for a reader that never holds them whole.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/FileIO.h"

// What a streamed ClByteReader reads from. The source also keeps the reader's window, so one
// reader at a time reads from a source.
class ClByteSource {
 public:
  static constexpr size_t kDefaultWindow = size_t(64) << 10;

  // A window of 0 bytes grows to each read that needs it.
  explicit ClByteSource(size_t window = kDefaultWindow) : window_(window) {}
  ClByteSource(const ClByteSource&) = delete;
  ClByteSource& operator=(const ClByteSource&) = delete;
  virtual ~ClByteSource() = default;

  // The bytes a reader may ask for, fixed when the source was opened.
  virtual uint64_t Size() const = 0;
  // Copies up to count bytes from offset to dst; the count copied, short at the end or on an
  // error (a file cut since it was opened).
  virtual size_t ReadAt(uint64_t offset, void* dst, size_t count) = 0;

  // Starts on a page, as whole-file read buffers do.
  FileIO::ByteBuffer& Window() { return window_; }

 private:
  FileIO::ByteBuffer window_;
};
