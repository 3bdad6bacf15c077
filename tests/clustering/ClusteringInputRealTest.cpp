// ClusteringInputRealTest.cpp: the processed Identifiler 3100 plate (its 11 runs through the
// navigator's own commands) saved by the allele report frame as a Marker Table and a Peak Table,
// and saved as a project that the merge window merges with itself and saves as a band table; the
// three read by the clustering input editor, grouped through the real grouping library and
// clustered by the clustering window; then the same through a saved group file loaded alone.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <algorithm>
#include <map>
#include <set>

#include "alleles/TAlleleReportFrame.h"
#include "alleles/TAlleleReportSettingDlg.h"
#include "alleles/headless/St_AlleleReportSettings.h"
#include "charts/RealNavigatorProject.h"
#include "clustering/TClusteringForm.h"
#include "clustering/TdlgAFLPCluster.h"
#include "clustering/headless/ClusteringInputText.h"
#include "compare/TFrmMergeProject.h"
#include "compare/TMergeProjReportFrame.h"
#include "core/ClFragConfig.h"
#include "model/FileNameGrouping.h"
#include "panels/ClLocus.h"
#include "panels/ClPanel.h"
#include "testsupport/FakeProgress.h"
#include "ui/qt/grid_view.h"
#include "testsupport/ui/fake_dialog_runner.h"
#include "testsupport/ui/headless/fake_services.h"

namespace {

using Lines = std::vector<std::string>;

class ClusteringInputReal : public ::testing::Test {
 public:
  static void SetUpTestSuite() { run_ = new navtest::RealNavigatorProject; }
  static void TearDownTestSuite() {
    delete run_;
    run_ = nullptr;
  }

 protected:
  void SetUp() override {
    ASSERT_TRUE(run_->run) << "the plate did not process";
    disabled_ = run_->Sample("MIX05case2_victim.fsa");
    ASSERT_NE(disabled_, nullptr);
    disabled_->SizingState.Disabled = 1;
    disabled_->StatusMessage = "switched off by the test";
  }
  void TearDown() override {
    disabled_->SizingState.Disabled = 0;
    disabled_->StatusMessage.clear();
    FragConfig.HideExtraSampleName = hideExtra_;
    FragConfig.IsVertical = vertical_;
  }

  // The settings dialog as a user works it (a style, horizontal, OK), then "Save Report".
  void SaveReport(TAlleleReportFrame& frame, int style, const std::string& path) {
    runner_.script([style](QDialog& d) {
      auto& dialog = static_cast<TAlleleReportSettingDlg&>(d);
      dialog.rgReportStyleItems[style]->click();
      if (dialog.rdHorizontal->isEnabled()) dialog.rdHorizontal->click();
      dialog.Button1->click();
      return dialog.result();
    });
    const int result = frame.EditSettings();
    ASSERT_GE(result, 0);
    frame.RefreshTable(false, result == 0);
    fakes_.files.answerSave(path);
    frame.sbSaveReport->click();
    ASSERT_TRUE(std::filesystem::exists(path));
  }

  // Rows of a report grid with a trace file name in column 1 and no "Disabled:" after it.
  static Lines EnabledSampleRows(const ui::GridModel& m) {
    Lines out;
    for (int r = 1; r < m.rowCount(); ++r)
      if (IsTraceFileName(m.cell(1, r)) && m.cell(2, r).rfind("Disabled:", 0) != 0) out.push_back(m.cell(1, r));
    return out;
  }

