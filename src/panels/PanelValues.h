// PanelValues.h: the one rule for the sizes in bp that panels, bins, size standards and service
// answers give, and the leaving out of what breaks it from a panel already in memory.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

class ClLocus;
class ClPanel;

// Largest size a panel, a bin or a size standard may give: traces end at a few thousand bp. A
// bin at inf or 1e30 bp wide took the peaks of other markers (4 of the positive control's 6 blue
// peaks left the allele table, a call moved to the wrong marker), and sizes beyond this
// overflow the integer tenths the calling works in.
inline constexpr double kMaxPanelSizeBp = 10000.0;

enum class En_PanelValue {
  BinSize,       // a bin's Size or DefSize
  BinWidth,      // Left_Binning, Right_Binning; 0 is legal (shipped panels have it)
  Boundary,      // a marker's LowerBoundary or UpperBoundary
  StandardSize,  // a size standard's fragment; negative ones are dropped on load
};

// True when v may stand for kind: a finite value from 0 to kMaxPanelSizeBp. A bin size or
// boundary of exactly -1 is the panel model's mark of a value not set, which the writers write
// as it is (a bin built between others has no DefSize, a marker without bins no boundaries); a
// standard's negative sizes are left to its reader, which drops them.
bool PanelValueInRange(En_PanelValue kind, double v);
// "bin size 'inf' is out of range (0 to 10000 bp)", with the value as the file gives it.
std::string PanelValueRefusal(En_PanelValue kind, const std::string& text);
// The value as a notice shows it ("inf", "nan", "1e+30", "212.5").
std::string PanelValueText(float v);

// What of panel (not its sub-panels) a panel file is refused for, one description each in
// leftOut: "marker 'D8S1179': bin '12' left out: bin size 'inf' is out of range (0 to 10000 bp)",
// "marker 'M': its boundary 'nan' is out of range (0 to 10000 bp), recomputed from its bins".
void DescribeValuesOutOfRange(const ClPanel& panel, std::vector<std::string>& leftOut);
// False with the first of those in why ("marker 'M': bin '12' left out: ..." without the
// "left out"): the writers refuse such a panel, which every reader would refuse at the next start.
bool PanelValuesFit(const ClPanel& panel, std::string& why);
// The boundaries each marker of a panel holds, by marker.
using St_GivenBoundaries = std::map<const ClLocus*, std::pair<float, float>>;
St_GivenBoundaries BoundariesOf(const ClPanel& panel);
// Leaves that out: the bins, and a marker boundary out of range (set to not set). Then each
// marker takes the boundaries given (held before a sort that recomputed them from the bins left
// out, where in range) and snaps them to the bins it keeps. The markers and their order stay.
void LeaveOutValuesOutOfRange(ClPanel& panel, const St_GivenBoundaries& given);
