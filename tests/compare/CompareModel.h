// CompareModel.h: small hand-made projects for the comparison tests: samples with a file name,
// shown peaks and a panel of markers with bins.
#pragma once

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "model/ClProject.h"
#include "model/ClSample.h"
#include "panels/ClLocus.h"
#include "panels/ClPanel.h"
#include "panels/St_Allele.h"

namespace cmptest {

struct Peak {
  int dye = 0;
  float size = 100.0f;
  const char* marker = "";
  const char* allele = "";
  int height = 1000;
  int area = 5000;
  float score = 9.0f;
  uint8_t quality = PeakPass;
};

// A shown peak of the sample.
inline St_AllelePeak* AddPeak(ClSample& sample, const Peak& p) {
  auto* peak = new St_AllelePeak();
  peak->Dye = p.dye;
  peak->Size = p.size;
  peak->SizeTenths = SizeToTenths(p.size);
  peak->SetMarkerName(p.marker);
  peak->SetAlleleName(p.allele);
  peak->Height = p.height;
  peak->Area = p.area;
  peak->Score = p.score;
  peak->Quality = p.quality;
  sample.AlleleData.AllelePeaks.Add(peak);
  sample.AlleleData.ShownPeaks.push_back(peak);
  return peak;
}

// A marker whose boundaries are 2 bp outside its two 0.5 bp wide bins: [low - 2.5, high + 2.5].
inline ClLocus* AddMarker(ClPanel& panel, const char* name, int dye, float lowBin, float highBin) {
  auto* marker = new ClLocus(name, dye, 1);
  for (float size : {lowBin, highBin}) {
    auto* bin = new St_Allele();
    std::snprintf(bin->Label, sizeof bin->Label, "%g", double(size));
    bin->Size = bin->DefSize = size;
    bin->Left_Binning = bin->Right_Binning = 0.5f;
    marker->Add(bin);
  }
  panel.Loci.Add(marker);
  return marker;
}

inline ClSample* AddSample(ClProject& project, const std::string& fileName, ClPanel* panel = nullptr) {
  auto* sample = new ClSample();
  sample->FilePath = "/runs/plate1/" + fileName;
  sample->Panel = panel;
  project.Samples.Add(sample);
  return sample;
}

inline void Disable(ClSample& sample) { sample.SetFailure("Disabled by the user", false); }

// A bin of a hand-made marker.
struct Bin {
  float size;
  const char* label;
};

// A marker of the dye with these bins (half a base pair either side), added to the panel.
inline ClLocus* AddMarkerBins(ClPanel& panel, const char* name, int dye, const std::vector<Bin>& bins) {
  auto* marker = new ClLocus(name, dye, 1);
  for (const Bin& b : bins) {
    auto* bin = new St_Allele();
    std::snprintf(bin->Label, sizeof bin->Label, "%s", b.label);
    bin->Size = bin->DefSize = b.size;
    bin->Left_Binning = bin->Right_Binning = 0.5f;
    marker->Add(bin);
  }
  panel.Loci.Add(marker);
  return marker;
}

}  // namespace cmptest
