// ClGeneMapperImport.h: reads panel and bin text files exported from GeneMapper into plain records.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class ClPanel;

struct GMBin {
  std::string name;     // allele name
  float size = -1.0f;
  float size2 = -1.0f;  // second copy of the size
  float left = -1.0f;   // bin widths (third and fourth column)
  float right = -1.0f;
  bool isVirtual = false;  // "virtual" in the fifth column: a bin the kit's ladder lacks
};

struct GMMarker {
  std::string name;
  int repeat = 0;      // repeat unit in bp
  int dye = -1;        // 0..5, "Blue" .. "Purple"
  float minSize = -1.0f;
  float maxSize = -1.0f;
  float minSize2 = -1.0f;  // the copies bins are built from
  float maxSize2 = -1.0f;
  std::string text1, text2;  // the control alleles, first and second
  std::vector<std::string> ladder;  // the kit's ladder alleles (the line's last column); empty when not given
  std::vector<GMBin> bins;
};

struct GMPanel {
  std::string name;
  uint8_t selected = 0;
  std::vector<GMMarker> markers;
};

// Cuts text into lines at CR LF, LF or CR (several exports use old Mac CR-only line ends).
std::vector<std::string> SplitTextLines(std::string_view text);
// Cuts a line at every tab; each column trimmed, empty columns kept, so every value is read
// from its own column (control alleles such as "14,15" hold commas and stay one column).
std::vector<std::string> SplitGeneMapperColumns(std::string_view line);

// The panel and bin files of one import. Reading a panel file replaces all panels; reading a
// bin file or building bins replaces all bins. error holds the reason after a false answer.
class ClGeneMapperImport {
 public:
  std::vector<GMPanel> panels;
  std::string error;

  bool ReadPanelFile(const std::string& path);
  bool ReadBinFile(const std::string& path);
  bool ParsePanelText(std::string_view text);
  bool ParseBinText(std::string_view text);
  // Bins every repeat from each marker's minimum to its maximum, named by size. False, with
  // no bins and the reason (and the panel file) in error, when they would be more than an
  // import takes.
  bool AutoBuildBins();

 private:
  std::string panelFile_;  // the panel file read last, named in AutoBuildBins' refusal
};

// Bin heights that say which bins are the kit's ladder alleles: the panel match anchors a marker
// on the high ones and leaves the low ones out. A bin of a marker without either mark keeps 0.
constexpr std::uint16_t kLadderBinHeight = 1000;
constexpr std::uint16_t kNonLadderBinHeight = 1;

// The panel manager's conversion of one record: markers (name, dye, enabled, repeat, size
// range) and their bins (label, sizes, widths) replace the markers of panel; the name of panel
// is left to the caller. Each bin is marked as a ladder allele or not by its height: by the
// marker line's ladder list where that names any of the marker's bins (the list decides over
// the bin file's "virtual" flag: GenePrint 24 gives D8S1179 20 and D12S391 13 as real bins its
// panel lines do not list, and every export has the list while only newer bin files have the
// flag), else by the flag where the marker has a virtual bin, else not at all (height 0).
void ConvertGeneMapperPanel(const GMPanel& record, ClPanel& panel);
