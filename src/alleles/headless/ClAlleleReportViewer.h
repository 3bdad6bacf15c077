// ClAlleleReportViewer.h: what the allele report asks of the allele viewer page it sits beside.
#pragma once

class ClLocus;
class ClSample;
struct St_AllelePeak;
struct St_PeakSite;

// The allele viewer page implements this beside the navigator's viewer interface; the report
// finds it on the viewer it is bound to (a report bound to another viewer, or to none, simply
// has no allele viewer and leaves the charts alone).
class ClAlleleReportViewer {
 public:
  virtual ~ClAlleleReportViewer() = default;
  // The marker chosen in the page's allele tool bar; null when none is chosen.
  virtual ClLocus* GetCurrentMarker() = 0;
  // Clears the peak selection of every allele chart of the page.
  virtual void ClearPeakSelections() = 0;
  // With a marker: only its dye shown when onlyItsDye, every chart's X range the marker's bounds
  // widened by 5 bp; without: every chart's zoom undone. Then the peak selections are cleared and
  // each chart makes the marker its current one.
  virtual void ShowMarker(ClLocus* marker, bool onlyItsDye) = 0;
  // The sample's chart (opened with mode), its marker, and the peak selected; false without a
  // sample or a chart.
  virtual bool LocateAllelePeak(ClSample* sample, St_AllelePeak* peak, int mode, bool onlyItsDye) = 0;
  // The sample's chart with the site marked.
  virtual void LocatePeakSite(ClSample* sample, St_PeakSite* site, int mode) = 0;
  // The sample's chart, opened with mode.
  virtual void ShowSampleChart(ClSample* sample, int mode) = 0;
  // The chart's Edit Allele on the peak, which its chart shows (LocateAllelePeak); false without
  // that chart.
  virtual bool EditAllelePeak(ClSample* sample, St_AllelePeak* peak) = 0;
  // Every chart reloaded from its sample (after allele edits: undoZoom false).
  virtual void ReloadCharts(bool undoZoom) = 0;
};
