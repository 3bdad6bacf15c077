// ClFileTransfer.cpp: reading the melting-curve inputs: file classification, the time-record and
// (X, Y) text files, the KV1 traces, their checks and messages.
#include "printing/headless/ClFileTransfer.h"

#include <algorithm>
#include <cctype>

#include "core/FileIO.h"
#include "core/TextUtils.h"
#include "core/UserMessages.h"
#include "tracefiles/Abidata.h"
#include "ui/core/services.h"

namespace {

// Turns a "$"-terminated list of file names into data sets of points and hands them to Process.
// Load splits and classifies the names, then follows one of two paths: a time file paired with a
// trace file, or text files that carry their own X and Y. Input is read and checked before any
// processing starts, and m_Mode is set once reading has succeeded. The sets, the mode and the
// progress record are members shared with the resampling code, and Clear has to come before a
// further load.
constexpr int kStopIcon = MsgBox::kOk | MsgBox::kIconError;
// Misspelt as the program has always shown it.
constexpr const char* kWrongDataCaption = "Erorr";

// Gives the extension with its dot, so "run.KV1" becomes ".kv1"; a name without a dot gives an
// empty string.
std::string LowerExtension(const std::string& name) {
  const size_t dot = name.find_last_of('.');
  if (dot == std::string::npos) return {};
  std::string ext = name.substr(dot);
  // tolower is undefined for negative values, so a char above 127 has to pass through unsigned
  // char first.
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

// A name counts once its "$" is found: "a.txt$b.kv1$" gives two names, "a.txt$b.kv1" just the
// first, and a list without "$" none.
std::vector<std::string> SplitNames(const std::string& names) {
  std::vector<std::string> files;
  size_t start = 0;
  for (size_t end; (end = names.find('$', start)) != std::string::npos; start = end + 1)
    files.push_back(names.substr(start, end - start));
  return files;
}

// The column count is one more than this. An empty file gives 0 tabs and so one column, which
// CheckXyFiles refuses.
int HeaderTabs(const std::vector<std::string>& lines) {
  return lines.empty() ? 0 : static_cast<int>(std::count(lines.front().begin(), lines.front().end(), '\t'));
}

}  // namespace

bool ReadTextLines(const std::string& path, std::vector<std::string>& lines, bool& utf16Mark, std::string& error) {
  lines.clear();
  utf16Mark = false;
  std::vector<uint8_t> bytes;
  if (!FileIO::ReadAll(path, bytes, error)) return false;
  // The bytes FF FE are the UTF-16 little-endian mark. The function still returns true, with no
  // lines, so callers have to test utf16Mark as well as the result.
  if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
    utf16Mark = true;
    return true;
  }
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = start;
    while (end < bytes.size() && bytes[end] != '\n') ++end;
    size_t stop = end;
    // The test against start keeps an empty line from looking at the byte before it, which belongs
    // to the previous line.
    if (stop > start && bytes[stop - 1] == '\r') --stop;
    lines.emplace_back(reinterpret_cast<const char*>(bytes.data()) + start, stop - start);
    // After a final line feed start equals the size and the loop ends, so no empty line is added;
    // "a\n\nb" still gives its empty middle line.
    start = end + 1;
  }
  return true;
}

// Walks the line with p at the start of the next field. With maxTriples 2, "s1", 0.5, 12, "s2",
// 0.6, 13 separated by tabs gives (0.5, 12) and (0.6, 13).
std::vector<St_FTPoint> ParseXyLine(const std::string& line, int maxTriples) {
  std::vector<St_FTPoint> points;
  const size_t n = line.size();
  size_t p = 0;
  while (static_cast<int>(points.size()) < maxTriples) {
    while (p < n && line[p] == '\t') ++p;
    const size_t afterFirst = line.find('\t', p);
    if (afterFirst == std::string::npos) break;
    p = afterFirst + 1;
    const size_t afterX = line.find('\t', p);
    // X needs a tab after it and at least one character after that tab, otherwise the triple has
    // no Y and is dropped.
    if (afterX == std::string::npos || afterX + 1 >= n) break;
    const std::string x = line.substr(p, afterX - p);
    p = afterX + 1;
    // The last Y may end with the line, so a tab that is not found becomes n. The same limit below
    // keeps p from passing the end.
    const size_t afterY = std::min(line.find('\t', p), n);
    const std::string y = line.substr(p, afterY - p);
    p = std::min(afterY + 1, n);
    points.push_back({StringToFloat(x), StringToFloat(y)});
  }
  return points;
}

