// TextEncoding.cpp: byte order marks and UTF-16 turned into the readers' 8-bit text.
#include "core/TextEncoding.h"

#include <algorithm>
#include <cstring>

namespace {

bool StartsWith(const std::vector<uint8_t>& bytes, const char* mark, size_t n) {
  return bytes.size() >= n && std::memcmp(bytes.data(), mark, n) == 0;
}

void AppendUtf8(std::vector<uint8_t>& out, uint32_t c) {
  if (c < 0x80) {
    out.push_back(uint8_t(c));
  } else if (c < 0x800) {
    out.push_back(uint8_t(0xC0 | c >> 6));
    out.push_back(uint8_t(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(uint8_t(0xE0 | c >> 12));
    out.push_back(uint8_t(0x80 | (c >> 6 & 0x3F)));
    out.push_back(uint8_t(0x80 | (c & 0x3F)));
  } else {
    out.push_back(uint8_t(0xF0 | c >> 18));
    out.push_back(uint8_t(0x80 | (c >> 12 & 0x3F)));
    out.push_back(uint8_t(0x80 | (c >> 6 & 0x3F)));
    out.push_back(uint8_t(0x80 | (c & 0x3F)));
  }
}

// UTF-16 from byte `from` on, little-endian or not, into UTF-8.
bool FromUtf16(std::vector<uint8_t>& bytes, size_t from, bool little, std::string& why) {
  const size_t n = bytes.size() - from;
  if (n % 2 != 0) {
    why = "UTF-16 text cut in the middle of a character (an odd number of bytes)";
    return false;
  }
  auto unit = [&](size_t i) {
    const uint8_t a = bytes[from + i], b = bytes[from + i + 1];
    return uint32_t(little ? a | b << 8 : a << 8 | b);
  };
  std::vector<uint8_t> out;
  out.reserve(n / 2);
  for (size_t i = 0; i < n; i += 2) {
    uint32_t c = unit(i);
    if (c >= 0xD800 && c < 0xDC00 && i + 2 < n && unit(i + 2) >= 0xDC00 && unit(i + 2) < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
      i += 2;
    } else if (c >= 0xD800 && c < 0xE000) {
      why = "UTF-16 text holding half a surrogate pair alone at byte " + std::to_string(from + i);
      return false;
    }
    AppendUtf8(out, c);
  }
  bytes.swap(out);
  return true;
}

// UTF-16 without a mark: ASCII in it has a zero in every other byte. Looked for in the first
// bytes only, where a text file begins with a name or a tag.
int Utf16WithoutMark(const std::vector<uint8_t>& bytes) {
  const size_t n = std::min<size_t>(bytes.size() & ~size_t(1), 64);
  if (n < 4) return 0;
  size_t evenZeros = 0, oddZeros = 0;
  for (size_t i = 0; i < n; i += 2) {
    evenZeros += bytes[i] == 0;
    oddZeros += bytes[i + 1] == 0;
  }
  const size_t units = n / 2;
  if (oddZeros == units && evenZeros == 0) return 1;   // little-endian
  if (evenZeros == units && oddZeros == 0) return -1;  // big-endian
  return 0;
}

}  // namespace

bool DecodeTextBytes(std::vector<uint8_t>& bytes, std::string& why) {
  if (StartsWith(bytes, "\xFF\xFE\x00\x00", 4) || StartsWith(bytes, "\x00\x00\xFE\xFF", 4)) {
    why = "in UTF-32, which is not read (save it as UTF-8 or UTF-16)";
    return false;
  }
  if (StartsWith(bytes, "\xEF\xBB\xBF", 3)) {
    bytes.erase(bytes.begin(), bytes.begin() + 3);
    return true;
  }
  if (StartsWith(bytes, "\xFF\xFE", 2)) return FromUtf16(bytes, 2, true, why);
  if (StartsWith(bytes, "\xFE\xFF", 2)) return FromUtf16(bytes, 2, false, why);
  if (const int order = Utf16WithoutMark(bytes)) return FromUtf16(bytes, 0, order > 0, why);
  return true;
}
