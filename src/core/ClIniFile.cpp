// ClIniFile.cpp: parsing, lookup and rewriting of INI files held in memory.
#include "core/ClIniFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/FileIO.h"

namespace {

// A settings or template file is a few kilobytes; anything near this is not one of ours.
constexpr uint64_t kMaxIniBytes = uint64_t(64) << 20;
constexpr const char* kUtf8Bom = "\xEF\xBB\xBF";

// Works on ASCII letters alone, whatever the locale; bytes of a UTF-8 sequence pass through
// unchanged.
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// Backs the section and key lookups, so "Print" and "PRINT" are the same name; letters outside
// ASCII must match byte for byte.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}

// Returns a view into the caller's text, so copy the result before that text goes away. Text made
// up of blanks gives an empty view.
std::string_view Trim(std::string_view s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string_view::npos) return {};
  size_t e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

// A line break inside a name or value would let it forge further lines.
std::string OneLine(std::string_view s) {
  std::string out(s);
  // One space per character keeps the length, so "a\r\nb" becomes "a", two spaces, "b".
  for (char& c : out)
    if (c == '\r' || c == '\n') c = ' ';
  return out;
}

}  // namespace

// Loads the file into memory once. A missing file or folder counts as an empty settings file, with
// no error recorded, so a later UpdateFile can create it; a stat failure of another kind sets
// loadError_, which makes UpdateFile refuse to write.
ClIniFile::ClIniFile(std::string fileName) : fileName_(std::move(fileName)) {
  if (fileName_.empty()) return;
  struct stat st {};
  if (::stat(fileName_.c_str(), &st) != 0) {
    if (errno != ENOENT && errno != ENOTDIR)
      loadError_ = "cannot open '" + fileName_ + "': " + std::strerror(errno);
    return;
  }
  std::vector<uint8_t> bytes;
  if (!FileIO::ReadAll(fileName_, bytes, loadError_, kMaxIniBytes)) return;
  Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// Splits the text into a preamble (lines before the first header) and sections. Line order and raw
// text are kept, so that Text can return untouched lines as they were read.
void ClIniFile::Parse(std::string_view text) {
  // Windows editors may start the file with a UTF-8 byte order mark; it would hide the first
  // section header. It is kept for the rewrite.
  if (text.substr(0, 3) == kUtf8Bom) {
    hasBom_ = true;
    text.remove_prefix(3);
  }
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    std::string_view raw = text.substr(pos, end == std::string_view::npos ? end : end - pos);
    pos = end == std::string_view::npos ? text.size() : end + 1;
    // CRLF and LF files parse alike; Text puts CRLF back on output.
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);

    std::string_view t = Trim(raw);
    if (!t.empty() && t.front() == '[') {
      // A header without "]" still opens a section: "[Print" is named "Print". Text after the "]"
      // is left out of the name but survives in rawHeader.
      size_t close = t.find(']');
      Section s;
      s.name = std::string(Trim(t.substr(1, close == std::string_view::npos ? close : close - 1)));
      s.rawHeader = std::string(raw);
      sections_.push_back(std::move(s));
      continue;
    }
    Line line;
    line.raw = std::string(raw);
    // Blank lines and ";" comments are stored with isKey false, so lookups skip them but the
    // rewrite keeps them.
    if (!t.empty() && t.front() != ';') {
      line.isKey = true;
      size_t eq = t.find('=');
      line.hasEquals = eq != std::string_view::npos;
      // Without "=", eq is npos and the whole trimmed line becomes the key, with an empty value.
      // With several, the first one splits: "a = b = c" gives key "a" and value "b = c".
      line.key = std::string(Trim(t.substr(0, eq)));
      if (line.hasEquals) line.value = std::string(Trim(t.substr(eq + 1)));
    }
    (sections_.empty() ? preamble_ : sections_.back().lines).push_back(std::move(line));
  }
}

// The first section of a name wins, so lookups do not see keys of a later duplicate. The pointer
// goes into sections_ and is invalid once a section is added or removed.
ClIniFile::Section* ClIniFile::FindSection(std::string_view name) {
  for (Section& s : sections_)
    if (SameName(s.name, name)) return &s;
  return nullptr;
}

const ClIniFile::Section* ClIniFile::FindSection(std::string_view name) const {
  for (const Section& s : sections_)
    if (SameName(s.name, name)) return &s;
  return nullptr;
}

// Among duplicate keys the first one is read and changed.
ClIniFile::Line* ClIniFile::FindKey(Section& section, std::string_view key) {
  for (Line& l : section.lines)
    if (l.isKey && SameName(l.key, key)) return &l;
  return nullptr;
}

