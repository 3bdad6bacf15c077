// CalibrationPrintTest.cpp: the calibration print options dialog, the chart pages on the band
// report engine and the print entry's preview, print and restoring of the program's state.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QWidget>

#include "core/UserMessages.h"
#include "editors/TCalibrationChart.h"
#include "editors/TFormCaliChartsPrint.h"
#include "editors/TFormCaliPrintOption.h"
#include "model/ClSampleArray.h"
#include "model/NavigatorViews.h"
#include "printing/TFrmPrintPreview.h"
#include "printing/headless/ClQRCellControl.h"
#include "ui/qt/report_page_view.h"
#include "printing/support/PdfPrinters.h"
#include "testsupport/TestSupport.h"
#include "ui/core/text_metrics.h"
#include "ui/qt/report_text_metrics.h"
#include "testsupport/ui/fake_dialog_runner.h"
#include "testsupport/ui/headless/fake_services.h"

namespace {

// services() takes the fake set and replaces its printers with ones that write PDF files. scope
// comes last because its initializer calls services(), which uses the three members above it.
struct PrintFakes {
  ui::testing::FakeServices fakes;
  ui::testing::FakeDialogRunner runner;
  testsupport::PdfPrinters printers;
  ui::Services services() {
    ui::Services s = fakes.services(&runner);
    s.printers = &printers;
    return s;
  }
  ui::ScopedServices scope{services()};
};

TEST(TFormCaliPrintOption, FormAndAnswers) {
  struct Case {
    const char* name;
    bool charts;
    int maxCol, maxChart;
    bool byName;
    const char* button;
    int answer;  // to the adjust question, 0 when none is asked
    bool result;
    int columns;
    // 0 for preview, 1 for print and -1 when the dialog was cancelled.
    int output;
  };
  const std::vector<Case> cases = {
      {"defaults previewed", true, 3, 3, false, "bitbtnPreview", 0, true, 3, 0},
      {"printed by file name", true, 3, 9, true, "bitbtnPrint", 0, true, 3, 1},
      {"2 per page at 4 columns, Yes", true, 4, 2, false, "bitbtnPreview", MsgBox::kIdYes, true, 2, 0},
      {"2 per page at 4 columns, No", true, 4, 2, false, "bitbtnPreview", MsgBox::kIdNo, true, 4, 0},
      {"cancelled", true, 3, 3, false, "bitbtnCancel", 0, false, 3, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PrintFakes f;
    // Runs inside Execute in place of the user, so it is set before the call. The controls are
    // filled in first, since the button at the end closes the dialog.
    f.runner.script([&](QDialog& d) {
      auto& dialog = static_cast<TFormCaliPrintOption&>(d);
      EXPECT_EQ(dialog.windowTitle().toStdString(), "Calibration Print");
      EXPECT_EQ(dialog.size(), QSize(296, 250));
      EXPECT_EQ(dialog.bitbtnPrint->text().toStdString(), "&Ok      ");
      EXPECT_TRUE(dialog.bitbtnPreview->isDefault());
      EXPECT_TRUE(dialog.ckbCaliCharts->isChecked());
      EXPECT_TRUE(dialog.ckbPrintSampleList->isChecked());
      EXPECT_TRUE(dialog.rbByScore->isChecked());
      EXPECT_EQ(dialog.speMaxCol->maximum(), 6);
      EXPECT_EQ(dialog.speMaxChart->maximum(), 35);
      // "Calibration Charts" unchecked disables "Max Col:".
      dialog.ckbCaliCharts->click();
      EXPECT_FALSE(dialog.speMaxCol->isEnabled());
      dialog.ckbCaliCharts->click();
      EXPECT_TRUE(dialog.speMaxCol->isEnabled());
      dialog.speMaxCol->setValue(c.maxCol);
      dialog.speMaxChart->setValue(c.maxChart);
      dialog.rbByFilename->setChecked(c.byName);
      // Found by object name, so that the table can say which button ends the case.
      dialog.findChild<QPushButton*>(c.button)->click();
      return dialog.result();
    });
    // An answer is queued only where the question is expected; the count of messages below shows
    // that the other cases ask nothing.
    if (c.answer) f.fakes.messages.answer(c.answer);
    St_CaliPrintOptions o;
    EXPECT_EQ(TFormCaliPrintOption::Execute(o), c.result);
    // With 4 columns but 2 charts per page, Yes lowers the columns to 2 and No leaves them at 4.
    EXPECT_EQ(o.MaxColumns, c.columns);
    EXPECT_EQ(o.Output, c.output);
    if (c.result) {
      EXPECT_EQ(o.SortByFileName, c.byName ? 1 : 0);
    }
    ASSERT_EQ(f.fakes.messages.calls.size(), c.answer ? 1u : 0u);
    if (c.answer) {
      EXPECT_EQ(f.fakes.messages.calls[0].text,
                "The max value of chart per page is lower than the max column value.\nDo you want to adjust "
                "automatically by Allotrace?");
      EXPECT_EQ(f.fakes.messages.calls[0].caption, "Warning");
    }
  }
}

// Seven samples in reverse array order (the caller's score order), each with its own chart.
struct Plate {
  ClSampleArray array;
  std::vector<std::unique_ptr<TCalibrationChart>> owned;
  std::vector<TCalibrationChart*> charts;
  std::vector<int> order;
  explicit Plate(int n, const std::string& longName = "") {
    for (int i = 0; i < n; ++i) {
      auto* s = new ClSample;
      // The folder is part of the path but not of the printed text: the tests look for "S6.fsa"
      // alone.
      s->FilePath = "run\\" + (i == 0 && !longName.empty() ? longName : "S" + std::to_string(i) + ".fsa");
      // Gives each sample its own score, so that "90" on a page can only be the score of S0.
      s->SizingState.Quality = static_cast<int16_t>(90 + i);
      // Five points from 75 to 275 bp, shifted by the index so that the samples differ: for i = 3
      // they run from scan 503 at 750 to scan 2503 at 2750.
      for (int k = 0; k < 5; ++k) s->SizingPoints.push_back({500 + 500 * k + i, 750 + 500 * k});
      array.Add(s);
    }
    // Place k in order, owned and charts belongs to the same sample; for n = 7 the order is 6 down
    // to 0. charts holds bare pointers, which stay valid because owned keeps each chart on the
    // heap.
    for (int i = n - 1; i >= 0; --i) {
      order.push_back(i);
      owned.push_back(std::make_unique<TCalibrationChart>());
      SetCalibrationChartSample(*owned.back(), array.GetVector()[size_t(i)]);
      charts.push_back(owned.back().get());
    }
  }
};

// A chart is printed as one picture, so this is the number of charts on the page.
int Pictures(const ui::report::Page& page) {
  int n = 0;
  for (const ui::DisplayItem& item : page.list.items()) n += std::holds_alternative<ui::dl::PictureItem>(item) ? 1 : 0;
  return n;
}

// Compares whole texts: "2" is not found inside "Study_2" or "S2.fsa", on which the check for row
// numbers depends.
bool HasText(const ui::report::Page& page, const std::string& text) {
  for (const auto& t : page.list.texts())
    if (t.text == text) return true;
  return false;
}

TEST(TFormCaliChartsPrint, PagesOnTheEngine) {
  PrintFakes f;
  Plate plate(7);
  St_CaliPrintOptions o;
  o.MaxColumns = 2;
  o.MaxChartsPerPage = 3;
  TFormCaliChartsPrint form("Study", plate.charts, o, plate.order, &plate.array);
  ui::ReportTextMetrics metrics;
  const std::vector<ui::report::Page> pages = form.QuickRep1.run(metrics);
  // Seven charts at three per page make pages of 3, 3 and 1.
  ASSERT_EQ(pages.size(), 3u);
  // Letter paper on its side, in millimetres: 11 x 25.4 = 279.4 and 8.5 x 25.4 = 215.9.
  EXPECT_NEAR(pages[0].width, 279.4, 1e-9);
  EXPECT_NEAR(pages[0].length, 215.9, 1e-9);
  EXPECT_EQ(Pictures(pages[0]), 3);
  EXPECT_EQ(Pictures(pages[2]), 1);
  // Rows follow the caller's order and restart at 1 on each page.
  EXPECT_TRUE(HasText(pages[0], "S6.fsa"));
  // The pages hold S6 to S4, S3 to S1 and then S0.
  EXPECT_TRUE(HasText(pages[1], "S3.fsa"));
  EXPECT_TRUE(HasText(pages[2], "S0.fsa"));
  EXPECT_TRUE(HasText(pages[2], "90"));
  // The last page has a single row, so no row number 2 may appear.
  EXPECT_FALSE(HasText(pages[2], "2"));
  EXPECT_TRUE(HasText(pages[0], "Calibration Charts"));
  EXPECT_TRUE(HasText(pages[0], "Study"));
  EXPECT_EQ(form.PageNames, (std::vector<std::string>{"Study_1", "Study_2", "Study_3"}));

  // Sorted by file name; without the sample list and charts only the header prints.
  o.SortByFileName = 1;
  // Setup() takes no arguments, so the form has to see the change in the caller's o; the next run
  // shows the new order.
  form.Setup();
  const std::vector<ui::report::Page> sorted = form.QuickRep1.run(metrics);
  ASSERT_EQ(sorted.size(), 3u);
  // S0 was on the third page before and now opens the first.
  EXPECT_TRUE(HasText(sorted[0], "S0.fsa"));
  o.PrintCharts = 0;
  o.PrintSampleList = 0;
  form.Setup();
  const std::vector<ui::report::Page> bare = form.QuickRep1.run(metrics);
  EXPECT_EQ(Pictures(bare[0]), 0);
  EXPECT_FALSE(HasText(bare[0], "S0.fsa"));
}

TEST(TFormCaliChartsPrint, LongNamesAreCutToTheirCell) {
  PrintFakes f;
  const std::string name(120, 'N');
  Plate plate(2, name + ".fsa");
  St_CaliPrintOptions o;
  TFormCaliChartsPrint form("Study", plate.charts, o, plate.order, &plate.array);
  ui::ReportTextMetrics metrics;
  const std::vector<ui::report::Page> pages = form.QuickRep1.run(metrics);
  ASSERT_EQ(pages.size(), 1u);
  std::string cut;
  // Looked for by its first letters, as the length left after cutting depends on the font.
  for (const auto& t : pages[0].list.texts())
    if (t.text.rfind("NNN", 0) == 0) cut = t.text;
  ASSERT_FALSE(cut.empty());
  EXPECT_LT(cut.size(), name.size());
  const double cell = form.Layout.nameCells[1].width;
  // Measured with the cell's own font and the metrics the page was made with; with others the
  // comparison would say nothing about the printed text.
  EXPECT_LE(metrics.width(QRCellFont(*form.NameCells[1]->Labels.GetAt(0)), cut), cell);
}

// Does nothing; it only gives the test a frame to set as the active one and to recognise
// afterwards.
struct Frame : ClReportView {
  void SetProject(ClProject*, ClSampleViewer*) override {}
  void ReloadReport() override {}
  void RefreshTable(bool, bool) override {}
  void ReloadSamples() override {}
  void DetachFromParent() override {}
};

TEST(PrintCalibrationCharts, PreviewPrintAndRestore) {
  struct Case {
    const char* name;
    int8_t output;
    bool throws;
    bool printed;
  };
  const std::vector<Case> cases = {
      {"preview", 0, false, false},
      {"print", 1, false, true},
      {"none", -1, false, false},
      {"an exception in the preview", 0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PrintFakes f;
    testsupport::TempDir dir;
    // A print goes to this file, so whether it exists tells if the case printed.
    f.printers.file = dir / "cal.pdf";
    f.printers.printerNames = {"Lab laser"};
    TFrmPrintPreview preview;
    FrmPrintPreview = &preview;
    QWidget main;
    main.show();
    main.activateWindow();
    Frame frame;
    SetActiveReportFrame(&frame);
    // Eleven charts at nine per page give the two pages expected below.
    Plate plate(11);
    St_CaliPrintOptions o;
    o.MaxColumns = 3;
    o.MaxChartsPerPage = 9;
    o.Output = c.output;
    int shownPages = 0;
    std::vector<std::string> names;
    bool cleared = false;
    // Notes the state while the preview is open, when the active frame must be taken away. The
    // values are copied out before the throw, so the case with the exception can check them too.
    f.runner.script([&](QDialog&) {
      shownPages = preview.View()->pageCount();
      cleared = ActiveReportFrame() == nullptr;
      if (preview.PageNames) names = *preview.PageNames;
      // Leaves through PrintCalibrationCharts, which must put everything back on this way out as
      // well.
      if (c.throws) throw std::runtime_error("boom");
      return int(QDialog::Rejected);
    });
    if (c.throws)
      EXPECT_THROW(PrintCalibrationCharts(o, &plate.array, plate.order, plate.charts, "Study"), std::runtime_error);
    else
      PrintCalibrationCharts(o, &plate.array, plate.order, plate.charts, "Study");
    if (c.output == 0) {
      EXPECT_EQ(shownPages, 2);
      EXPECT_TRUE(cleared);
      EXPECT_EQ(names, (std::vector<std::string>{"Study_1", "Study_2"}));
    }
    EXPECT_EQ(std::filesystem::exists(dir / "cal.pdf"), c.printed);
    // These checks run for every case, with or without a preview, a print or an exception.
    EXPECT_EQ(ActiveReportFrame(), &frame);
    EXPECT_TRUE(main.isEnabled());
    EXPECT_EQ(preview.AttachedReport(), nullptr);
    // Both globals point to objects of this round, so they are cleared before those go out of
    // scope.
    SetActiveReportFrame(nullptr);
    FrmPrintPreview = nullptr;
  }
}

}  // namespace
