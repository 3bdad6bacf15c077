// SampleReportFormTest.cpp: the printed sample report run through the band engine on the small
// plate: page names, the header table's reserve, the project comments on each page, the sample
// lines and how the chart is set up for every chart record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "SampleReportFixture.h"
#include "printing/headless/PageImageExport.h"
#include "printing/headless/SampleReportForm.h"
#include "ui/core/report/label.h"
#include "ui/core/report/memo.h"
#include "ui/core/report/shape.h"
#include "testsupport/ui/headless/fake_services.h"

using samplereport::Plate;
using samplereport::RecordingChart;
using samplereport::Scoped;

namespace {

struct ReportRun {
  Plate plate;
  ui::testing::FakeServices fakes;
  ui::ScopedServices scope{fakes.services()};
  ui::FixedMetrics metrics{1, 3};  // 1 mm a character, 3 mm high
  const ui::TextMetrics* textMetrics = &metrics;
  St_ReportPrintOption options;
  RecordingChart chart;
  std::vector<ClSample*> selection;
  std::unique_ptr<ClSampleReportForm> form;
  std::vector<ui::report::Page> pages;

  ReportRun() {
    options.DyeCount = 4;
    options.Options.ChartHeight = 20;
    options.Options.IsPrintPrjComments = false;
  }
  void Select(std::vector<ClSample*> samples) {
    options.Options.PrintRange = 1;
    selection = std::move(samples);
  }
  std::vector<ui::report::Page>& Go() {
    form = std::make_unique<ClSampleReportForm>(options, chart);
    form->SetProject(&plate.project, &selection);
    form->PrepareReport();
    pages = form->QuickRep.run(*textMetrics);
    return pages;
  }
  std::vector<std::string> Texts(size_t page) const {
    std::vector<std::string> out;
    for (const auto& t : pages[page].list.texts()) out.push_back(t.text);
    return out;
  }
  bool Has(size_t page, const std::string& text) const {
    const std::vector<std::string> texts = Texts(page);
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }
  bool HasPrefix(size_t page, const std::string& prefix) const {
    for (const std::string& t : Texts(page))
      if (t.rfind(prefix, 0) == 0) return true;
    return false;
  }
};

// A monospaced face as wide as its point size says: 0.6 em a character.
class PointMetrics : public ui::TextMetrics {
 public:
  double width(const ui::FontSpec& font, const std::string& text) const override {
    return 0.6 * font.pointSize() * 25.4 / 72 * double(text.size());
  }
  double height(const ui::FontSpec& font, const std::string&) const override { return font.pointSize() * 25.4 / 72; }
};

// The calls of each chart record that begin with prefix.
std::vector<std::string> Calls(const RecordingChart& chart, const std::string& prefix) {
  std::vector<std::string> out;
  for (const auto& record : chart.Records()) {
    std::string joined;
    for (const std::string& c : record)
      if (c.rfind(prefix, 0) == 0) joined += (joined.empty() ? "" : "; ") + c;
    out.push_back(joined);
  }
  return out;
}

}  // namespace

TEST(SampleReportForm, ASampleOverThreePagesNamesItsContinuations) {
  ReportRun r;
  r.Select({r.plate.s1});
  r.options.Options.ChartHeight = 120;
  r.options.Options.IsShowPeak = false;
  r.options.Options.IsShowDyeByColor[2] = false;  // yellow: an empty record
  r.Go();
  EXPECT_EQ(r.form->PageNames(), (std::vector<std::string>{"Sample1", "Sample1_01", "Sample1_02"}));
  EXPECT_EQ(r.pages.size(), 3u);
  EXPECT_EQ(r.chart.renders, 3);
  EXPECT_TRUE(r.HasPrefix(0, "Dye: Blue - 3 peaks"));
  EXPECT_TRUE(r.HasPrefix(1, "Dye: Green - 1 peaks"));
  EXPECT_TRUE(r.HasPrefix(2, "Dye: Red - 1 peaks"));
}

