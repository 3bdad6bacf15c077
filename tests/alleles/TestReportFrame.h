// TestReportFrame.h: a small report over the report grid frame, with a project of named samples,
// for the widget tests and screenshots.
#pragma once

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "alleles/TReportFrame.h"
#include "model/ClProject.h"
#include "model/ClSample.h"
#include "ui/qt/grid_view.h"

namespace reporttest {

// One row per sample: the running number, the sample's file name, then one column per marker
// holding a size (or a disabled sample's or a ladder's text in the first marker column).
class TestReportFrame : public TReportFrame {
 public:
  explicit TestReportFrame(int markerColumns) : markers_(markerColumns) {}
  using TReportFrame::pmnGridPopup;

  std::string GetDefaultFileName() override { return defaultName; }
  void WriteReportHeader(std::ostream& out) override {
    out << "Test Report\n"
        << "Project: " << (project ? project->FilePath : std::string()) << "\n\n";
  }
  int EditSettings() override {
    ++settingsCalls;
    return settingsAnswer;
  }
  void BuildTable() override {
    ++builds;
    headerRows = 1;
    headerCols = 2;
    if (!ClearGrid() || samples.empty()) return;
    ui::GridModel& m = grdReport->model();
    m.setColCount(2 + markers_);
    m.setRowCount(1 + int(rowOrder.size()));
    m.setColWidth(0, 35);
    m.setColWidth(1, 110);
    m.setCell(0, 0, "No.");
    m.setCell(1, 0, "Sample");
    for (int c = 0; c < markers_; ++c) {
      m.setColWidth(2 + c, 55);
      m.setCell(2 + c, 0, "M" + std::to_string(c + 1));
    }
    const std::vector<ClSample*>& all = project->Samples.GetVector();
    for (size_t i = 0; i < rowOrder.size(); ++i) {
      ClSample* s = samples[size_t(rowOrder[i])];
      const int index = int(std::find(all.begin(), all.end(), s) - all.begin());
      const int row = 1 + int(i);
      m.setCell(0, row, std::to_string(i + 1));
      m.setCell(1, row, s->GetFileName());
      for (int c = 0; c < markers_; ++c) m.setCell(2 + c, row, Value(index, c));
    }
    m.setFixedRows(headerRows);
    m.setFixedCols(headerCols);
  }

  // Sizes that repeat, so sorts meet ties; sample 3 is disabled and sample 7 a ladder.
  static std::string Value(int sample, int marker) {
    if (marker == 0 && sample == 3) return "Disabled: no size standard";
    if (marker == 0 && sample == 7) return "Ladder";
    const int tenths = 1000 + ((sample * 37 + marker * 53) % 23) * 43 + marker * 250;
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
  }

  std::string defaultName = "/runs/plate7_TestReport.xls";
  int settingsAnswer = -1;
  int settingsCalls = 0;
  int builds = 0;

 private:
  int markers_;
};

// A project of n samples named A01.fsa, B01.fsa, ... down the plate's columns.
inline void AddSamples(ClProject& project, int n) {
  for (int i = 0; i < n; ++i) {
    auto* s = new ClSample;
    const char row = char('A' + i % 8);
    const int col = 1 + i / 8;
    s->FilePath = std::string("/runs/plate7/") + row + (col < 10 ? "0" : "") + std::to_string(col) + ".fsa";
    project.Samples.Add(s);
  }
  project.FilePath = "/runs/plate7.kvf";
}

}  // namespace reporttest
