// PrintPreviewTest.cpp: the preview window on the test report of real data: attaching, paging,
// keys, page setup, export of page images, printing into PDF files through the Printers
// service, and the page setup kept in the settings from one preview to the next.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "core/ClFragConfig.h"
#include "core/UserMessages.h"
#include "printing/TDlgExportReportOptions.h"
#include "printing/TDlgPageSetup.h"
#include "printing/TFrmPrintPreview.h"
#include "printing/support/TestReport.h"
#include "testsupport/FakeProgress.h"
#include "testsupport/TestSupport.h"
#include "ui/core/app_message.h"
#include "ui/core/key_preview.h"
#include "ui/qt/report_page_view.h"
#include "ui/qt/report_targets.h"
#include "testsupport/ui/fake_dialog_runner.h"
#include "testsupport/ui/headless/fake_services.h"

namespace {

// Printers whose dialog answers with a PDF printer into a file, and a chosen range.
class PreviewPdfPrinters : public ui::testing::FakePrinters, public ui::ReportPrinters {
 public:
  // The call is recorded before the failure check, so a dialog that throws still counts as having
  // been asked. The job is filled from the fields below, which a test must set before it clicks
  // Print. The printer is made afresh per call and leaves with the job.
  ui::ReportPrintJob chooseReportJob(int minPage, int maxPage, int currentPage) override {
    calls.push_back({minPage, maxPage});
    current = currentPage;
    if (!failure.empty()) throw std::runtime_error(failure);
    ui::ReportPrintJob job;
    job.ok = answerOk;
    job.pages = pages;
    job.fromPage = from;
    job.toPage = to;
    // Naming the output file does not create it; the file appears once something is painted on the
    // printer. The cancelled case relies on this: it receives a complete printer with ok set to
    // false, and the absent file shows that nothing was printed.
    job.printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    job.printer->setOutputFormat(QPrinter::PdfFormat);
    job.printer->setOutputFileName(QString::fromStdString(file));
    return job;
  }
  bool answerOk = true;
  std::string failure;  // the dialog throws this
  ui::ReportPrintJob::Pages pages = ui::ReportPrintJob::Pages::All;
  // from and to matter for a Range job. current is no answer but a record of the page the preview
  // passed in, kept for the tests to check.
  int from = 0, to = 0, current = 0;
  std::string file;
};

// The print settings are program-wide: every test starts from the defaults and leaves them so.
class PrintPreview : public ::testing::Test {
 protected:
  void SetUp() override {
    // TearDown writes these values back by index, so the order here and the order there must stay
    // the same: slot 0 is PageID, slot 3 is MarginLeft, slot 6 is MarginBottom.
    saved_ = {FragConfig.PageID, FragConfig.Width, FragConfig.Height, FragConfig.MarginLeft, FragConfig.MarginRight,
              FragConfig.MarginTop, FragConfig.MarginBottom};
    // Entry 0 of the paper table is shared state too. The last test picks paper index 0 and types
    // its own width and height, so the entry is put back along with the settings.
    savedPaper_ = PaperSizeTable[0];
    // One name is enough to get past the preview's check that a printer exists;
    // NoPrinterAndCancelledDialog empties the list to reach the other branch.
    printers.printerNames = {"Lab laser"};
  }
  void TearDown() override {
    FragConfig.PageID = saved_[0];
    FragConfig.Width = saved_[1];
    FragConfig.Height = saved_[2];
    FragConfig.MarginLeft = saved_[3];
    FragConfig.MarginRight = saved_[4];
    FragConfig.MarginTop = saved_[5];
    FragConfig.MarginBottom = saved_[6];
    PaperSizeTable[0] = savedPaper_;
  }
  ui::Services services() {
    ui::Services s = fakes.services(&runner);
    s.printers = &printers;
    return s;
  }

  ui::testing::FakeServices fakes;
  ui::testing::FakeDialogRunner runner;
  PreviewPdfPrinters printers;
  // Member order matters: services() takes the addresses of fakes, runner and printers, so they
  // must be constructed before this line. Destruction runs in reverse, which withdraws the
  // services before the fakes they point to are gone.
  ui::ScopedServices scope{services()};
  testsupport::TempDir dir;
  std::array<int, 7> saved_{};
  St_PaperSize savedPaper_{};
};

// Finds a button by its object name and gives null when there is none. The callers dereference the
// result directly, so the names used in the tests must match those set in the preview.
QToolButton* button(QWidget& w, const char* name) { return w.findChild<QToolButton*>(name); }

}  // namespace

