// ClusteringInputText.h: the text rules of saved report files read back as clustering input:
// lines, cells, trace file names, band keys and group labels.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A report file that cannot be opened or read. It is left to the application's general error
// handling, as the text list's load error is.
class EReportFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Largest report file read back: a report of a full plate is a few megabytes.
constexpr unsigned long long kMaxReportFileBytes = 256ull << 20;

// The lines of a report file, held as the file's bytes and where each line starts: a line costs
// 4 bytes beside its text, where a list of strings costs 32 and more (a report of short lines
// cost ten times its size). Lines as ReadListLines cuts them.
class ClReportLines {
 public:
  ClReportLines() = default;
  explicit ClReportLines(std::vector<uint8_t> bytes);
  size_t size() const { return starts_.size(); }
  bool empty() const { return starts_.empty(); }
  // i below size().
  std::string_view operator[](size_t i) const;
  // The file's size in bytes.
  size_t bytes() const { return bytes_.size(); }

 private:
  std::vector<uint8_t> bytes_;
  std::vector<uint32_t> starts_;
};

// The lines of a text file; a line ends at LF, and a CR right before the LF is dropped (a CR LF
// file and an LF file give the same lines). A last line without a line end counts; a file that
// ends with a line end has no empty line after it. Throws EReportFileError naming the file and
// the reason (missing, not a regular file, larger than kMaxReportFileBytes).
ClReportLines ReadReportLines(const std::string& path);
std::vector<std::string> ReadListLines(const std::string& path);
// Line i of a list, "" outside it.
const std::string& ReadListLine(const std::vector<std::string>& list, int i);
std::string_view ReadListLine(const ClReportLines& list, int i);

// The cells of a line: maximal runs of characters other than tab (empty cells produce nothing).
std::vector<std::string> LineCells(std::string_view line);
// The cells of one line split once, as far as they are asked for: a report's header, read for
// every sample of the report, was split whole for each one (a header of 2,000,000 cells and 400
// samples: 74 s). Views into the line, which must outlive this.
class ClLineCells {
 public:
  // fields: every text up to a tab, empty between two tabs, and a last one not followed by a
  // tab (as a marker table's header is read); otherwise the cells of LineCells.
  explicit ClLineCells(std::string_view line = {}, bool fields = false) : line_(line), fields_(fields) {}
  // The first n (fewer when the line holds fewer).
  std::vector<std::string> First(size_t n);

 private:
  std::string_view line_;
  bool fields_;
  size_t next_ = 0;
  std::vector<std::string_view> split_;
};

// The first cell starting at or after `position` (0-based), and where it ends; "" when none.
std::string NextCell(std::string_view line, size_t position, size_t* end = nullptr);

// At least 5 characters, ending in ".fsa" or ".scf" in any letter case.
bool IsTraceFileName(std::string_view text);
// A trace file name of at least minLength characters.
bool IsTraceFileNameOf(std::string_view text, size_t minLength);
// text ends with suffix.
bool EndsWith(std::string_view text, std::string_view suffix);
// The text up to and including its first ':' is exactly prefix (prefix ends in ':').
bool HasColonPrefix(std::string_view text, std::string_view prefix);

// The style line: the first line whose text up to and including its first ':' is
// "Report Style:"; -1 when there is none.
int FindStyleLine(const std::vector<std::string>& list);
int FindStyleLine(const ClReportLines& list);
// The text after the first ':' of a style line, its leading blank kept (" Bin Table").
std::string StyleOfLine(std::string_view line);
// The kind text of a style text (" Bin Table" -> "Bin Table File"), matched exactly; "" for a
// style outside the table.
std::string KindOfStyle(const std::string& style);

// Digits and dots only, and a number: "." and "1.2.3" are not numeric (our choice), "" neither.
bool IsNumericText(const std::string& text);
// marker + "_" + allele; a numeric allele below 100 gets one leading "0" when pad is set.
std::string BandKey(const std::string& marker, const std::string& allele, bool pad = true);
// The label up to and including its first '$', then one blank; "" without a '$'.
std::string GroupLabelHead(const std::string& label);
// The group label: each name followed by " $ " unless it (longer than 4 characters) already ends so.
std::string GroupLabel(const std::vector<std::string>& names);
// The group's name: the label's first p - 6 characters, p the 1-based position of its first '$'.
std::string GroupNameOfLabel(const std::string& label);
// A text without its last n characters ("" when it is shorter).
std::string DropLast(const std::string& text, size_t n);
