// ClusterModelProject.h: a small panel and samples with allele calls and traces for the
// clustering window's logic.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "model/ClSample.h"
#include "model/ClSampleArray.h"
#include "panels/ClLocus.h"
#include "panels/ClPanel.h"
#include "panels/St_Peak.h"

namespace clustermodel {

// Markers: M1 (blue, bins A 100 bp and B 110 bp), M2 (green, bin C 150 bp), M3 (blue, bin D
// 200 bp), with boundaries 95-115, 145-155 and 195-205 bp.
struct ModelProject {
  ClPanel panel;
  ClSampleArray samples;

  ModelProject() {
    AddMarker("M1", 0, {{"A", 100.0f}, {"B", 110.0f}}, 95.0f, 115.0f);
    AddMarker("M2", 1, {{"C", 150.0f}}, 145.0f, 155.0f);
    AddMarker("M3", 0, {{"D", 200.0f}}, 195.0f, 205.0f);
  }
  ClLocus* AddMarker(const char* name, int dye, std::vector<std::pair<const char*, float>> bins, float lower,
                     float upper) {
    auto* locus = new ClLocus(name, dye, 1);
    for (auto& [label, size] : bins) {
      auto* bin = new St_Allele;
      std::snprintf(bin->Label, sizeof bin->Label, "%s", label);
      bin->Size = size;
      locus->Add(bin);
    }
    locus->LowerBoundary = lower;
    locus->UpperBoundary = upper;
    panel.Loci.Add(locus);
    return locus;
  }
  struct Call {
    const char* marker;
    const char* allele;
    bool deleted = false;
  };
  // A called sample with 2 dyes x columns of trace, zero but for the given value at column 1000.
  ClSample* AddSample(const std::string& name, std::vector<Call> calls, int columns = 3000, float peak = 500.0f) {
    auto* s = new ClSample;
    s->FilePath = "/runs/" + name + ".fsa";
    s->Panel = &panel;
    for (const Call& c : calls) {
      auto* p = new St_AllelePeak;
      p->SetMarkerName(c.marker);
      p->SetAlleleName(c.allele);
      p->Deleted = c.deleted;
      s->AlleleData.AllelePeaks.Add(p);
    }
    ClMatrix<float>* m = s->AlleleData.Data.GetMatrix();
    m->Resize(2, columns);
    for (int d = 0; d < 2; ++d)
      for (int c = 0; c < columns; ++c) m->At(d, c) = 0.0f;
    if (columns > 1000) m->At(0, 1000) = peak;
    s->AlleleData.StartScan = 0;
    s->AlleleData.EndScan = columns - 1;
    samples.Add(s);
    return s;
  }
};

}  // namespace clustermodel
