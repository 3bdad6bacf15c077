// AlleleChartFixture.h: an unshown allele chart over a hand-built sample (five dyes, 0 .. 300
// bp in tenths, valid 100 .. 140 bp) with a two-marker panel, laid out with fixed metrics.
#pragma once

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "alleles/TAlleleChartFrame.h"
#include "alleles/headless/AlleleSceneFixture.h"
#include "core/ClFragConfig.h"
#include "model/ClSample.h"
#include "panels/ClLocus.h"
#include "panels/ClPanel.h"
#include "panels/St_Allele.h"
#include "panels/St_Peak.h"
#include "ui/core/text_metrics.h"

namespace alleletest {

struct AlleleChart {
  ui::FixedMetrics metrics;
  ClSample sample;
  ClPanel panel;
  TAlleleChartFrame frame;

  explicit AlleleChart(bool bind = true) {
    sample.FilePath = "/runs/plate1/A01_Sample1.fsa";
    sample.SampleName = "Sample1";
    sample.SizingState.Quality = 95;
    sample.SizingState.StandardDye = 4;
    for (int stage : {0, 2}) {
      ClMatrixData* d = sample.GetData(stage);
      d->Data.GetMatrix()->Resize(5, 3001);
      for (int dye = 0; dye < 5; ++dye)
        for (int k = 0; k <= 3000; ++k) d->Data.At(dye, k) = 20.0f;
      d->StartScan = 1000;
      d->EndScan = 1400;
    }
    panel.PanelName = "Test";
    Marker("D3", 0, {110.0f, 114.0f});
    Marker("TH01", 0, {124.0f, 128.0f});
    sample.Panel = &panel;
    frame.Chart.setMetrics(&metrics);
    frame.Chart.setSize(575, 272);
    if (bind) frame.SetDataItem(&sample);
  }

  ClLocus* Marker(const char* name, int dye, std::vector<float> bins) { return AddMarker(panel, name, dye, bins); }

  // A peak in the table and the shown list, its trace raised to its height.
  St_AllelePeak* Peak(int dye, float size, const char* allele, int height, int quality = PeakPass, const char* marker = "D3") {
    auto* p = new St_AllelePeak();
    p->Dye = dye;
    p->Size = size;
    p->SizeTenths = SizeToTenths(size);
    p->Height = height;
    p->Quality = uint8_t(quality);
    p->Score = 9.0f;  // above the confirm score of a current project, so the stored code holds
    p->SetAlleleName(allele);
    if (allele[0]) p->SetMarkerName(marker);
    sample.AlleleData.AllelePeaks.Add(p);
    auto& shown = sample.AlleleData.ShownPeaks;
    shown.insert(std::upper_bound(shown.begin(), shown.end(), p,
                                  [](const St_AllelePeak* a, const St_AllelePeak* b) {
                                    return a->Dye != b->Dye ? a->Dye < b->Dye : a->Size < b->Size;
                                  }),
                 p);
    for (int k = -3; k <= 3; ++k) sample.AlleleData.Data.At(dye, p->SizeTenths + k) = float(height - 20 * std::abs(k));
    return p;
  }

  void ShowDyes(std::initializer_list<int> dyes) {
    bool visible[TParentChartFrame::kDyeSlots] = {};
    for (int d : dyes) visible[d] = true;
    frame.ApplyDyeVisibility(visible, TParentChartFrame::kDyeSlots, true);
  }
  void ShowAll() { ShowDyes({0, 1, 2, 3, 4}); }
};

// Restores the shared column flags a test changes.
struct ColumnFlagsGuard {
  bool saved[kPeakColumnCount];
  ColumnFlagsGuard() { std::copy(std::begin(PeakColumnVisible), std::end(PeakColumnVisible), saved); }
  ~ColumnFlagsGuard() { std::copy(std::begin(saved), std::end(saved), PeakColumnVisible); }
};

}  // namespace alleletest
