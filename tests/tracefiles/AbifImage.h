// AbifImage.h: builds small ABIF images in tests: a 128-byte header, the items' data, then the
// directory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/ClByteWriter.h"

namespace abiftest {

struct Item {
  std::string tag;  // 4 characters
  int32_t number = 1;
  uint16_t type = 4;
  uint16_t elementSize = 2;
  uint32_t count = 0;
  std::vector<uint8_t> data;  // stored inline when 4 bytes or less
};

inline std::vector<uint8_t> Shorts(std::initializer_list<int> values) {
  std::vector<uint8_t> out;
  for (int v : values) {
    out.push_back(uint8_t(uint16_t(v) >> 8));
    out.push_back(uint8_t(v));
  }
  return out;
}

inline Item Short(const std::string& tag, int32_t number, int value) {
  return {tag, number, 4, 2, 1, Shorts({value})};
}

inline Item Trace(const std::string& tag, int32_t number, std::initializer_list<int> values) {
  return {tag, number, 4, 2, uint32_t(values.size()), Shorts(values)};
}

inline Item PString(const std::string& tag, int32_t number, const std::string& text) {
  std::vector<uint8_t> data{uint8_t(text.size())};
  data.insert(data.end(), text.begin(), text.end());
  return {tag, number, 18, 1, uint32_t(data.size()), data};
}

inline Item CStringItem(const std::string& tag, const std::string& text) {
  std::vector<uint8_t> data(text.begin(), text.end());
  data.push_back(0);
  return {tag, 1, 19, 1, uint32_t(data.size()), data};
}

inline Item Chars(const std::string& tag, int32_t number, const std::string& text) {
  return {tag, number, 2, 1, uint32_t(text.size()), std::vector<uint8_t>(text.begin(), text.end())};
}

struct Layout {
  std::vector<uint8_t> bytes;
  uint32_t directoryOffset = 0;
};

// prefix bytes are put before the header (files with a header not at the start).
inline Layout Build(const std::vector<Item>& items, const char* signature = "ABIF",
                    uint16_t version = 101, size_t prefix = 0) {
  ClByteWriter w(En_ByteOrder::Big);
  w.Zeros(prefix);
  w.Raw(signature, 4);
  w.U16(version);
  const size_t rootAt = w.Size();
  w.Zeros(128 - 6);
  std::vector<uint32_t> offsets;
  for (const Item& it : items) {
    offsets.push_back(uint32_t(w.Size() - prefix));
    if (it.data.size() > 4) w.Raw(it.data.data(), it.data.size());
  }
  const auto dirOffset = uint32_t(w.Size() - prefix);
  for (size_t i = 0; i < items.size(); ++i) {
    const Item& it = items[i];
    w.Raw(it.tag.data(), 4);
    w.I32(it.number);
    w.U16(it.type);
    w.U16(it.elementSize);
    w.U32(it.count);
    w.U32(uint32_t(it.data.size()));
    if (it.data.size() > 4) {
      w.U32(offsets[i]);
    } else {
      uint8_t field[4] = {};
      for (size_t k = 0; k < it.data.size(); ++k) field[k] = it.data[k];
      w.Raw(field, 4);
    }
    w.U32(0);
  }
  // Root entry: tdir, number 1, type 1023, size 28, count, data size, offset, handle.
  std::vector<uint8_t> bytes = w.Take();
  ClByteWriter root(En_ByteOrder::Big);
  root.Raw("tdir", 4);
  root.I32(1);
  root.U16(1023);
  root.U16(28);
  root.U32(uint32_t(items.size()));
  root.U32(uint32_t(items.size() * 28));
  root.U32(dirOffset);
  root.U32(0);
  std::copy(root.Bytes().begin(), root.Bytes().end(), bytes.begin() + long(rootAt));
  return {bytes, dirOffset};
}

// Sets the element count of the trace entry tag/number of an ABIF image (version 101 layout) and
// its data size to match: the trace then ends there (a longer one runs into what follows it).
// False when the image has no such entry.
inline bool SetTraceLength(std::vector<uint8_t>& bytes, const std::string& tag, int32_t number, uint32_t count) {
  auto u32 = [&](size_t at) {
    return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
  };
  auto put = [&](size_t at, uint32_t v) {
    for (int b = 0; b < 4; ++b) bytes[at + size_t(b)] = uint8_t(v >> (24 - 8 * b));
  };
  if (bytes.size() < 34) return false;
  const uint32_t entries = u32(18), directory = u32(26);
  for (uint32_t i = 0; i < entries; ++i) {
    const size_t at = size_t(directory) + 28 * size_t(i);
    if (at + 28 > bytes.size()) return false;
    if (std::string(bytes.begin() + long(at), bytes.begin() + long(at) + 4) != tag || int32_t(u32(at + 4)) != number)
      continue;
    put(at + 12, count);
    put(at + 16, count * 2);
    return true;
  }
  return false;
}

}  // namespace abiftest
