// SampleReportFixture.h: a small called plate for the printed sample report: four dyes, a panel
// of three markers, two normal samples, a disabled one, one whose size call failed (score 0),
// one never sized (-1) and a ladder, with a chart that records what the report asks of it.
#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/ClFragConfig.h"
#include "model/ClProject.h"
#include "model/ClSample.h"
#include "panels/ClLocus.h"
#include "panels/ClPanel.h"
#include "panels/St_Allele.h"
#include "panels/St_Peak.h"
#include "printing/headless/SampleReportForm.h"
#include "testsupport/TestSupport.h"
#include "ui/core/display_list.h"

namespace samplereport {

// Keeps a program-wide value for one test.
template <class T>
class Scoped {
 public:
  Scoped(T& ref, T value) : ref_(ref), old_(ref) { ref_ = value; }
  ~Scoped() { ref_ = old_; }

 private:
  T& ref_;
  T old_;
};

inline St_AllelePeak* Peak(int dye, float size, const char* marker, const char* allele) {
  auto* p = new St_AllelePeak;
  p->Dye = dye;
  p->Size = size;
  p->SizeTenths = int(size * 10);
  p->Start = p->SizeTenths - 5;
  p->End = p->SizeTenths + 5;
  p->Height = 1000;
  p->Area = 10000;
  p->SetMarkerName(marker);
  p->SetAlleleName(allele);
  return p;
}

// Panel "Kit3": B1 (blue), G1 (green), Y1 (yellow). Samples in project order:
//   Sample1.fsa  blue: B1 10, B1 12, an uncalled peak; green: G1 7; red: a standard peak
//   Sample2.fsa  blue: B1 11 and a deleted B1 12; its reference ladder is xLadder01; comment
//   Sample3.fsa  disabled ("bad capillary")
//   Sample4.fsa  size call failed (score 0)
//   Sample5.fsa  never sized (-1), one blue peak
//   xLadder01.fsa the ladder, every bin called
struct Plate {
  testsupport::ScopedHome home;
  ClProject project;
  ClPanel panel;
  ClSample *s1, *s2, *s3, *s4, *s5, *ladder;

  Plate() {
    panel.PanelName = "Kit3";
    AddMarker("B1", 0, {{"10", 100}, {"11", 104}, {"12", 108}});
    AddMarker("G1", 1, {{"7", 200}, {"8", 204}});
    AddMarker("Y1", 2, {{"5", 300}});
    project.FilePath = "/runs/plate9.kvf";
    project.Comments = "Plate nine";
    s1 = AddSample("Sample1.fsa", "Sample1", 95);
    Add(s1, Peak(0, 100.0f, "B1", "10"));
    Add(s1, Peak(0, 108.0f, "B1", "12"));
    Add(s1, Peak(0, 130.0f, "", ""));
    Add(s1, Peak(1, 200.0f, "G1", "7"));
    Add(s1, Peak(3, 250.0f, "", ""));
    s2 = AddSample("Sample2.fsa", "Sample2", 93);
    Add(s2, Peak(0, 104.0f, "B1", "11"));
    Add(s2, Peak(0, 108.0f, "B1", "12"))->Deleted = true;
    s2->StatusMessage = "re-injected";
    s3 = AddSample("Sample3.fsa", "Sample3", 90);
    s3->SizingState.Disabled = 1;
    s3->StatusMessage = "bad capillary";
    s4 = AddSample("Sample4.fsa", "Sample4", 0);
    s5 = AddSample("Sample5.fsa", "Sample5", -1);
    Add(s5, Peak(0, 100.0f, "B1", "10"));
    ladder = AddSample("xLadder01.fsa", "xLadder01", 96);
    Add(ladder, Peak(0, 100.0f, "B1", "10"));
    ladder->LadderSample = ladder;
    s2->LadderSample = ladder;
    project.Samples.DyeCount = 4;
    project.SetPanel(&panel);
  }

  void AddMarker(const char* name, int dye, std::vector<std::pair<const char*, float>> bins) {
    auto* marker = new ClLocus(name, dye, 1);
    for (const auto& [label, size] : bins) {
      auto* bin = new St_Allele;
      std::strncpy(bin->Label, label, sizeof bin->Label - 1);
      bin->Size = bin->DefSize = size;
      marker->Add(bin);
    }
    panel.Loci.Add(marker);
  }
  ClSample* AddSample(const char* file, const char* name, int quality) {
    auto* s = new ClSample;
    s->FilePath = std::string("/runs/plate9/") + file;
    s->Info.SampleName = s->SampleName = name;
    s->SizingState.StandardDye = 3;
    s->SizingState.Quality = int16_t(quality);
    project.Samples.Add(s);
    return s;
  }
  static St_AllelePeak* Add(ClSample* s, St_AllelePeak* p) { return s->AlleleData.AllelePeaks.Add(p); }
};

// Every call the report makes of its chart, as text.
class RecordingChart : public ClSampleReportChart {
 public:
  int TitleHeight() const override { return 18; }
  void SetFrameSize(int w, int h) override { log("size " + std::to_string(w) + "x" + std::to_string(h)); }
  void SetSample(ClSample* sample, bool abide) override {
    log("sample " + (sample ? sample->GetFileName() : std::string("none")) + (abide ? " abide" : ""));
  }
  void SetPrintFlags(bool labels, bool bars) override {
    log(std::string("flags") + (labels ? " labels" : "") + (bars ? " bars" : ""));
  }
  void ApplyDyeVisibility(const bool* visible, int count, bool) override {
    std::string s = "dyes ";
    for (int d = 0; d < count; ++d) s += visible[d] ? '1' : '0';
    log(s);
  }
  void SetBottomRange(double min, double max) override { log("x " + num(min) + ".." + num(max)); }
  void AutoScaleMarkers(int start, int end, int dye) override {
    log("markers " + std::to_string(start) + ".." + std::to_string(end) + " dye " + std::to_string(dye));
  }
  void SetLeftRange(double min, double max) override { log("y " + num(min) + ".." + num(max)); }
  void AutoScaleY() override { log("autoY"); }
  void SetBottomAxis(bool visible, int labels, int reserve) override {
    log(std::string("axis ") + (visible ? "shown" : "hidden") + " labels " + std::to_string(labels) + " reserve " +
        std::to_string(reserve));
  }
  void DrawAlleleLabels() override { log("alleleLabels"); }
  void SetBottomMargin(int px) override { log("bottomMargin " + std::to_string(px)); }
  std::shared_ptr<const ui::Picture> Render() override {
    log("render");
    ++renders;
    return nullptr;
  }

  // The calls between two renders, one chart record each.
  std::vector<std::vector<std::string>> Records() const {
    std::vector<std::vector<std::string>> out(1);
    for (const std::string& c : calls) {
      out.back().push_back(c);
      if (c == "render") out.emplace_back();
    }
    out.pop_back();
    return out;
  }

  std::vector<std::string> calls;
  int renders = 0;

  static std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
  }

 private:
  void log(std::string s) { calls.push_back(std::move(s)); }
};

}  // namespace samplereport
