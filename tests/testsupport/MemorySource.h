// MemorySource.h: a byte source over a buffer, with a small window and a way to cut it short.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "core/ClByteSource.h"

namespace testsupport {

class MemorySource : public ClByteSource {
 public:
  MemorySource(std::vector<uint8_t> bytes, size_t window) : ClByteSource(window), bytes_(std::move(bytes)) {}

  uint64_t Size() const override { return bytes_.size(); }
  size_t ReadAt(uint64_t offset, void* dst, size_t count) override {
    ++reads;
    if (beforeRead) beforeRead(offset, count);
    const size_t end = std::min(bytes_.size(), deliverBelow);
    if (offset >= end) return 0;
    const size_t n = std::min<size_t>(count, end - offset);
    std::memcpy(dst, bytes_.data() + offset, n);
    return n;
  }

  // Bytes at or past this offset are never delivered, as from a file cut after it was opened.
  size_t deliverBelow = SIZE_MAX;
  std::function<void(uint64_t offset, size_t count)> beforeRead;
  int reads = 0;

 private:
  std::vector<uint8_t> bytes_;
};

}  // namespace testsupport
