// ClByteWriter.h: builds a byte image of integers, floats and fixed texts in a chosen byte order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/ClByteReader.h"

// Appends to an owned buffer; the Put...At forms patch bytes already written (a directory
// offset known only at the end) and do nothing when the range is not yet written.
//
// With a sink, Spill hands the buffered bytes on (a file being written), so an image of tens
// of megabytes passes through a small buffer. Size() still counts the bytes handed on; Bytes(),
// Take() and the ...At forms see only those still buffered.
class ClByteWriter {
 public:
  // Takes the next bytes of the image; false when they could not be kept (a write error).
  using Sink = std::function<bool(std::span<const uint8_t>)>;

  explicit ClByteWriter(En_ByteOrder order) : order_(order) {}

  const std::vector<uint8_t>& Bytes() const { return buf_; }
  std::vector<uint8_t> Take() { return std::move(buf_); }
  size_t Size() const { return spilled_ + buf_.size(); }
  // From here on Spill hands the buffer to sink once it holds chunk bytes or more.
  void SetSink(Sink sink, size_t chunk);
  // Called where no byte before Size() will be patched again. With force every buffered byte
  // goes. False once the sink has failed (later bytes are then dropped, Size() still counts).
  bool Spill(bool force = false);
  // Room for n bytes in all; a large image gets huge pages (see AdviseLargePages).
  void Reserve(size_t n);

  void U8(uint8_t v) { buf_.push_back(v); }
  void I8(int8_t v) { U8(static_cast<uint8_t>(v)); }
  void U16(uint16_t v);
  void I16(int16_t v) { U16(static_cast<uint16_t>(v)); }
  void U32(uint32_t v);
  void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
  void U64(uint64_t v);
  void I64(int64_t v) { U64(static_cast<uint64_t>(v)); }
  void F32(float v);
  void F64(double v);
  // count floats in the writer's byte order, in one step (trace matrices are millions of them).
  void F32Array(const float* values, size_t count);
  void Raw(const void* data, size_t count);
  void Raw(std::span<const uint8_t> bytes) { Raw(bytes.data(), bytes.size()); }
  void Raw(std::string_view text) { Raw(text.data(), text.size()); }
  void Zeros(size_t count) { buf_.insert(buf_.end(), count, 0); }
  // A fixed field of exactly length bytes: the text cut to fit, the rest zero-filled.
  void FixedString(std::string_view text, size_t length);

  bool U16At(size_t offset, uint16_t v);
  bool U32At(size_t offset, uint32_t v);
  bool I32At(size_t offset, int32_t v) { return U32At(offset, static_cast<uint32_t>(v)); }

 private:
  void Put(uint64_t v, int bytes, uint8_t* at);

  std::vector<uint8_t> buf_;
  En_ByteOrder order_;
  Sink sink_;
  size_t chunk_ = 0;
  size_t spilled_ = 0;  // bytes handed to the sink
  bool sinkFailed_ = false;
};
