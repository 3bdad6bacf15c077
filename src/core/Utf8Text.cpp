// Utf8Text.cpp: UTF-8 validation and the Windows-1252 reading of other 8-bit text.
#include "core/Utf8Text.h"

#include <cstdint>

namespace {

// Code points of 0x80..0x9F in Windows-1252; the unassigned ones keep their own value.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Writes at most three bytes, so c must not exceed 0xFFFF; ToUtf8 passes only single bytes and
// char16_t table entries. The euro sign 0x20AC becomes E2 82 AC.
void AppendCodePoint(std::string& out, uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  while (p < end) {
    const unsigned char b = *p;
    int follow;
    uint32_t c, lowest;
    if (b < 0x80) {
      ++p;
      continue;
    } else if ((b & 0xE0) == 0xC0) {
      follow = 1, c = b & 0x1F, lowest = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
      follow = 2, c = b & 0x0F, lowest = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
      follow = 3, c = b & 0x07, lowest = 0x10000;
    } else {
      return false;
    }
    // end - p counts the lead byte too, so a three-byte form (follow 2) needs at least 3 bytes
    // left. The test must come before the loop reads p[i].
    if (end - p <= follow) return false;
    for (int i = 1; i <= follow; ++i) {
      if ((p[i] & 0xC0) != 0x80) return false;
      c = (c << 6) | (p[i] & 0x3F);
    }
    // lowest catches overlong forms: C0 80 decodes to 0, below the 0x80 that two bytes must at
    // least reach.
    if (c < lowest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    p += follow + 1;
  }
  return true;
}

std::string ToUtf8(std::string_view text) {
  // The text is judged as a whole: one malformed sequence makes every byte of it be read as
  // Windows-1252, even where other parts would pass as UTF-8.
  if (IsValidUtf8(text)) return std::string(text);
  std::string out;
  out.reserve(text.size() * 2);
  for (const char ch : text) {
    const auto b = static_cast<unsigned char>(ch);
    // Outside 0x80..0x9F the byte is its own code point: 0xE9 gives C3 A9.
    AppendCodePoint(out, b >= 0x80 && b < 0xA0 ? kHighControls[b - 0x80] : b);
  }
  return out;
}
