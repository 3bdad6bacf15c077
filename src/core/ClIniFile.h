// ClIniFile.h: the INI file class behind the settings file, run templates and every other INI file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Keeps the whole file in memory, in file order, so a rewrite leaves unknown keys, comments and
// blank lines where they were. Section and key names compare without regard to ASCII case.
// Changes reach the disk only through UpdateFile, which writes CR LF lines atomically.
// Number texts are locale-independent: "." is always the decimal separator.
class ClIniFile {
 public:
  // Longest value text a read returns; longer values are cut.
  static constexpr size_t kMaxValueLength = 2047;

  // Reads the file when it exists. A missing file (or missing folder) gives an empty file;
  // a file that exists but cannot be read gives an empty file and a LoadError, and
  // UpdateFile then refuses to overwrite it.
  explicit ClIniFile(std::string fileName);

  const std::string& FileName() const { return fileName_; }
  const std::string& LoadError() const { return loadError_; }
  // True when something was written since the last load or UpdateFile.
  bool IsModified() const { return modified_; }

  // Reads give the default when the section or key is missing; an existing key with an empty
  // value reads as "" for strings and as the default for numbers.
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view defaultValue) const;
  // Decimal, or hexadecimal after "0x"/"0X"; a text that is not a whole 32-bit number gives
  // the default.
  int ReadInteger(std::string_view section, std::string_view key, int defaultValue) const;
  // Read as an integer; any nonzero value is true.
  bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;
  // "." decimal separator and an optional exponent; anything else (a decimal comma, trailing
  // text, infinities) gives the default.
  double ReadFloat(std::string_view section, std::string_view key, double defaultValue) const;

  // CR and LF inside names and values become blanks so a value cannot add lines to the file.
  // A new key goes after the last line of its section, a new section at the end of the file.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view key, int value);
  void WriteBool(std::string_view section, std::string_view key, bool value);
  // General format with 15 significant digits: 0.33 -> "0.33", 1e20 -> "1E20".
  void WriteFloat(std::string_view section, std::string_view key, double value);

  bool SectionExists(std::string_view section) const;
  bool ValueExists(std::string_view section, std::string_view key) const;
  // Section names in file order.
  std::vector<std::string> ReadSections() const;
  // Key names of a section in file order (a line without "=" counts as a key).
  std::vector<std::string> ReadSection(std::string_view section) const;
  // The section's lines as "key=value" (a line without "=" as it is), in file order;
  // comment and blank lines are left out.
  std::vector<std::string> ReadSectionValues(std::string_view section) const;

  // Removes every section of that name with all its lines.
  void EraseSection(std::string_view section);
  // Like EraseSection followed by writes of new keys, except that the section keeps its place
  // in the file; the header stays even when nothing is written afterwards.
  void ClearSection(std::string_view section);
  void DeleteKey(std::string_view section, std::string_view key);

  // The file as UpdateFile writes it.
  std::string Text() const;
  // Writes the file when it was modified (FileIO::WriteAtomically). False with a reason when
  // the file cannot be written, is read-only for this user, or could not be read when it was
  // loaded; the changes are then still held in memory.
  bool UpdateFile(std::string& error);

  // Locale-independent number texts of the value forms above.
  static std::string FormatFloat(double value);
  static bool ParseInteger(std::string_view text, int& value);
  static bool ParseFloat(std::string_view text, double& value);

 private:
  struct Line {
    std::string raw;    // the line as read; empty for lines built here
    std::string key;    // key lines only
    std::string value;  // key lines only
    bool isKey = false;
    bool hasEquals = false;
    bool rebuilt = false;  // written since load: Text() builds it from key and value
    bool IsBlank() const { return !isKey && raw.find_first_not_of(" \t") == std::string::npos; }
  };
  struct Section {
    std::string name;
    std::string rawHeader;  // empty for a section created here
    std::vector<Line> lines;
  };

  void Parse(std::string_view text);
  Section* FindSection(std::string_view name);
  const Section* FindSection(std::string_view name) const;
  static Line* FindKey(Section& section, std::string_view key);
  static const Line* FindKey(const Section& section, std::string_view key);
  const std::string* FindValue(std::string_view section, std::string_view key) const;

  std::string fileName_;
  std::string loadError_;
  std::vector<Line> preamble_;  // lines before the first section: kept, never looked up
  std::vector<Section> sections_;
  bool modified_ = false;
  bool hasBom_ = false;
};

// A string list kept in a section of its own. Reading yields, for each line of the section in
// file order, the text after its first "=" (the whole line when there is none); key names are
// not looked at. A missing section gives an empty list. False only for a null file.
bool ReadIniValueList(const ClIniFile* ini, std::string_view section,
                      std::vector<std::string>& values);
// Replaces the section's lines by Value0, Value1, ... for the elements in order; an empty list
// erases the section. The section keeps its place in the file. False only for a null file.
bool WriteIniValueList(ClIniFile* ini, std::string_view section,
                       const std::vector<std::string>& values);