const ClIniFile::Line* ClIniFile::FindKey(const Section& section, std::string_view key) {
  for (const Line& l : section.lines)
    if (l.isKey && SameName(l.key, key)) return &l;
  return nullptr;
}

// Null means that the section or key is absent. A key that is present but empty, or lacks "=",
// gives a pointer to an empty string, so ReadString then returns "" and not its default.
const std::string* ClIniFile::FindValue(std::string_view section, std::string_view key) const {
  const Section* s = FindSection(section);
  if (!s) return nullptr;
  const Line* l = FindKey(*s, key);
  return l ? &l->value : nullptr;
}

std::string ClIniFile::ReadString(std::string_view section, std::string_view key,
                                  std::string_view defaultValue) const {
  const std::string* v = FindValue(section, key);
  if (!v) return std::string(defaultValue);
  // The cut applies to the returned copy; the stored value keeps its full length for the rewrite.
  return v->substr(0, kMaxValueLength);
}

// Empty text, trailing characters ("12px") and values out of range give the default, not a partial
// number.
int ClIniFile::ReadInteger(std::string_view section, std::string_view key,
                           int defaultValue) const {
  const std::string* v = FindValue(section, key);
  int value = 0;
  if (!v || !ParseInteger(std::string_view(*v).substr(0, kMaxValueLength), value))
    return defaultValue;
  return value;
}

