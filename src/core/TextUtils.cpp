// TextUtils.cpp: strict number parsing, fixed-decimal formatting, short strings, split/join, escaping.
#include "core/TextUtils.h"

#include <locale.h>
#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <charconv>
#include <climits>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

// strtol/strtod semantics without the process locale: the GUI sets one, and a decimal comma
// must never be accepted or produced.
locale_t CLocale() {
  // Created on the first call and kept for the life of the process, so each conversion reuses the
  // same locale object.
  static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return loc;
}

// Only spaces may follow a number.
bool OnlyBlanksFrom(const char* p) {
  while (*p == ' ') ++p;
  return *p == '\0';
}

// The unsigned parameter keeps bytes 128 to 255 above the limit; as negative chars they would be
// trimmed, cutting UTF-8 letters off the ends.
bool IsTrimmed(unsigned char c) { return c <= 32; }

std::string Trim(const char* begin, const char* end) {
  while (begin < end && IsTrimmed(static_cast<unsigned char>(*begin))) ++begin;
  while (end > begin && IsTrimmed(static_cast<unsigned char>(end[-1]))) --end;
  return std::string(begin, end);
}

constexpr short kMaxShortStringLength = 6399;

}  // namespace

int StringToInteger(const char* text) {
  if (!text) throw EStringToIntegerConvertError("");
  char* end = nullptr;
  long value = strtol_l(text, &end, 0, CLocale());
  // The end == text test catches empty and blank input, which OnlyBlanksFrom alone would accept as
  // 0. "12 " passes, "12a" throws.
  if (end == text || !OnlyBlanksFrom(end)) throw EStringToIntegerConvertError(text);
  // Where long has 64 bits, the value can exceed int without strtol_l limiting it: 99999999999
  // comes out as 2147483647.
  return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

int StringToInteger(const std::string& text) { return StringToInteger(text.c_str()); }

double StringToFloat(const char* text) {
  if (!text) throw EStringToFloatConvertError("");
  char* end = nullptr;
  double value = strtod_l(text, &end, CLocale());
  if (end == text || !OnlyBlanksFrom(end)) throw EStringToFloatConvertError(text);
  return value;
}

double StringToFloat(const std::string& text) { return StringToFloat(text.c_str()); }

std::string FormatFloatFixed(double value, int decimals) {
  decimals = std::clamp(decimals, 0, 7);
  // The addend ends up as 10 to the power -(decimals + 4). For 2 decimals it is 0.000001, so 2.345
  // is formatted as 2.345001 and gives "2.35". It is added to negative values too, moving them
  // towards zero: -2.345 gives "-2.34".
  double addend = 1.0;
  for (int i = 0; i < decimals + 4; ++i) addend *= 0.1;
  // Up to 309 integer digits, 7 decimals, sign and point.
  char buf[340];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value + addend, std::chars_format::fixed,
                                 decimals);
  if (ec != std::errc()) return std::string();
  // to_chars writes no terminator, so the text is bounded by the end pointer it returned.
  return std::string(buf, end);
}

short WriteShortString(ClByteWriter& out, const std::string& s) {
  const short n = static_cast<short>(std::min<size_t>(s.size(), SHRT_MAX));
  out.I16(n);
  if (n >= 1 && n <= kMaxShortStringLength) out.Raw(s.data(), static_cast<size_t>(n));
  return n;
}

short ReadShortString(ClByteReader& in, std::string& s) {
  const short n = in.I16();
  // The length is checked against the remaining bytes before s is touched. The length is returned
  // in every case, so a positive result alone does not show that s was filled.
  if (n >= 1 && n <= kMaxShortStringLength && in.CanRead(static_cast<uint64_t>(n)))
    s = in.RawString(static_cast<size_t>(n));
  else if (n >= 1 && n <= kMaxShortStringLength)
    in.Fail();
  return n;
}

int SplitByDelimiters(const char* text, const char* delimiters, std::vector<std::string>& parts,
                      bool keepEmpty) {
  parts.clear();
  if (!text) return 0;
  if (!delimiters) delimiters = "";
  // strchr also finds the terminating zero of its set, so '\0' has to be excluded or the end of
  // the text would count as a delimiter.
  auto isDelimiter = [delimiters](char c) { return c != '\0' && std::strchr(delimiters, c); };
  const char* p = text;
  bool afterDelimiterOrStart = true;
  for (;;) {
    const char c = *p;
    const bool atEnd = c == '\0' || c == '\n';
    if (atEnd || isDelimiter(c)) {
      // With keepEmpty, ",a," gives "", "a" and "", and an empty text gives one empty part. The
      // end is handled here before the loop breaks, so a trailing delimiter still yields its part.
      if (keepEmpty && afterDelimiterOrStart) parts.emplace_back();
      if (atEnd) break;
      afterDelimiterOrStart = true;
      ++p;
      continue;
    }
    const char* start = p;
    while (*p != '\0' && *p != '\n' && !isDelimiter(*p)) ++p;
    // A run of blanks between delimiters is trimmed to an empty part and is added even without
    // keepEmpty.
    parts.push_back(Trim(start, p));
    afterDelimiterOrStart = false;
  }
  return static_cast<int>(parts.size());
}

