// AlleleChartRules.cpp: binding, titles, split, ranges and peak classes of the allele chart.
#include "alleles/headless/AlleleChartRules.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "model/ClSample.h"
#include "panels/ClLocus.h"
#include "panels/ClPanel.h"
#include "panels/St_Peak.h"
#include "ui/core/chart/chart_series.h"

// Answers the allele chart's questions about panels, captions, layout, axis ranges and peak counts
// with free functions that keep no state between calls. Apart from DisableCfSecondDyeMarkers,
// which switches markers off in the panel it gets, they only read their input and hand back
// values. The range functions write through reference parameters, and AlleleDataYRange leaves them
// untouched when it returns false.
bool IsCfPanelName(const std::string& name) {
  return name.size() >= 5 && (name.compare(0, 5, "CF-EU") == 0 || name.compare(0, 5, "CF-US") == 0);
}

void DisableCfSecondDyeMarkers(ClPanel* panel) {
  if (!panel || !IsCfPanelName(panel->PanelName)) return;
  for (ClLocus* m : panel->Loci.GetVector())
    if (m->DyeIndex == 1) m->Enabled = 0;
}

St_SampleTitle AlleleSampleTitle(const ClSample& sample) {
  St_SampleTitle t{sample.GetFileName(), 0};
  // The ladder is recognised by identity and tested first, so a ladder whose size call scored 0
  // still gets the ladder caption.
  if (sample.LadderSample == &sample) {
    t.Text += " -- Allelic Ladder";
    t.Color = 0xFF0000;
  } else if (sample.SizingState.Quality == 0) {
    t.Text += " -- Call Size Failed";
    t.Color = 0xFF;
  }
  return t;
}

St_ViewModeLayout AlleleViewModeLayout(int mode, int available) {
  St_ViewModeLayout l;
  if (mode == 0) {
    l.ChartHeight = available;
  } else if (mode == 1) {
    // An available height of 501 gives 249. Heights below 2 turn negative or zero here, which the
    // clamp below catches.
    l.ChartHeight = (available - 2) / 2;
    l.SplitterHeight = 2;
    l.SplitterVisible = true;
  }
  l.ChartHeight = std::max(0, l.ChartHeight);
  return l;
}

void AlleleDataXRange(float dataMinX, float dataMaxX, float lastX, float& min, float& max) {
  min = dataMinX;
  max = dataMaxX;
  // A range of 100 to 500 gets a margin of 20; one of 100 to 150 would get 2 and is raised to 5.
  const float margin = std::max(5.0f, std::trunc((max - min) * 0.05f));
  min -= margin;
  max += margin;
  if (min < 0) min = 0;
  if (max > lastX) max = lastX;
}

bool AlleleDataYRange(const St_AlleleYInput& in, int& min, int& max) {
  if (!in.AnyPoints) return false;
  const int lo = std::max(0, int(std::trunc(in.XMin)));
  int hi = in.Shown.empty() ? 0 : int(std::trunc(in.XMax + 1.0));
  if (!in.Shown.empty()) hi = std::min(hi, int(std::trunc(in.Shown.front()->maxX())));
  int mn = 10000, mx = -10000;
  for (const ui::ChartSeries* s : in.Shown) {
    const int n = s->count();
    for (int k = 0; k < n; ++k) {
      const double x = s->x(k);
      // Stopping here relies on the points standing in ascending x order.
      if (x > hi) break;
      if (x < lo) continue;
      const int y = int(std::trunc(s->y(k)));
      mn = std::min(mn, y);
      mx = std::max(mx, y);
    }
  }
  if (in.Peaks) {
    bool any = false;
    int top = 0;
    for (const St_AllelePeak* p : *in.Peaks) {
      const bool shown = p->Dye >= 0 && p->Dye < in.DyeCount && in.DyeShown && in.DyeShown[p->Dye];
      if (!shown || p->Deleted || p->MarkerName[0] == 0) continue;
      if (p->SizeTenths < lo * 10 || p->SizeTenths > hi * 10) continue;
      top = any ? std::max(top, p->Height) : p->Height;
      any = true;
    }
    // The called peaks replace the data's maximum even when it is higher, so a tall uncalled peak
    // does not stretch the axis.
    if (any) mx = top;
  }
  const int span = mx - mn;
  mn -= span / 8;
  // A span of 800 on 400 pixels gives 40, and 1.5 times that adds 60 units, or 30 pixels at the
  // unpadded scale.
  const int extra = in.PlotHeight < 1 ? span / 5 : span * 20 / in.PlotHeight;
  mx = int(std::trunc(mx + 1.5 * extra));
  min = mn;
  max = mx;
  return true;
}

int PeakQualityClass(int quality, bool hasPanel) {
  switch (quality) {
    case PeakPass: return -1;
    case PeakCheck: return 0;
    case PeakNonRealPeak: return -2;
    default: return hasPanel ? 1 : -1;
  }
}

bool CountMatchingPeaks(const St_AllelePeakTable& table, const St_AllelePeak& peak, int quality, int limit) {
  int count = 0;
  for (const St_AllelePeak* p : table.GetVector()) {
    if (std::string_view(p->MarkerName) != std::string_view(peak.MarkerName)) continue;
    bool match;
    if (quality == PeakPass)
      match = p->Quality == PeakPass || p->Confirmed;
    else if (quality == PeakNonRealPeak)
      match = p->Quality == PeakNonRealPeak && !p->Confirmed;
    else
      match = p->Quality == quality;
    if (match) ++count;
  }
  // Strictly more: limit 2 needs at least three matches, the peak itself included if it matches.
  return count > limit;
}
