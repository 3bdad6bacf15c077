// SampleReportScreenshots.cpp: pages of the printed sample report on the real plate, written to
// a PDF and turned into PNGs through pdftoppm, for review.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <set>

#include "charts/RealNavigatorProject.h"
#include "core/ClFragConfig.h"
#include "alleles/TAlleleChartFrame.h"
#include "panels/ClLocus.h"
#include "panels/St_Peak.h"
#include "printing/TReportPrintForm.h"
#include "printing/headless/SampleReportForm.h"
#include "printing/headless/SampleReportWalk.h"
#include "testsupport/AlleleLabelCheck.h"
#include "testsupport/TestSupport.h"
#include "ui/qt/report_targets.h"
#include "ui/qt/report_text_metrics.h"
#include "testsupport/ui/headless/fake_services.h"
#include "testsupport/ui/screenshot.h"

namespace {

// The report of the samples (all of them when empty) as set, page `page` written as a PNG;
// inspect, when given, looks at the form after its run: its chart holds the last chart drawn.
void ShootPage(ClProject& project, const char* name, int page, const std::function<void(St_PrintOptions&)>& set,
               std::vector<ClSample*> samples = {}, const std::string& marker = {},
               const std::function<void(TReportPrintForm&)>& inspect = {}) {
  SCOPED_TRACE(name);
  ui::testing::FakeServices fakes;
  ui::ScopedServices scope(fakes.services());
  const St_ReportPrintOption saved = ReportPrintOption;
  ReportPrintOption = St_ReportPrintOption{};
  ReportPrintOption.DyeCount = int16_t(project.Samples.DyeCount);
  ReportPrintOption.MarkerName = marker;
  set(ReportPrintOption.Options);
  if (!samples.empty()) ReportPrintOption.Options.PrintRange = 1;
  std::vector<ui::report::Page> pages;
  {
    TReportPrintForm form;
    ASSERT_TRUE(form.SetProject(&project, &samples));
    form.PrepareReport();
    pages = form.Form().QuickRep.run(ui::ReportTextMetrics());
    if (inspect) inspect(form);
  }
  ReportPrintOption = saved;
  ASSERT_GE(int(pages.size()), page);
  testsupport::TempDir dir;
  const std::string pdf = dir / "report.pdf";
  ASSERT_TRUE(ui::writeReportPdf(pdf, pages));
  const std::string out = ui::testing::screenshotDir() + "/samplereport/" + name;
  std::filesystem::create_directories(ui::testing::screenshotDir() + "/samplereport");
  const std::string n = std::to_string(page);
  ASSERT_EQ(std::system(("pdftoppm -r 72 -png -singlefile -f " + n + " -l " + n + " '" + pdf + "' '" + out + "'").c_str()), 0);
  EXPECT_TRUE(ui::testing::isNonBlankPng(out + ".png"));
}

}  // namespace

TEST(SampleReportScreenshots, Pages) {
  navtest::RealNavigatorProject real;
  ASSERT_TRUE(real.run);
  ClProject& project = real.nav.Project;
  project.Comments =
      "Identifiler plate of the 3100 run, re-injected on the second day after the array was changed. Controls "
      "passed; the ladder was re-run and moved onto the panel before calling.\r\nReviewed by the second analyst.";
  ShootPage(project, "first_page_header_comments", 1, [](St_PrintOptions& o) {
    o.isPrintReportHeader = true;
    o.IsPrintPrjComments = true;
    o.isPrintPrjCommentsAutoWarp = true;
  });
  ShootPage(project, "continuation_page", 2, [](St_PrintOptions& o) { o.IsPrintPrjComments = false; });
  ShootPage(project, "chart_overlay_page", 1, [](St_PrintOptions& o) {
    o.PrintType = 1;
    o.IsShowPeak = false;
    o.IsPrintPrjComments = false;
  });
  ShootPage(project, "grouped_by_dye_page", 1, [](St_PrintOptions& o) {
    o.IsGroupedByDye = true;
    o.IsPrintPrjComments = false;
    for (bool& d : o.IsShowDyeByColor) d = false;
    o.IsShowDyeByColor[1] = true;
    o.IsShowPeak = false;
    o.ChartHeight = 30;
  });
  ShootPage(project, "mixed_dyes_page", 1, [](St_PrintOptions& o) {
    o.IsMixDye = true;
    o.IsPrintPrjComments = false;
  });
  // The mixed table does not fit its page: page 2 opens with its title again.
  ShootPage(project, "mixed_dyes_table_continued", 2, [](St_PrintOptions& o) {
    o.IsMixDye = true;
    o.IsPrintPrjComments = false;
  });
}

