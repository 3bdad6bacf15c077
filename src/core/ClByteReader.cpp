// ClByteReader.cpp: checked reads; a failed read never moves the offset.
#include "core/ClByteReader.h"

#include <bit>
#include <cstring>

bool ClByteReader::CheckedMul(uint64_t a, uint64_t b, uint64_t& out) {
  if (a != 0 && b > UINT64_MAX / a) return false;
  out = a * b;
  return true;
}

bool ClByteReader::CanRead(uint64_t count, uint64_t elemSize) const {
  return CanReadAt(offset_, count, elemSize);
}

bool ClByteReader::CanReadAt(uint64_t offset, uint64_t count, uint64_t elemSize) const {
  uint64_t bytes = 0;
  if (!CheckedMul(count, elemSize, bytes)) return false;
  if (offset > size_) return false;
  return bytes <= size_ - offset;
}

bool ClByteReader::Seek(uint64_t offset) {
  if (offset > size_) {
    ok_ = false;
    return false;
  }
  offset_ = static_cast<size_t>(offset);
  return true;
}

bool ClByteReader::Skip(uint64_t count) {
  if (count > Remaining()) {
    ok_ = false;
    return false;
  }
  offset_ += static_cast<size_t>(count);
  return true;
}

bool ClByteReader::Take(size_t count, const uint8_t*& at) {
  if (count > Remaining()) {
    ok_ = false;
    return false;
  }
  at = data_ + offset_;
  offset_ += count;
  return true;
}

uint8_t ClByteReader::U8() {
  const uint8_t* p = nullptr;
  return Take(1, p) ? p[0] : 0;
}

uint16_t ClByteReader::U16() {
  const uint8_t* p = nullptr;
  if (!Take(2, p)) return 0;
  return order_ == En_ByteOrder::Big ? static_cast<uint16_t>(p[0] << 8 | p[1])
                                     : static_cast<uint16_t>(p[1] << 8 | p[0]);
}

uint32_t ClByteReader::U32() {
  const uint8_t* p = nullptr;
  if (!Take(4, p)) return 0;
  if (order_ == En_ByteOrder::Big)
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
  return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | uint32_t(p[0]);
}

uint64_t ClByteReader::U64() {
  if (!CanRead(8)) {
    ok_ = false;
    return 0;
  }
  uint64_t a = U32(), b = U32();
  return order_ == En_ByteOrder::Big ? (a << 32 | b) : (b << 32 | a);
}

float ClByteReader::F32() {
  uint32_t bits = U32();
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

double ClByteReader::F64() {
  uint64_t bits = U64();
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

bool ClByteReader::Bytes(void* dst, size_t count) {
  const uint8_t* p = nullptr;
  if (!Take(count, p)) {
    if (count) std::memset(dst, 0, count);
    return false;
  }
  if (count) std::memcpy(dst, p, count);
  return true;
}

std::string ClByteReader::FixedString(size_t length) {
  const uint8_t* p = nullptr;
  if (!Take(length, p)) return {};
  const void* nul = length ? std::memchr(p, 0, length) : nullptr;
  size_t n = nul ? static_cast<size_t>(static_cast<const uint8_t*>(nul) - p) : length;
  return std::string(reinterpret_cast<const char*>(p), n);
}

std::string ClByteReader::RawString(size_t count) {
  const uint8_t* p = nullptr;
  if (!Take(count, p)) return {};
  return std::string(reinterpret_cast<const char*>(p), count);
}

std::span<const uint8_t> ClByteReader::Slice(size_t count) {
  const uint8_t* p = nullptr;
  if (!Take(count, p)) return {};
  return {p, count};
}

ClByteReader ClByteReader::Sub(uint64_t offset, uint64_t length) const {
  if (!CanReadAt(offset, length)) {
    ClByteReader failed;
    failed.order_ = order_;
    failed.ok_ = false;
    return failed;
  }
  return ClByteReader(data_ + offset, static_cast<size_t>(length), order_);
}

bool ClByteReader::F32Array(float* dst, size_t count) {
  if (!CanRead(count, 4)) {
    ok_ = false;
    if (count) std::memset(dst, 0, count * 4);
    return false;
  }
  const uint8_t* p = data_ + offset_;
  offset_ += count * 4;
  if ((std::endian::native == std::endian::little) == (order_ == En_ByteOrder::Little)) {
    if (count) std::memcpy(dst, p, count * 4);
    return true;
  }
  for (size_t i = 0; i < count; ++i, p += 4) {
    uint32_t bits = order_ == En_ByteOrder::Big
                        ? uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3])
                        : uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | uint32_t(p[0]);
    std::memcpy(&dst[i], &bits, 4);
  }
  return true;
}
