// St_Allele.h - one bin of a marker, built up from the versioned layouts of the panel stream.
#pragma once

#include "panels/PanelDefaults.h"

#include <cstdint>

class ClLocus;

// Each layout adds its fields to the one before, in the order the panel stream stores them; the
// stream reader fills the newest layout its version tag knows and leaves the rest at defaults.
struct St_Allele_010a {
  ClLocus* owner = nullptr;  // the marker holding the bin, never an owner itself
  char Label[16] = {};       // allele name, at most 15 characters
  float DefSize = -1.0f;     // nominal size as defined, bp
  float Size = -1.0f;        // centre of the bin, bp
  float Left_Binning = DefaultBinWidth;
  float Right_Binning = DefaultBinWidth;
  std::int32_t AlleleReserved = 1;  // kept and copied; nothing interprets it
  char Comments[32] = {};           // at most 31 characters
};

// Of this block only Height is interpreted (the panel XML file reads and writes it).
struct St_AlleleReservedBlock {
  std::uint16_t Value = 10;
  std::uint8_t Reserved1[6] = {};
  std::uint16_t Height = 0;
  std::uint8_t Reserved2[6] = {};
};
static_assert(sizeof(St_AlleleReservedBlock) == 16);

struct St_Allele_011a : St_Allele_010a {
  St_AlleleReservedBlock AlleleReservedBlock;
};

struct St_Allele_011b : St_Allele_011a {
  std::int32_t Control = 0;  // control mark of the bin
};

struct St_Allele_012a : St_Allele_011b {
  float Distance = 0.0f;
};

struct St_Allele_013a : St_Allele_012a {
  float Recom_Freq = -1.0f;  // recombination frequency
  char Chrom_Pos[16] = {};   // chromosome position text, at most 15 characters
};

struct St_Allele : St_Allele_013a {};
