// ClGeneMapperImport.cpp: reads panel and bin text files exported from GeneMapper into plain records.
//
// Real exports differ in their columns: older "GM v 3.0" files carry an empty column after the
// maximum size (AmpFLSTR, NGM) or an empty second column on some rows (the prototype PowerPlex
// ESX/ESI panel); "GMID-X" files have no stutter column and write "none" after the repeat.
// Columns are therefore read by position after skipping those known empty columns, never by
// counting the non-empty fields of a line.
#include "panels/ClGeneMapperImport.h"

#include <cmath>
#include <cstdio>
#include <set>
#include <unordered_map>
#include <vector>

#include "core/FileIO.h"
#include "core/TextEncoding.h"
#include "panels/ClPanel.h"
#include "panels/PanelText.h"
#include "panels/PanelValues.h"

using namespace paneltext;

namespace {

constexpr const char* kDyeNames[] = {"Blue", "Green", "Yellow", "Red", "Orange"};
constexpr uint64_t kMaxTextBytes = 16ull << 20;
// A marker's bins are built one per repeat; far more than any kit has.
constexpr int kMaxAutoBins = 10000;
// All bins one build makes over every panel and marker: a file of a few hundred markers with
// wide size ranges would otherwise build millions from a few kilobytes.
constexpr int64_t kMaxAutoBinsInAll = 50000;

int DyeFromName(const std::string& name) {
  for (int i = 0; i < 5; ++i)
    if (EqualsNoCase(name, kDyeNames[i])) return i;
  return 0;
}

const std::string& Column(const std::vector<std::string>& c, size_t i) {
  static const std::string empty;
  return i < c.size() ? c[i] : empty;
}

bool AllEmpty(const std::vector<std::string>& c) {
  for (const std::string& s : c)
    if (!s.empty()) return false;
  return true;
}

bool IsCommentLine(const std::vector<std::string>& c) { return !c.empty() && !c[0].empty() && c[0][0] == '#'; }

bool ReadTextFile(const std::string& path, std::string& text, std::string& error) {
  std::vector<uint8_t> bytes;
  if (!FileIO::ReadAll(path, bytes, error, kMaxTextBytes)) return false;
  if (!DecodeTextBytes(bytes, error)) {
    error = path + ", " + error;
    return false;
  }
  text.assign(bytes.begin(), bytes.end());
  return true;
}

// A repeat in bp: far more than any marker's.
constexpr double kMaxRepeatBp = 1000.0;

// Sizes and widths take the rule of every panel value (PanelValueInRange).
bool NumberColumn(const std::string& text, En_PanelValue kind, float& value, int line, const std::string& marker,
                  std::string& error) {
  double v = 0;
  if (!ParseFloat(text, v)) {
    error = "line " + std::to_string(line) + ": '" + text + "' is not a valid floating point value";
    return false;
  }
  if (!PanelValueInRange(kind, v)) {
    error = "line " + std::to_string(line) + ": " + PanelValueRefusal(kind, text) + " in marker '" + marker + "'";
    return false;
  }
  value = static_cast<float>(v);
  return true;
}

// The ladder list of a marker line: its last non-empty column past the one after the repeat
// (stutter or "none" stands there), quoted in some exports ("GMID-X v 1.5"), with a trailing
// comma in most. The words some formats end their lines with instead are no list.
std::vector<std::string> LadderAlleles(const std::vector<std::string>& c, size_t repeatCol) {
  std::vector<std::string> alleles;
  size_t last = c.size();
  while (last > 0 && c[last - 1].empty()) --last;
  if (last <= repeatCol + 2) return alleles;
  std::string list = c[last - 1];
  if (EqualsNoCase(list, "none") || EqualsNoCase(list, "false") || EqualsNoCase(list, "true")) return alleles;
  for (char& ch : list)
    if (ch == '"') ch = ' ';
  for (size_t start = 0; start <= list.size();) {
    size_t comma = list.find(',', start);
    if (comma == std::string::npos) comma = list.size();
    std::string allele = Trim(list.substr(start, comma - start));
    if (!allele.empty()) alleles.push_back(std::move(allele));
    start = comma + 1;
  }
  return alleles;
}

std::string BinNameForSize(float size) {
  if (static_cast<long long>(std::trunc(double(size) * 10)) % 10 == 0)
    return std::to_string(static_cast<long long>(std::trunc(size)));
  return FormatFloatFixed(size, 1);
}

}  // namespace

std::vector<std::string> SplitTextLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      lines.emplace_back(text.substr(start, i - start));
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      start = i + 1;
    }
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

std::vector<std::string> SplitGeneMapperColumns(std::string_view line) {
  std::vector<std::string> columns;
  size_t start = 0;
  for (size_t i = 0; i <= line.size(); ++i) {
    if (i == line.size() || line[i] == '\t') {
      columns.push_back(Trim(line.substr(start, i - start)));
      start = i + 1;
    }
  }
  return columns;
}

