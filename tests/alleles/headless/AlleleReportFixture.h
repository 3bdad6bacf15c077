// AlleleReportFixture.h: a small called project built from the model objects, and an allele
// report on a plain grid over it, for the report's table tests.
#pragma once

#include <cstring>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "alleles/headless/ClAlleleReport.h"
#include "alleles/headless/ClAlleleReportViewer.h"
#include "core/ClFragConfig.h"
#include "model/ClProject.h"
#include "model/ClSample.h"
#include "model/NavigatorFakes.h"
#include "panels/ClLocus.h"
#include "panels/ClPanel.h"
#include "panels/St_Allele.h"
#include "testsupport/TestSupport.h"
#include "ui/core/grid/grid.h"

namespace reportfixture {

// The program-wide preference the report's sample list reads, set for one test.
class ScopedShowDisabled {
 public:
  explicit ScopedShowDisabled(bool on) : old_(FragConfig.ShowDiabledSamples) { FragConfig.ShowDiabledSamples = on; }
  ~ScopedShowDisabled() { FragConfig.ShowDiabledSamples = old_; }

 private:
  bool old_;
};

// An allele viewer page as the report sees it: dye flags, the tool bar's marker, and what the
// report asked of it.
class FakeAlleleViewer : public navtest::FakeViewer, public ClAlleleReportViewer {
 public:
  void GetDyeVisibility(bool* flags, int count) override {
    for (int i = 0; i < count && i < 11; ++i) flags[i] = dyes[i];
  }
  ClLocus* GetCurrentMarker() override { return currentMarker; }
  void ClearPeakSelections() override {
    ++selectionClears;
    guardDuringClear = guard && *guard;
  }
  void ShowMarker(ClLocus* marker, bool onlyItsDye) override {
    shownMarkers.push_back(marker);
    onlyDye = onlyItsDye;
  }
  bool LocateAllelePeak(ClSample* sample, St_AllelePeak* peak, int mode, bool onlyItsDye) override {
    asks.push_back({"peak", sample, peak, nullptr, mode, onlyItsDye, guard && *guard});
    return true;
  }
  void LocatePeakSite(ClSample* sample, St_PeakSite* site, int mode) override {
    asks.push_back({"site", sample, nullptr, site, mode, false, guard && *guard});
  }
  void ShowSampleChart(ClSample* sample, int mode) override {
    asks.push_back({"chart", sample, nullptr, nullptr, mode, false, guard && *guard});
  }
  bool EditAllelePeak(ClSample* sample, St_AllelePeak* peak) override {
    asks.push_back({"edit", sample, peak, nullptr, 0, false, guard && *guard});
    return true;
  }
  void ReloadCharts(bool undoZoom) override {
    navtest::FakeViewer::ReloadCharts(undoZoom);
    if (onReload) onReload(undoZoom);
  }
  // One navigation the report asked for, with the report's guard at that moment.
  struct Ask {
    std::string what;
    ClSample* sample;
    St_AllelePeak* peak;
    St_PeakSite* site;
    int mode;
    bool onlyItsDye;
    bool guarded;
  };
  std::vector<Ask> asks;
  std::function<void(bool)> onReload;
  bool dyes[11] = {true, true, true, true, true, true, true, true, true, true, true};
  ClLocus* currentMarker = nullptr;
  const bool* guard = nullptr;  // the report's selectionSyncGuard
  int selectionClears = 0;
  bool guardDuringClear = false;
  std::vector<ClLocus*> shownMarkers;
  bool onlyDye = false;
};

inline St_AllelePeak* Peak(int dye, float size, const char* marker, const char* allele, uint8_t quality, float score,
                           int height = 1000) {
  auto* p = new St_AllelePeak;
  p->Dye = dye;
  p->Size = size;
  p->SizeTenths = SizeToTenths(size);
  p->Start = p->SizeTenths - 5;
  p->End = p->SizeTenths + 5;
  p->Height = height;
  p->Area = height * 10;
  p->SetMarkerName(marker);
  p->SetAlleleName(allele);
  p->Quality = quality;
  p->Score = score;
  p->Difference = 0.1f;
  return p;
}

// Panel "TestKit" (ploidy 2): D1 (blue, bins 10 at 100, 11 at 104, 12 at 108), D2 (blue, bins 20
// at 150, 21 at 154), G1 (green, bins 7 at 200, 8 at 204). Red is the size-standard dye.
//
// Samples, in project order:
//   A01.fsa  D1 10 and 12 (Pass), an unnamed blue peak at 130.0 bp, D2 20 (Pass, a homozygote),
//            G1 7 (stored Undetermined, score 8: shown), a standard peak;
//   B01.fsa  disabled ("no size standard"), no peaks;
//   C01.fsa  the project's ladder: every bin called, Pass;
//   D01.fsa  D1 11 (Pass) and 12 (Non-RealPeak), no D2 peak, G1 7 (stored Undetermined but
//            confirmed, repaired after saturation), G1 8 (stored Undetermined, score 8) and a
//            deleted G1 peak.
// Every Pass peak scores 9; the reject score is 1.0 and the confirm score 7.0.
struct SmallPlate {
  testsupport::ScopedHome home;
  ScopedShowDisabled showDisabled{true};
  FakeAlleleViewer viewer;  // bound by the tests that need it
  ClProject project;
  ClPanel panel;
  ClSample *a01 = nullptr, *b01 = nullptr, *c01 = nullptr, *d01 = nullptr;

