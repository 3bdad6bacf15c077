// AlleleReportRealTest.cpp: the allele report over the processed Identifiler 3100 plate (its 11
// runs through the navigator's own commands, the panel moved onto the run's ladder): every style
// chosen in the settings dialog, both orientations, the positive control's genotype row, and
// the saved report file read back.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <map>
#include <memory>
#include <set>

#include "AlleleReportWidgets.h"
#include "alleles/TAlleleReportSettingDlg.h"
#include "charts/RealNavigatorProject.h"
#include "panels/ClLocus.h"
#include "testsupport/KitDefinitions.h"

namespace {

using Cells = std::vector<std::string>;
using St_AlleleCellData = ClAlleleReport::St_AlleleCellData;

// Processing the plate is done once for the suite and shared through run_, while each test binds a
// fresh frame to that project and reloads it. Tests then switch styles through the settings dialog
// with Choose and read the result from the grid model. Expected values come from the panel's
// marker order, the control's calls and its reference genotype, or from the saved file. The frame
// works on program-wide settings, so keep_ restores them after each test.
class AlleleReportReal : public ::testing::Test {
 public:
  static void SetUpTestSuite() { run_ = new navtest::RealNavigatorProject; }
  static void TearDownTestSuite() {
    delete run_;
    run_ = nullptr;
  }
  void SetUp() override {
    // A fatal failure in SetUp makes the test body be skipped, so no test reaches frame_ while it
    // is still null.
    ASSERT_TRUE(run_->run) << "the plate did not process";
    frame_ = std::make_unique<TAlleleReportFrame>();
    frame_->resize(900, 400);
    frame_->SetProject(&run_->nav.Project, run_->frames.alleleViewer);
    frame_->ReloadReport();
  }
  void TearDown() override { frame_.reset(); }

  // The settings dialog as a user works it: a style, an orientation, OK.
  int Choose(int style, bool vertical) {
    // The script is queued before EditSettings runs it. The style is clicked first because it
    // decides whether the orientation buttons are enabled; where they are off, the requested
    // orientation is not clicked at all.
    runner_.script([style, vertical](QDialog& d) {
      auto& dialog = static_cast<TAlleleReportSettingDlg&>(d);
      dialog.rgReportStyleItems[style]->click();
      if (dialog.rdVertical->isEnabled()) (vertical ? dialog.rdVertical : dialog.rdHorizontal)->click();
      dialog.Button1->click();
      return dialog.result();
    });
    const int result = frame_->EditSettings();
    // A negative result leaves the grid as it was. Otherwise the second argument is true for
    // result 0 and false for result 1, the value the tests expect after OK.
    if (result >= 0) frame_->RefreshTable(false, result == 0);
    return result;
  }
  ui::GridModel& m() { return frame_->grdReport->model(); }
  Cells Row(int row) {
    Cells out;
    for (int c = 0; c < m().colCount(); ++c) out.push_back(m().cell(c, row));
    return out;
  }
  // Row 0 is the header, so the search starts at 1 and a return of 0 is impossible; -1 means the
  // sample has no row. In styles with several rows per sample this gives the first of them, from
  // which callers count onwards.
  int RowOf(const std::string& file, int col = 1) {
    for (int r = 1; r < m().rowCount(); ++r)
      if (m().cell(col, r) == file) return r;
    return -1;
  }
  // The names keep the panel's own order, which the tests rely on when they compute a marker's row
  // or column from its index.
  std::vector<std::string> MarkerNames() {
    std::vector<std::string> out;
    for (ClLocus* marker : run_->nav.Project.CurrentPanel->Loci.GetVector()) out.push_back(marker->MarkerTitle);
    return out;
  }