bool ClGeneMapperImport::ReadPanelFile(const std::string& path) {
  panels.clear();
  error.clear();
  panelFile_ = path;
  if (path.empty()) return false;
  std::string text;
  if (!ReadTextFile(path, text, error)) return false;
  if (!ParsePanelText(text)) {
    error = path + ", " + error;
    return false;
  }
  if (panels.empty()) {
    error = path + ", no panel in it: no line begins with \"Panel\" and a tab";
    return false;
  }
  return true;
}

bool ClGeneMapperImport::ParsePanelText(std::string_view text) {
  panels.clear();
  error.clear();
  int number = 0;
  for (const std::string& line : SplitTextLines(text)) {
    ++number;
    std::vector<std::string> c = SplitGeneMapperColumns(line);
    if (AllEmpty(c) || IsCommentLine(c)) continue;
    if (EqualsNoCase(c[0], "PANEL")) {
      GMPanel panel;
      for (size_t i = 1; i < c.size(); ++i)
        if (!c[i].empty()) { panel.name = c[i]; break; }
      panels.push_back(std::move(panel));
      continue;
    }
    if (panels.empty() || c[0].empty()) continue;
    // name, [empty], dye, min, max, [empty], control alleles, repeat, ...
    size_t dyeCol = Column(c, 1).empty() ? 2 : 1;
    size_t maxCol = dyeCol + 2;
    size_t controlCol = Column(c, maxCol + 1).empty() && !Column(c, maxCol + 2).empty() ? maxCol + 2 : maxCol + 1;
    size_t repeatCol = controlCol + 1;
    if (c.size() <= repeatCol || Column(c, dyeCol).empty()) continue;

    GMMarker m;
    m.name = c[0];
    m.dye = DyeFromName(c[dyeCol]);
    if (!NumberColumn(c[dyeCol + 1], En_PanelValue::Boundary, m.minSize, number, m.name, error) ||
        !NumberColumn(c[maxCol], En_PanelValue::Boundary, m.maxSize, number, m.name, error))
      return false;
    m.minSize2 = m.minSize;
    m.maxSize2 = m.maxSize;
    const std::string& control = c[controlCol];
    size_t comma = control.find(',');
    m.text1 = Trim(control.substr(0, comma));
    m.text2 = comma == std::string::npos ? std::string() : Trim(control.substr(comma + 1));
    // A repeat that is not a number ("none" in GMID-X files) counts as not given.
    double repeat = 0;
    if (ParseFloat(c[repeatCol], repeat) && !(repeat >= -kMaxRepeatBp && repeat <= kMaxRepeatBp)) {
      error = "line " + std::to_string(number) + ": repeat '" + c[repeatCol] + "' is out of range";
      return false;
    }
    m.repeat = ParseFloat(c[repeatCol], repeat) ? static_cast<int>(std::trunc(repeat)) : 0;
    if (m.repeat < 1) m.repeat = 2;
    m.ladder = LadderAlleles(c, repeatCol);
    panels.back().markers.push_back(std::move(m));
  }
  return true;
}

bool ClGeneMapperImport::ReadBinFile(const std::string& path) {
  for (GMPanel& p : panels)
    for (GMMarker& m : p.markers) m.bins.clear();
  error.clear();
  std::string text;
  if (!ReadTextFile(path, text, error)) return false;
  if (ParseBinText(text)) return true;
  error = path + ", " + error;
  return false;
}

