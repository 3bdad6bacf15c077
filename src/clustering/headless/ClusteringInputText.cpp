// ClusteringInputText.cpp: line reading and the cell, name and key rules.
#include "clustering/headless/ClusteringInputText.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

#include "core/FileIO.h"
#include "core/TextEncoding.h"

// Cuts a report's bytes into lines and lines into tab-separated cells, and derives kinds, band
// keys and group labels from those texts. ReadReportLines reads and decodes the file, then hands
// the buffer to ClReportLines, which stores line starts and returns views that are valid only
// while it lives; ReadListLines copies the lines out instead. A report's kind comes from
// FindStyleLine, then StyleOfLine, then KindOfStyle. GroupLabel joins names with " $ ", and
// GroupLabelHead and GroupNameOfLabel cut a label at its first '$'.
ClReportLines::ClReportLines(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {
  // Counted first, so the starts take their room once.
  size_t lines = 0;
  // Both tests share one condition, so an LF that is also the last byte counts one line, not two.
  for (size_t i = 0; i < bytes_.size(); ++i)
    if (bytes_[i] == '\n' || i + 1 == bytes_.size()) ++lines;
  starts_.reserve(lines);
  size_t start = 0;
  while (start < bytes_.size()) {
    // Starts are held in 32 bits, so the bytes must stay below 4 GiB; ReadReportLines gives its
    // reader a limit of 256 MiB.
    starts_.push_back(uint32_t(start));
    const void* lf = std::memchr(bytes_.data() + start, '\n', bytes_.size() - start);
    // "a\nb" gives starts 0 and 2; for "a\n" the next start equals the size, so the loop ends
    // without an empty last line.
    start = lf ? size_t(static_cast<const uint8_t*>(lf) - bytes_.data()) + 1 : bytes_.size();
  }
}

std::string_view ClReportLines::operator[](size_t i) const {
  const size_t start = starts_[i];
  size_t end = i + 1 < starts_.size() ? starts_[i + 1] - 1 : bytes_.size();
  if (i + 1 == starts_.size() && end > start && bytes_[end - 1] == '\n') --end;
  if (end > start && bytes_[end - 1] == '\r') --end;
  return std::string_view(reinterpret_cast<const char*>(bytes_.data()) + start, end - start);
}

ClReportLines ReadReportLines(const std::string& path) {
  // Through the shared reader: a FIFO or device is refused instead of blocking the read.
  std::vector<uint8_t> bytes;
  std::string error;
  // Decoding runs only after a successful read, and a failure of either step throws with the same
  // error text.
  if (!FileIO::ReadAll(path, bytes, error, kMaxReportFileBytes) || !DecodeTextBytes(bytes, error))
    throw EReportFileError("Cannot read file \"" + path + "\": " + error + ".");
  return ClReportLines(std::move(bytes));
}

std::vector<std::string> ReadListLines(const std::string& path) {
  const ClReportLines read = ReadReportLines(path);
  std::vector<std::string> lines;
  lines.reserve(read.size());
  for (size_t i = 0; i < read.size(); ++i) lines.emplace_back(read[i]);
  return lines;
}

const std::string& ReadListLine(const std::vector<std::string>& list, int i) {
  // Static, because the function returns a reference: an empty string made on the spot would be
  // gone before the caller used it.
  static const std::string none;
  return i >= 0 && size_t(i) < list.size() ? list[size_t(i)] : none;
}

std::string_view ReadListLine(const ClReportLines& list, int i) {
  return i >= 0 && size_t(i) < list.size() ? list[size_t(i)] : std::string_view();
}

std::vector<std::string> LineCells(std::string_view line) {
  std::vector<std::string> cells;
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] == '\t') {
      ++i;
      continue;
    }
    size_t end = line.find('\t', i);
    if (end == std::string::npos) end = line.size();
    cells.emplace_back(line.substr(i, end - i));
    // Stops on the tab, which the next pass skips, so "a\t\tb" gives two cells and the empty one
    // leaves no trace in the numbering.
    i = end;
  }
  return cells;
}

std::vector<std::string> ClLineCells::First(size_t n) {
  // split_ and next_ persist between calls, so a later call splits only what is still lacking, and
  // a smaller n splits nothing.
  while (split_.size() < n && next_ < line_.size()) {
    if (!fields_ && line_[next_] == '\t') {
      ++next_;
      continue;
    }
    size_t end = line_.find('\t', next_);
    if (end == std::string_view::npos) end = line_.size();
    split_.push_back(line_.substr(next_, end - next_));
    // With fields set, the tab is stepped over here: "a\t\tb" gives "a", "" and "b". Staying on it
    // would find the same tab again and add empty fields until n was reached.
    next_ = fields_ && end < line_.size() ? end + 1 : end;
  }
  const size_t count = std::min(n, split_.size());
  return std::vector<std::string>(split_.begin(), split_.begin() + long(count));
}

