// PrintingScreenshots.cpp: review pictures of the print dialogs, the preview and the pages it
// exports and prints.
#include <gtest/gtest.h>

#include <QImage>
#include <QPrinter>
#include <QSpinBox>
#include <QToolButton>
#include <cstdlib>

#include "printing/TDlgExportReportOptions.h"
#include "printing/TDlgPageSetup.h"
#include "printing/TFrmPrintPreview.h"
#include "printing/TReportSetupDialog.h"
#include "printing/support/TestReport.h"
#include "testsupport/TestSupport.h"
#include "ui/qt/report_page_view.h"
#include "ui/qt/report_targets.h"
#include "testsupport/ui/headless/fake_services.h"
#include "testsupport/ui/screenshot.h"

using ui::testing::isNonBlankPng;
using ui::testing::shot;

namespace {

// Takes pictures of the print dialogs, the preview window and its exported and printed pages, and
// fails when a picture comes out blank. Each test loads a dialog or attaches a report, then passes
// the widget to shot or the page to shotImage; printed pages instead go through a PDF and the
// pdftoppm program. The fixture installs fake services for the length of a test and puts back the
// global print settings afterwards.
class PrintingShots : public ::testing::Test {
 protected:
  // Both globals outlive the test, so without this reset an advanced view or a changed first paper
  // size would carry over into the next one.
  void TearDown() override {
    ReportSetupAdvanceShown = false;
    PaperSizeTable[0] = saved_;
  }
  ui::testing::FakeServices fakes;
  // Declared after fakes because it is built from them; members are destroyed in reverse order, so
  // the scope ends while the fakes still exist.
  ui::ScopedServices scope{fakes.services()};
  St_PaperSize saved_ = PaperSizeTable[0];
};

St_ReportPrintOption fourDyeOptions() {
  St_ReportPrintOption o;
  o.DyeCount = 4;
  return o;
}

}  // namespace

TEST_F(PrintingShots, ReportSetup) {
  for (bool advanced : {false, true}) {
    // Set before the dialog is built, so the choice holds from its constructor on.
    ReportSetupAdvanceShown = advanced;
    TReportSetupDialog d;
    d.Load(fourDyeOptions(), true);
    EXPECT_TRUE(isNonBlankPng(shot(d, advanced ? "printing/report_setup_advanced" : "printing/report_setup_compact")));
  }
  TReportSetupDialog fromPreview;
  St_ReportPrintOption overlay = fourDyeOptions();
  overlay.Options.PrintType = 1;
  overlay.PrintTypeSelectable = false;
  fromPreview.Load(overlay, false);
  EXPECT_TRUE(isNonBlankPng(shot(fromPreview, "printing/report_setup_overlay_from_preview")));
}

TEST_F(PrintingShots, PageSetup) {
  struct Row {
    const char* name;
    St_PageSetupOption page;
  };
  St_PageSetupOption letter;
  St_PageSetupOption landscape;
  landscape.PaperIndex = 4;
  // The shorter side stays in Width for the landscape row too; the sides are not swapped to
  // express the orientation.
  landscape.Width = 21000;
  landscape.Height = 29700;
  landscape.ReportKind = 1;
  St_PageSetupOption custom;
  custom.PaperIndex = 0;
  custom.Width = 12000;
  custom.Height = 18000;
  custom.MarginLeft = 2500;
  const Row rows[] = {{"printing/page_setup_letter", letter}, {"printing/page_setup_landscape", landscape}, {"printing/page_setup_custom", custom}};
  for (const Row& row : rows) {
    TDlgPageSetup d;
    d.Load(row.page);
    EXPECT_TRUE(isNonBlankPng(shot(d, row.name)));
  }
}

TEST_F(PrintingShots, ExportOptions) {
  St_SaveReportToFileOption plain;
  plain.Path = "/home/alice/reports/plate7.png";
  St_SaveReportToFileOption calibration = plain;
  calibration.Context = "CalibrationCharts";
  calibration.Naming = 1;
  // The first pair fixes the element type as const char* with the options, which lets the second
  // be a plain brace list.
  for (auto [name, options] : {std::pair{"printing/export_report", plain}, {"printing/export_report_calibration", calibration}}) {
    TDlgExportReportOptions d;
    d.Load(options);
    EXPECT_TRUE(isNonBlankPng(shot(d, name)));
  }
}

TEST_F(PrintingShots, PreviewAndPages) {
  // Declared before the preview, which is given pointers to its report and page names, so that it
  // is destroyed after the preview.
  testreport::TestReport test;
  TFrmPrintPreview preview;
  // The window gets its size and is shown before the fit buttons are clicked, since a fitted zoom
  // depends on the room available.
  preview.resize(820, 760);
  preview.show();
  preview.AttachPrinter(&test.report, [] {}, {});
  preview.PageNames = &test.pageNames;
  preview.findChild<QToolButton*>("btnZoomToFit")->click();
  EXPECT_TRUE(isNonBlankPng(shot(preview, "printing/preview_fitted")));
  preview.findChild<QToolButton*>("btnZoomToWidth")->click();
  EXPECT_TRUE(isNonBlankPng(shot(preview, "printing/preview_width")));
  preview.findChild<QSpinBox*>("edZoom")->setValue(100);
  preview.findChild<QToolButton*>("sbNextPage")->click();
  EXPECT_TRUE(isNonBlankPng(shot(preview, "printing/preview_100")));

  const std::vector<ui::report::Page>& pages = preview.View()->pages();
  // The second bound keeps a report of fewer than two pages from being indexed past its end.
  for (size_t i = 0; i < 2 && i < pages.size(); ++i)
    EXPECT_TRUE(isNonBlankPng(ui::testing::shotImage(ui::pageImage(pages[i]), "printing/exported_page" + std::to_string(i + 1))));

  testsupport::TempDir dir;
  for (bool landscape : {false, true}) {
    testreport::TestReport printed(6);
    TFrmPrintPreview p;
    p.SetLayoutOption(!landscape);
    p.AttachPrinter(&printed.report, {}, {});
    const std::string pdf = dir / "printed.pdf";
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    // The sides are US Letter in millimetres (8.5 x 25.4 = 215.9), given upright in both rounds;
    // the flag alone turns the page.
    ui::setupReportPrinter(printer, 215.9, 279.4, landscape);
    ASSERT_TRUE(ui::printPages(printer, p.View()->pages(), {1}));
    // No extension here: with -singlefile pdftoppm writes one page and adds .png itself. At 96 dpi
    // an upright Letter page becomes 816 by 1056 pixels.
    const std::string out = ui::testing::screenshotDir() + (landscape ? "/printing/printed_page_landscape" : "/printing/printed_page");
    ASSERT_EQ(std::system(("pdftoppm -r 96 -png -singlefile '" + pdf + "' '" + out + "'").c_str()), 0);
    EXPECT_TRUE(isNonBlankPng(out + ".png"));
  }
}