bool ClGeneMapperImport::ParseBinText(std::string_view text) {
  for (GMPanel& p : panels)
    for (GMMarker& m : p.markers) m.bins.clear();
  error.clear();
  GMPanel* panel = nullptr;
  GMMarker* marker = nullptr;
  // Names looked up by their upper-case form; of equal names the last one is meant. The markers
  // of a panel are indexed when the file first names the panel.
  std::unordered_map<std::string, GMPanel*> panelByName;
  for (GMPanel& p : panels) panelByName[UpperAscii(p.name)] = &p;
  std::unordered_map<const GMPanel*, std::unordered_map<std::string, GMMarker*>> markersOf;
  const std::unordered_map<std::string, GMMarker*>* markerByName = nullptr;
  int number = 0;
  for (const std::string& line : SplitTextLines(text)) {
    ++number;
    std::vector<std::string> c = SplitGeneMapperColumns(line);
    if (AllEmpty(c) || IsCommentLine(c)) continue;
    if (EqualsNoCase(c[0], "PANEL NAME")) {
      panel = nullptr;
      marker = nullptr;
      markerByName = nullptr;
      const auto found = panelByName.find(UpperAscii(Column(c, 1)));
      if (found != panelByName.end() && !found->second->markers.empty()) panel = found->second;
      if (panel) {
        auto [entry, added] = markersOf.try_emplace(panel);
        if (added)
          for (GMMarker& m : panel->markers) entry->second[UpperAscii(m.name)] = &m;
        markerByName = &entry->second;
      }
      continue;
    }
    if (EqualsNoCase(c[0], "MARKER NAME")) {
      marker = nullptr;
      if (markerByName) {
        const auto found = markerByName->find(UpperAscii(Column(c, 1)));
        if (found != markerByName->end()) marker = found->second;
      }
      continue;
    }
    // A bin needs its name and size; widths that the line does not give are the default.
    if (!marker || c.size() < 2) continue;
    GMBin bin;
    bin.name = c[0];
    if (!NumberColumn(c[1], En_PanelValue::BinSize, bin.size, number, marker->name, error)) return false;
    bin.size2 = bin.size;
    bin.left = bin.right = DefaultBinWidth;
    if (!Column(c, 2).empty() && !NumberColumn(c[2], En_PanelValue::BinWidth, bin.left, number, marker->name, error))
      return false;
    if (!Column(c, 3).empty() && !NumberColumn(c[3], En_PanelValue::BinWidth, bin.right, number, marker->name, error))
      return false;
    bin.isVirtual = EqualsNoCase(Column(c, 4), "virtual");
    marker->bins.push_back(std::move(bin));
  }
  return true;
}

namespace {
int AutoBinCount(const GMMarker& m) {
  double count = std::trunc((double(m.maxSize2) - m.minSize2) / m.repeat + 1.5);
  return !(count > 0) ? 0 : count > kMaxAutoBins ? kMaxAutoBins : static_cast<int>(count);
}
}  // namespace

bool ClGeneMapperImport::AutoBuildBins() {
  error.clear();
  int64_t total = 0;
  for (GMPanel& p : panels)
    for (GMMarker& m : p.markers) {
      m.bins.clear();
      total += AutoBinCount(m);
    }
  if (total > kMaxAutoBinsInAll) {
    error = (panelFile_.empty() ? std::string() : panelFile_ + ", ") + "building bins gives " + std::to_string(total) +
            " bins, more than the " + std::to_string(kMaxAutoBinsInAll) + " an import takes";
    return false;
  }
  for (GMPanel& p : panels) {
    for (GMMarker& m : p.markers) {
      const int n = AutoBinCount(m);
      m.bins.reserve(size_t(n));
      for (int k = 0; k < n; ++k) {
        GMBin bin;
        bin.size = bin.size2 = m.minSize2 + float(k) * float(m.repeat);
        bin.left = bin.right = 0.5f;
        bin.name = BinNameForSize(bin.size);
        m.bins.push_back(std::move(bin));
      }
    }
  }
  return true;
}

namespace {

// Per bin of m, its height (see ConvertGeneMapperPanel). The list is looked up through a set:
// a damaged file may pair a long list with many bins.
std::vector<std::uint16_t> LadderMarks(const GMMarker& m) {
  std::set<std::string> ladder;
  for (const std::string& allele : m.ladder) ladder.insert(UpperAscii(allele));
  std::vector<bool> inList;
  bool listed = false, flagged = false;
  for (const GMBin& b : m.bins) {
    inList.push_back(ladder.count(UpperAscii(b.name)) > 0);
    listed = listed || inList.back();
    flagged = flagged || b.isVirtual;
  }
  std::vector<std::uint16_t> heights;
  for (size_t i = 0; i < m.bins.size(); ++i) {
    const bool isLadder = listed ? inList[i] : !m.bins[i].isVirtual;
    heights.push_back(!listed && !flagged ? 0 : isLadder ? kLadderBinHeight : kNonLadderBinHeight);
  }
  return heights;
}

}  // namespace

void ConvertGeneMapperPanel(const GMPanel& record, ClPanel& panel) {
  panel.Loci.Clear();
  for (const GMMarker& m : record.markers) {
    const std::vector<std::uint16_t> heights = LadderMarks(m);
    size_t next = 0;
    ClLocus* locus = panel.Loci.AddNew();
    locus->Reset(m.name.c_str(), m.dye, 1);
    locus->n_NucleotideRepeats = m.repeat;
    locus->LowerBoundary = m.minSize;
    locus->UpperBoundary = m.maxSize;
    for (const GMBin& b : m.bins) {
      St_Allele* bin = locus->AddNew();
      // Allele names longer than the label field are cut, as marker names are.
      std::snprintf(bin->Label, sizeof bin->Label, "%s", b.name.c_str());
      bin->DefSize = b.size;
      bin->Size = b.size2;
      bin->Left_Binning = b.left;
      bin->Right_Binning = b.right;
      bin->AlleleReservedBlock.Height = heights[next++];
    }
    locus->SortAlleles();
  }
}
