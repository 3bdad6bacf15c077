// ClByteWriter.cpp: explicit byte order on every field, never a struct image.
#include "core/ClByteWriter.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "core/LargePages.h"

// Fields are appended by growing the buffer and letting Put store the value one byte at a time
// with shifts, so the host's byte order does not matter; floats take the same path through their
// bit pattern. Only F32Array looks at the host order, to copy the whole array when it matches.
// Offsets given to the patching methods count from the start of the image, and spilled_ turns them
// into buffer positions, so a patch must come before the Spill that hands its bytes on.
void ClByteWriter::Put(uint64_t v, int bytes, uint8_t* at) {
  for (int i = 0; i < bytes; ++i) {
    // Big puts the top byte first: 0x1234 in two bytes shifts by 8, then 0, giving 12 34. Little
    // gives 34 12.
    int shift = order_ == En_ByteOrder::Big ? 8 * (bytes - 1 - i) : 8 * i;
    at[i] = static_cast<uint8_t>(v >> shift);
  }
}

void ClByteWriter::Reserve(size_t n) {
  if (n <= buf_.capacity()) return;
  buf_.reserve(n);
  // The bytes already written were copied into the new block; only the rest is still untouched.
  AdviseLargePages(buf_.data() + buf_.size(), buf_.capacity() - buf_.size());
}

void ClByteWriter::U16(uint16_t v) {
  size_t at = buf_.size();
  buf_.resize(at + 2);
  Put(v, 2, buf_.data() + at);
}

void ClByteWriter::U32(uint32_t v) {
  size_t at = buf_.size();
  buf_.resize(at + 4);
  Put(v, 4, buf_.data() + at);
}

void ClByteWriter::U64(uint64_t v) {
  size_t at = buf_.size();
  buf_.resize(at + 8);
  Put(v, 8, buf_.data() + at);
}

void ClByteWriter::F32(float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  U32(bits);
}

void ClByteWriter::F64(double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  U64(bits);
}

void ClByteWriter::Raw(const void* data, size_t count) {
  const uint8_t* p = static_cast<const uint8_t*>(data);
  if (count) buf_.insert(buf_.end(), p, p + count);
}

void ClByteWriter::FixedString(std::string_view text, size_t length) {
  size_t n = std::min(text.size(), length);
  Raw(text.data(), n);
  Zeros(length - n);
}

bool ClByteWriter::U16At(size_t offset, uint16_t v) {
  if (offset < spilled_) return false;
  offset -= spilled_;
  // The first test keeps the subtraction from wrapping, and no offset + 2 is formed that could
  // overflow. With 10 bytes buffered, 8 is the last offset accepted.
  if (offset > buf_.size() || buf_.size() - offset < 2) return false;
  Put(v, 2, buf_.data() + offset);
  return true;
}

bool ClByteWriter::U32At(size_t offset, uint32_t v) {
  if (offset < spilled_) return false;
  offset -= spilled_;
  if (offset > buf_.size() || buf_.size() - offset < 4) return false;
  Put(v, 4, buf_.data() + offset);
  return true;
}

void ClByteWriter::SetSink(Sink sink, size_t chunk) {
  sink_ = std::move(sink);
  chunk_ = chunk;
  // Room for a chunk and the record that crosses it, reused for every chunk.
  if (sink_) buf_.reserve(std::max(buf_.capacity(), 2 * chunk));
}

bool ClByteWriter::Spill(bool force) {
  if (!sink_ || buf_.empty() || (!force && buf_.size() < chunk_)) return !sinkFailed_;
  // After one refusal the sink is not called again, but the buffer is still counted and emptied,
  // so it does not grow with the dropped bytes.
  if (!sinkFailed_ && !sink_(std::span<const uint8_t>(buf_.data(), buf_.size()))) sinkFailed_ = true;
  spilled_ += buf_.size();
  buf_.clear();
  return !sinkFailed_;
}

void ClByteWriter::F32Array(const float* values, size_t count) {
  const bool hostLittle = std::endian::native == std::endian::little;
  if (hostLittle == (order_ == En_ByteOrder::Little)) {
    // One pass: appending the bytes avoids zero-filling the space first.
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(values);
    if (count) buf_.insert(buf_.end(), bytes, bytes + count * 4);
    return;
  }
  const size_t at = buf_.size();
  buf_.resize(at + count * 4);
  uint8_t* out = buf_.data() + at;
  for (size_t i = 0; i < count; ++i) {
    uint32_t bits;
    std::memcpy(&bits, &values[i], 4);
    Put(bits, 4, out + 4 * i);
  }
}