TEST(SampleReportForm, EveryPageOfEverySampleIsNamed) {
  ReportRun r;
  r.options.Options.IsNewPageForSample = true;
  r.Go();
  EXPECT_EQ(r.form->PageNames(),
            (std::vector<std::string>{"Sample1", "Sample2", "Sample4", "Sample5", "xLadder01"}));
  for (size_t p = 0; p < r.pages.size(); ++p) {
    EXPECT_TRUE(r.Has(p, "Allele Report"));
    EXPECT_TRUE(r.Has(p, "Page " + std::to_string(p + 1)));
  }
  EXPECT_TRUE(r.Has(0, "Sample 1: "));
  EXPECT_TRUE(r.Has(4, "Sample 5: "));
  // The report runs again (the preview's page setup) with the same names.
  r.pages = r.form->QuickRep.run(r.metrics);
  EXPECT_EQ(r.form->PageNames().size(), 5u);
}

TEST(SampleReportForm, DisabledSamplesPrintTheirStatusWithoutCharts) {
  for (bool show : {false, true}) {
    SCOPED_TRACE(show ? "shown" : "left out");
    Scoped<bool> pref(FragConfig.ShowDiabledSamples, show);
    ReportRun r;
    r.Go();
    bool found = false;
    for (size_t p = 0; p < r.pages.size(); ++p) found = found || r.Has(p, "Disabled - bad capillary");
    EXPECT_EQ(found, show);
    // Sample1, Sample2, Sample5 and the ladder have charts; Sample4 (score 0) and Sample3 none.
    EXPECT_EQ(r.chart.renders, 4 * 4);
    bool failed = false;
    for (size_t p = 0; p < r.pages.size(); ++p) failed = failed || r.Has(p, "Size call failed.");
    EXPECT_TRUE(failed);
  }
}

TEST(SampleReportForm, SampleLinesAndFileLabels) {
  ReportRun r;
  r.Select({r.plate.s2});
  r.Go();
  EXPECT_TRUE(r.Has(0, "Sample 1: "));
  EXPECT_TRUE(r.HasPrefix(0, "Ref Ladder: xLadder01   Run date and time: "));
  EXPECT_TRUE(r.Has(0, " - Sample2.fsa"));
  EXPECT_TRUE(r.Has(0, "re-injected"));
  EXPECT_TRUE(r.Has(0, "Dye: Blue - 2 peaks"));
  EXPECT_TRUE(r.HasPrefix(0, "No  Size   Height"));
  EXPECT_TRUE(r.HasPrefix(0, "1   "));
  EXPECT_TRUE(r.HasPrefix(0, "2   "));
}

TEST(SampleReportForm, HeaderTableReservesRoomBelowTheSeparator) {
  for (bool header : {false, true}) {
    SCOPED_TRACE(header ? "header table" : "none");
    ReportRun r;
    r.options.Options.isPrintReportHeader = header;
    r.Select({r.plate.s1});
    r.Go();
    const double separator = r.form->QRShapeLine->top + r.form->QRShapeLine->height;
    const double cell = 4 + ui::report::kMmPerPixel;
    EXPECT_NEAR(r.form->HeaderReserve(), header ? 4 * cell + 8 * ui::report::kMmPerPixel : 0, 1e-4);
    EXPECT_NEAR(r.form->qbHead->height, separator + r.form->HeaderReserve(), 1e-4);
    for (const char* text : {"Software:", "User:", "Project:", "plate9.kvf", "Panel:", "Kit3"})
      EXPECT_EQ(r.Has(0, text), header) << text;
    if (header) {
      // Title row over the whole width, the others split 0.475 : 0.525.
      const St_QRShape& title = r.form->HeaderCells[0]->Frame;
      const St_QRShape& user = r.form->HeaderCells[2]->Frame;
      EXPECT_FLOAT_EQ(title.Top, float(separator + 2));
      EXPECT_FLOAT_EQ(user.Top, title.Top + 4);
      EXPECT_NEAR(user.Left - title.Left, 0.475 * std::trunc(r.form->QuickRep.bandWidth() - 3), 1e-3);
    }
  }
}