  // A saved report's lines (CR LF or LF) and a line's tab-separated fields, empty ones kept.
  static Lines ReadLines(const std::string& path) {
    Lines lines;
    std::string line;
    for (char ch : testsupport::ReadText(path)) {
      if (ch == '\n') {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        line.clear();
      } else {
        line += ch;
      }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
  }
  static Lines Fields(const std::string& line) {
    Lines fields(1);
    for (char ch : line) {
      if (ch == '\t') fields.emplace_back();
      else fields.back() += ch;
    }
    return fields;
  }

  // Band keys of each sample row, counted here from the saved Marker Table file: the line above
  // the first sample line names the markers, a field's marker is the nearest name at or left of
  // it, and an empty allele field stands for the one before it in the line.
  static std::map<std::string, std::set<std::string>> MarkerTableKeys(const std::string& path) {
    std::map<std::string, std::set<std::string>> keys;
    const Lines lines = ReadLines(path);
    Lines header;
    for (size_t i = 0; i < lines.size(); ++i) {
      const Lines f = Fields(lines[i]);
      if (f.size() < 2 || !IsTraceFileName(f[1])) continue;
      if (header.empty() && i > 0) header = Fields(lines[i - 1]);
      std::set<std::string>& sample = keys[f[1]];
      std::string marker, previous = f[1];
      for (size_t c = 2; c < f.size(); ++c) {
        if (c < header.size() && !header[c].empty()) marker = header[c];
        if (!f[c].empty()) previous = f[c];
        sample.insert(BandKey(marker, previous));
      }
    }
    return keys;
  }

  // The processed plate saved as a project, merged with itself in the merge window, and the
  // window's band table saved by its own "Save Report".
  std::string SaveMergedBandTable(const std::string& path) {
    const std::string project = dir_ / "plate.KVF";
    testsupport::FakeProgress progress;
    EXPECT_TRUE(run_->nav.Project.SaveToFile(project, &progress));
    TFrmMergeProject::ChooseProjects = [&](QWidget*, std::vector<std::string>& files) {
      files = {project, project};
      return true;
    };
    {
      TFrmMergeProject window;
      window.resize(1400, 800);
      window.FormShow();
      window.tbOpenProjects->click();
      EXPECT_EQ(window.Analysis().Samples.GetCount(), 22);
      fakes_.files.answerSave(path);
      window.Report()->sbSaveReport->click();
      window.done(QDialog::Accepted);
    }
    TFrmMergeProject::ChooseProjects = nullptr;
    SetCurrentProject(&run_->nav.Project);
    return path;
  }

  static navtest::RealNavigatorProject* run_;
  ClSample* disabled_ = nullptr;
  bool hideExtra_ = FragConfig.HideExtraSampleName;
  bool vertical_ = FragConfig.IsVertical;
  ui::testing::FakeServices fakes_;
  ui::testing::FakeDialogRunner runner_;
  ui::ScopedServices scope_{fakes_.services(&runner_)};
  testsupport::TempDir dir_;
};
navtest::RealNavigatorProject* ClusteringInputReal::run_ = nullptr;

}  // namespace

TEST_F(ClusteringInputReal, ReportsOfThePlateGroupedAndClustered) {
  TAlleleReportFrame frame;
  frame.resize(900, 400);
  frame.SetProject(&run_->nav.Project, run_->frames.alleleViewer);
  frame.ReloadReport();
  const std::string markerFile = dir_ / "markers.txt";
  SaveReport(frame, StyleMarkerTable, markerFile);
  const ui::GridModel& grid = frame.grdReport->model();
  const Lines markerSamples = EnabledSampleRows(grid);
  ASSERT_EQ(markerSamples.size(), 10u);
  const auto expectedKeys = MarkerTableKeys(markerFile);
  // The peak table with each sample's name on its first row only.
  FragConfig.HideExtraSampleName = true;
  const std::string peakFile = dir_ / "peaks.txt";
  SaveReport(frame, StylePeakTable, peakFile);
  const Lines peakSamples = EnabledSampleRows(frame.grdReport->model());
  ASSERT_FALSE(peakSamples.empty());
  const std::string bandFile = SaveMergedBandTable(dir_ / "bands.txt");
  const Lines bandLines = ReadLines(bandFile);
  ASSERT_NE(std::find(bandLines.begin(), bandLines.end(), "Report Style: Bin Table"), bandLines.end());
  // The merge's calls: bands present ("1$area") and absent ("0$0"); "Nil" only for a bin that a
  // sample's panel lacks.
  int present = 0, absent = 0;
  bool bandNil = false;
  for (const std::string& line : bandLines)
    for (const std::string& field : Fields(line)) {
      present += field.rfind("1$", 0) == 0;
      absent += field == "0$0";
      bandNil = bandNil || field == "Nil";
    }
  EXPECT_GT(present, 100);
  EXPECT_GT(absent, 100);
  // The plate twice, its disabled run marked so both times.
  Lines bandSamples = markerSamples;
  bandSamples.insert(bandSamples.end(), markerSamples.begin(), markerSamples.end());

  TdlgAFLPCluster window(nullptr, &run_->nav.Project.Samples);
  std::vector<St_RawFileGroup> handed;
  Lines groupedNames;
  runner_.script([&](QDialog& d) {
    auto& form = dynamic_cast<TClusteringForm&>(d);
    ClClusteringInputModel& m = form.Model();
    m.GroupingLibrary = QUILLGATHER_LIBRARY;
    fakes_.files.answerOpen({markerFile, peakFile, bandFile});
    form.btnAddData->click();
    // Every enabled sample row of the three reports, in reading order.
    Lines expected = markerSamples;
    expected.insert(expected.end(), peakSamples.begin(), peakSamples.end());
    expected.insert(expected.end(), bandSamples.begin(), bandSamples.end());
    EXPECT_EQ(m.SampleNames, expected);
    EXPECT_EQ(std::count(m.SampleNames.begin(), m.SampleNames.end(), "MIX05case2_victim.fsa"), 0);
    EXPECT_EQ(m.ReportSamples.size(), 3u);
    groupedNames = m.GroupItems;

    // The "Nil" question (answered OK) only when a report holds a "Nil" cell.
    form.btnGroupEdit->click();
    EXPECT_EQ(fakes_.messages.calls.size(), bandNil ? 1u : 0u);
    handed = m.ClusterGroups;
    form.btnFinish->click();
    return form.result();
  });
  window.btnLoadFile->click();

  // The groups are those the grouping library gives.
  std::vector<St_GroupInfo> infos;
  std::string error;
  const int n = GroupFileNames(groupedNames, infos, St_GroupCall{}, error, QUILLGATHER_LIBRARY);
  ASSERT_GT(n, 0) << error;
  std::vector<Lines> groups(static_cast<size_t>(n));
  for (size_t i = 0; i < groupedNames.size(); ++i)
    if (infos[i].group >= 0) groups[size_t(infos[i].group)].push_back(groupedNames[i]);
  ASSERT_EQ(handed.size(), groups.size());
  auto groupOf = [&](const std::string& name) {
    for (size_t g = 0; g < groups.size(); ++g)
      if (std::find(groups[g].begin(), groups[g].end(), name) != groups[g].end()) return int(g);
    return -1;
  };
  EXPECT_EQ(groupOf("Identifiler_LADDER.fsa"), groupOf("A01_LADDER_Run_3100_1465_027_2002-12-24_382_01.fsa"));
  EXPECT_EQ(groupOf("Negative_Control.fsa"), groupOf("Positive_Control.fsa"));
  EXPECT_NE(groupOf("Negative_Control.fsa"), groupOf("Identifiler_LADDER.fsa"));

  // Each group's values: the OR of its members' bands over the common keys, counted on the grid.
  std::set<std::string> common;
  for (const Lines& g : groups)
    for (const std::string& name : g) common.insert(expectedKeys.at(name).begin(), expectedKeys.at(name).end());
  for (size_t g = 0; g < groups.size(); ++g) {
    SCOPED_TRACE(groups[g].front());
    EXPECT_EQ(handed[g].Name, DropLast(groups[g].front(), 4));
    Lines values;
    for (const std::string& key : common) {
      bool any = false;
      for (const std::string& name : groups[g]) any = any || expectedKeys.at(name).count(key) > 0;
      values.push_back(any ? "1" : "0");
    }
    EXPECT_EQ(handed[g].Values, values);
    EXPECT_GT(std::count(values.begin(), values.end(), "1"), 0);
  }
  // Markers with their alleles, ladders, controls and the artifacts: many bands.
  EXPECT_GT(common.size(), 40u);
  // The ladders, the controls (the blank among them) and the artifact runs by their first word.
  EXPECT_EQ(groups.size(), 3u);

  // The clustering window clusters the groups, named after them, without a gel image.
  const ClAFLPClusterAnalysis& a = window.Analysis();
  EXPECT_TRUE(a.FromFile);
  EXPECT_FALSE(a.GelShown());
  ASSERT_EQ(a.UsedSamples.size(), handed.size());
  for (size_t g = 0; g < handed.size(); ++g) EXPECT_EQ(a.UsedSamples[g]->SampleName, handed[g].Name);
  EXPECT_EQ(a.LeafOrder.size(), handed.size());

  // The same through the saved group file, loaded alone.
  const std::string groupFile = dir_ / "groups.txt";
  {
    TClusteringForm saver(nullptr);
    saver.Model().GroupingLibrary = QUILLGATHER_LIBRARY;
    saver.Model().AddFilePaths({markerFile, peakFile, bandFile});
    saver.btnGroupEdit->click();
    fakes_.files.answerSave(groupFile);
    saver.spbSaveReport->click();
  }
  std::vector<St_RawFileGroup> reread;
  runner_.script([&](QDialog& d) {
    auto& form = dynamic_cast<TClusteringForm&>(d);
    fakes_.files.answerOpen({groupFile});
    form.btnAddData->click();
    EXPECT_FALSE(form.btnGroupEdit->isEnabled());
    reread = form.ClusterGroups();
    form.btnFinish->click();
    return form.result();
  });
  TdlgAFLPCluster second(nullptr, &run_->nav.Project.Samples);
  second.btnLoadFile->click();
  ASSERT_EQ(reread.size(), handed.size());
  for (size_t g = 0; g < handed.size(); ++g) {
    EXPECT_EQ(reread[g].Name, handed[g].Name);
    Lines values = reread[g].Values;
    while (!values.empty() && values.back().empty()) values.pop_back();
    EXPECT_EQ(values, handed[g].Values);
  }
  ASSERT_EQ(second.Analysis().UsedSamples.size(), handed.size());
  EXPECT_TRUE(second.Analysis().FromFile);
  EXPECT_EQ(second.Analysis().BandRows, a.BandRows);
}