// Any integer but 0 counts as true; words such as "yes" are not integers and give the default.
bool ClIniFile::ReadBool(std::string_view section, std::string_view key,
                         bool defaultValue) const {
  return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

double ClIniFile::ReadFloat(std::string_view section, std::string_view key,
                            double defaultValue) const {
  const std::string* v = FindValue(section, key);
  double value = 0;
  if (!v || !ParseFloat(std::string_view(*v).substr(0, kMaxValueLength), value))
    return defaultValue;
  return value;
}

// Changes the copy in memory; UpdateFile brings it to disk. Names and value are cleaned first, so
// the lookup and the comparison below use the same text that would be stored.
void ClIniFile::WriteString(std::string_view section, std::string_view key,
                            std::string_view value) {
  std::string sec = OneLine(section), k = OneLine(key), v = OneLine(value);
  Section* s = FindSection(sec);
  if (!s) {
    // A blank line between sections, as the file's other writers leave it.
    std::vector<Line>& last = sections_.empty() ? preamble_ : sections_.back().lines;
    // The first section of an empty file gets no blank line above it.
    bool hasContent = !sections_.empty() || !preamble_.empty();
    if (hasContent && (last.empty() || !last.back().IsBlank())) last.push_back(Line{});
    sections_.push_back(Section{sec, {}, {}});
    // Taken after the push_back, which may move the whole vector. The empty raw header makes Text
    // build "[name]".
    s = &sections_.back();
  }
  if (Line* l = FindKey(*s, k)) {
    // An equal value leaves the line's spacing and modified_ alone, so saving unchanged settings
    // causes no rewrite. A key without "=" still goes on, even for an empty value, to gain its
    // "=".
    if (l->value == v && l->hasEquals) return;
    l->value = v;
    l->hasEquals = true;
    // From now on Text prints key=value in place of the raw line: "Width = 5" set to 6 becomes
    // "Width=6", with the key spelled as in the file.
    l->rebuilt = true;
    modified_ = true;
    return;
  }
  // After the last non-blank line, so the blank line that ends the section stays at its end.
  size_t at = s->lines.size();
  while (at > 0 && s->lines[at - 1].IsBlank()) --at;
  Line l;
  l.isKey = l.hasEquals = l.rebuilt = true;
  l.key = k;
  l.value = v;
  // With the lines "a=1", "b=2" and a blank, at has moved from 3 to 2 and the new key lands
  // between "b=2" and the blank.
  s->lines.insert(s->lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(l));
  modified_ = true;
}

void ClIniFile::WriteInteger(std::string_view section, std::string_view key, int value) {
  WriteString(section, key, std::to_string(value));
}

void ClIniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

// Stores up to 15 significant digits, so a float widened to double shows its rounding: 0.2f is
// written as 0.200000002980232.
void ClIniFile::WriteFloat(std::string_view section, std::string_view key, double value) {
  WriteString(section, key, FormatFloat(value));
}

bool ClIniFile::SectionExists(std::string_view section) const {
  return FindSection(section) != nullptr;
}

bool ClIniFile::ValueExists(std::string_view section, std::string_view key) const {
  return FindValue(section, key) != nullptr;
}

std::vector<std::string> ClIniFile::ReadSections() const {
  std::vector<std::string> names;
  for (const Section& s : sections_) names.push_back(s.name);
  return names;
}

std::vector<std::string> ClIniFile::ReadSection(std::string_view section) const {
  std::vector<std::string> keys;
  if (const Section* s = FindSection(section))
    for (const Line& l : s->lines)
      if (l.isKey) keys.push_back(l.key);
  return keys;
}

// Lines without "=" come back as the bare key, which ReadIniValueList takes as a value. Values are
// not cut to kMaxValueLength here.
std::vector<std::string> ClIniFile::ReadSectionValues(std::string_view section) const {
  std::vector<std::string> lines;
  if (const Section* s = FindSection(section))
    for (const Line& l : s->lines)
      if (l.isKey) lines.push_back(l.hasEquals ? l.key + "=" + l.value : l.key);
  return lines;
}

// Removes all sections of the name, with their comments; dropping just the first would bring a
// later duplicate into view.
void ClIniFile::EraseSection(std::string_view section) {
  size_t before = sections_.size();
  std::erase_if(sections_, [&](const Section& s) { return SameName(s.name, section); });
  if (sections_.size() != before) modified_ = true;
}

// Empties the section but keeps its header, its place in the file and the blank lines at its end.
// A missing section is not created.
void ClIniFile::ClearSection(std::string_view section) {
  Section* first = FindSection(section);
  if (!first) return;
  size_t blanks = 0;
  while (blanks < first->lines.size() && first->lines[first->lines.size() - 1 - blanks].IsBlank())
    ++blanks;
  if (blanks != first->lines.size()) modified_ = true;
  first->lines.erase(first->lines.begin(),
                     first->lines.end() - static_cast<std::ptrdiff_t>(blanks));
  // Later sections of the same name would otherwise hold lines the caller meant to drop.
  size_t index = static_cast<size_t>(first - sections_.data());
  size_t before = sections_.size();
  // Runs backwards so that an erase does not shift entries still to be checked, and stops before
  // index, which keeps the first section.
  for (size_t i = sections_.size(); i-- > index + 1;)
    if (SameName(sections_[i].name, section))
      sections_.erase(sections_.begin() + static_cast<std::ptrdiff_t>(i));
  if (sections_.size() != before) modified_ = true;
}

void ClIniFile::DeleteKey(std::string_view section, std::string_view key) {
  Section* s = FindSection(section);
  if (!s) return;
  for (auto it = s->lines.begin(); it != s->lines.end(); ++it) {
    if (it->isKey && SameName(it->key, key)) {
      // The erase invalidates the iterator, so the loop must end here.
      s->lines.erase(it);
      modified_ = true;
      return;
    }
  }
}

// Each line ends in CRLF, so a file read with LF endings is converted by its first rewrite.
std::string ClIniFile::Text() const {
  std::string out = hasBom_ ? kUtf8Bom : "";
  auto put = [&out](const Line& l) {
    if (l.rebuilt)
      out += l.key + "=" + l.value;
    else
      out += l.raw;
    out += "\r\n";
  };
  for (const Line& l : preamble_) put(l);
  for (const Section& s : sections_) {
    out += s.rawHeader.empty() ? "[" + s.name + "]" : s.rawHeader;
    out += "\r\n";
    for (const Line& l : s.lines) put(l);
  }
  return out;
}

bool ClIniFile::UpdateFile(std::string& error) {
  if (!loadError_.empty()) {
    // Overwriting a file we could not read would lose whatever it holds.
    error = loadError_;
    return false;
  }
  // Without changes the disk is not touched, and a missing file is not created.
  if (!modified_) return true;
  // The rename of an atomic save would replace a file the user made read-only.
  if (::access(fileName_.c_str(), F_OK) == 0 && ::access(fileName_.c_str(), W_OK) != 0) {
    error = "read-only file '" + fileName_ + "'";
    return false;
  }
  if (!FileIO::WriteAtomically(fileName_, Text(), error)) return false;
  // Reached after a successful write alone; after a failure the changes stay marked and a later
  // call tries again.
  modified_ = false;
  return true;
}

// Takes the rounded digits and exponent apart and lays them out again: 1234.5 gives digits "12345"
// and exponent 3, hence "1234.5".
std::string ClIniFile::FormatFloat(double value) {
  // ParseFloat rejects these words, so ReadFloat returns its default for them.
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  // Negative zero also compares equal to 0 and loses its sign.
  if (value == 0) return "0";
  // Round to 15 significant digits first; the layout depends on the rounded exponent.
  char buf[64];
  // One digit before the point and 14 after it make the 15. Rounding can raise the exponent:
  // 999999999999999.9 becomes 1.00000000000000e+15 and is then written as "1E15".
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
  std::string_view sci(buf, static_cast<size_t>(res.ptr - buf));
  bool negative = sci.front() == '-';
  if (negative) sci.remove_prefix(1);
  size_t ePos = sci.find('e');
  std::string digits;
  for (char c : sci.substr(0, ePos))
    if (c != '.') digits += c;
  int exponent = 0;
  std::string_view expText = sci.substr(ePos + 1);
  // from_chars does not accept a leading plus sign.
  if (!expText.empty() && expText.front() == '+') expText.remove_prefix(1);
  std::from_chars(expText.data(), expText.data() + expText.size(), exponent);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string out = negative ? "-" : "";
  // Exponents from -4 to 14 get plain decimals; 0.000015 has exponent -5 and becomes "1.5E-5".
  if (exponent >= 15 || exponent < -4) {
    out += digits[0];
    if (digits.size() > 1) out.append(".").append(digits, 1);
    out.append("E").append(std::to_string(exponent));
  } else if (exponent >= 0) {
    size_t intDigits = static_cast<size_t>(exponent) + 1;
    // Zeros dropped from the digits are put back here: 1200 has digits "12" and four integer
    // places, so two zeros follow.
    if (digits.size() <= intDigits) {
      out += digits + std::string(intDigits - digits.size(), '0');
    } else {
      out += digits.substr(0, intDigits) + "." + digits.substr(intDigits);
    }
  } else {
    // For 0.00012 the exponent is -4, so three zeros go between the point and "12".
    out += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  }
  return out;
}

// Succeeds if the whole text is one number that fits in 32 bits; on failure value is left as it
// was.
bool ClIniFile::ParseInteger(std::string_view text, int& value) {
  const char* first = text.data();
  const char* last = text.data() + text.size();
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    uint32_t u = 0;
    auto r = std::from_chars(first + 2, last, u, 16);
    if (r.ec != std::errc() || r.ptr != last) return false;
    // Hex text covers all 32 bits, so "0xFFFFFFFF" reads as -1.
    value = static_cast<int32_t>(u);
    return true;
  }
  // from_chars takes a minus but no plus, so the plus is skipped; "+-5" keeps it and fails.
  if (text.size() > 1 && text[0] == '+' && text[1] != '-') ++first;
  int32_t v = 0;
  auto r = std::from_chars(first, last, v, 10);
  if (r.ec != std::errc() || r.ptr != last || first == last) return false;
  value = v;
  return true;
}

