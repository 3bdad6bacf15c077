// PanelText.cpp: text, number and file-name helpers shared by the panel and size-standard files.
#include "panels/PanelText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <system_error>

namespace fs = std::filesystem;

namespace paneltext {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string_view SkipBlanks(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && IsBlank(s[i])) ++i;
  return s.substr(i);
}

bool OnlyBlanks(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return IsBlank(c); });
}

char UpperChar(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

std::string Trim(std::string_view text) {
  size_t b = 0, e = text.size();
  while (b < e && static_cast<unsigned char>(text[b]) < 33) ++b;
  while (e > b && static_cast<unsigned char>(text[e - 1]) < 33) --e;
  return std::string(text.substr(b, e - b));
}

std::string UpperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = UpperChar(c);
  return out;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (UpperChar(a[i]) != UpperChar(b[i])) return false;
  return true;
}

bool ContainsNoCase(std::string_view text, std::string_view part) {
  return UpperAscii(text).find(UpperAscii(part)) != std::string::npos;
}

bool ParseInteger(std::string_view text, int32_t& value) {
  std::string_view s = SkipBlanks(text);
  bool negative = false;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  int base = 10;
  if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X') && s.size() > 2 &&
      std::isxdigit(static_cast<unsigned char>(s[2]))) {
    base = 16;
    s.remove_prefix(2);
  } else if (s.size() >= 2 && s[0] == '0') {
    base = 8;
  }
  uint64_t magnitude = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), magnitude, base);
  if (end == s.data()) return false;
  if (!OnlyBlanks(std::string_view(end, static_cast<size_t>(s.data() + s.size() - end)))) return false;
  int64_t v;
  if (ec == std::errc::result_out_of_range || magnitude > uint64_t(1) << 32)
    v = negative ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
  else
    v = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
  v = std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
  value = static_cast<int32_t>(v);
  return true;
}

bool ParseFloat(std::string_view text, double& value) {
  std::string_view s = SkipBlanks(text);
  if (!s.empty() && s[0] == '+') s.remove_prefix(1);
  double v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  if (end == s.data() || (ec != std::errc() && ec != std::errc::result_out_of_range)) return false;
  if (!OnlyBlanks(std::string_view(end, static_cast<size_t>(s.data() + s.size() - end)))) return false;
  value = v;
  return true;
}

std::string FormatFloatFixed(double value, int decimals) {
  decimals = std::clamp(decimals, 0, 7);
  double v = value + std::pow(10.0, -(decimals + 4));
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  if (res.ec != std::errc()) return "0";
  return std::string(buf, res.ptr);
}

std::string FormatGeneral15(double value) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
  if (res.ec != std::errc()) return "0";
  return std::string(buf, res.ptr);
}

std::string EscapeXmlText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '>': out += "&gt;"; break;
      case '<': out += "&lt;"; break;
      case '\'': out += "&apos;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string ReplaceNonWordChars(std::string text, char replacement) {
  for (char& c : text) {
    bool word = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (!word) c = replacement;
  }
  return text;
}

std::string SafeFileNamePart(std::string_view name) {
  std::string out(name);
  for (char& c : out) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 32 || u == 127 || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' ||
        c == '"' || c == '<' || c == '>' || c == '|')
      c = '_';
  }
  return out;
}

bool IsDirectlyInside(const std::string& folder, const std::string& path) {
  if (folder.empty() || path.empty() || path.find('\0') != std::string::npos) return false;
  fs::path f = fs::path(folder).lexically_normal();
  fs::path p = fs::path(path).lexically_normal();
  if (f.has_filename() == false) f = f.parent_path();
  std::string leaf = p.filename().string();
  if (leaf.empty() || leaf == "." || leaf == "..") return false;
  return p.parent_path() == f;
}

bool FileExists(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

std::string MakeUniqueFileName(const std::string& path) {
  if (!FileExists(path)) return path;
  fs::path p(path);
  std::string stem = (p.parent_path() / p.stem()).string();
  std::string ext = p.extension().string();
  for (int n = 1; n <= 999; ++n) {
    std::string candidate = stem + "_" + std::to_string(n) + ext;
    if (!FileExists(candidate)) return candidate;
  }
  return {};
}

}  // namespace paneltext