namespace {

// The chart the form drew last: its plot, X range and label hits.
struct DrawnChart {
  ui::PlotGeometry g;
  int height = 0;
  std::vector<St_AllelePeakRect> labels;
};

// The peak table of the one sample's chart of dye (any dye for mixed dyes), as the walk lists it.
const std::vector<St_AllelePeak*>& TableOf(TReportPrintForm& form, int dye) {
  ClSampleReportWalk& walk = form.Form().Walk;
  walk.SamplePos = 0;
  walk.Dye = dye;
  walk.CollectPeakRows();
  return walk.PeakRows;
}

DrawnChart LastChart(TReportPrintForm& form) {
  TAlleleChartFrame& frame = form.Chart().Frame();
  frame.Chart.prepare();
  return {frame.Chart.geometry(), frame.Chart.size().h, frame.GetLabelRects()};
}

// Every call of the last chart drawn labelled, each label inside the chart and over no other
// label or marker bar, none marked as left without room.
void ExpectEveryCallLabelledWhole(TReportPrintForm& form, int atLeast) {
  TAlleleChartFrame& frame = form.Chart().Frame();
  frame.Chart.prepare();
  const testsupport::AlleleLabelCount c = testsupport::CountAlleleLabels(frame);
  std::string faults;
  for (const std::string& f : c.faults) faults += "\n  " + f;
  EXPECT_GE(c.called, atLeast);
  EXPECT_EQ(c.drawn, c.called) << c.marked << " marked" << faults;
  EXPECT_EQ(c.covered, 0) << faults;
  std::cout << "printed chart: " << c.drawn << " of " << c.called << " calls labelled, " << c.marked << " marked, "
            << c.covered << " covered\n";
}

}  // namespace

// Printed charts plot the range their peak table covers, not the viewer's zoom: the sized range
// with every dye on one chart, whose trace keeps at least half of it and every call its label
// or its mark;
// with a marker chosen in the viewer, its dye over its range beside a table of its peaks.
TEST(SampleReportScreenshots, ChartsPlotTheRangeOfTheirTable) {
  navtest::RealNavigatorProject real;
  ASSERT_TRUE(real.run);
  ClProject& project = real.nav.Project;
  ClSample* control = real.Sample("Positive_Control.fsa");
  ASSERT_NE(control, nullptr);
  // Every dye on one chart, every call labelled: with the layer setting off (as shipped) in one
  // row, the labels set beside their peaks; with layers, in more rows.
  for (const bool layers : {false, true}) {
    const bool saved = FragConfig.IsUseMaxLabelLayer;
    FragConfig.IsUseMaxLabelLayer = layers;
    ShootPage(
        project, layers ? "mixed_dyes_control_page_layers" : "mixed_dyes_control_page", 1,
        [](St_PrintOptions& o) {
          o.IsMixDye = true;
          o.IsPrintPrjComments = false;
        },
        {control}, {}, [&](TReportPrintForm& form) {
          const DrawnChart c = LastChart(form);
          const ui::AxisGeometry& x = c.g.axis(form.Chart().Frame().HorizontalAxis());
          const std::vector<St_AllelePeak*>& rows = TableOf(form, 0);
          ASSERT_FALSE(rows.empty());
          for (const St_AllelePeak* p : rows) {
            EXPECT_GE(p->Size, x.min) << p->MarkerName << " " << p->AlleleName;
            EXPECT_LE(p->Size, x.max) << p->MarkerName << " " << p->AlleleName;
          }
          EXPECT_GE(c.g.plot.height() * 2, c.height) << "trace " << c.g.plot.height() << " px of " << c.height;
          std::cout << "all-dye printed chart: trace " << c.g.plot.height() << " of " << c.height << " px\n";
          ExpectEveryCallLabelledWhole(form, 25);
        });
    FragConfig.IsUseMaxLabelLayer = saved;
  }
  ShootPage(
      project, "one_marker_page", 1, [](St_PrintOptions& o) { o.IsPrintPrjComments = false; }, {control}, "D8S1179",
      [&](TReportPrintForm& form) {
        const DrawnChart c = LastChart(form);
        ClLocus* d8 = ClSampleReportWalk::FindMarker(control->Panel, "D8S1179");
        ASSERT_NE(d8, nullptr);
        float lower = 0, upper = 0;
        d8->GetBoundaries(lower, upper);
        const ui::AxisGeometry& x = c.g.axis(form.Chart().Frame().HorizontalAxis());
        EXPECT_NEAR(x.min, lower - 5, 0.01);
        EXPECT_NEAR(x.max, upper + 5, 0.01);
        const std::vector<St_AllelePeak*>& rows = TableOf(form, d8->DyeIndex);
        ASSERT_FALSE(rows.empty());
        for (const St_AllelePeak* p : rows) EXPECT_STREQ(p->MarkerName, "D8S1179");
        std::set<const St_AllelePeak*> labelled;
        for (const St_AllelePeakRect& r : c.labels) {
          labelled.insert(r.Peak);
          EXPECT_EQ(r.Peak->Dye, d8->DyeIndex) << "only the marker's dye is plotted";
        }
        int called = 0;
        for (const St_AllelePeak* p : rows) {
          if (!p->IsCalled() || p->Deleted) continue;
          ++called;
          EXPECT_TRUE(labelled.count(p)) << p->AlleleName;
        }
        EXPECT_GE(called, 1) << "the control's D8S1179 call";
      });
}