TEST(SampleReportForm, ProjectCommentsOnEachPageCase) {
  struct Case {
    const char* name;
    bool print, eachPage, wrap;
    std::string comments;
    std::vector<std::string> firstPage;  // texts expected on page 1 and absent from page 2
    std::vector<std::string> everyPage;
    bool heading;
    std::vector<std::string> names;
  };
  const std::vector<Case> cases = {
      // The early page follows the wrapping options alone.
      {"not printed", false, false, true, "first line\r\nsecond line", {}, {}, false, {"", "Sample2"}},
      {"not printed, not wrapped", false, false, false, "first line\r\nsecond line", {}, {}, false,
       {"Sample1", "Sample2"}},
      {"first page, wrapped, two lines: an early first page", true, false, true, "first line\r\nsecond line",
       {"first line", "second line"}, {}, true, {"", "Sample2"}},
      {"first page, wrapped, one line", true, false, true, "only line", {"only line"}, {}, false,
       {"Sample1", "Sample2"}},
      {"first page, as they are", true, false, false, "first line\r\nsecond line", {"first line", "second line"}, {},
       false, {"Sample1", "Sample2"}},
      {"every page, as they are", true, true, false, "first line\r\nsecond line", {}, {"first line", "second line"},
       false, {"Sample1", "Sample2"}},
      {"every page, wrapped", true, true, true, "first line\r\nsecond line", {}, {"first line", "second line"}, false,
       {"Sample1", "Sample2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReportRun r;
    r.plate.project.Comments = c.comments;
    r.options.Options.IsPrintPrjComments = c.print;
    r.options.Options.IsPrintPrjCommentsInEachPage = c.eachPage;
    r.options.Options.isPrintPrjCommentsAutoWarp = c.wrap;
    r.options.Options.IsNewPageForSample = true;
    r.Select({r.plate.s1, r.plate.s2});
    r.Go();
    ASSERT_EQ(r.pages.size(), 2u);
    EXPECT_EQ(r.form->PageNames(), c.names);
    for (const std::string& t : c.firstPage) {
      EXPECT_TRUE(r.Has(0, t)) << t;
      EXPECT_FALSE(r.Has(1, t)) << t;
    }
    for (const std::string& t : c.everyPage) {
      EXPECT_TRUE(r.Has(0, t)) << t;
      EXPECT_TRUE(r.Has(1, t)) << t;
    }
    EXPECT_EQ(r.Has(0, "Project Comments:"), c.heading);
    EXPECT_FALSE(r.Has(1, "Project Comments:"));
    if (!c.print) {
      EXPECT_FALSE(r.Has(0, "first line"));
    }
    // The sample lines print on their pages in every case.
    EXPECT_TRUE(r.Has(0, "Sample 1: "));
    EXPECT_TRUE(r.Has(1, "Sample 2: "));
  }
}

TEST(SampleReportForm, ChartSetUpPerRecord) {
  ReportRun r;
  r.Select({r.plate.s1});
  r.options.XMin = 50.55f;
  r.options.XMax = 300.99f;
  r.options.YMin = 10;
  r.options.YMax = 900;
  r.options.ViewerAutoY = false;
  r.options.Options.IsAutoScaleMarkers = true;
  r.options.Options.IsShowDyeByColor[2] = false;
  r.Go();
  EXPECT_EQ(Calls(r.chart, "sample"), (std::vector<std::string>{"sample Sample1.fsa", "", ""}));
  EXPECT_EQ(Calls(r.chart, "dyes"), (std::vector<std::string>{"dyes 1000", "dyes 0100", "dyes 0001"}));
  // The viewer's zoom is not printed: each chart keeps the sized range its table covers.
  EXPECT_EQ(Calls(r.chart, "x "), (std::vector<std::string>{"", "", ""}));
  EXPECT_EQ(Calls(r.chart, "markers"), (std::vector<std::string>{"markers 0..2147483647 dye 0", "markers 0..2147483647 dye 1",
                                                                 "markers 0..2147483647 dye 3"}));
  EXPECT_EQ(Calls(r.chart, "y "), (std::vector<std::string>{"y 10..900", "y 10..900", "y 10..900"}));
  EXPECT_EQ(Calls(r.chart, "axis"), std::vector<std::string>(3, "axis shown labels 1 reserve 36"));
  EXPECT_EQ(Calls(r.chart, "flags"), std::vector<std::string>(3, "flags labels bars"));
  EXPECT_EQ(Calls(r.chart, "alleleLabels"), std::vector<std::string>(3, "alleleLabels"));
  // The image is as wide as the band; the frame adds its title bar to the image's height.
  const int w = int(std::lround(r.form->QuickRep.bandWidth() / ui::report::kMmPerPixel));
  const int h = int(std::lround(20 / ui::report::kMmPerPixel)) + 18;
  EXPECT_EQ(Calls(r.chart, "size")[1], "size " + std::to_string(w) + "x" + std::to_string(h));
}

TEST(SampleReportForm, AChosenMarkerPrintsItsDyeOverItsRangeBesideItsPeaks) {
  for (bool mixed : {false, true}) {
    SCOPED_TRACE(mixed ? "mixed dyes" : "one chart a dye");
    ReportRun r;
    r.Select({r.plate.s1});
    r.options.MarkerName = "B1";
    r.options.XMin = 50.55f;
    r.options.XMax = 300.99f;
    r.options.Options.IsMixDye = mixed;
    r.options.Options.IsAutoScaleMarkers = true;
    r.Go();
    ClLocus* b1 = ClSampleReportWalk::FindMarker(r.plate.s1->Panel, "B1");
    ASSERT_NE(b1, nullptr);
    float lower = 0, upper = 0;
    b1->GetBoundaries(lower, upper);
    EXPECT_EQ(Calls(r.chart, "dyes"), std::vector<std::string>{"dyes 1000"}) << "only the marker's dye";
    EXPECT_EQ(Calls(r.chart, "x "), std::vector<std::string>{"x " + RecordingChart::num(lower - 5) + ".." +
                                                             RecordingChart::num(upper + 5)});
    EXPECT_EQ(Calls(r.chart, "markers"),
              std::vector<std::string>{"markers " + std::to_string(int((lower - 5) * 10)) + ".." +
                                       std::to_string(int((upper + 5) * 10)) + " dye 0"});
    // B1 10 and 12; not the uncalled blue peak beyond the marker, nor G1 7.
    EXPECT_TRUE(r.Has(0, mixed ? "Dye: All - 2 peaks" : "Dye: Blue - 2 peaks"));
  }
}

TEST(SampleReportForm, ChartRangesAndAxisByOptions) {
  struct Case {
    const char* name;
    std::function<void(ReportRun&)> set;
    const char* prefix;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"no X range when not wider than 0.01", [](ReportRun& r) { r.options.XMin = 100; r.options.XMax = 100.005f; }, "x ",
       {"", ""}},
      {"Y automatic with the viewer's auto-Y", [](ReportRun& r) { r.options.ViewerAutoY = true; }, "autoY",
       {"autoY", "autoY"}},
      {"Y automatic without the viewer's range", [](ReportRun& r) { r.options.UseViewerYRange = false; }, "autoY",
       {"autoY", "autoY"}},
      {"Y 0..200 for an SCF sample", [](ReportRun& r) { r.plate.s1->FileType = TraceFileScf; }, "y ", {"y 0..200", "y 0..200"}},
      {"markers without labels: 16 pixels, no labels",
       [](ReportRun& r) { r.options.Options.PrintType = 1; }, "axis",
       {"axis shown labels 1 reserve 36", "axis shown labels 0 reserve 16"}},
      {"labels without markers: 16 pixels",
       [](ReportRun& r) { r.options.Options.IsPrintMarkers = false; }, "axis",
       {"axis shown labels -1 reserve 16", "axis shown labels -1 reserve 16"}},
      {"overlay without markers: the second chart's axis hidden, 3 pixels",
       [](ReportRun& r) {
         r.options.Options.PrintType = 1;
         r.options.Options.IsPrintMarkers = false;
       },
       "axis", {"axis shown labels -1 reserve 16", "axis hidden labels -1 reserve 3"}},
      {"without print alleles the bottom margin is 1", [](ReportRun& r) { r.options.Options.IsPrintAlleles = false; },
       "bottomMargin", {"bottomMargin 1", "bottomMargin 1"}},
      {"abide by panel reaches the frame", [](ReportRun& r) { r.options.Options.IsAbideByPanel = true; }, "sample",
       {"sample Sample1.fsa abide", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReportRun r;
    r.Select({r.plate.s1});
    r.options.XMin = 60;
    r.options.XMax = 400;
    r.options.YMin = 0;
    r.options.YMax = 5000;
    for (bool& d : r.options.Options.IsShowDyeByColor) d = false;
    r.options.Options.IsShowDyeByColor[0] = r.options.Options.IsShowDyeByColor[1] = true;
    r.options.DyeCount = 2;
    c.set(r);
    r.Go();
    EXPECT_EQ(Calls(r.chart, c.prefix), c.expected);
  }
}

TEST(SampleReportForm, OverlayShowsSizeLabelsOnTheFirstChartOfEachPage) {
  ReportRun r;
  r.Select({r.plate.s1, r.plate.s2});
  r.options.Options.PrintType = 1;
  r.options.Options.IsNewPageForSample = true;
  r.options.DyeCount = 2;
  r.Go();
  EXPECT_EQ(Calls(r.chart, "axis"),
            (std::vector<std::string>{"axis shown labels 1 reserve 36", "axis shown labels 0 reserve 16",
                                      "axis shown labels 1 reserve 36", "axis shown labels 0 reserve 16"}));
}

TEST(SampleReportForm, WithoutAProjectNothingIsSet) {
  St_ReportPrintOption options;
  RecordingChart chart;
  ClSampleReportForm form(options, chart);
  EXPECT_FALSE(form.SetProject(nullptr, nullptr));
}

TEST(SampleReportForm, SelectedSamplesWithAnEmptySelectionGiveNoRecords) {
  ReportRun r;
  r.Select({});
  r.Go();
  EXPECT_TRUE(r.pages.empty());
  EXPECT_EQ(r.chart.renders, 0);
}

// Sample2 begins on the second page, which is named after Sample1's continuation; its own
// first page still gets its plain name, as do Sample5 and the ladder after it.
TEST(SampleReportForm, ASampleBegunOnASharedPageGetsItsPlainNameOnItsNextPage) {
  ReportRun r;
  r.options.Options.ChartHeight = 60;
  r.options.Options.IsShowPeak = false;
  r.Go();
  EXPECT_EQ(r.form->PageNames(), (std::vector<std::string>{"Sample1", "Sample1_01", "Sample2", "Sample5",
                                                           "xLadder01", "xLadder01_01"}));
  ASSERT_EQ(r.pages.size(), 6u);
  EXPECT_TRUE(r.Has(1, "Sample 2: "));
  EXPECT_TRUE(r.Has(2, "Sample 4: "));  // Sample5, listed fourth
}

// A file name that is another sample's continuation name: the export keeps the two pages apart.
TEST(SampleReportForm, AContinuationNameMetAgainIsMadeUniqueOnExport) {
  ReportRun r;
  r.plate.s2->FilePath = "/runs/plate9/Sample1_01.fsa";
  r.options.Options.ChartHeight = 60;
  r.options.Options.IsShowPeak = false;
  r.Go();
  ASSERT_GE(r.form->PageNames().size(), 3u);
  EXPECT_EQ(r.form->PageNames()[1], "Sample1_01");
  EXPECT_EQ(r.form->PageNames()[2], "Sample1_01");
  St_SaveReportToFileOption o;
  o.Path = "/out/Report.png";
  o.Naming = 0;
  const std::vector<std::string> files =
      PageImageFileNames(o, int(r.form->PageNames().size()), &r.form->PageNames());
  EXPECT_EQ(files[1], "Sample1_01.png");
  EXPECT_EQ(files[2], "Sample1_01_2.png");
}

TEST(SampleReportForm, APeakTableOverAPageBreakRepeatsItsTitle) {
  ReportRun r;
  for (int i = 0; i < 90; ++i) Plate::Add(r.plate.s1, samplereport::Peak(0, 100.0f + float(i), "B1", "10"));
  r.Select({r.plate.s1});
  for (bool& d : r.options.Options.IsShowDyeByColor) d = false;
  r.options.Options.IsShowDyeByColor[0] = true;
  r.Go();
  ASSERT_GE(r.pages.size(), 2u);
  const std::string title = r.form->PeakTitle->text;
  int rows = 0;
  for (size_t p = 0; p < r.pages.size(); ++p) {
    SCOPED_TRACE("page " + std::to_string(p + 1));
    const auto texts = r.pages[p].list.texts();
    // Below the page header the page's first table text is the title, then row after row.
    std::vector<const ui::DisplayList::PlacedText*> table;
    for (const auto& t : texts)
      if (t.font.family == "Courier New") table.push_back(&t);
    ASSERT_FALSE(table.empty());
    std::stable_sort(table.begin(), table.end(), [](const auto* a, const auto* b) { return a->at.y < b->at.y; });
    EXPECT_EQ(table.front()->text, title);
    EXPECT_EQ(std::count_if(table.begin(), table.end(), [&](const auto* t) { return t->text == title; }), 1);
    for (size_t i = 1; i < table.size(); ++i) {
      EXPECT_GT(table[i]->at.y, table[i - 1]->at.y);
      EXPECT_EQ(table[i]->text.rfind(std::to_string(rows + 1) + " ", 0), 0u) << table[i]->text;
      ++rows;
    }
  }
  EXPECT_EQ(rows, 93);  // every row once, in order
  EXPECT_EQ(r.form->PageNames(), (std::vector<std::string>{"Sample1", "Sample1_01"}));
}

TEST(SampleReportForm, ASampleLineNeverEndsAPageWithoutItsChart) {
  // Chart heights that leave every room from none to a whole chart below the last sample line.
  for (int height = 20; height <= 100; height += 4) {
    SCOPED_TRACE("chart height " + std::to_string(height));
    ReportRun r;
    r.options.Options.ChartHeight = int16_t(height);
    r.options.Options.IsShowPeak = false;
    r.Go();
    for (size_t p = 0; p < r.pages.size(); ++p) {
      // The page's last sample line, and whether a chart follows it there.
      std::string last;
      double sampleY = -1, chartY = -1;
      for (const auto& t : r.pages[p].list.texts()) {
        if (t.text.rfind("Sample ", 0) == 0 && t.text.size() > 2 && t.text.substr(t.text.size() - 2) == ": ") {
          last = t.text;
          sampleY = t.at.y;
        }
        if (t.text.rfind("Dye: ", 0) == 0) chartY = std::max(chartY, t.at.y);
      }
      // "Sample 3: " is Sample4, whose size call failed: it has no charts.
      if (!last.empty() && last != "Sample 3: ") {
        EXPECT_GT(chartY, sampleY) << "page " << p + 1 << ": " << last;
      }
    }
  }
}

TEST(SampleReportForm, PeakLinesStayWithinTheRightEdge) {
  struct Row {
    const char* name;
    bool mixed;
    std::vector<int> hidden;  // columns switched off
    int points;
  };
  const Row rows[] = {
      {"few columns, one dye", false, {3, 5, 8, 9, 10, 13, 14, 15, 16}, 8},
      {"the default columns, one dye", false, {}, 5},
      {"the default columns, mixed dyes", true, {}, 5},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    bool saved[kPeakColumnCount];
    std::copy(std::begin(PeakColumnVisible), std::end(PeakColumnVisible), saved);
    for (int c : row.hidden) PeakColumnVisible[c] = false;
    ReportRun r;
    PointMetrics metrics;
    r.textMetrics = &metrics;
    r.Select({r.plate.s2});
    r.plate.s2->StatusMessage = "re-injected on the second day";
    r.options.Options.IsMixDye = row.mixed;
    r.Go();
    EXPECT_EQ(r.form->PeakTablePoints, row.points);
    const double right = r.form->QuickRep.page.paperWidth - r.form->QuickRep.page.rightMargin;
    bool sawTitle = false;
    for (const auto& t : r.pages[0].list.texts()) {
      if (t.font.family != "Courier New") continue;
      sawTitle = sawTitle || t.text.rfind("No  ", 0) == 0;
      const size_t end = t.text.find_last_not_of(' ');
      EXPECT_LE(t.at.x + metrics.width(t.font, t.text.substr(0, end + 1)), right + 1e-6) << t.text;
    }
    EXPECT_TRUE(sawTitle);
    std::copy(std::begin(saved), std::end(saved), PeakColumnVisible);
  }
}

TEST(SampleReportForm, FitLinePointsTakesTheLargestSizeThatFits) {
  const auto measure = [](int points, const std::string& text) { return double(points) * double(text.size()); };
  struct Row {
    const char* name;
    std::vector<std::string> lines;
    double width;
    int expected;
  };
  const Row rows[] = {
      {"fits as it is", {"abcd", "ab"}, 32, 8},
      {"the widest line decides", {"ab", "abcdefgh"}, 48, 6},
      {"trailing spaces do not count", {"abcd        "}, 32, 8},
      {"nothing fits: the smallest", {"abcdefghijklmnop"}, 10, 5},
      {"no lines", {}, 0, 8},
  };
  for (const Row& row : rows) EXPECT_EQ(FitLinePoints(row.lines, row.width, 8, 5, measure), row.expected) << row.name;
}
