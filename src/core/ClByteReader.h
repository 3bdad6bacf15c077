// ClByteReader.h: bounds-checked reading of integers, floats and fixed texts from a byte buffer
// or from a source read through a small window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

class ClByteSource;

enum class En_ByteOrder { Little, Big };

// A view over bytes it does not own. Every read is checked against the bytes that remain:
// a read that does not fit returns 0 (or an empty text), leaves the offset where it was and
// sets a sticky failure flag, so a record can be read field by field and checked once.
//
// A streamed reader reads a ClByteSource instead: its window is refilled when a read crosses
// its end, and Bytes and F32Array reads longer than a few KB go from the source straight to
// their destination. A source that delivers fewer bytes than its size promised (a file cut
// meanwhile) fails the read as if the bytes were not there.
class ClByteReader {
 public:
  ClByteReader() = default;
  ClByteReader(const void* data, size_t size, En_ByteOrder order)
      : data_(static_cast<const uint8_t*>(data)),
        origin_(reinterpret_cast<uintptr_t>(data)),
        size_(data ? size : 0),
        windowEnd_(size_),
        order_(order) {}
  ClByteReader(std::span<const uint8_t> bytes, En_ByteOrder order)
      : ClByteReader(bytes.data(), bytes.size(), order) {}
  // Nothing is read before the first read.
  ClByteReader(ClByteSource& source, En_ByteOrder order);

  size_t Size() const { return size_; }
  size_t Offset() const { return offset_; }
  size_t Remaining() const { return size_ - offset_; }
  bool Ok() const { return ok_; }
  bool Failed() const { return !ok_; }
  // Marks the reader failed, e.g. when a field read fine but holds an impossible value.
  void Fail() { ok_ = false; }
  En_ByteOrder Order() const { return order_; }
  void SetOrder(En_ByteOrder order) { order_ = order; }
  // The buffer of a reader over memory; null for a streamed one.
  const uint8_t* Data() const { return source_ ? nullptr : data_; }

  // Moves to an absolute offset (the end itself is allowed); false and failed when beyond.
  bool Seek(uint64_t offset);
  bool Skip(uint64_t count);

  // True when count elements of elemSize bytes fit in what remains (product checked for
  // overflow). Does not fail the reader: a caller tests a count from the file before allocating.
  bool CanRead(uint64_t count, uint64_t elemSize = 1) const;
  // As CanRead, but from an absolute offset.
  bool CanReadAt(uint64_t offset, uint64_t count, uint64_t elemSize = 1) const;

  uint8_t U8();
  int8_t I8() { return static_cast<int8_t>(U8()); }
  uint16_t U16();
  int16_t I16() { return static_cast<int16_t>(U16()); }
  uint32_t U32();
  int32_t I32() { return static_cast<int32_t>(U32()); }
  uint64_t U64();
  int64_t I64() { return static_cast<int64_t>(U64()); }
  float F32();
  double F64();

  // count floats in the reader's byte order; false (dst zero-filled, reader failed) when they
  // do not all fit.
  bool F32Array(float* dst, size_t count);
  // Copies count bytes; on failure dst is zero-filled.
  bool Bytes(void* dst, size_t count);
  // A fixed-length text field, cut at the first NUL (never assumed terminated).
  std::string FixedString(size_t length);
  // count raw bytes as a text, NULs included.
  std::string RawString(size_t count);
  // A view of the next count bytes; empty and failed when they do not fit. A streamed reader's
  // view lasts until its next read.
  std::span<const uint8_t> Slice(size_t count);
  // A reader over [offset, offset+length) of this buffer, same byte order; a failed, empty
  // reader when the range does not fit, and always from a streamed reader, which has no buffer
  // to view. This reader is not moved.
  ClByteReader Sub(uint64_t offset, uint64_t length) const;

  // Overflow-checked a*b; false when the product does not fit 64 bits.
  static bool CheckedMul(uint64_t a, uint64_t b, uint64_t& out);

 private:
  bool Take(size_t count, const uint8_t*& at);
  bool FillFor(size_t count);
  // The slow path of a field read: fills the window, then reads again. Out of line and reached
  // by a tail call, so the common case needs no stack frame.
  template <class T, T (ClByteReader::*read)()>
  T AfterFill(size_t count);
  bool ReadFromSource(void* dst, size_t count);
  bool Fill(size_t offset, size_t count);

  size_t InWindow() const { return windowEnd_ - offset_; }
  const uint8_t* Cursor() const { return reinterpret_cast<const uint8_t*>(origin_ + offset_); }

  // The bytes of [windowStart_, windowEnd_) are at data_, the byte at offset o at origin_ + o;
  // over memory the window is the whole buffer.
  const uint8_t* data_ = nullptr;
  uintptr_t origin_ = 0;
  size_t size_ = 0;
  size_t offset_ = 0;
  size_t windowStart_ = 0;
  size_t windowEnd_ = 0;
  ClByteSource* source_ = nullptr;
  En_ByteOrder order_ = En_ByteOrder::Little;
  bool ok_ = true;
};