std::string NextCell(std::string_view line, size_t position, size_t* end) {
  // A position inside a cell yields the rest of that cell; ParseReportFile passes a cell's end to
  // get the one after it.
  size_t i = position;
  while (i < line.size() && line[i] == '\t') ++i;
  size_t stop = line.find('\t', i);
  if (stop == std::string::npos) stop = line.size();
  if (end) *end = stop;
  return i < line.size() ? std::string(line.substr(i, stop - i)) : std::string();
}

bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool IsTraceFileNameOf(std::string_view text, size_t minLength) {
  // The test against 4 keeps the subtraction below from wrapping round when minLength is smaller.
  if (text.size() < minLength || text.size() < 4) return false;
  std::string tail(text.substr(text.size() - 4));
  // tolower is undefined for negative values other than EOF, which a plain char above 127 can be,
  // hence the cast.
  for (char& c : tail) c = char(std::tolower(static_cast<unsigned char>(c)));
  return tail == ".fsa" || tail == ".scf";
}

bool IsTraceFileName(std::string_view text) { return IsTraceFileNameOf(text, 5); }

bool HasColonPrefix(std::string_view text, std::string_view prefix) {
  const size_t colon = text.find(':');
  return colon != std::string::npos && text.compare(0, colon + 1, prefix) == 0 && colon + 1 == prefix.size();
}

int FindStyleLine(const std::vector<std::string>& list) {
  for (size_t i = 0; i < list.size(); ++i)
    if (HasColonPrefix(list[i], "Report Style:")) return int(i);
  return -1;
}

int FindStyleLine(const ClReportLines& list) {
  for (size_t i = 0; i < list.size(); ++i)
    if (HasColonPrefix(list[i], "Report Style:")) return int(i);
  return -1;
}

std::string StyleOfLine(std::string_view line) {
  const size_t colon = line.find(':');
  // The blank after the colon must stay: KindOfStyle compares exactly, and its table texts begin
  // with one.
  return colon == std::string::npos ? std::string() : std::string(line.substr(colon + 1));
}

std::string KindOfStyle(const std::string& style) {
  static const char* const table[][2] = {{" Allele Count", "Allele Count File"},
                                         {" Allele List", "Allele List File"},
                                         {" Bin Table", "Bin Table File"},
                                         {" Marker Table", "Marker Table File"},
                                         {" Peak Table", "Peak Table File"},
                                         {" Clustering Group", "Clustering Group File"}};
  for (const auto& row : table)
    if (style == row[0]) return row[1];
  return std::string();
}

bool IsNumericText(const std::string& text) {
  if (text.empty()) return false;
  int dots = 0, digits = 0;
  for (char c : text) {
    if (c == '.') ++dots;
    else if (c >= '0' && c <= '9') ++digits;
    else return false;
  }
  // "12." and ".5" pass, while "-1" fails at its sign.
  return digits > 0 && dots <= 1;
}

std::string BandKey(const std::string& marker, const std::string& allele, bool pad) {
  // One zero whatever the length: "9.3" becomes "_09.3" and "9" becomes "_09", while "100" stays
  // "_100".
  if (pad && IsNumericText(allele) && std::strtod(allele.c_str(), nullptr) < 100.0) return marker + "_0" + allele;
  return marker + "_" + allele;
}

std::string GroupLabelHead(const std::string& label) {
  const size_t dollar = label.find('$');
  return dollar == std::string::npos ? std::string() : label.substr(0, dollar + 1) + " ";
}

std::string GroupLabel(const std::vector<std::string>& names) {
  std::string label;
  for (const std::string& name : names) {
    label += name;
    // "AB $ " is taken as it stands, but "A $ ", only 4 characters long, gets a second " $ ".
    if (!(name.size() > 4 && EndsWith(name, " $ "))) label += " $ ";
  }
  return label;
}

std::string GroupNameOfLabel(const std::string& label) {
  const size_t dollar = label.find('$');
  if (dollar == std::string::npos) return label;
  const size_t p = dollar + 1;
  // For "Run1.fsa $ " p is 10, so 4 characters remain, "Run1": the six dropped are the extension,
  // the blank and the '$'.
  return p > 6 ? label.substr(0, p - 6) : std::string();
}

std::string DropLast(const std::string& text, size_t n) {
  // A text of exactly n characters gives "" too. ParseReportFile drops 7, which turns "Run1.fsa $
  // " into "Run1".
  return text.size() > n ? text.substr(0, text.size() - n) : std::string();
}
