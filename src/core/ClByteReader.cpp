// ClByteReader.cpp: checked reads; a failed read never moves the offset.
#include "core/ClByteReader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "core/ClByteSource.h"

namespace {

// Below this, the rest of a read that crosses the window's end is taken through a refilled
// window; from it on, one read from the source into the destination costs less.
constexpr size_t kDirectRead = size_t(4) << 10;

// Each byte is widened before its shift, so a top byte of 0x80 or more does not run into an int's
// sign bit.
uint32_t Word(const uint8_t* p, En_ByteOrder order) {
  return order == En_ByteOrder::Big ? uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3])
                                    : uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | uint32_t(p[0]);
}

// src may be dst itself: each element is read whole before it is written.
void DecodeFloats(const uint8_t* src, float* dst, size_t count, En_ByteOrder order) {
  for (size_t i = 0; i < count; ++i, src += 4) {
    const uint32_t bits = Word(src, order);
    std::memcpy(&dst[i], &bits, 4);
  }
}

// True when both are little-endian or both are not; F32Array then leaves the bytes as they are.
bool IsNative(En_ByteOrder order) {
  return (std::endian::native == std::endian::little) == (order == En_ByteOrder::Little);
}

}  // namespace

// Nothing is read here. The size is taken once, and later bounds checks use this stored value.
ClByteReader::ClByteReader(ClByteSource& source, En_ByteOrder order)
    : size_(static_cast<size_t>(source.Size())), source_(&source), order_(order) {}

bool ClByteReader::CheckedMul(uint64_t a, uint64_t b, uint64_t& out) {
  // Dividing first detects the overflow before it happens: 4 times 2^62 would wrap to 0, but 2^62
  // is above UINT64_MAX / 4 and is refused. The test for 0 protects the division.
  if (a != 0 && b > UINT64_MAX / a) return false;
  out = a * b;
  return true;
}

bool ClByteReader::CanRead(uint64_t count, uint64_t elemSize) const {
  return CanReadAt(Offset(), count, elemSize);
}

bool ClByteReader::CanReadAt(uint64_t offset, uint64_t count, uint64_t elemSize) const {
  uint64_t bytes = 0;
  if (!CheckedMul(count, elemSize, bytes)) return false;
  if (offset > size_) return false;
  // Subtracting cannot wrap because offset is at most size_ here, whereas offset + bytes could.
  // With size 10 and offset 8, two bytes fit and three do not.
  return bytes <= size_ - offset;
}

bool ClByteReader::Seek(uint64_t offset) {
  if (offset > size_) {
    ok_ = false;
    return false;
  }
  offset_ = static_cast<size_t>(offset);
  // Outside the window: the next read fills it from here.
  if (offset_ < windowStart_ || offset_ > windowEnd_) windowStart_ = windowEnd_ = offset_;
  return true;
}

bool ClByteReader::Skip(uint64_t count) {
  // Checked before the addition below, so the sum stays within the size.
  if (count > Remaining()) {
    ok_ = false;
    return false;
  }
  return Seek(Offset() + count);
}

// The slow path of the number reads: it refills the window and calls the same read again, which
// now finds its bytes. On failure it returns zero with the offset unmoved.
template <class T, T (ClByteReader::*read)()>
[[gnu::noinline]] T ClByteReader::AfterFill(size_t count) {
  return FillFor(count) ? (this->*read)() : T{};
}

// Hands out a pointer into the window and moves past the bytes. The pointer holds only until the
// next fill, which overwrites or reallocates the buffer.
bool ClByteReader::Take(size_t count, const uint8_t*& at) {
  if (count > InWindow() && !FillFor(count)) return false;
  at = Cursor();
  offset_ += count;
  return true;
}

bool ClByteReader::FillFor(size_t count) {
  // Without a source there is nothing to refill from, so a read beyond the window fails.
  if (!source_ || count > Remaining() || !Fill(Offset(), count)) {
    ok_ = false;
    return false;
  }
  return true;
}

// Loads the window from offset on, replacing what it held; unread bytes from there on are read
// again.
bool ClByteReader::Fill(size_t offset, size_t count) {
  FileIO::ByteBuffer& window = source_->Window();
  if (window.size() < count) window.resize(count);  // a field longer than the window
  const size_t got = source_->ReadAt(offset, window.data(), std::min(window.size(), size_ - offset));
  data_ = window.data();
  // Biased by the offset, so that adding an absolute position gives its address in the buffer.
  origin_ = reinterpret_cast<uintptr_t>(data_) - offset;
  windowStart_ = offset;
  windowEnd_ = offset + got;
  // A short read still describes the window correctly, but counts as failure when the wanted bytes
  // are not all there.
  return got >= count;
}

