// AlleleLabelCheck.h: what an allele chart's last drawing did with the calls in its view, read
// from its own lists: each call labelled (its text boxes inside the chart and over no other
// label or marker bar) or marked as not labelled, never silently dropped; and the trace's share.
#pragma once

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "alleles/TAlleleChartFrame.h"
#include "model/ClSample.h"
#include "panels/St_Peak.h"

namespace testsupport {

struct AlleleLabelCount {
  int called = 0;   // calls of shown dyes in the X range
  int drawn = 0;    // of them labelled
  int marked = 0;   // of them marked as not labelled
  int dropped = 0;  // of them neither: a fault
  int covered = 0;  // labels whose box meets another label's, a marker bar's or the chart's edge
  int tracePercent = 0;
  std::vector<std::string> faults;  // what was dropped or covered, for the failure message
};

inline bool RectsMeet(const ui::IRect& a, const ui::IRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

inline std::string CallName(const St_AllelePeak* p) { return std::string(p->MarkerName) + " " + p->AlleleName; }

// chart must have been drawn (prepared) at its current size.
inline AlleleLabelCount CountAlleleLabels(TAlleleChartFrame& chart) {
  AlleleLabelCount out;
  const ui::PlotGeometry& g = chart.Chart.geometry();
  const ui::ISize size = chart.Chart.size();
  out.tracePercent = size.h > 0 ? g.plot.height() * 100 / size.h : 0;
  const ui::AxisGeometry& x = g.axis(chart.HorizontalAxis());
  const std::vector<St_AllelePeakRect>& labels = chart.GetLabelRects();
  const std::vector<St_AllelePeak*>& unlabelled = chart.GetUnlabelledPeaks();
  std::set<const St_AllelePeak*> labelled, marked(unlabelled.begin(), unlabelled.end());
  for (const St_AllelePeakRect& r : labels) labelled.insert(r.Peak);
  const ClSample* sample = static_cast<const ClSample*>(chart.GetDataItem());
  if (!sample) return out;
  for (const St_AllelePeak* p : sample->AlleleData.ShownPeaks) {
    if (!p->IsCalled() || p->Deleted || p->Size < x.min || p->Size > x.max) continue;
    const ui::ChartSeries* series = chart.GetSeries(p->Dye);
    if (p->Dye == sample->SizingState.StandardDye || !series || !series->active()) continue;
    ++out.called;
    if (labelled.count(p)) {
      ++out.drawn;
    } else if (marked.count(p)) {
      ++out.marked;
    } else {
      ++out.dropped;
      out.faults.push_back(CallName(p) + " neither labelled nor marked");
    }
  }
  const ui::IRect whole{0, 0, size.w, size.h};
  for (size_t i = 0; i < labels.size(); ++i) {
    bool bad = false;
    std::ostringstream why;
    for (const ui::IRect& a : labels[i].Rects) {
      if (a.left < whole.left || a.top < whole.top || a.right > whole.right || a.bottom > whole.bottom) {
        bad = true;
        why << " outside the chart";
      }
      for (size_t j = 0; j < labels.size(); ++j) {
        if (j == i) continue;
        for (const ui::IRect& b : labels[j].Rects)
          if (RectsMeet(a, b)) {
            bad = true;
            why << " under " << CallName(labels[j].Peak);
          }
      }
      for (const St_MarkerBarRect& bar : chart.GetMarkerBars())
        if (RectsMeet(a, bar.Rect)) {
          bad = true;
          why << " over the bar of " << bar.Marker->MarkerTitle;
        }
    }
    if (bad) {
      ++out.covered;
      out.faults.push_back(CallName(labels[i].Peak) + ":" + why.str());
    }
  }
  return out;
}

}  // namespace testsupport
