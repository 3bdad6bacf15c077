// SampleReportScreenshots.cpp: pages of the printed sample report on the real plate, written to
// a PDF and turned into PNGs through pdftoppm, for review.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "charts/RealNavigatorProject.h"
#include "core/ClFragConfig.h"
#include "printing/TReportPrintForm.h"
#include "testsupport/TestSupport.h"
#include "ui/qt/report_targets.h"
#include "ui/qt/report_text_metrics.h"
#include "ui/testing/headless/fake_services.h"
#include "ui/testing/screenshot.h"

namespace {

void ShootPage(ClProject& project, const char* name, int page, const std::function<void(St_PrintOptions&)>& set) {
  SCOPED_TRACE(name);
  ui::testing::FakeServices fakes;
  ui::ScopedServices scope(fakes.services());
  const St_ReportPrintOption saved = ReportPrintOption;
  ReportPrintOption = St_ReportPrintOption{};
  ReportPrintOption.DyeCount = int16_t(project.Samples.DyeCount);
  set(ReportPrintOption.Options);
  std::vector<ClSample*> none;
  std::vector<ui::report::Page> pages;
  {
    TReportPrintForm form;
    ASSERT_TRUE(form.SetProject(&project, &none));
    form.PrepareReport();
    pages = form.Form().QuickRep.run(ui::ReportTextMetrics());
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
