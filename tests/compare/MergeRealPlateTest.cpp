// MergeRealPlateTest.cpp: the 11 Identifiler 3100 runs processed and saved twice, once with each
// Identifiler panel, then merged through the window: tree, merged panel, band table calls,
// marker zoom, dye cycle, saved band table and closing.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QScrollArea>
#include <QCoreApplication>
#include <QMenu>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <pugixml.hpp>

#include "alleles/TAlleleChartFrame.h"
#include "alleles/headless/St_AlleleReportSettings.h"
#include "charts/ClChartController.h"
#include "core/AppMsgManager.h"
#include "ui/core/app_message.h"
#include "clustering/TNameEditForm.h"
#include "compare/TFrmMergeProject.h"
#include "compare/TMergeProjReportFrame.h"
#include "compare/TMergeViewerFrame.h"
#include "ui/qt/chart_host.h"
#include "model/ClProject.h"
#include "model/ClSample.h"
#include "panels/ClLocus.h"
#include "panels/ClPanel.h"
#include "panels/ClSizeStandard.h"
#include "panels/St_Allele.h"
#include "testsupport/FakeProgress.h"
#include "testsupport/TestSupport.h"
#include "ui/qt/chart_view.h"
#include "ui/qt/grid_view.h"
#include "testsupport/ui/fake_dialog_runner.h"
#include "testsupport/ui/headless/fake_services.h"
#include "testsupport/ui/screenshot.h"

namespace {

// Processes the same runs under two panels, saves both projects and drives the merge window over
// the pair in one long test. TwoPanelPlate supplies the file paths, the fixture feeds them in
// through the file-choosing hook, and PredictMerge works out the expected markers and bins from
// the panel XML alone. The steps share one window and leave their state to the next, so their
// order matters: the grouped table needs the style put back after the layouts, and closing comes
// last.
std::string PanelFile(const char* name) { return std::string(ALLOTRACE_PROGRAM_DIR) + "/Panel/" + name + ".xml"; }

// The plate processed once per panel and saved; built once per test program.
struct TwoPanelPlate {
  testsupport::TempDir dir;
  std::string v1, v2;

  // The first call does the slow processing of both projects; later calls return the same files.
  // The object lives until the program ends, so the paths stay usable across tests.
  static TwoPanelPlate& Get() {
    static std::unique_ptr<TwoPanelPlate> plate;
    if (!plate) {
      plate = std::make_unique<TwoPanelPlate>();
      plate->v1 = plate->Build("Identifiler_v1", "a_v1.KVF");
      plate->v2 = plate->Build("Identifiler_v2", "b_v2.KVF");
    }
    return *plate;
  }

