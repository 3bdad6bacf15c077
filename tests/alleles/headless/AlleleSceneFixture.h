// AlleleSceneFixture.h: a hand-built sample with peaks, a panel and a laid-out plot for the
// allele chart's drawing and rules, measured with FixedMetrics (6 per character, 13 high).
#pragma once

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "alleles/headless/allele_chart_drawing.h"
#include "core/ClFragConfig.h"
#include "model/ClSample.h"
#include "panels/ClLocus.h"
#include "panels/ClPanel.h"
#include "panels/St_Allele.h"
#include "panels/St_Peak.h"
#include "ui/core/chart/chart.h"
#include "ui/core/text_metrics.h"

namespace alleletest {

// A marker of half-bp bins labelled with their sizes; its boundaries from the bins.
inline ClLocus* AddMarker(ClPanel& panel, const char* name, int dye, const std::vector<float>& bins) {
  // The marker is allocated here and handed to the panel's list; the pointer Add returns is the
  // one filled and given back to the caller.
  ClLocus* m = panel.Loci.Add(new ClLocus(name, dye, 1));
  for (float size : bins) {
    St_Allele* b = m->AddNew();
    b->Size = b->DefSize = size;
    b->Left_Binning = b->Right_Binning = 0.5f;
    // %g drops trailing zeros, so a bin at 104 is labelled "104" and one at 104.5 "104.5".
    // snprintf cuts a longer text to the label's size and still ends it with a zero.
    std::snprintf(b->Label, sizeof b->Label, "%g", double(size));
  }
  // Has to come after the loop, because the boundaries are worked out from the sizes and widths
  // set there.
  m->UpdateBoundaries();
  return m;
}

// Restores the settings the drawing reads.
struct ConfigGuard {
  // Declared first because the members below are initialised through it, in the order of their
  // declaration. Create the guard before changing a setting, or the changed value is what gets
  // restored.
  ClFragConfig& c = FragConfig;
  bool useLayers = c.IsUseMaxLabelLayer, allLabels = c.IsShowAllAlleleLabels, larger = c.IsAlleleLabelLarger;
  bool multiline = c.IsShowLociboxWithMultiline, size = c.IsShowPeakLabelSize, height = c.IsShowPeakLabelHeight;
  bool area = c.IsShowPeakLabelArea, score = c.IsShowPeakLabelScore;
  int maxLayer = c.MaxAlleleLabelLayer, position = c.PeakLabelPosition, decimals = c.DecimalPrecision;
  bool columns[kPeakColumnCount];
  // An array member cannot be initialised from another array, so the column flags are copied here.
  ConfigGuard() { std::copy(PeakColumnVisible, PeakColumnVisible + kPeakColumnCount, columns); }
  ~ConfigGuard() {
    c.IsUseMaxLabelLayer = useLayers;
    c.IsShowAllAlleleLabels = allLabels;
    c.IsAlleleLabelLarger = larger;
    c.IsShowLociboxWithMultiline = multiline;
    c.IsShowPeakLabelSize = size;
    c.IsShowPeakLabelHeight = height;
    c.IsShowPeakLabelArea = area;
    c.IsShowPeakLabelScore = score;
    c.MaxAlleleLabelLayer = maxLayer;
    c.PeakLabelPosition = position;
    c.DecimalPrecision = decimals;
    std::copy(columns, columns + kPeakColumnCount, PeakColumnVisible);
  }
};

// The scene record holds pointers to the other members, so a Scene has to stay where it was built
// and outlive whatever draws from it.
struct Scene {
  ClSample sample;
  ClPanel panel;
  ui::Chart chart;
  ui::FixedMetrics metrics;
  ui::PlotGeometry geometry;
  ui::DisplayList list;
  St_AlleleChartScene scene;
  std::vector<St_AllelePeak*> selected;
  std::vector<int> scales;