  static navtest::RealNavigatorProject* run_;
  // Member order matters here: scope_ is initialised from fakes_ and runner_, so both must come
  // before it. Destruction runs in reverse, so the settings are put back last, once the frame and
  // the services are gone.
  reportwidgets::ScopedReportSettings keep_;
  ui::testing::FakeServices fakes_;
  ui::testing::FakeDialogRunner runner_;
  ui::ScopedServices scope_{fakes_.services(&runner_)};
  std::unique_ptr<TAlleleReportFrame> frame_;
};
navtest::RealNavigatorProject* AlleleReportReal::run_ = nullptr;

TEST_F(AlleleReportReal, AReloadShowsTheMarkerTableWithThePositiveControlsGenotype) {
  EXPECT_EQ(frame_->reportSettings.style, StyleMarkerTable);
  ASSERT_EQ(m().rowCount(), 12);  // 11 samples
  const int row = RowOf("Positive_Control.fsa");
  ASSERT_GT(row, 0);
  // Each marker's cells of the control's row, by the marker its header record names.
  std::map<std::string, std::set<std::string>> shown;
  for (int c = 2; c < m().colCount(); ++c) {
    // The header cell's record ties a column to its marker, so the test needs no assumption about
    // how many columns a marker takes. Gathering texts in a set also folds a homozygote's repeated
    // allele into one entry, as the compared genotypes do.
    const auto* header = static_cast<const St_AlleleCellData*>(m().object(c, 0));
    ASSERT_NE(header, nullptr) << c;
    const std::string text = m().cell(c, row);
    if (!text.empty() && text != "*") shown[header->marker->MarkerTitle].insert(text);
    const auto* cell = static_cast<const St_AlleleCellData*>(m().object(c, row));
    // A cell may have a record but no peak. Where there is a peak, its sample must be the one the
    // row is for, which catches a row filled from a neighbouring run.
    if (cell && cell->peak) {
      EXPECT_EQ(cell->GetSample(), run_->Sample("Positive_Control.fsa"));
    }
  }
  // The same alleles as the control's calls (what its chart labels), which are 9947A's.
  const testsupport::Genotypes called = testsupport::CalledAlleles(run_->Sample("Positive_Control.fsa")->AlleleData);
  const testsupport::Genotypes expected = testsupport::ControlGenotype("9947A");
  for (const std::string& marker : MarkerNames()) {
    SCOPED_TRACE(marker);
    // A marker missing from the calls is compared as an empty set, so the grid must show nothing
    // for it. The reference is read with at(), so a panel marker that the reference genotype lacks
    // throws and fails the test.
    const auto c = called.find(marker);
    EXPECT_EQ(shown[marker], c != called.end() ? c->second : std::set<std::string>());
    EXPECT_EQ(shown[marker], expected.at(marker));
  }
  // The project's ladder says so in the first marker column.
  EXPECT_EQ(m().cell(2, RowOf("Identifiler_LADDER.fsa")), "Ladder");
}

// The cases share one frame, so each also tests the switch from the style before it; the last one
// returns to the horizontal Marker Table after a vertical count table.
TEST_F(AlleleReportReal, EveryStyleChosenInTheSettingsDialog) {
  const std::vector<std::string> markers = MarkerNames();
  ASSERT_EQ(markers.size(), 16u);
  ClLocus* firstMarker = run_->nav.Project.CurrentPanel->Loci.GetAt(0);
  const testsupport::Genotypes called = testsupport::CalledAlleles(run_->Sample("Positive_Control.fsa")->AlleleData);
  struct Case {
    const char* name;
    int style;
    bool vertical;       // asked for
    bool shownVertical;  // the record's flag afterwards (the orientation box is off for some styles)
    // The checks are void functions taking the fixture. A failed ASSERT inside one leaves just
    // that lambda, so the shared checks and the remaining cases still run.
    std::function<void(AlleleReportReal&)> check;
  };
  const Case cases[] = {
      {"Allele List", StyleAlleleList, false, false,
       [](AlleleReportReal& t) {
         EXPECT_EQ(t.m().cell(2, 0), "AL #1");
         EXPECT_EQ(t.m().colWidth(2), 50);
         const int row = t.RowOf("Positive_Control.fsa");
         ASSERT_GT(row, 0);
         EXPECT_FALSE(t.m().cell(2, row).empty());
       }},
      {"Marker Table, vertical", StyleMarkerTable, true, true,
       [&markers](AlleleReportReal& t) {
         EXPECT_EQ(t.Row(0)[1], "Sample");
         EXPECT_EQ(t.m().cell(3, 0), "Allele#1");
         // One row per sample and marker; the project's ladder has none.
         EXPECT_EQ((t.m().rowCount() - 1) % int(markers.size()), 0);
         EXPECT_EQ(t.RowOf("Identifiler_LADDER.fsa"), -1);
         const int first = t.RowOf("Positive_Control.fsa");
         ASSERT_GT(first, 0);
         // Rows of one sample follow the panel's order: marker k stands k rows below the sample's
         // first row.
         for (size_t k = 0; k < markers.size(); ++k) EXPECT_EQ(t.m().cell(2, first + int(k)), markers[k]);
       }},
      {"Peak Table", StylePeakTable, false, true,
       [firstMarker](AlleleReportReal& t) {
         EXPECT_EQ(t.Row(0)[2], "Allele");
         EXPECT_EQ(t.Row(0)[12], "Allele Comments");
         // Bound to the panel: the control's first row is its first marker's first bin.
         const int row = t.RowOf("Positive_Control.fsa");
         ASSERT_GT(row, 0);
         EXPECT_EQ(t.m().cell(2, row), firstMarker->GetAt(0)->Label);
         EXPECT_EQ(t.m().cell(3, row), firstMarker->MarkerTitle);
         EXPECT_EQ(t.m().cell(4, row), DyeColorName(firstMarker->DyeIndex));
       }},
      {"Allele Count", StyleAlleleCount, false, false,
       [&markers, &called](AlleleReportReal& t) {
         // Two leading columns come before the markers, so with 16 markers the total is in column
         // 18.
         EXPECT_EQ(t.m().cell(2 + int(markers.size()), 0), "Total Number");
         const int row = t.RowOf("Positive_Control.fsa");
         ASSERT_GT(row, 0);
         int total = 0;
         for (size_t k = 0; k < markers.size(); ++k) {
           const int count = std::stoi(t.m().cell(2 + int(k), row));
           const auto c = called.find(markers[k]);
           // The called genotype is a set of distinct names, so the count may be larger but never
           // smaller. The sum of these counts must then equal the text in the total column.
           EXPECT_GE(count, c != called.end() ? int(c->second.size()) : 0) << markers[k];
           total += count;
         }
         EXPECT_EQ(t.m().cell(2 + int(markers.size()), row), std::to_string(total));
       }},
      {"Allele Count, vertical", StyleAlleleCount, true, true,
       [&markers](AlleleReportReal& t) {
         // Turned upright, the samples become columns after the two leading ones and the markers
         // run down column 1 from row 1, which puts the total in row 17 for 16 markers.
         EXPECT_EQ(t.m().colCount(), 2 + int(t.frame_->samples.size()));
         EXPECT_EQ(t.m().cell(1, 1 + int(markers.size())), "Total Number");
         EXPECT_EQ(t.m().cell(1, 1), markers[0]);
         EXPECT_TRUE(t.frame_->IsAlleleCountStyle());
       }},
      {"Marker Table, horizontal", StyleMarkerTable, false, false,
       [&markers](AlleleReportReal& t) { EXPECT_EQ(t.m().cell(2, 0), markers[0]); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(Choose(k.style, k.vertical), 1);
    EXPECT_EQ(frame_->reportSettings.style, k.style);
    // The flag is compared with shownVertical, not with the request: Peak Table asks for false and
    // is still expected to end up true.
    EXPECT_EQ(frame_->reportSettings.IsVertical, k.shownVertical);
    k.check(*this);
    EXPECT_EQ(m().fixedRows(), frame_->headerRows);
    EXPECT_EQ(m().fixedCols(), frame_->headerCols);
  }
  // The grouped Peak Table: one row per sample and marker with peaks.
  runner_.script([](QDialog& d) {
    auto& dialog = static_cast<TAlleleReportSettingDlg&>(d);
    dialog.rgReportStyleItems[StylePeakTable]->click();
    // A click toggles the box, so this relies on it starting clear; the Peak Table case above saw
    // the ungrouped header, "Allele" in column 2, where the grouped one has "Marker".
    dialog.chkPTGroupByMarker->click();
    dialog.Button1->click();
    return dialog.result();
  });
  // Choose has no step for the grouping box, so the dialog is scripted by hand and the refresh
  // repeats the arguments Choose would pass for result 1.
  ASSERT_EQ(frame_->EditSettings(), 1);
  frame_->RefreshTable(false, false);
  EXPECT_EQ(Row(0)[2], "Marker");
  EXPECT_EQ(m().cell(3, 0), "Allele#1");
  const int row = RowOf("Positive_Control.fsa");
  ASSERT_GT(row, 0);
  EXPECT_EQ(m().cell(2, row), markers[0]);
}

// The report text file, read back by a reader of our own: the header lines, then one CR LF
// line per grid row whose tab-ended fields are the grid's texts.
TEST_F(AlleleReportReal, TheSavedReportReadsBackAsTheGrid) {
  for (const auto& [style, vertical] : std::vector<std::pair<int, bool>>{
           {StyleMarkerTable, false}, {StyleMarkerTable, true}, {StyleAlleleCount, true}, {StylePeakTable, false}}) {
    SCOPED_TRACE(std::string(AlleleReportStyleNames[style]) + (vertical ? ", vertical" : ""));
    Choose(style, vertical);
    // A new folder for each pass means a save that wrote nothing cannot be hidden by the previous
    // style's file.
    testsupport::TempDir dir;
    // The file name must be waiting before the click, since the save asks for it while the click
    // is handled.
    fakes_.files.answerSave(dir / "plate.xls");
    frame_->sbSaveReport->click();
    const std::string bytes = testsupport::ReadText(dir / "plate.xls");
    ASSERT_FALSE(bytes.empty());
    std::vector<std::string> lines;
    // Text after the last CR LF would not be collected here, so the check below that the file ends
    // in CR LF is what makes the split complete. Equal counts of the two characters then reveal a
    // lone line feed that the split would have left inside a line.
    for (size_t from = 0, at; (at = bytes.find("\r\n", from)) != std::string::npos; from = at + 2)
      lines.push_back(bytes.substr(from, at - from));
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), std::count(bytes.begin(), bytes.end(), '\r'));
    // Fatal, because the header lines up to index 11 are read directly below.
    ASSERT_GE(lines.size(), 12u);
    EXPECT_EQ(lines[0], "Allele Report");
    EXPECT_EQ(lines[5], "Panel: " + run_->nav.Project.CurrentPanel->GetName());
    EXPECT_EQ(lines[6], "Size: " + run_->standard.GetName());
    EXPECT_EQ(lines[7], "Analysis Type: Fragment (Animal)");
    EXPECT_EQ(lines[10], std::string("Report Style: ") + AlleleReportStyleNames[style]);
    EXPECT_EQ(lines[11], "");
    // Twelve header lines come first, the last of them empty, and the grid's own header row is
    // written as a row too: a grid of 12 rows gives 24 lines.
    ASSERT_EQ(lines.size(), 12u + size_t(m().rowCount()));
    for (int r = 0; r < m().rowCount(); ++r) {
      Cells fields;
      const std::string& line = lines[12 + size_t(r)];
      // A field is taken at each tab, so "a", tab, "b", tab gives two fields. A last field without
      // its tab would be lost and make the comparison with the row fail, which is how the closing
      // tab is enforced.
      for (size_t from = 0, tab; (tab = line.find('\t', from)) != std::string::npos; from = tab + 1)
        fields.push_back(line.substr(from, tab - from));
      ASSERT_EQ(fields, Row(r)) << "row " << r;
    }
  }
}

}  // namespace