  // Imports, sizes and calls the runs with one panel, then saves the project into the shared
  // folder and returns its path.
  std::string Build(const char* panelName, const char* fileName) {
    std::vector<std::string> files;
    for (auto& e : std::filesystem::directory_iterator(testsupport::DataPath("osiris/identifiler-3100")))
      files.push_back(e.path());
    // A directory iterator has no fixed order, so sorting gives both projects the same sample
    // order.
    std::sort(files.begin(), files.end());
    // The size standard and the panel are declared before the project that is handed their
    // addresses, so they are destroyed after it.
    ClSizeStandard standard;
    ClPanel panel;
    standard.LoadFromFile(std::string(ALLOTRACE_PROGRAM_DIR) + "/SizeStd/GS500_LIZ_75-500.xml");
    panel.LoadFromFile(PanelFile(panelName).c_str());
    testsupport::FakeProgress progress;
    ClProject run;
    SetCurrentProject(&run);
    std::vector<int> status;
    run.ImportSampleFiles(files, status, &progress);
    run.SetSizeStandard(&standard);
    run.SetPanel(&panel);
    // The ladder is set by its index, which is known only after the import, so it is looked up by
    // file name.
    for (int i = 0; i < run.Samples.GetCount(); ++i)
      if (run.Samples.GetAt(i)->GetFileName() == "Identifiler_LADDER.fsa") run.SetLadderIndex(i);
    run.RunStep(0, 1, &progress);
    const std::string path = dir / fileName;
    run.SaveToFile(path, &progress);
    // The project is a local, so the global pointer is cleared before it goes out of scope.
    SetCurrentProject(nullptr);
    return path;
  }
};

// Shown, queued work done and every chart replotted, then the picture.
void Shot(QWidget& window, const std::string& name) {
  window.show();
  QCoreApplication::sendPostedEvents();
  for (ui::ChartView* view : window.findChildren<ui::ChartView*>()) view->replotNow();
  ui::testing::shot(window, name, 1400, 800);
}

struct XmlBin {
  std::string label;
  float size;
};
using XmlPanel = std::vector<std::pair<std::string, std::vector<XmlBin>>>;

// The markers and bins of a panel file, read straight from its XML.
XmlPanel ReadPanelXml(const std::string& path) {
  // A file that cannot be opened fails the expectation but does not stop the function: the missing
  // nodes read as empty and the result has no markers.
  pugi::xml_document doc;
  EXPECT_TRUE(doc.load_file(path.c_str())) << path;
  XmlPanel out;
  for (pugi::xml_node locus : doc.child("Panel").child("Loci").children("Locus")) {
    std::vector<XmlBin> bins;
    for (pugi::xml_node allele : locus.children("Allele"))
      bins.push_back({allele.attribute("Label").value(), allele.attribute("Size").as_float()});
    out.emplace_back(locus.child_value("MarkerTitle"), bins);
  }
  return out;
}

// The union the merge makes: markers by name in order of first appearance, bins walked together
// by size, a later panel's bin equal to or a hair above a kept one dropped.
XmlPanel PredictMerge(const std::vector<XmlPanel>& panels) {
  XmlPanel merged;
  for (const XmlPanel& panel : panels)
    for (const auto& [name, bins] : panel) {
      auto at = std::find_if(merged.begin(), merged.end(), [&](const auto& m) { return m.first == name; });
      if (at == merged.end()) {
        // A marker seen for the first time takes its bins as they stand in the file.
        merged.emplace_back(name, bins);
        continue;
      }
      std::vector<XmlBin> out;
      size_t i = 0, j = 0;
      const std::vector<XmlBin>& m = at->second;
      // Both lists must be in rising order of size. Kept bins 100 and 120 with new bins 100 and
      // 110 give 100, 110, 120: the equal pair yields the kept bin, 110 goes in before 120, and
      // the tail is copied.
      while (i < m.size() && j < bins.size()) {
        const double d = double(bins[j].size) - double(m[i].size);
        if (d < 0) out.push_back(bins[j++]);
        else if (d < 0.000001) out.push_back(m[i++]), ++j;
        else out.push_back(m[i++]);
      }
      while (i < m.size()) out.push_back(m[i++]);
      while (j < bins.size()) out.push_back(bins[j++]);
      // m refers to this very list, so the result is built apart and stored only when both walks
      // are done.
      at->second = out;
    }
  return merged;
}

struct MergeRealPlate : ::testing::Test {
  ui::testing::FakeServices fakes;
  ui::testing::FakeDialogRunner runner;
  // Built from the two fakes above, so it must be declared after them; it is also destroyed before
  // them.
  ui::ScopedServices scope{fakes.services(&runner)};
  TwoPanelPlate& plate = TwoPanelPlate::Get();

  void SetUp() override {
    // Stands in for the file dialog: it hands over the two saved projects, v1 first, and reports
    // that the user accepted.
    TFrmMergeProject::ChooseProjects = [this](QWidget*, std::vector<std::string>& files) {
      files = {plate.v1, plate.v2};
      return true;
    };
  }
  // The hook is static and its lambda holds this fixture's address, so it is cleared before the
  // fixture goes.
  void TearDown() override { TFrmMergeProject::ChooseProjects = nullptr; }
};

}  // namespace

