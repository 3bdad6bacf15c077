// ReadFailure.h: the words a trace reader gives for a file it refuses, the same for every format.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tracefiles {

inline std::string EmptyFile() { return "empty file"; }

// A file that ends before a part its own header places: size is where the file ends.
inline std::string TruncatedAt(uint64_t size, std::string_view part, uint64_t partEnd) {
  return "truncated at byte " + std::to_string(size) + " (expected up to byte " + std::to_string(partEnd) + " for " +
         std::string(part) + ")";
}

// The end of count items of width bytes at offset, without wrapping.
inline uint64_t EndOf(uint64_t offset, uint64_t count, uint64_t width) {
  if (width != 0 && count > (UINT64_MAX - offset) / width) return UINT64_MAX;
  return offset + count * width;
}

}  // namespace tracefiles