  // Plot 0..400 x 30..230 on a 400 x 400 chart; X 100..120 bp (20 px per bp), Y 0..1000.
  Scene() {
    // The round numbers make positions easy to work out by hand: a peak at 105 bp lies at x = (105
    // - 100) * 20 = 100, and a height of 500 lies halfway up the plot, at y = 130.
    geometry.size = {400, 400};
    geometry.plot = {0, 30, 400, 230};
    geometry.horizontal = ui::AxisId::Top;
    SetX(100, 120);
    geometry.axes[size_t(ui::AxisId::Left)] = {0, 1000, false, true, 100, 35};
    chart.setMetrics(&metrics);
    // The chart and the geometry each name their horizontal axis. Both must say Top, where SetX
    // puts the range.
    chart.setHorizontalAxis(ui::AxisId::Top);
    chart.axis(ui::AxisId::Top).setVisible(true);
    sample.SizingState.StandardDye = 4;
    sample.Panel = &panel;
    scene.Sample = &sample;
    scene.Panel = &panel;
    scene.SeriesCount = 5;
    for (int d = 0; d < 5; ++d) scene.DyeShown[d] = true;
    // Must match the sample's StandardDye set above. With five series the dyes run from 0 to 4, so
    // the standard is the last one.
    scene.StandardDye = 4;
    // Points to the sample's own list, so peaks added later through Peak() belong to the scene
    // without further setup.
    scene.Peaks = &sample.AlleleData.ShownPeaks;
    scene.Selected = &selected;
    scene.MarkerScales = &scales;
    scene.Chart = &chart;
  }

  // Replaces the range of the top axis and with it the scale: SetX(100, 110) gives 40 pixels per
  // bp on the same plot.
  void SetX(double min, double max) { geometry.axes[size_t(ui::AxisId::Top)] = {min, max, false, true, 5, 34}; }

  // Adds the peak to the sample's full list and to its shown list, in the order of the calls;
  // nothing here sorts by size. A peak with an allele name is also given the marker "M", so a test
  // that wants the two to match must name its marker "M".
  St_AllelePeak* Peak(int dye, float size, const char* allele = "", int height = 500, int quality = PeakPass) {
    auto* p = new St_AllelePeak();
    p->Dye = dye;
    p->Size = size;
    p->SizeTenths = SizeToTenths(size);
    p->Height = height;
    p->Quality = uint8_t(quality);
    p->SetAlleleName(allele);
    if (allele[0]) p->SetMarkerName("M");
    sample.AlleleData.AllelePeaks.Add(p);
    sample.AlleleData.ShownPeaks.push_back(p);
    return p;
  }

  ClLocus* Marker(const char* name, int dye, std::vector<float> bins) { return AddMarker(panel, name, dye, bins); }

  // Every context draws into the same list, and nothing here empties it between calls.
  ui::ChartDrawContext Ctx() { return ui::ChartDrawContext(list, metrics, geometry, chart); }
};

// Each filled rectangle with the brush colour in force (as a class-library value).
struct Fill {
  ui::DRect r;
  ui::Color color;
};
// Replays the list in order, as a brush stays in force until the next SetBrush: red, fill, fill,
// blue, fill gives red, red, blue. A fill before the first brush gets a default colour.
inline std::vector<Fill> Fills(const ui::DisplayList& list) {
  std::vector<Fill> out;
  ui::Color brush;
  for (const ui::DisplayItem& item : list.items()) {
    if (auto* b = std::get_if<ui::dl::SetBrush>(&item)) brush = b->color;
    if (auto* f = std::get_if<ui::dl::FillRect>(&item)) out.push_back({f->r, brush});
  }
  return out;
}

// T must be one of the kinds a display item can hold, otherwise the call does not compile.
template <class T>
int Count(const ui::DisplayList& list) {
  int n = 0;
  for (const ui::DisplayItem& item : list.items()) n += std::holds_alternative<T>(item) ? 1 : 0;
  return n;
}

// Compares whole texts, so looking for "10" does not match a drawn "104".
inline bool HasText(const ui::DisplayList& list, const std::string& text) {
  for (const auto& t : list.texts())
    if (t.text == text) return true;
  return false;
}

}  // namespace alleletest