// The sample page with a chart per dye: each dye's chart labels every call of the control whole.
TEST(SampleReportScreenshots, EachDyesChartLabelsEveryCallOfTheControl) {
  navtest::RealNavigatorProject real;
  ASSERT_TRUE(real.run);
  ClProject& project = real.nav.Project;
  ClSample* control = real.Sample("Positive_Control.fsa");
  ASSERT_NE(control, nullptr);
  for (int dye = 0; dye < 4; ++dye) {
    SCOPED_TRACE("dye " + std::to_string(dye));
    const std::string name = "control_dye_" + std::to_string(dye) + "_page";
    ShootPage(
        project, name.c_str(), 1,
        [dye](St_PrintOptions& o) {
          o.IsPrintPrjComments = false;
          for (bool& d : o.IsShowDyeByColor) d = false;
          o.IsShowDyeByColor[dye] = true;
        },
        {control}, {}, [](TReportPrintForm& form) { ExpectEveryCallLabelledWhole(form, 4); });
  }
}

// A close pull-up call in the printed peak table: the table's type is fitted to the page with
// the long reason in it, so the reason prints whole inside the band.
TEST(SampleReportScreenshots, AClosePullUpCallPrintsWhole) {
  navtest::RealNavigatorProject real;
  ASSERT_TRUE(real.run);
  ClProject& project = real.nav.Project;
  ClSample* control = real.Sample("Positive_Control.fsa");
  ASSERT_NE(control, nullptr);
  St_AllelePeak* peak = nullptr;
  for (St_AllelePeak* p : control->AlleleData.AllelePeaks.GetVector())
    if (p->Dye == 0 && std::string(p->MarkerName) == "D21S11") peak = p;
  ASSERT_NE(peak, nullptr);
  peak->QualityReasons.push_back(ReasonPossiblePullup);
  peak->PullUpSource = 1;
  peak->PullUpRatio = 0.31f;
  peak->Quality = PeakCheck;
  const std::string text = "possible pull-up from Green, 0.31 of its height";
  ShootPage(
      project, "close_pullup_call_page", 1,
      [](St_PrintOptions& o) {
        o.IsPrintPrjComments = false;
        for (bool& d : o.IsShowDyeByColor) d = false;
        o.IsShowDyeByColor[0] = true;
      },
      {control}, {}, [&](TReportPrintForm& form) {
        ClSampleReportForm& report = form.Form();
        const std::vector<St_AllelePeak*>& rows = TableOf(form, 0);
        const auto at = std::find(rows.begin(), rows.end(), peak);
        ASSERT_NE(at, rows.end());
        const std::vector<std::string> lines = report.Walk.PeakRowLinesAt(int(at - rows.begin()), project.CurrentPanel);
        ASSERT_GT(lines.size(), 1u);  // too long for one line even at the smallest type
        ui::FontSpec font = report.PeakRowLabel->font;
        font.bold = true;
        font.size = report.PeakTablePoints;
        // The reasons column starts where the continuation lines' text does.
        const size_t column = lines[1].find_first_not_of(' ');
        std::string reasons;
        for (const std::string& line : lines) {
          EXPECT_LE(ui::ReportTextMetrics().width(font, line), report.QuickRep.bandWidth() - report.PeakTitle->left)
              << line;
          reasons += (reasons.empty() ? "" : " ") + line.substr(column);
        }
        EXPECT_EQ(reasons, text);
        std::cout << "peak table printed at " << report.PeakTablePoints << " points\n";
      });
}