bool ClIniFile::ParseFloat(std::string_view text, double& value) {
  const char* first = text.data();
  const char* last = text.data() + text.size();
  if (text.size() > 1 && text[0] == '+' && text[1] != '-') ++first;
  // Only plain decimal forms; from_chars would also take "inf" and "nan".
  size_t lead = (first != last && *first == '-') ? 1 : 0;
  // Rejects empty text and a lone "-" before first[lead] is read.
  if (first + lead == last) return false;
  char c = first[lead];
  if (!((c >= '0' && c <= '9') || c == '.')) return false;
  double v = 0;
  auto r = std::from_chars(first, last, v, std::chars_format::general);
  // The decimal sign is a point in any locale: "1,5" stops at the comma and fails, as does an
  // overflow such as "1e999".
  if (r.ec != std::errc() || r.ptr != last || !std::isfinite(v)) return false;
  value = v;
  return true;
}

// Values come in file order and the key names are ignored. A null ini leaves the list untouched; a
// missing section empties it and still returns true.
bool ReadIniValueList(const ClIniFile* ini, std::string_view section,
                      std::vector<std::string>& values) {
  if (!ini) return false;
  values.clear();
  for (const std::string& line : ini->ReadSectionValues(section)) {
    // A parsed key holds no "=", so the first one is the separator and the value may contain more.
    size_t eq = line.find('=');
    values.push_back(eq == std::string::npos ? line : line.substr(eq + 1));
  }
  return true;
}

// Writes the keys Value0, Value1 and so on, in list order. An empty list removes the section,
// which reads back as an empty list.
bool WriteIniValueList(ClIniFile* ini, std::string_view section,
                       const std::vector<std::string>& values) {
  if (!ini) return false;
  if (values.empty()) {
    ini->EraseSection(section);
    return true;
  }
  // Without this, a list shrinking from five values to two would keep the old Value2 to Value4.
  ini->ClearSection(section);
  for (size_t i = 0; i < values.size(); ++i)
    ini->WriteString(section, "Value" + std::to_string(i), values[i]);
  return true;
}
