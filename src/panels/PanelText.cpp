// PanelText.cpp: text, number and file-name helpers shared by the panel and size-standard files.
#include "panels/PanelText.h"

#include <charconv>
#include <filesystem>
#include <system_error>

#include "core/TextUtils.h"

namespace fs = std::filesystem;

namespace paneltext {

namespace {

// Supplies the text, number and file-name rules that other panel code builds on, partly by
// wrapping the global helpers of the same name. Case folding goes through one ASCII-only function,
// so comparisons don't depend on the locale. Names are first cleaned character by character, and
// the finished path is then checked against its folder. The functions keep no state, so they can
// be called in any order.
char UpperChar(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

std::string Trim(std::string_view text) {
  // Bytes are compared as unsigned, so UTF-8 bytes above 127 are not taken for negative values and
  // trimmed.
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
  // An empty part is found in every text.
  return UpperAscii(text).find(UpperAscii(part)) != std::string::npos;
}

bool ParseInteger(std::string_view text, int32_t& value) {
  try {
    // A throw comes before the assignment, which leaves value unchanged; exceptions other than
    // EConvertError pass through.
    value = StringToInteger(std::string(text));
    return true;
  } catch (const EConvertError&) {
    return false;
  }
}

bool ParseFloat(std::string_view text, double& value) {
  try {
    value = StringToFloat(std::string(text));
    return true;
  } catch (const EConvertError&) {
    return false;
  }
}

// The leading :: selects the global function; without it the call would find this one and recurse.
std::string FormatFloatFixed(double value, int decimals) { return ::FormatFloatFixed(value, decimals); }

std::string FormatGeneral15(double value) {
  char buf[64];
  // std::to_chars ignores the locale, so the decimal separator is a point everywhere.
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
  if (res.ec != std::errc()) return "0";
  return std::string(buf, res.ptr);
}

std::string EscapeXmlText(std::string_view text) { return ::EscapeXmlText(std::string(text)); }

std::string ReplaceNonWordChars(std::string text, char replacement) {
  ::ReplaceNonWordChars(text.data(), replacement);
  return text;
}

std::string SafeFileNamePart(std::string_view name) {
  std::string out(name);
  for (char& c : out) {
    // Without the cast, bytes above 127 could be negative and fall under the control-character
    // test.
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 32 || u == 127 || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' ||
        c == '"' || c == '<' || c == '>' || c == '|')
      c = '_';
  }
  // The length is unchanged and dots stay: "A/B:1" becomes "A_B_1", but ".." remains "..".
  return out;
}

bool IsDirectlyInside(const std::string& folder, const std::string& path) {
  if (folder.empty() || path.empty() || path.find('\0') != std::string::npos) return false;
  fs::path f = fs::path(folder).lexically_normal();
  fs::path p = fs::path(path).lexically_normal();
  // A folder given as "lib/" has an empty last part; dropping it gives "lib", the form parent_path
  // returns below.
  if (f.has_filename() == false) f = f.parent_path();
  std::string leaf = p.filename().string();
  if (leaf.empty() || leaf == "." || leaf == "..") return false;
  // "lib/../x.xml" normalises to "x.xml", whose parent is empty and not "lib", so it is refused.
  // Links are not resolved.
  return p.parent_path() == f;
}

bool FileExists(const std::string& path) {
  std::error_code ec;
  // symlink_status looks at the link itself, so a link with a missing target still counts as
  // existing.
  return fs::exists(fs::symlink_status(path, ec));
}

std::string MakeUniqueFileName(const std::string& path) { return ::MakeUniqueFileName(path); }

}  // namespace paneltext