TEST_F(MergeRealPlate, TwoPanelsMergedThroughTheWindow) {
  TFrmMergeProject window;
  window.resize(1400, 800);
  window.FormShow();
  window.tbOpenProjects->click();

  // The tree: both projects, 22 samples, the first project open.
  QTreeWidget& tree = *window.tvNavigatorTree;
  ASSERT_EQ(tree.topLevelItemCount(), 2);
  EXPECT_EQ(tree.topLevelItem(0)->text(0), "a_v1.KVF");
  // Eleven runs in each project make 22 leaves over the two branches.
  EXPECT_EQ(tree.topLevelItem(0)->childCount() + tree.topLevelItem(1)->childCount(), 22);
  EXPECT_TRUE(tree.topLevelItem(0)->isExpanded());
  ClMergeProjAnalysis& merge = window.Analysis();
  ASSERT_EQ(merge.Samples.GetCount(), 22);

  // The merged panel: every marker of both files with the bins the merge rule predicts.
  const XmlPanel predicted =
      PredictMerge({ReadPanelXml(PanelFile("Identifiler_v1")), ReadPanelXml(PanelFile("Identifiler_v2"))});
  ClPanel* panel = merge.GetMergedPanel();
  // Markers are compared by position, so their order is checked along with their names.
  ASSERT_EQ(panel->Loci.GetCount(), static_cast<int>(predicted.size()));
  for (int m = 0; m < panel->Loci.GetCount(); ++m) {
    const ClLocus* marker = panel->Loci.GetAt(m);
    ASSERT_EQ(marker->MarkerTitle, predicted[m].first);
    const std::vector<St_Allele*>& bins = marker->GetVector();
    ASSERT_EQ(bins.size(), predicted[m].second.size()) << marker->MarkerTitle;
    for (size_t k = 0; k < bins.size(); ++k) {
      EXPECT_EQ(bins[k]->Label, predicted[m].second[k].label) << marker->MarkerTitle << " bin " << k;
      EXPECT_FLOAT_EQ(bins[k]->Size, predicted[m].second[k].size) << marker->MarkerTitle << " bin " << k;
    }
  }

  // Every Pass call reads 1$<its area> in its bin's column.
  TMergeProjReportFrame& report = *window.Report();
  // Both are references into the band table and are used again in the grouped check. Row i belongs
  // to merged sample i, and column j to the bin site at j.
  const std::vector<St_BinSite*>& columns = report.BandTable().Columns();
  const auto& rows = report.BandTable().BandRows();
  int passCalls = 0;
  {
    // The enclosing block ends these scoped settings before the layouts below are refreshed.
    ScopedMergeSettings scoped(report.BandTable().Settings(), merge);
    for (int i = 0; i < merge.Samples.GetCount(); ++i) {
      ClSample* s = merge.Samples.GetAt(i);
      if (s->IsDisabled()) continue;
      // Each sample is judged by the score limits of its own project, not by one pair for the
      // whole merge.
      const St_DataProcOptions* options = merge.GetProcOptions(s->ProjectIndex);
      for (St_AllelePeak* p : s->AlleleData.ShownPeaks) {
        // Both names are character arrays, so an empty first character marks a peak without a
        // marker or an allele.
        if (p->Deleted || !p->MarkerName[0] || !p->AlleleName[0]) continue;
        if (p->GetQualityFor(options->RejectScore, options->ConfirmScore) != PeakPass) continue;
        // The label alone is not enough, since two markers can have bins of the same name. The
        // marker pointer is tested first because a site may have none.
        const auto at = std::find_if(columns.begin(), columns.end(), [&](const St_BinSite* site) {
          return site->Marker && std::string(site->Marker->MarkerTitle) == p->MarkerName &&
                 site->GetLabel() == p->AlleleName;
        });
        if (at == columns.end()) continue;  // an allele outside the panel's bins
        ++passCalls;
        // For example, a passing peak of area 5230 must read 1$5230.
        EXPECT_EQ(rows[i][at - columns.begin()], "1$" + std::to_string(p->Area))
            << s->GetFileName() << " " << p->MarkerName << ":" << p->AlleleName;
      }
    }
  }
  // The loop skips many peaks, so this floor makes sure that it really compared calls.
  EXPECT_GT(passCalls, 100);
  Shot(window, "compare/merge_real_band_table");

  // Four layouts of the merged calls.
  struct Layout {
    int style;
    bool vertical;
    const char* name;
    int col;
    std::string head;
  };
  // Each layout is recognised by one title in row 0, at the column given in its entry.
  for (const Layout& l : std::vector<Layout>{{StyleAlleleList, false, "allele_list", 2, "AL #1"},
                                             {StyleMarkerTable, false, "marker_table", 2, "D8S1179"},
                                             {StylePeakTable, false, "peak_table", 1, "Sample"},
                                             {StyleAlleleCount, true, "allele_count_vertical", 0, "No."}}) {
    report.Settings().style = l.style;
    report.Settings().IsVertical = l.vertical;
    report.RefreshTable(false, false);
    EXPECT_EQ(report.grdReport->model().cell(l.col, 0), l.head) << l.name;
    Shot(window, std::string("compare/merge_real_") + l.name);
  }
  // The loop ends on the vertical allele count, while the grouped check reads one bin per column,
  // so style and direction are put back first.
  report.Settings().style = StylePeakTable;
  report.Settings().IsVertical = false;

  // Grouped by file name through the grouping library: each group row holds, per bin, its first
  // enabled member's decisive text.
  report.GroupingLibrary = QUILLGATHER_LIBRARY;
  report.spbFileGroupEdit->click();
  ASSERT_TRUE(report.BandTable().IsGrouped());
  const auto& groups = report.BandTable().Groups();
  ASSERT_GT(groups.size(), 1u);
  // Fewer groups than samples means that at least one group has several members; the check above
  // rules out a single group for all.
  ASSERT_LT(groups.size(), 22u);
  const ui::GridModel& grid = report.grdReport->model();
  EXPECT_EQ(grid.rowCount(), static_cast<int>(groups.size()) + 2);
  for (size_t g = 0; g < groups.size(); ++g)
    for (size_t j = 0; j < columns.size(); ++j) {
      std::string expected;
      bool allDisabled = true, allNil = true;
      // Members are read in order and the first decisive text wins: 0$0, Nil, 1$520 gives 1$520.
      // With none, 0$0 and Nil together give 0$0, and Nil alone gives Nil.
      for (int member : groups[g]) {
        // A disabled sample has an empty row, so it is passed over before the row is indexed.
        if (rows[member].empty()) continue;
        allDisabled = false;
        const std::string& t = rows[member][j];
        if (t != "Nil") allNil = false;
        if (expected.empty() && t != "0$0" && t != "Nil") expected = t;
      }
      // Disabled is tested first, because allNil is also still true when no member had a row.
      if (expected.empty()) expected = allDisabled ? "Disabled" : allNil ? "Nil" : "0$0";
      // Both offsets are 2: two title rows stand above the groups and two leading columns stand
      // before the bins.
      EXPECT_EQ(grid.cell(2 + static_cast<int>(j), 2 + static_cast<int>(g)), expected) << "group " << g << ", bin " << j;
    }
  Shot(window, "compare/merge_real_band_table_grouped");

  // D8S1179 zooms every chart to its bounds +- 5 bp and shows its dye alone.
  ClLocus* d8 = nullptr;
  for (ClLocus* m : panel->Loci.GetVector())
    if (std::string(m->MarkerTitle) == "D8S1179") d8 = m;
  ASSERT_NE(d8, nullptr);
  TMergeViewerFrame& viewer = *window.Viewer();
  ASSERT_GE(viewer.GetChartCount(), 1);
  window.cbMarkerList->setCurrentIndex(window.cbMarkerList->findText("D8S1179"));
  float lo = 0, hi = 0;
  // The controller's range is checked first, then each chart's own axis, so a chart that did not
  // follow the zoom is found.
  viewer.GetController()->GetXRange(lo, hi);
  EXPECT_NEAR(lo, d8->LowerBoundary - 5, 0.01);
  EXPECT_NEAR(hi, d8->UpperBoundary + 5, 0.01);
  for (TAlleleChartFrame* chart : viewer.AlleleCharts()) {
    const ui::ChartAxis& x = chart->Chart.axis(chart->Chart.horizontalAxis());
    EXPECT_NEAR(x.min(), d8->LowerBoundary - 5, 0.01);
    EXPECT_NEAR(x.max(), d8->UpperBoundary + 5, 0.01);
  }
  EXPECT_TRUE(window.ChosenDyes()[d8->DyeIndex]);
  // Both default charts fit the page, so both hold their traces without a scroll.
  for (TAlleleChartFrame* chart : viewer.AlleleCharts()) {
    EXPECT_TRUE(chart->ChartControl()->isVisible());
    EXPECT_TRUE(chart->IsSeriesLoaded(d8->DyeIndex));
  }
  Shot(window, "compare/merge_real_viewer_D8S1179");

  // A key for the viewer moves the current allele chart's peak selection; one for the report
  // is not the viewer's.
  auto* active = viewer.AlleleCharts().front();
  // Handled keys act on the controller's active chart, even when their target is the scroll box,
  // so the chart is chosen before any key is sent.
  viewer.GetController()->SetActiveChart(active);
  struct Key {
    const char* what;
    const QWidget* target;
    bool handled;
  };
  for (const Key& k : std::vector<Key>{{"a chart", active, true},
                                       {"the scroll box", viewer.ScrollBox, true},
                                       {"the report grid", report.grdReport, false},
                                       {"no target", nullptr, false}}) {
    // The selection is copied afresh for each key, so every handled key has to move it once more.
    const std::vector<St_AllelePeak*> before = active->GetSelectedPeaks();
    AppMessage message;
    message.kind = ui::MsgKind::KeyDown;
    message.vk = ui::Vk::Right;
    message.target = k.target;
    // It starts false for each key, so a true value can only come from the dispatch.
    bool handled = false;
    AppMsgManager::Dispatch(message, handled);
    EXPECT_EQ(handled, k.handled) << k.what;
    if (k.handled) {
      EXPECT_NE(active->GetSelectedPeaks(), before) << k.what;
    }
  }

  // The dye cycle runs through every dye and back to the first.
  const int dyes = window.DyeCount();
  ASSERT_GE(dyes, 4);
  // With every dye hidden, the first click has to land on dye 0.
  window.miHideAllClick();
  std::vector<int> seen;
  // One click more than there are dyes shows the wrap: five dyes take six clicks and give 0, 1, 2,
  // 3, 4, 0.
  for (int k = 0; k <= dyes; ++k) {
    window.tbtnColor->click();
    seen.push_back(SoleChosenDye(window.ChosenDyes(), dyes));
  }
  std::vector<int> expected;
  for (int d = 0; d < dyes; ++d) expected.push_back(d);
  expected.push_back(0);
  EXPECT_EQ(seen, expected);

  // The band table saved as the layout the clustering input reads.
  fakes.files.answerSave(plate.dir / "merged.xls");
  report.sbSaveReport->click();
  const std::string text = testsupport::ReadText(plate.dir / "merged.xls");
  // Searching backwards from position 0 can match only at the start, so this tests that the text
  // begins with the title.
  EXPECT_EQ(text.rfind("Allele Report\r\n", 0), 0u);
  EXPECT_NE(text.find("Project: a_v1.KVF  &  b_v2.KVF\r\n"), std::string::npos);
  EXPECT_NE(text.find("Panel: Identifiler_v1  &  Identifiler_v2\r\n"), std::string::npos);
  EXPECT_NE(text.find("Report Style: Bin Table\r\n"), std::string::npos);

  // Renaming the second project's first sample: new name, old extension, no folder.
  const int second = merge.FirstSampleOf(1);
  // Merged samples are stored project after project, so the second project starts at the index
  // equal to the first one's sample count.
  ASSERT_EQ(second, tree.topLevelItem(0)->childCount());
  std::vector<std::string> names;
  // The list covers the second project alone, so entry 0 is the sample at index second. The other
  // entries are handed back unchanged.
  for (int i = second; i < merge.Samples.GetCount(); ++i) names.push_back(merge.Samples.GetAt(i)->GetSampleName());
  names[0] = "S1";
  // The script must be set before the menu action opens the dialog; it puts in the names and
  // accepts, as a user pressing OK would.
  runner.script([&](QDialog& d) {
    dynamic_cast<TNameEditForm&>(d).Names = names;
    return int(QDialog::Accepted);
  });
  // The actions follow the order of the projects, so index 1 renames the second one.
  window.pmChangeName->actions()[1]->trigger();
  EXPECT_EQ(merge.Samples.GetAt(second)->FilePath, "S1.fsa");
  EXPECT_EQ(tree.topLevelItem(1)->child(0)->text(0), "S1.fsa");
  // The neighbour keeps its name, so the rename did not shift the list by one.
  EXPECT_EQ(merge.Samples.GetAt(second + 1)->GetSampleName(), names[1]);

  // Closing empties the window.
  window.done(QDialog::Accepted);
  EXPECT_EQ(tree.topLevelItemCount(), 0);
  EXPECT_EQ(merge.Samples.GetCount(), 0);
  // The viewer reference taken earlier must not be used from here on.
  EXPECT_EQ(window.Viewer(), nullptr);
}