ClFileTransfer::ClFileTransfer() { m_Progress.CurrentDataSet = -1; }

void ClFileTransfer::Clear() {
  m_TTInput.clear();
  m_TTResampled.clear();
  m_TTNeighbours.clear();
  m_XyInput.clear();
  m_XyNeighbours.clear();
  m_XyFiltered.clear();
  m_XyResampled.clear();
  m_SetsPerFile = 0;
  m_Progress = St_FTProgress{};
  m_Mode = kModeNone;
}

// Decides by extension alone. One KV1 and one text name make a pair, any other mix with a KV1 is
// refused, and a list without a KV1 counts as (X, Y) whatever its extensions are.
int ClFileTransfer::ClassifyFiles(const std::vector<std::string>& files, int& kv1Index) const {
  int kv1 = 0, txt = 0;
  kv1Index = -1;
  for (size_t i = 0; i < files.size(); ++i) {
    const std::string ext = LowerExtension(files[i]);
    if (ext == ".kv1") {
      ++kv1;
      kv1Index = static_cast<int>(i);
    } else if (ext == ".txt") {
      ++txt;
    }
  }
  if (kv1 == 1 && txt == 1) return kModeTimeAndTrace;
  if (kv1 > 0) {
    ui::message("Data is not matched each other", "Error", kStopIcon);
    return -1;
  }
  return kModeXy;
}

bool ClFileTransfer::Load(const std::string& names) {
  const std::vector<std::string> files = SplitNames(names);
  int kv1Index = -1;
  const int kind = ClassifyFiles(files, kv1Index);
  if (kind < 0) return false;
  // A number that does not convert, or a file that cannot be read, ends the load with the
  // reason; nothing read so far is processed.
  try {
    if (kind == kModeTimeAndTrace) {
      // In a pair the time file is the other one: KV1 at position 0 means text at 1, and the
      // reverse.
      const std::string& timeFile = files[kv1Index == 0 ? 1 : 0];
      if (!LoadTimeAndTraceFiles(timeFile, files[static_cast<size_t>(kv1Index)])) return false;
      m_Mode = kModeTimeAndTrace;
      // The null filter target makes Process use the median step grid and leave out the wavelet
      // filter.
      Process(m_TTInput, m_TTResampled, m_TTNeighbours, nullptr);
      return true;
    }
    // An empty list is classified as (X, Y), so it is caught here.
    if (files.empty() || files.size() >= 5) {
      ui::message("File Input Error", "Error", kStopIcon);
      return false;
    }
    if (!LoadXyFiles(files)) return false;
  } catch (const EConvertError& e) {
    ui::message(e.what(), "Error", kStopIcon);
    return false;
  }
  m_Mode = kModeXy;
  const size_t count = m_XyInput.size();
  m_XyResampled.assign(count, {});
  m_XyNeighbours.assign(count, {});
  m_XyFiltered.assign(count, {});
  for (size_t f = 0; f < count; ++f) Process(m_XyInput[f], m_XyResampled[f], m_XyNeighbours[f], &m_XyFiltered[f]);
  return true;
}

bool ClFileTransfer::LoadTimeAndTraceFiles(const std::string& timeFile, const std::string& kv1File) {
  std::vector<double> times;
  std::vector<std::vector<double>> traces;
  if (!ReadTimeRecords(timeFile, times)) return false;
  if (!ReadKv1Traces(kv1File, traces)) return false;
  // Times and traces may differ in length, so the shortest one sets the point count: 1000 times
  // with traces of 1200 values give 1000 points each.
  size_t n = times.size();
  for (const auto& trace : traces) n = std::min(n, trace.size());
  for (const auto& trace : traces) {
    FTDataSet set;
    for (size_t j = 0; j < n; ++j) set.push_back({times[j], trace[j]});
    // Sets are appended, so without a Clear beforehand those of an earlier load would stay in
    // front of the new ones.
    m_TTInput.push_back(std::move(set));
  }
  m_Progress.DataSetCount = static_cast<int>(traces.size());
  m_Progress.PointTotal = static_cast<int>(traces.size() * n);
  ReportProgress(0);
  return true;
}

