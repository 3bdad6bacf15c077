// Base64Mime.cpp: decoding of standard-alphabet Base64 text (there is no encoder).
#include "core/Base64Mime.h"

// Turns Base64 text into bytes by carrying the unused bits of each symbol over to the next one.
unsigned char Base64DecodeChar(char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c - 'A');
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 'a' + 26);
  if (c >= '0' && c <= '9') return static_cast<unsigned char>(c - '0' + 52);
  if (c == '+') return 62;
  if (c == '/') return 63;
  return 64;
}

std::string Base64Decode(const char* text) {
  std::string out;
  if (!text) return out;
  unsigned hold = 0;
  unsigned k = 0;
  for (const char* p = text; *p;) {
    if (*p == '=') break;
    unsigned v = 64;
    while (*p && (v = Base64DecodeChar(*p)) == 64) ++p;
    if (!*p) break;
    ++p;
    switch (k % 4) {
      case 0:
        // The six bits wait at the top of hold for the next symbol's upper two. "TWFu" runs 19,
        // 22, 5, 46: hold 0x4C, then 0x4D, 0x61 and 0x6E come out, "Man".
        hold = (v << 2) & 0xFF;
        break;
      case 1:
        out += static_cast<char>((v >> 4) | hold);
        hold = (v << 4) & 0xFF;
        break;
      case 2:
        out += static_cast<char>((v >> 2) | hold);
        hold = (v << 6) & 0xFF;
        break;
      default:
        out += static_cast<char>(hold | v);
        break;
    }
    ++k;
  }
  return out;
}