// Callers come here only when count exceeds the bytes in the window, so count - head cannot wrap.
// With 1000 bytes in the window, a read of 5000 lacks 4000 and refills; a read of 10000 lacks 9000
// and goes straight to dst.
bool ClByteReader::ReadFromSource(void* dst, size_t count) {
  if (!source_ || count > Remaining()) {
    ok_ = false;
    return false;
  }
  const size_t head = InWindow();
  if (count - head < kDirectRead) {
    if (!FillFor(count)) return false;
    std::memcpy(dst, Cursor(), count);
    offset_ += count;
    return true;
  }
  auto* out = static_cast<uint8_t*>(dst);
  if (source_->ReadAt(offset_ + head, out + head, count - head) != count - head) {
    ok_ = false;
    return false;
  }
  if (head) std::memcpy(out, Cursor(), head);
  offset_ += count;
  // The offset is now past the old window, so it is emptied and the next read fills it anew.
  windowStart_ = windowEnd_ = offset_;
  return true;
}

uint8_t ClByteReader::U8() {
  if (InWindow() < 1) [[unlikely]] return AfterFill<uint8_t, &ClByteReader::U8>(1);
  const uint8_t* p = Cursor();
  offset_ += 1;
  return p[0];
}

uint16_t ClByteReader::U16() {
  if (InWindow() < 2) [[unlikely]] return AfterFill<uint16_t, &ClByteReader::U16>(2);
  const uint8_t* p = Cursor();
  offset_ += 2;
  return order_ == En_ByteOrder::Big ? static_cast<uint16_t>(p[0] << 8 | p[1])
                                     : static_cast<uint16_t>(p[1] << 8 | p[0]);
}

uint32_t ClByteReader::U32() {
  if (InWindow() < 4) [[unlikely]] return AfterFill<uint32_t, &ClByteReader::U32>(4);
  const uint8_t* p = Cursor();
  offset_ += 4;
  return Word(p, order_);
}

uint64_t ClByteReader::U64() {
  if (InWindow() < 8) [[unlikely]] return AfterFill<uint64_t, &ClByteReader::U64>(8);
  const uint8_t* p = Cursor();
  offset_ += 8;
  // Word orders the bytes within each half; the halves themselves are swapped below for
  // little-endian data.
  const uint64_t a = Word(p, order_), b = Word(p + 4, order_);
  return order_ == En_ByteOrder::Big ? (a << 32 | b) : (b << 32 | a);
}

float ClByteReader::F32() {
  // A failed read yields zero bits, hence 0.0f.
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
  if (count <= InWindow()) {
    if (count) std::memcpy(dst, Cursor(), count);
    offset_ += count;
    return true;
  }
  if (!ReadFromSource(dst, count)) {
    // The destination may be partly written by now; clearing it gives callers zeros instead of a
    // mixture.
    std::memset(dst, 0, count);
    return false;
  }
  return true;
}

std::string ClByteReader::FixedString(size_t length) {
  const uint8_t* p = nullptr;
  if (!Take(length, p)) return {};
  // The text ends at the first zero byte, yet the whole field is consumed: "AB", 0, "x" with
  // length 4 gives "AB" and moves the offset by 4.
  const void* nul = length ? std::memchr(p, 0, length) : nullptr;
  size_t n = nul ? static_cast<size_t>(static_cast<const uint8_t*>(nul) - p) : length;
  return std::string(reinterpret_cast<const char*>(p), n);
}

std::string ClByteReader::RawString(size_t count) {
  const uint8_t* p = nullptr;
  if (!Take(count, p)) return {};
  return std::string(reinterpret_cast<const char*>(p), count);
}

// The span is not a copy: with a source it points into the window and is valid only until the next
// fill.
std::span<const uint8_t> ClByteReader::Slice(size_t count) {
  const uint8_t* p = nullptr;
  if (!Take(count, p)) return {};
  return {p, count};
}

ClByteReader ClByteReader::Sub(uint64_t offset, uint64_t length) const {
  // With a source, data_ is the start of the window and not of the data, so data_ + offset below
  // would be wrong. The failure is marked on the returned reader, not on this one.
  if (source_ || !CanReadAt(offset, length)) {
    ClByteReader failed;
    failed.order_ = order_;
    failed.ok_ = false;
    return failed;
  }
  return ClByteReader(data_ + offset, static_cast<size_t>(length), order_);
}

bool ClByteReader::F32Array(float* dst, size_t count) {
  // Also rules out an overflow of count * 4, which the plain multiplication after it relies on.
  if (!CanRead(count, 4)) {
    ok_ = false;
    if (count) std::memset(dst, 0, count * 4);
    return false;
  }
  const size_t bytes = count * 4;
  if (bytes <= InWindow()) {
    const uint8_t* p = Cursor();
    offset_ += bytes;
    if (IsNative(order_)) {
      if (count) std::memcpy(dst, p, bytes);
    } else {
      DecodeFloats(p, dst, count, order_);
    }
    return true;
  }
  if (!ReadFromSource(dst, bytes)) {
    std::memset(dst, 0, bytes);
    return false;
  }
  // Converted in place, after all raw bytes have arrived in dst.
  if (!IsNative(order_)) DecodeFloats(reinterpret_cast<const uint8_t*>(dst), dst, count, order_);
  return true;
}