void SplitAtSeparator(const char* text, const char* separator, std::string& before,
                      std::string& after) {
  const std::string whole = text ? text : "";
  // An empty separator is found at position 0, which leaves before empty and puts the whole text
  // in after.
  const size_t at = separator ? whole.find(separator) : std::string::npos;
  if (at == std::string::npos) {
    before = whole;
    after.clear();
    return;
  }
  before = whole.substr(0, at);
  after = whole.substr(at + std::strlen(separator));
}

void JoinWithSeparator(char* buffer, int size, const char* separator, const std::string& left,
                       const std::string& right) {
  if (!buffer || size <= 0) return;
  // The zero fill also supplies the terminator, since at most size - 1 bytes are copied over it.
  std::memset(buffer, 0, static_cast<size_t>(size));
  if (left.empty() && right.empty()) return;
  const std::string sep = separator ? separator : "";
  // With size 10 and separator "/", left gets up to 5 characters and right up to 10 - 1 - 5 - 1 =
  // 3. The half stays reserved for left even when left is shorter, so right is still cut to 3.
  const int half = size / 2;
  std::string result = left.substr(0, static_cast<size_t>(half)) + sep;
  // One byte is kept for the terminator: a full field without one ran into the next field.
  const int rest = size - 1 - half - static_cast<int>(sep.size());
  if (rest > 0) result += right.substr(0, static_cast<size_t>(rest));
  // Needed when the separator is itself too long for the room behind left.
  const size_t count = std::min(result.size(), static_cast<size_t>(size - 1));
  std::memcpy(buffer, result.data(), count);
}

std::string AsSentence(const std::string& reason) {
  if (reason.empty()) return reason;
  std::string text = reason;
  text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  return text + ".";
}

std::string ReplaceAllText(const char* text, const char* find, const char* replacement) {
  if (!text) return std::string();
  // An empty find would match at every position without moving p, so the loop would never end.
  if (!find || !*find) return text;
  const size_t findLen = std::strlen(find);
  const char* repl = replacement ? replacement : "";
  std::string out;
  for (const char* p = text; *p;) {
    if (std::strncmp(p, find, findLen) == 0) {
      out += repl;
      p += findLen;
    } else {
      out += *p++;
    }
  }
  return out;
}

std::string EscapeXmlText(const std::string& text) {
  // "&" must go first: replaced later, it would hit the ampersands of the other entities and turn
  // "&lt;" into "&amp;lt;".
  std::string s = ReplaceAllText(text.c_str(), "&", "&amp;");
  s = ReplaceAllText(s.c_str(), ">", "&gt;");
  s = ReplaceAllText(s.c_str(), "<", "&lt;");
  s = ReplaceAllText(s.c_str(), "'", "&apos;");
  return ReplaceAllText(s.c_str(), "\"", "&quot;");
}

void ReplaceNonWordChars(char* text, char replacement) {
  if (!text) return;
  for (; *text; ++text) {
    const unsigned char c = static_cast<unsigned char>(*text);
    const bool word = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                      (c >= '0' && c <= '9') || c == '_';
    // Works byte by byte, so a UTF-8 letter of two bytes becomes two replacement characters.
    if (!word) *text = replacement;
  }
}

void ReplaceInvalidFileNameChars(char* text, char replacement) {
  if (!text) return;
  for (; *text; ++text)
    if (std::strchr("\\/:*?\"<>|", *text)) *text = replacement;
}

void StripCharacters(std::string& text, const char* set) {
  if (!set || !*set) return;
  // Zero bytes inside text are kept; without the first test strchr would match them against the
  // end of set.
  std::erase_if(text, [set](char c) { return c != '\0' && std::strchr(set, c); });
}

void SplitLettersAndDigits(const std::string& text, std::string& letters, std::string& digits) {
  for (char ch : text) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
      letters += ch;
    else if (c >= '0' && c <= '9')
      digits += ch;
  }
}

std::string MakeUniqueFileName(const std::string& path) {
  // symlink_status: a dangling link is a taken name too, not one to write through.
  auto taken = [](const std::string& p) {
    // The overload with an error code reports a failed lookup without throwing.
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(p, ec));
  };
  if (!taken(path)) return path;
  const size_t slash = path.find_last_of('/');
  const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  size_t dot = path.find_last_of('.');
  // A "." in a folder name is no extension: "/a.b/file" becomes "/a.b/file_1", while "/d/x.txt"
  // becomes "/d/x_1.txt".
  if (dot == std::string::npos || dot < nameStart) dot = path.size();
  for (int n = 1; n <= 999; ++n) {
    std::string candidate = path.substr(0, dot) + "_" + std::to_string(n) + path.substr(dot);
    if (!taken(candidate)) return candidate;
  }
  return std::string();
}
