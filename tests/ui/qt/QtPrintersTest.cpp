// QtPrintersTest.cpp: the print dialog offers the report's pages and answers the range chosen.
#include <gtest/gtest.h>

#include <QPrintDialog>
#include <QPrinter>

#include "ui/qt/qt_printers.h"
#include "testsupport/ui/fake_dialog_runner.h"
#include "testsupport/ui/headless/fake_services.h"

namespace ui {
namespace {

// Runs QtPrinters::choose with a scripted QPrintDialog and checks both directions: the limits and
// options the dialog opens with, and the PrintDialogResult made from what the script sets. The
// script plays the user by setting a range, a copy count or an output file. All pages are answered
// as 0 to 0, and reversed limits are put in order, so choose(9, 2) offers 2 to 9. A cancelled
// dialog gives a result whose ok is false.
TEST(QtPrinters, TheDialogOffersThePagesAndAnswersTheRangeChosen) {
  struct Row {
    const char* name;
    int minPage, maxPage;
    int offeredMin, offeredMax;
    QAbstractPrintDialog::PrintRange range;
    int from, to, copies;
    int wantFrom, wantTo, wantCopies;
  } rows[] = {
      {"all pages", 1, 12, 1, 12, QAbstractPrintDialog::AllPages, 0, 0, 1, 0, 0, 1},
      {"a range", 1, 12, 1, 12, QAbstractPrintDialog::PageRange, 3, 5, 2, 3, 5, 2},
      {"one page", 1, 12, 1, 12, QAbstractPrintDialog::PageRange, 4, 4, 1, 4, 4, 1},
      {"reversed bounds", 9, 2, 2, 9, QAbstractPrintDialog::AllPages, 0, 0, 1, 0, 0, 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    testing::FakeServices fakes;
    testing::FakeDialogRunner runner;
    ScopedServices scope(fakes.services(&runner));
    int offeredMin = -1, offeredMax = -1;
    bool rangeOffered = false;
    // Starts as a range the dialog must not open with, so AllPages below can only come from the
    // script reading it.
    QAbstractPrintDialog::PrintRange startRange = QAbstractPrintDialog::Selection;
    runner.script([&](QDialog& d) {
      auto& dialog = static_cast<QPrintDialog&>(d);
      // The offered values are read before the user's choice is set, since setPrintRange below
      // would overwrite the starting range.
      offeredMin = dialog.minPage();
      offeredMax = dialog.maxPage();
      rangeOffered = dialog.testOption(QAbstractPrintDialog::PrintPageRange);
      startRange = dialog.printRange();
      dialog.setPrintRange(r.range);
      // For QPrinter 0 to 0 means that no range is set, which is what the rows for all pages pass.
      dialog.printer()->setFromTo(r.from, r.to);
      dialog.printer()->setCopyCount(r.copies);
      return int(QDialog::Accepted);
    });
    PrintDialogResult result = QtPrinters().choose(r.minPage, r.maxPage);
    EXPECT_EQ(offeredMin, r.offeredMin);
    EXPECT_EQ(offeredMax, r.offeredMax);
    EXPECT_TRUE(rangeOffered);
    EXPECT_EQ(startRange, QAbstractPrintDialog::AllPages);
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.fromPage, r.wantFrom);
    EXPECT_EQ(result.toPage, r.wantTo);
    EXPECT_EQ(result.copies, r.wantCopies);
  }
}

TEST(QtPrinters, AFileChosenAsTheTargetIsAnsweredAndCancelGivesNothing) {
  testing::FakeServices fakes;
  testing::FakeDialogRunner runner;
  ScopedServices scope(fakes.services(&runner));
  runner.script([](QDialog& d) {
    auto& dialog = static_cast<QPrintDialog&>(d);
    // Only the name is set on the printer; nothing is painted, so the test needs no such file.
    dialog.printer()->setOutputFileName("/tmp/allotrace-report.pdf");
    return int(QDialog::Accepted);
  });
  QtPrinters printers;
  PrintDialogResult result = printers.choose(1, 3);
  ASSERT_TRUE(result.ok);
  EXPECT_EQ(result.outputFile, "/tmp/allotrace-report.pdf");
  runner.reject();
  EXPECT_FALSE(printers.choose(1, 3).ok);
}

}  // namespace
}  // namespace ui
