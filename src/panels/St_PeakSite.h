// St_PeakSite.h: a report column's place on one dye's size axis, free or tied to a panel bin.
#pragma once

#include <cstdint>
#include <string>

class ClLocus;
struct St_Allele;

// A site tied to a bin follows the bin's size and label; a free site keeps its own. Marker and
// Bin point into a panel that must outlive the site.
struct St_PeakSite {
  int32_t Dye = 0;
  int32_t Position = 0;  // tenths of a bp
  int32_t Left = 0;      // left end of the extent, tenths
  int32_t Right = 0;     // right end of the extent, tenths
  ClLocus* Marker = nullptr;
  St_Allele* Bin = nullptr;  // null = free site
  bool Reported = true;      // switched on as a report column
  std::string Label;         // label of a free site

  // bp: the bin's size when tied, else Position x 0.1.
  double GetSize() const;
  std::string GetLabel() const;
  // Ties the site to the bin (its marker and dye too); null changes nothing. A bin without an
  // owning marker keeps the site's marker and dye.
  void LinkToAllele(St_Allele* bin);
  // Position in bp with the decimals of the display setting.
  std::string GetPositionText() const;
  // "left - right": the extent's distances in bp from the position, one decimal each.
  std::string GetRangeText() const;
};

struct St_BinSite : St_PeakSite {};

// Three-way order for sorting pointers to sites: dye, then position.
int ComparePeakSites(const St_PeakSite* const* a, const St_PeakSite* const* b);
