// ClPanel.h - a panel of markers for one kit: its markers and sub-panels (both owned), look-ups and editing steps.
#pragma once

#include "core/ClPointerArray.h"
#include "panels/ClLocus.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class ClByteReader;
class ClByteWriter;

// Kit names recognised in panel file names, in the order GetName tries them.
inline constexpr const char* PanelKitNames[] = {"Cofiler", "Identifiler", "PowPlex16", "Profiler", "SGMplus"};

class ClPanel {
 public:
  ClPanel() = default;
  // Deep copies: every marker (with its bins) and every sub-panel is copied.
  ClPanel(const ClPanel& other);
  ClPanel& operator=(const ClPanel& other);
  // Takes the other's markers and sub-panels as they are (they keep their addresses); the other
  // is left without any.
  ClPanel(ClPanel&& other) noexcept;
  ClPanel& operator=(ClPanel&& other) noexcept;
  ~ClPanel() = default;

  // Field by field, deep: strings, ploidy, type, bases, Original, the markers (each through
  // ClLocus::Assign), Reserved1, SubPanelKey, the sub-panels (recursively), Reserved2.
  void Assign(const ClPanel& other);

  // Sorts the bins of every marker, then the markers by dye and lower boundary.
  void SortLoci();
  // The markers of the dye, ascending by lower boundary, in list; returns their number.
  int GetLociOfDye(std::int32_t dye, std::vector<ClLocus*>& list);
  // Smallest lower and largest upper boundary over the markers (1e10 and 0.0 without markers).
  void GetSizeRange(float& minLower, float& maxUpper);

  void SetBinWidth(float width);
  // Moves the bin into the marker of that name in the bin's dye (appending a new enabled marker
  // when there is none), then drops markers left without bins. Returns the moved copy, the bin
  // itself when its marker already has that exact name, or null for a bin without a marker.
  St_Allele* MoveAlleleToLocus(St_Allele* allele, const char* name);
  void RemoveEmptyLoci();

  // First marker whose title equals name ignoring ASCII case, among the markers of dye, or of
  // every dye when dye is -1; null when none.
  ClLocus* FindLocus(std::string_view name, std::int32_t dye);
  // First sub-panel whose SubPanelKey equals key exactly; null when none.
  ClPanel* FindSubPanel(std::string_view key);

  // Without a file name, PanelName. Otherwise the file name's last component upper-cased, or the
  // first kit name found inside it, spelled as in PanelKitNames.
  std::string GetName(const char* fileName = nullptr) const;

  // Upper boundary of the marker before locus and lower boundary of the one after it, among the
  // markers of its dye sorted by lower boundary; -1.0 where there is no neighbour.
  void GetNeighborLimits(ClLocus* locus, float& prevUpper, float& nextLower);
  // How far the bin's edges may move: to the neighbouring bins' edges inside the marker, and at
  // the marker's ends to the neighbouring markers (kept at the same distance from them as the
  // marker's boundary is from the bin). -1.0 (or 0.0) means no limit on that side.
  void GetAlleleNeighborLimits(St_Allele* allele, float& left, float& right);

  // Panel files and the panel piece of the project file (defined with the panel files).
  bool LoadFromFile(const char* fileName);
  bool SaveToFile(const char* fileName);
  bool LoadFromXmlFile(const char* fileName);
  bool SaveToXmlFile(const char* fileName);
  bool LoadFromTextFile(const char* fileName);
  bool SaveToTextFile(const char* fileName);
  void WriteToStream(ClByteWriter& out);
  void ReadFromStream(ClByteReader& in);
  // The same, with values out of range left out and described in leftOut.
  void ReadFromStream(ClByteReader& in, std::vector<std::string>& leftOut);
  void WriteLoci(ClByteWriter& out);
  void ReadLoci(ClByteReader& in);

  std::string Chemistry;
  std::string Lot_Number;
  std::string PanelName;  // the panel's key in the panel library
  std::int32_t n_Ploidy = 2;
  // 0 Fragment (animal), 1 SnapShot, 2 AFLP, 4 Fragment (plant).
  std::uint8_t AnalysisType = 0;
  char Bases[4] = {};  // the four bases of a SnapShot or AFLP panel, no terminator
  std::int32_t Original = 0;
  ClPointerArray<ClLocus> Loci;
  std::int32_t Reserved1 = 0;
  std::string SubPanelKey;
  ClPointerArray<ClPanel> SubPanels;  // per-sample variants of the panel
  std::int32_t Reserved2 = 0;
};
