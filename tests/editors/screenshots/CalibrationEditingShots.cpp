// CalibrationEditingShots.cpp: review pictures of calibration editing on the processed
// Identifiler runs: a drag and a box in the trace chart, the manual calibration with an error,
// the print options, the PNG page of all charts, and the print preview and PDF pages.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <QCoreApplication>
#include <QPushButton>
#include <QTreeWidget>

#include "editors/CalibrationPlate.h"
#include "editors/TCalibrationChart.h"
#include "editors/TCalibrationDlg.h"
#include "editors/TFormCaliChartsPrint.h"
#include "editors/TFormCaliPrintOption.h"
#include "editors/TdlgManualCalibration.h"
#include "editors/headless/CalibrationCommands.h"
#include "printing/TFrmPrintPreview.h"
#include "testsupport/TestSupport.h"
#include "ui/core/app_message.h"
#include "ui/qt/cell_editor.h"
#include "ui/qt/grid_view.h"
#include "ui/qt/report_targets.h"
#include "ui/qt/report_text_metrics.h"
#include "testsupport/ui/fake_dialog_runner.h"
#include "testsupport/ui/headless/fake_services.h"
#include "testsupport/ui/screenshot.h"

namespace {

using ui::testing::isNonBlankPng;
using ui::testing::shot;

// Drives the calibration dialogs through their widgets and chart calls, while fake services answer
// message boxes, file choosers and modal dialogs, and checks that the pictures and pages written
// aren't blank. Tests that need processed data first assert that the plate ran, then Open shows a
// dialog over the plate's samples and selects one by file name. Settled runs the queued work
// before a picture is taken. Answers and dialog scripts have to be set before the call that uses
// them. The plate is a plain member, so each test starts with its own.
class CalibrationEditingShots : public ::testing::Test {
 protected:
  caltest::CalibrationPlate plate;
  ui::testing::FakeServices fakes;
  ui::testing::FakeDialogRunner runner;
  ui::ScopedServices scope{fakes.services(&runner)};
  // Empties the fake post queue first and Qt's queue second, so that Qt events posted by the
  // drained calls are delivered too. Returning the widget lets the call sit inside shot().
  QWidget& Settled(QWidget& w) {
    fakes.post.drain();
    QCoreApplication::sendPostedEvents();
    return w;
  }
  void Open(TCalibrationDlg& d, const char* file) {
    d.resize(914, 695);
    d.show();
    d.UpdateView();
    // Rows are matched by sample pointer through SampleOfRow, so the order of the list doesn't
    // matter. With no match the current row stays as it was.
    for (int r = 0; r < d.lvScore->topLevelItemCount(); ++r)
      if (d.SampleOfRow(r) == plate.Sample(file)) d.lvScore->setCurrentItem(d.lvScore->topLevelItem(r));
  }
};

// Returns the scan (x) of the first sizing point whose size (y) equals the given tenths, so 1390
// finds the peak of size 139.0. The result is -1 when the sample has no such point.
int ScanOfSize(const ClSample& s, int tenths) {
  for (const St_Point& p : s.SizingPoints)
    if (p.y == tenths) return p.x;
  return -1;
}

TEST_F(CalibrationEditingShots, DragAndBox) {
  ASSERT_TRUE(plate.ran);
  TCalibrationDlg d(nullptr, &plate.project.Samples);
  Open(d, "Positive_Control.fsa");
  ui::Chart& chart = d.View.Chart;
  const ClSample& s = *d.CurrentSample();
  const int scan = ScanOfSize(s, 1390);
  const int x = static_cast<int>(chart.toPixel(ui::AxisId::Bottom, scan));
  // Halfway down the plot: with a top of 20 and a bottom of 220 the press lands at y = 120.
  const int y = (chart.geometry().plot.top + chart.geometry().plot.bottom) / 2;
  chart.mousePress(ui::MouseButton::Left, ui::Mod::Ctrl, x, y);
  chart.mouseMove(ui::Mod::Ctrl, x + 3, y);
  EXPECT_TRUE(isNonBlankPng(shot(Settled(d), "editors/calibration_drag", 914, 695)));
  // The picture above was taken with the button still down. Moving back to the starting x before
  // the release ends the drag with no net shift.
  chart.mouseMove(ui::Mod::Ctrl, x, y);
  chart.mouseRelease(ui::MouseButton::Left, ui::Mod::Ctrl, x, y);

  const int other = ScanOfSize(s, 2000);
  const int bx = static_cast<int>(chart.toPixel(ui::AxisId::Bottom, other));
  // Trace height of the standard at that scan, from which the box corners are derived. For a peak
  // of 1000 the box runs from 1300 down to 500 and 30 pixels to either side, so it encloses the
  // peak's top.
  const float top = d.View.TraceData[d.View.StandardRow()][other];
  chart.mousePress(ui::MouseButton::Left, ui::Mod::Shift, bx - 30, static_cast<int>(chart.toPixel(ui::AxisId::Left, top * 1.3)));
  chart.mouseMove(ui::Mod::Shift, bx + 30, static_cast<int>(chart.toPixel(ui::AxisId::Left, top * 0.5)));
  EXPECT_TRUE(isNonBlankPng(shot(Settled(d), "editors/calibration_box", 914, 695)));
  // Queued before the release, so that a question raised by finishing the box finds its answer
  // waiting.
  fakes.messages.answer(7);
  chart.mouseRelease(ui::MouseButton::Left, ui::Mod::Shift, bx + 30, static_cast<int>(chart.toPixel(ui::AxisId::Left, top * 0.5)));
}

TEST_F(CalibrationEditingShots, ManualCalibrationWithAnError) {
  ASSERT_TRUE(plate.ran);
  TCalibrationDlg d(nullptr, &plate.project.Samples);
  Open(d, "Identifiler_LADDER.fsa");
  std::vector<float> standard, sizes;
  std::vector<int> scans;
  ManualCalibrationInput(d.View, standard, scans, sizes);
  TdlgManualCalibration m;
  m.SetData(standard, scans, sizes, d.View.FixedSizes);
  m.show();
  m.sgCalibration->model().setCurrent(1, 5);
  m.edSize->setText("139.06");
  m.bnRefresh->click();
  EXPECT_EQ(fakes.messages.calls.back().text, "The value doesn't exist in standard size.");
  EXPECT_TRUE(isNonBlankPng(shot(Settled(m), "editors/manual_calibration_error", 334, 403)));
}

TEST_F(CalibrationEditingShots, PrintOptions) {
  TFormCaliPrintOption o;
  o.show();
  EXPECT_TRUE(isNonBlankPng(shot(Settled(o), "editors/calibration_print_options", 296, 250)));
}

TEST_F(CalibrationEditingShots, PngPageAndPrintPages) {
  ASSERT_TRUE(plate.ran);
  TCalibrationDlg d(nullptr, &plate.project.Samples);
  Open(d, "Positive_Control.fsa");
  const std::string folder = ui::testing::screenshotDir() + "/editors";
  std::filesystem::create_directories(folder);
  // A page left by an earlier run would satisfy the check below, so it is removed before the save.
  std::filesystem::remove(folder + "/calibration_charts.png");
  fakes.files.answerSave(folder + "/calibration_charts.png");
  d.tbtnImageSaveClick();
  EXPECT_TRUE(isNonBlankPng(folder + "/calibration_charts.png"));

  // 11 charts at 3 columns, 9 per page: the preview and the two PDF pages.
  std::vector<int> order;
  // Both the order list and the output charts are built by walking the score rows from the top,
  // which keeps them in step. The charts have to exist before printing starts.
  for (const St_ScoreRow& row : d.ScoreRows) order.push_back(row.data);
  for (int row = 0; row < static_cast<int>(d.ScoreRows.size()); ++row) d.CreateOutputChart(d.SampleOfRow(row));
  St_CaliPrintOptions options;
  options.MaxColumns = 3;
  options.MaxChartsPerPage = 9;
  options.Output = 0;
  TFrmPrintPreview preview;
  // The global points at a local object, so it is set back to null below before the preview goes
  // out of scope.
  FrmPrintPreview = &preview;
  std::string previewShot;
  // The fake runner calls this in place of a modal loop: it shows the dialog, takes the picture
  // and returns Rejected as the dialog's result.
  runner.script([&](QDialog& dialog) {
    dialog.resize(1000, 760);
    dialog.show();
    previewShot = shot(Settled(dialog), "editors/calibration_print_preview", 1000, 760);
    return int(QDialog::Rejected);
  });
  PrintCalibrationCharts(options, &plate.project.Samples, order, d.OutputCharts, "identifiler-3100");
  FrmPrintPreview = nullptr;
  EXPECT_TRUE(isNonBlankPng(previewShot));

  TFormCaliChartsPrint form("identifiler-3100", d.OutputCharts, options, order, &plate.project.Samples);
  const std::vector<ui::report::Page> pages = form.QuickRep1.run(ui::ReportTextMetrics());
  ASSERT_EQ(pages.size(), 2u);
  testsupport::TempDir dir;
  const std::string pdf = dir / "calibration.pdf";
  ASSERT_TRUE(ui::writeReportPdf(pdf, pages));
  for (int page = 1; page <= 2; ++page) {
    const std::string out = folder + "/calibration_print_page" + std::to_string(page);
    const std::string n = std::to_string(page);
    // With -singlefile pdftoppm adds no page number, so the picture is named exactly out plus
    // ".png". Equal -f and -l values pick one page, and the quotes keep paths with spaces whole.
    ASSERT_EQ(std::system(("pdftoppm -r 72 -png -singlefile -f " + n + " -l " + n + " '" + pdf + "' '" + out + "'").c_str()), 0);
    EXPECT_TRUE(isNonBlankPng(out + ".png"));
  }
  // Cleared last, because the preview and the print form were both given these charts.
  d.ClearOutputCharts();
}

}  // namespace