  explicit SmallPlate(int analysisType = 0) {
    panel.PanelName = "TestKit";
    panel.n_Ploidy = 2;
    AddMarker("D1", 0, {{"10", 100}, {"11", 104}, {"12", 108}});
    AddMarker("D2", 0, {{"20", 150}, {"21", 154}});
    AddMarker("G1", 1, {{"7", 200}, {"8", 204}});
    project.AnalysisType = analysisType;
    project.FilePath = "/runs/plate7.kvf";
    SetCurrentProject(&project);

    a01 = AddSample("A01.fsa", "Sample A");
    Add(a01, Peak(0, 100.0f, "D1", "10", PeakPass, 9));
    Add(a01, Peak(0, 108.0f, "D1", "12", PeakPass, 9));
    Add(a01, Peak(0, 130.0f, "", "", PeakUnknown, 9));
    Add(a01, Peak(0, 150.0f, "D2", "20", PeakPass, 9, 2400));
    Add(a01, Peak(1, 200.0f, "G1", "7", PeakUndetermined, 8));
    Add(a01, Peak(3, 250.0f, "", "", PeakUnknown, 9));
    b01 = AddSample("B01.fsa", "Sample B");
    b01->SizingState.Disabled = 1;
    b01->StatusMessage = "no size standard";
    c01 = AddSample("C01.fsa", "Ladder C");
    const char* ladder[][3] = {{"D1", "10", "100"}, {"D1", "11", "104"}, {"D1", "12", "108"}, {"D2", "20", "150"},
                               {"D2", "21", "154"}, {"G1", "7", "200"},  {"G1", "8", "204"}};
    for (const auto& l : ladder)
      Add(c01, Peak(l[0][0] == 'G' ? 1 : 0, std::stof(l[2]), l[0], l[1], PeakPass, 9));
    c01->LadderSample = c01;
    d01 = AddSample("D01.fsa", "Sample D");
    Add(d01, Peak(0, 104.0f, "D1", "11", PeakPass, 9));
    Add(d01, Peak(0, 108.1f, "D1", "12", PeakNonRealPeak, 9));
    St_AllelePeak* repaired = Add(d01, Peak(1, 200.0f, "G1", "7", PeakUndetermined, 8));
    repaired->SetConfirmed(true);
    repaired->QualityReasons = {ReasonSaturationRepaired};
    Add(d01, Peak(1, 204.0f, "G1", "8", PeakUndetermined, 8));
    Add(d01, Peak(1, 206.0f, "G1", "8", PeakPass, 9))->SetDeleted(true);

    // Applies the panel to the samples and builds their shown and per-marker peak lists.
    project.SetPanel(&panel);
  }
  ~SmallPlate() { SetCurrentProject(nullptr); }

  void AddMarker(const char* name, int dye, std::vector<std::pair<const char*, float>> bins) {
    auto* marker = new ClLocus(name, dye, 1);
    for (const auto& [label, size] : bins) {
      auto* bin = new St_Allele;
      std::strncpy(bin->Label, label, sizeof bin->Label - 1);
      bin->Size = bin->DefSize = size;
      marker->Add(bin);
    }
    marker->MarkerComments[0] = 0;
    std::strcpy(marker->MarkerComments, (std::string("comment of ") + name).c_str());
    panel.Loci.Add(marker);
  }
  ClSample* AddSample(const char* file, const char* name) {
    auto* s = new ClSample;
    s->FilePath = std::string("/runs/plate7/") + file;
    s->Info.SampleName = name;
    s->SizingState.StandardDye = 3;
    project.Samples.Add(s);
    return s;
  }
  static St_AllelePeak* Add(ClSample* s, St_AllelePeak* p) { return s->AlleleData.AllelePeaks.Add(p); }
  ClLocus* Marker(const char* name) { return project.CurrentPanel->FindLocus(name, -1); }
};

// The small plate with an allele report on a plain grid, over settings of its own.
struct Plate : SmallPlate {
  ClFragConfig config;
  ui::Grid grid;
  ClAlleleReport report{config};

  explicit Plate(int analysisType = 0) : SmallPlate(analysisType) {
    report.BindGrid(grid);
    report.project = &project;
  }

  // What a reload does: the style check, the samples in project order, a build.
  void Reload() {
    report.ValidateReportStyle();
    report.CollectProjectSamples();
    report.rowOrder.resize(report.samples.size());
    std::iota(report.rowOrder.begin(), report.rowOrder.end(), 0);
    report.BuildTable();
  }
  // Builds the style as chosen, without the style check; samples and display order as a reload
  // sets them unless the test set them.
  void Build(int style, bool vertical = false) {
    report.reportSettings.style = style;
    report.reportSettings.IsVertical = vertical;
    if (report.samples.empty()) report.CollectProjectSamples();
    if (report.rowOrder.empty()) {
      report.rowOrder.resize(report.samples.size());
      std::iota(report.rowOrder.begin(), report.rowOrder.end(), 0);
    }
    report.BuildTable();
  }

  const ui::GridModel& m() const { return grid.model; }
  std::vector<std::string> Row(int row) const {
    std::vector<std::string> out;
    for (int c = 0; c < m().colCount(); ++c) out.push_back(m().cell(c, row));
    return out;
  }
  std::vector<std::string> Column(int col) const {
    std::vector<std::string> out;
    for (int r = 0; r < m().rowCount(); ++r) out.push_back(m().cell(col, r));
    return out;
  }
  std::vector<int> Widths() const {
    std::vector<int> out;
    for (int c = 0; c < m().colCount(); ++c) out.push_back(m().colWidth(c));
    return out;
  }
  const ClAlleleReport::St_AlleleCellData* Cell(int col, int row) const {
    return static_cast<const ClAlleleReport::St_AlleleCellData*>(m().object(col, row));
  }
};

}  // namespace reportfixture
