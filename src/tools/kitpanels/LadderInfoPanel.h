// LadderInfoPanel.h: a kit panel made from a kit's ladder description (an XML "KitData" file:
// its loci, each locus's channel and range on a run, and its ladder alleles) and the peaks of
// the kit's ladder run as the program sizes them.
#pragma once

#include <string>
#include <vector>

#include "panels/ClPanel.h"

struct St_LadderPeak {
  float size = 0.0f;  // bp
  float height = 0.0f;
};

// The peaks of one ladder run, by dye index.
using LadderPeaksByDye = std::vector<std::vector<St_LadderPeak>>;

struct St_LadderAllele {
  std::string name;
  float spacing = 0.0f;  // the description's <BP>: its place among the locus's alleles, not a size on a run
};

struct St_LadderLocus {
  std::string name;
  int dye = -1;  // dye index, from the channel map
  float low = 0.0f, high = 0.0f;  // the range on a run (MinGridLSBasePair, MaxGridLSBasePair)
  int repeat = 0;                 // CoreRepeatNumber, 0 when not given
  std::vector<St_LadderAllele> alleles;  // ascending by spacing
};

struct St_LadderKit {
  std::string name;
  std::vector<St_LadderLocus> loci;
};

// Reads the first kit of the file. Each locus's channel is the kit's; the FsaChannelMap gives the
// file channel it is written to, and the file channel the dye (channels 1-4, then 6 for the
// sixth dye and 5 for the fifth, as a six-dye run writes DATA105 and DATA106). False with the
// file and the reason in error.
bool ReadLadderInfo(const std::string& path, St_LadderKit& kit, std::string& error);

// One bin per ladder allele, at the ladder run's peak that allele is, each marked as a ladder
// allele. The peaks of a locus are those of its dye within its range and at least a quarter of
// the height of its typical allele peak; the alleles are matched to them in order so that the
// steps between their peaks follow the steps between their spacings, which leaves out a
// neighbouring locus's alleles where two ranges overlap. The marker range is the locus's range
// within LocusBoundaryMargin of its bins, cut where two loci of one dye would overlap. False,
// naming the locus, when its alleles cannot be found among the peaks.
bool BuildLadderKitPanel(const St_LadderKit& kit, const LadderPeaksByDye& peaks, ClPanel& panel, std::string& error);