TEST_F(PrintPreview, AttachedReportIsLaidOutOnThePageSetup) {
  testreport::TestReport test;
  // Declared after the report, so it is destroyed first and its pointer to the attached report
  // stays valid for its whole life.
  TFrmPrintPreview preview;
  preview.AttachPrinter(&test.report, {}, {});
  preview.PageNames = &test.pageNames;
  const int pages = preview.View()->pageCount();
  EXPECT_GE(pages, 4);
  EXPECT_EQ(int(test.pageNames.size()), pages);
  EXPECT_EQ(test.pageNames[0], "Ladder1");
  EXPECT_EQ(preview.Status(), PrinterStatus::Finished);
  EXPECT_EQ(preview.findChild<QLabel*>("pnlStatus")->text(), "  Done");
  EXPECT_EQ(button(preview, "pnlPage")->text(), QString("Page 1/%1").arg(pages));
  // The second argument of AttachPrinter was empty, and without that callback there are no content
  // options to offer. ContentOptionsGoToPageOneAndCallTheReport passes one and finds the button
  // enabled.
  EXPECT_FALSE(button(preview, "tbPrintContent")->isEnabled());
  // The settings' margins (12 / 13 mm) on Letter.
  EXPECT_DOUBLE_EQ(test.report.page.paperWidth, 215.9);
  EXPECT_DOUBLE_EQ(test.report.page.leftMargin, 12.0);
  EXPECT_DOUBLE_EQ(test.report.page.topMargin, 13.0);
  // Detaching must drop the laid-out pages as well as both pointers, since the report and the name
  // list belong to the caller and may not outlive the attachment.
  preview.DetachReport();
  EXPECT_EQ(preview.View()->pageCount(), 0);
  EXPECT_EQ(preview.AttachedReport(), nullptr);
  EXPECT_EQ(preview.PageNames, nullptr);
}

TEST_F(PrintPreview, ReportKindAndLayoutOption) {
  testreport::TestReport test;
  TFrmPrintPreview preview;
  // The option alone asks for portrait, but the report kind set after it turns the page: the first
  // page comes out 279.4 mm wide, which is the long side of Letter.
  preview.SetLayoutOption(true);
  preview.SetReportKind(1);
  preview.AttachPrinter(&test.report, {}, {});
  EXPECT_DOUBLE_EQ(preview.View()->pages()[0].width, 279.4);
  // Landscape: the settings' top margin (13 mm) becomes the left one.
  EXPECT_DOUBLE_EQ(test.report.page.leftMargin, 13.0);
  // With a report attached the option takes effect at once. The width falls from 279.4 to 215.9 mm
  // without another AttachPrinter, and the view stands on page 1.
  preview.SetLayoutOption(true);
  EXPECT_DOUBLE_EQ(preview.View()->pages()[0].width, 215.9);
  EXPECT_EQ(preview.View()->currentPage(), 1);
}