bool ClFileTransfer::ReadTimeRecords(const std::string& file, std::vector<double>& times) {
  std::vector<std::string> lines;
  bool utf16 = false;
  std::string error;
  if (!ReadTextLines(file, lines, utf16, error)) {
    ui::message("Cannot read file " + file + " (" + error + ")", "Error", kStopIcon);
    return false;
  }
  if (utf16) {
    ui::message("Don't Support UNICODE Formate", "Error", kStopIcon);
    return false;
  }
  // Values keep the order of the file, and the first line that does not convert refuses the whole
  // file.
  for (const std::string& line : lines) {
    try {
      times.push_back(StringToFloat(line));
    } catch (const EConvertError&) {
      ui::message("Time Record Txt File Data Error", "Error", kStopIcon);
      return false;
    }
  }
  return true;
}

bool ClFileTransfer::ReadKv1Traces(const std::string& file, std::vector<std::vector<double>>& traces) {
  abif::St_ABIInfo info;
  ClMatrix<float> matrix;
  St_ABIReadTargets targets;
  // The targets point to locals, so the traces are copied out of the matrix before the function
  // returns.
  targets.info = &info;
  targets.raw = &matrix;
  St_ABIReadOptions options;
  options.isKv1 = 1;
  options.readInfo = 0;
  options.readSaturation = 0;
  // A KV1 file that yields no trace leaves the pair without Y values: refused as a wrong input.
  if (!ReadAbiDirectory(file, targets, options) || matrix.RowCount() == 0) {
    ui::message("File Input Error", "Error", kStopIcon);
    return false;
  }
  traces.assign(static_cast<size_t>(matrix.RowCount()), {});
  for (int r = 0; r < matrix.RowCount(); ++r) traces[size_t(r)].assign(matrix[r], matrix[r] + matrix.ColCount());
  return true;
}

// Reads all files and compares their headers before filling m_XyInput, so a bad last file leaves
// no half-loaded collection.
bool ClFileTransfer::LoadXyFiles(const std::vector<std::string>& files) {
  std::vector<std::vector<std::string>> lines(files.size());
  for (size_t f = 0; f < files.size(); ++f) {
    bool utf16 = false;
    std::string error;
    if (!ReadTextLines(files[f], lines[f], utf16, error)) {
      ui::message("Cannot read file " + files[f] + " (" + error + ")", "Error", kStopIcon);
      return false;
    }
    if (utf16) {
      ui::message("Don't Support UNICODE Formate", "Error", kStopIcon);
      return false;
    }
  }
  if (!CheckXyFiles(lines)) return false;
  m_XyInput.assign(files.size(), {});
  for (size_t f = 0; f < files.size(); ++f) {
    LoadXyFile(lines[f], m_XyInput[f]);
    const FTSetCollection& sets = m_XyInput[f];
    m_Progress.DataSetCount = static_cast<int>(sets.size());
    // Takes each set to be as long as the first. front() has an element because CheckXyFiles
    // refuses a file with no set.
    m_Progress.PointTotal = static_cast<int>(sets.size() * sets.front().size());
    ReportProgress(0);
  }
  return true;
}

bool ClFileTransfer::CheckXyFiles(const std::vector<std::vector<std::string>>& lines) {
  int common = -1;
  for (const auto& file : lines) {
    // One data set is counted for every six header columns: 11 tabs make 12 columns and two sets.
    // All files have to agree on the number, which becomes m_SetsPerFile.
    const int columns = HeaderTabs(file) + 1;
    const int sets = columns / 6;
    // Three columns pass the column rule but hold no data set, which nothing after could use.
    if (columns % 3 != 0 || sets == 0) {
      ui::message("Wrong Data", kWrongDataCaption, kStopIcon);
      return false;
    }
    if (common >= 0 && sets != common) return false;
    common = sets;
  }
  m_SetsPerFile = common;
  return true;
}

void ClFileTransfer::LoadXyFile(const std::vector<std::string>& lines, FTSetCollection& sets) {
  const int count = (HeaderTabs(lines) + 1) / 6;
  sets.assign(static_cast<size_t>(count), {});
  // A line of fewer triples than data sets adds points only to the sets it holds; a line
  // without a triple (a blank line at the end) is no data line.
  for (size_t r = 1; r < lines.size(); ++r) {
    // Capping the triples at count keeps the index k inside sets.
    const std::vector<St_FTPoint> points = ParseXyLine(lines[r], count);
    for (size_t k = 0; k < points.size(); ++k) sets[k].push_back(points[k]);
  }
}

void ClFileTransfer::ReportProgress(int percent) {
  // Calling an empty std::function would throw, so an owner that sets no handler is passed over.
  if (OnProgress) OnProgress(percent, m_Progress);
}