TEST_F(PrintPreview, PagingButtonsTypedPagesAndKeys) {
  testreport::TestReport test;
  TFrmPrintPreview preview;
  preview.AttachPrinter(&test.report, {}, {});
  const int count = preview.View()->pageCount();
  // The table below needs a page 3 that is not the last one, so that Page Down from page 2 and the
  // jump to the last page give different results. Stopping here avoids misleading failures row by
  // row.
  ASSERT_GE(count, 4);
  // Sends a key down through the program's key preview instead of a Qt event, and returns whether
  // the preview claimed it. The result is false when the key is left for others to handle.
  auto key = [&](int vk) {
    AppMessage m;
    m.kind = ui::MsgKind::KeyDown;
    m.vk = vk;
    m.window = &preview;
    bool handled = false;
    ui::KeyPreview::Dispatch(m, handled);
    return handled;
  };
  // Clicking the page label brings up the edit box. isVisibleTo is asked because the preview
  // itself is not shown here, and isVisible would be false for a child of a hidden window. The
  // return signal is emitted by hand as no key event reaches the box.
  auto typed = [&](const char* text) {
    button(preview, "pnlPage")->click();
    auto* edit = preview.findChild<QLineEdit*>("edtPage");
    EXPECT_TRUE(edit->isVisibleTo(&preview));
    edit->setText(text);
    emit edit->returnPressed();
  };
  struct Row {
    const char* name;
    std::function<void()> act;
    int page;
  };
  // The rows form one sequence, not independent cases: each starts on the page the row before
  // left. So "typed 0 ignored" expects 2 because "typed 2" went there, and Page Down then gives 3.
  // Inserting or moving a row changes what the later ones must expect.
  const Row rows[] = {
      {"previous on page 1 stays", [&] { button(preview, "sbPrevPage")->click(); }, 1},
      {"next", [&] { button(preview, "sbNextPage")->click(); }, 2},
      {"last", [&] { button(preview, "sbLastPage")->click(); }, count},
      {"next on the last stays", [&] { button(preview, "sbNextPage")->click(); }, count},
      {"typed 2", [&] { typed("2"); }, 2},
      {"typed 0 ignored", [&] { typed("0"); }, 2},
      {"typed one past the last ignored", [&] { typed(std::to_string(count + 1).c_str()); }, 2},
      {"typed x ignored", [&] { typed("x"); }, 2},
      {"Page Down", [&] { EXPECT_TRUE(key(ui::Vk::Next)); }, 3},
      {"Page Up", [&] { EXPECT_TRUE(key(ui::Vk::Prior)); }, 2},
      {"End", [&] { EXPECT_TRUE(key(ui::Vk::End)); }, count},
      {"Home", [&] { EXPECT_TRUE(key(ui::Vk::Home)); }, 1},
      {"other keys pass", [&] { EXPECT_FALSE(key(ui::Vk::Return)); }, 1},
      {"first", [&] { button(preview, "sbFirstPage")->click(); }, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    row.act();
    // The view and the label are checked after each step, so ignored input must also leave the
    // label as it was, for instance "Page 2/n" after typing x.
    EXPECT_EQ(preview.View()->currentPage(), row.page);
    EXPECT_EQ(button(preview, "pnlPage")->text(), QString("Page %1/%2").arg(row.page).arg(count));
  }
  // A key for another window is not this one's.
  AppMessage other;
  other.kind = ui::MsgKind::KeyDown;
  other.vk = ui::Vk::End;
  // Any address other than the preview's will do as the foreign window. End is a key the preview
  // does take for itself, as the table shows, so a false result here can come only from the
  // window.
  other.window = &runner;
  bool handled = false;
  ui::KeyPreview::Dispatch(other, handled);
  EXPECT_FALSE(handled);
}

TEST_F(PrintPreview, ZoomBox) {
  testreport::TestReport test;
  TFrmPrintPreview preview;
  // A fixed window size makes the fitted zoom predictable: at this size a whole page needs less
  // than 100 percent.
  preview.resize(800, 700);
  preview.AttachPrinter(&test.report, {}, {});
  auto* zoom = preview.findChild<QSpinBox*>("edZoom");
  EXPECT_EQ(zoom->minimum(), 20);
  EXPECT_EQ(zoom->maximum(), 1000);
  EXPECT_EQ(zoom->singleStep(), 10);
  EXPECT_EQ(preview.View()->zoom(), 100);
  button(preview, "btnZoomToFit")->click();
  EXPECT_LT(preview.View()->zoom(), 100);
  EXPECT_EQ(zoom->value(), preview.View()->zoom());
  // Setting a number by hand ends the fit mode, so the view follows the box and the fit button
  // pops out. Otherwise the next fit would overwrite the chosen value.
  zoom->setValue(250);
  EXPECT_EQ(preview.View()->zoom(), 250);
  EXPECT_FALSE(button(preview, "btnZoomToFit")->isChecked());
  // A new run keeps the box's zoom.
  preview.RelayoutReport();
  EXPECT_EQ(preview.View()->zoom(), 250);
}

TEST_F(PrintPreview, ExportsPagesAsImagesReadBackAtLetterSize) {
  testreport::TestReport test;
  TFrmPrintPreview preview;
  preview.AttachPrinter(&test.report, {}, {});
  preview.PageNames = &test.pageNames;
  const int count = preview.View()->pageCount();
  St_SaveReportToFileOption& o = preview.Model().Export;
  // With Naming 0 the file names come from the page names, and the path supplies the folder and
  // not the stem. With StartByPageNumber the page number goes in front: page 1, named Ladder1,
  // becomes Pg1_Ladder1.png.
  o.Path = dir / "Report.png";
  o.Naming = 0;
  o.StartByPageNumber = true;
  testsupport::FakeProgress progress;
  EXPECT_TRUE(preview.SavePagesAsImages(&progress));
  EXPECT_EQ(progress.lines.back(), std::to_string(count) + " image files have been saved.");
  for (int page = 1; page <= count; ++page) {
    SCOPED_TRACE(page);
    // Pages count from 1 and the name list from 0, hence page - 1.
    const std::string file = dir / ("Pg" + std::to_string(page) + "_" + test.pageNames[size_t(page - 1)] + ".png");
    QImage image(QString::fromStdString(file));
    ASSERT_FALSE(image.isNull()) << file;
    // Letter at 96 pixels to the inch: 8.5 x 96 = 816 and 11 x 96 = 1056.
    EXPECT_EQ(image.size(), QSize(816, 1056));
  }
  // Nothing but the images: no temporary files left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), count);
}

TEST_F(PrintPreview, ExportByPageAsJpegAndIntoAFolderThatCannotBeWritten) {
  testreport::TestReport test(4);
  TFrmPrintPreview preview;
  preview.AttachPrinter(&test.report, {}, {});
  const int count = preview.View()->pageCount();
  St_SaveReportToFileOption& o = preview.Model().Export;
  o.Path = dir / "Report.png";
  // Format 1 writes JPEG and replaces the extension of the path, while Naming 1 keeps its stem:
  // Report.png gives Report_Pg1.jpg, Report_Pg2.jpg and so on. No page names are attached, as this
  // naming does not use them.
  o.Format = 1;
  o.Naming = 1;
  testsupport::FakeProgress progress;
  preview.SavePagesAsImages(&progress);
  for (int page = 1; page <= count; ++page) {
    QImage image(QString::fromStdString(dir / ("Report_Pg" + std::to_string(page) + ".jpg")));
    // A file that is missing or unreadable gives a null image of size 0 x 0, so this check covers
    // existence as well.
    EXPECT_EQ(image.size(), QSize(816, 1056)) << page;
  }
  // A plain file where the folder should be: every page fails, and the summary says so.
  testsupport::WriteText(dir / "blocked", "x");
  // The option reference still points into the preview's model, so the format and naming set above
  // carry over and the folder is the one thing that changes.
  o.Path = dir / "blocked/Report.png";
  testsupport::FakeProgress failing;
  preview.SavePagesAsImages(&failing);
  EXPECT_EQ(failing.lines.back(), "0 image files have been saved. " + std::to_string(count) + " failed.");
}

TEST_F(PrintPreview, ExportButtonRunsTheDialogThenSaves) {
  testreport::TestReport test(3);
  TFrmPrintPreview preview;
  testsupport::FakeProgress progress;
  preview.Progress = &progress;
  preview.AttachPrinter(&test.report, {}, {});
  preview.PageNames = &test.pageNames;
  // The folder answer has to be waiting before the Save click, because the dialog script presses
  // Browse while that click is still being handled.
  fakes.files.answerFolder(dir.Path());
  runner.script([](QDialog& d) {
    d.findChild<QPushButton*>("btnBrowse")->click();
    return int(QDialog::Accepted);
  });
  button(preview, "tbSave")->click();
  ASSERT_EQ(runner.calls.size(), 1u);
  EXPECT_EQ(runner.calls[0].title, "Export Report to Files");
  EXPECT_EQ(fakes.files.folderCalls, std::vector<std::string>{"Select a folder"});
  EXPECT_EQ(progress.lines[0], "Saving images to " + dir.Path() + "/");
  // Here the naming options keep their defaults, which use the page name alone, without a page
  // number.
  EXPECT_TRUE(std::filesystem::exists(dir / (test.pageNames[0] + ".png")));
  // The options stay for the next export; the base came with the proposal for a path not yet
  // chosen.
  EXPECT_EQ(preview.Model().Export.Path, dir.Path() + "/Report.png");
}

TEST_F(PrintPreview, PrintsIntoPdfThroughThePrinters) {
  struct Row {
    const char* name;
    bool landscape;
    ui::ReportPrintJob::Pages pages;
    int from, to;
    // The count for whole reports is known once the report is laid out, so 0 stands for it and is
    // replaced by count below.
    int expectedPages;  // 0: all of them
    // The PDF page size in points, 72 to the inch: 8.5 x 72 = 612 and 11 x 72 = 792. Landscape
    // swaps the two.
    const char* size;
  };
  const Row rows[] = {
      {"all pages, portrait", false, ui::ReportPrintJob::Pages::All, 0, 0, 0, "612 x 792 pts (letter)"},
      {"all pages, landscape", true, ui::ReportPrintJob::Pages::All, 0, 0, 0, "792 x 612 pts (letter)"},
      {"range 2-3", false, ui::ReportPrintJob::Pages::Range, 2, 3, 2, "612 x 792 pts (letter)"},
      {"the current page", false, ui::ReportPrintJob::Pages::Current, 0, 0, 1, "612 x 792 pts (letter)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    testreport::TestReport test;
    TFrmPrintPreview preview;
    preview.SetLayoutOption(!row.landscape);
    preview.AttachPrinter(&test.report, {}, {});
    const int count = preview.View()->pageCount();
    printers.file = dir / (std::string(row.name) + ".pdf");
    printers.pages = row.pages;
    printers.from = row.from;
    printers.to = row.to;
    button(preview, "btnPrint")->click();
    // The printers object is shared by the rows and its calls add up, so the last entry is the one
    // for this row. The dialog must be offered the full page count even when a part is chosen.
    EXPECT_EQ(printers.calls.back().maxPage, count);
    EXPECT_EQ(printers.current, 1);
    const int expected = row.expectedPages ? row.expectedPages : count;
    EXPECT_EQ(testsupport::PdfInfoField(printers.file, "Pages"), std::to_string(expected));
    EXPECT_EQ(testsupport::PdfInfoField(printers.file, "Page size"), row.size);
    EXPECT_EQ(testsupport::PdfInfoField(printers.file, "Title"), "Corvanthiles_Allotrace_Report");
    const std::string text = testsupport::PdfText(printers.file);
    // Range 2-3 starts at 2 and expects two pages, so the loop looks for "Page 2" and "Page 3".
    // The current page is 1 in a freshly opened preview, so the other rows start at 1.
    const int first = row.pages == ui::ReportPrintJob::Pages::Range ? row.from : 1;
    size_t at = 0;
    for (int page = first; page < first + expected; ++page) {
      // Searching onward from the previous hit checks the order of the pages as well as their
      // presence.
      size_t found = text.find("Page " + std::to_string(page), at);
      ASSERT_NE(found, std::string::npos) << "Page " << page;
      at = found;
    }
    // The page after the last expected one must be absent: "Page 4" for range 2-3, "Page 2" for
    // the current page.
    EXPECT_EQ(text.find("Page " + std::to_string(first + expected)), std::string::npos);
  }
}

TEST_F(PrintPreview, NoPrinterAndCancelledDialog) {
  testreport::TestReport test(2);
  TFrmPrintPreview preview;
  preview.AttachPrinter(&test.report, {}, {});
  printers.printerNames.clear();
  button(preview, "btnPrint")->click();
  ASSERT_EQ(fakes.messages.calls.size(), 1u);
  EXPECT_EQ(fakes.messages.calls[0].text, "No printer found!\nPlease install a printer first.");
  EXPECT_EQ(fakes.messages.calls[0].caption, "Error");
  // The mask keeps the icon part of the flags, so the button choice does not affect the
  // comparison.
  EXPECT_EQ(fakes.messages.calls[0].flags & 0xF0, MsgBox::kIconWarning);
  // With no printer the message replaces the dialog; the printers are not asked at all.
  EXPECT_TRUE(printers.calls.empty());
  printers.printerNames = {"Lab laser"};
  printers.answerOk = false;
  printers.file = dir / "cancelled.pdf";
  button(preview, "btnPrint")->click();
  EXPECT_EQ(printers.calls.size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(printers.file));
  // A failing dialog is reported and prints nothing.
  printers.answerOk = true;
  printers.failure = "no such queue";
  button(preview, "btnPrint")->click();
  // The count goes from 1 to 2, which also shows that the cancelled dialog before it raised no
  // message.
  ASSERT_EQ(fakes.messages.calls.size(), 2u);
  EXPECT_EQ(fakes.messages.calls[1].text, "Exception caught in class::std::runtime_error with the message:no such queue");
  EXPECT_EQ(fakes.messages.calls[1].caption, "Error");
  EXPECT_FALSE(std::filesystem::exists(printers.file));
}

TEST_F(PrintPreview, PageSetupButtonStoresTheMarginsAndRunsTheReportAgain) {
  testreport::TestReport test(3);
  TFrmPrintPreview preview;
  int prepared = 0;
  // The third argument is called when a changed page setup makes the report run again. Attaching
  // must not call it, or the count below would be 2 and not 1.
  preview.AttachPrinter(&test.report, {}, [&] { ++prepared; });
  runner.script([](QDialog& d) {
    auto* left = d.findChild<QLineEdit*>("edMarginLeft");
    left->setText("25.0");
    // setText does not emit textEdited, which Qt reserves for typing by the user, so the signal is
    // sent by hand for the dialog to notice the change.
    emit left->textEdited(left->text());
    d.findChild<QPushButton*>("BitBtn1")->click();
    return d.result();
  });
  button(preview, "tbPageSetup")->click();
  EXPECT_EQ(runner.calls.back().title, "Page Setup");
  // The settings hold hundredths of a millimetre and the report page holds millimetres: 25.0 typed
  // is stored as 2500 and comes back as 25.0.
  EXPECT_EQ(FragConfig.MarginLeft, 2500);
  EXPECT_EQ(prepared, 1);
  EXPECT_DOUBLE_EQ(test.report.page.leftMargin, 25.0);
  // Cancelled: nothing changes and nothing runs.
  runner.reject();
  button(preview, "tbPageSetup")->click();
  EXPECT_EQ(prepared, 1);
}

TEST_F(PrintPreview, ContentOptionsGoToPageOneAndCallTheReport) {
  testreport::TestReport test;
  TFrmPrintPreview preview;
  int asked = 0;
  preview.AttachPrinter(&test.report, [&] {
    ++asked;
    // The check sits inside the callback because the move to page 1 must come before the report is
    // asked. The preview was on the last page just before the click, and asked being 1 proves that
    // this check ran.
    EXPECT_EQ(preview.View()->currentPage(), 1);
  }, {});
  EXPECT_TRUE(button(preview, "tbPrintContent")->isEnabled());
  button(preview, "sbLastPage")->click();
  button(preview, "tbPrintContent")->click();
  EXPECT_EQ(asked, 1);
}

TEST_F(PrintPreview, ClosedPreviewsPageSetupIsReadBackByTheNext) {
  {
    testreport::TestReport test(2);
    TFrmPrintPreview first;
    // The preview is answered first; its Page Setup button then opens the page setup dialog.
    runner.script([](QDialog& d) {
      button(d, "tbPageSetup")->click();
      button(d, "btnClose")->click();
      return d.result();
    });
    runner.script([](QDialog& d) {
      auto* size = d.findChild<QComboBox*>("cbPaperSize");
      size->setCurrentIndex(0);
      // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so it is
      // sent by hand. Paper index 0 is chosen before the sizes are typed.
      emit size->activated(0);
      for (auto [name, text] : {std::pair{"edPaperWidth", "180.5"}, {"edPaperHeight", "250.0"}, {"edMarginTop", "20.0"}}) {
        auto* box = d.findChild<QLineEdit*>(name);
        box->setText(text);
        emit box->textEdited(box->text());
      }
      d.findChild<QPushButton*>("BitBtn1")->click();
      return d.result();
    });
    PreviewReport(first, test.report, &test.pageNames);
    EXPECT_EQ(first.AttachedReport(), nullptr);
  }
  EXPECT_EQ(FragConfig.PageID, 0);
  // The typed millimetres are stored times 100: 180.5 becomes 18050, 250.0 becomes 25000 and 20.0
  // becomes 2000.
  EXPECT_EQ(FragConfig.Width, 18050);
  EXPECT_EQ(FragConfig.Height, 25000);
  EXPECT_EQ(FragConfig.MarginTop, 2000);
  // Built after the first preview has been destroyed, so its values can come only from the
  // settings. They are checked before a report is attached, which shows that construction itself
  // reads them.
  TFrmPrintPreview second;
  EXPECT_EQ(second.Model().Page.PaperIndex, 0);
  EXPECT_EQ(second.Model().Page.Width, 18050);
  EXPECT_EQ(second.Model().Page.MarginTop, 2000);
  testreport::TestReport test(1);
  second.AttachPrinter(&test.report, {}, {});
  EXPECT_DOUBLE_EQ(second.View()->pages()[0].width, 180.5);
}
