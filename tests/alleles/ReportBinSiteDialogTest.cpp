// ReportBinSiteDialogTest.cpp: "Report Bin Columns" offscreen: the form, the dye buttons, the
// list disabled until "Customize Columns", checks, the merge offered only for a run of one dye,
// and the caller's list changed on OK only.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "alleles/TReportBinSiteDialog.h"
#include "alleles/headless/BinSiteFixture.h"
#include "testsupport/ui/fake_dialog_runner.h"
#include "testsupport/ui/headless/fake_services.h"

namespace {

using binsitefixture::Sites;

// Members are destroyed in reverse order, so scope goes before the runner and the fakes it was
// built from. Keep it last.
struct BinSiteDialogCase {
  ui::testing::FakeServices fakes;
  ui::testing::FakeDialogRunner runner;
  ui::ScopedServices scope{fakes.services(&runner)};
};

// Replaces the whole selection: old rows are cleared first, so a call never adds to the previous
// one. topLevelItem returns null past the end, so each row must exist in the list.
void SelectRows(QTreeWidget* list, std::initializer_list<int> rows) {
  list->clearSelection();
  for (int r : rows) list->topLevelItem(r)->setSelected(true);
}

TEST(ReportBinSiteDialog, TheFormAndTheDyeButtons) {
  BinSiteDialogCase c;
  Sites s;
  bool customize = false;
  // The script runs while Execute has the dialog open, and what it returns stands for the result
  // of a modal run. The downcast holds because Execute opens this dialog class.
  c.runner.script([](QDialog& d) {
    auto& dialog = static_cast<TReportBinSiteDialog&>(d);
    EXPECT_EQ(dialog.windowTitle(), "Report Bin Columns");
    EXPECT_EQ(dialog.size(), QSize(506, 397));
    EXPECT_EQ(dialog.chkCustomize->text(), "Customize Columns");
    EXPECT_FALSE(dialog.chkCustomize->isChecked());
    EXPECT_FALSE(dialog.lstBinCols->isEnabled());
    EXPECT_EQ(dialog.lstBinCols->palette().color(QPalette::Base), QColor(0xC0, 0xC0, 0xC0));
    dialog.chkCustomize->click();
    EXPECT_TRUE(dialog.lstBinCols->isEnabled());
    EXPECT_EQ(dialog.lstBinCols->palette().color(QPalette::Base), QColor(Qt::white));
    QTreeWidgetItem* header = dialog.lstBinCols->headerItem();
    const char* titles[] = {"", "No.", "Dye", "Size", "Range", "Marker"};
    // Column 0 carries the check box (see checkState(0) below), so No. is column 1 and Marker
    // column 5.
    for (int col = 0; col < 6; ++col) EXPECT_EQ(header->text(col), titles[col]);
    EXPECT_EQ(dialog.lstBinCols->topLevelItemCount(), 6);
    QTreeWidgetItem* first = dialog.lstBinCols->topLevelItem(0);
    EXPECT_EQ(first->text(1), "1");
    EXPECT_EQ(first->text(2), "Blue");
    EXPECT_EQ(first->text(5), "D1");
    EXPECT_EQ(first->foreground(1).color(), QColor(Qt::blue)) << "No. and Dye in the dye's colour";
    EXPECT_EQ(first->foreground(3).color(), QColor(Qt::black));
    EXPECT_EQ(first->checkState(0), Qt::Checked);
    // Four dyes: orange is disabled but down.
    EXPECT_EQ(dialog.spbGreen->toolTip(), "Green");
    EXPECT_TRUE(dialog.spbOrange->isChecked());
    EXPECT_FALSE(dialog.spbOrange->isEnabled());
    // Site 4 is the green one. Releasing the button takes its row out, so 6 rows become 5 and row
    // 3, counted from 0, now shows site 5.
    dialog.spbGreen->click();
    EXPECT_EQ(dialog.lstBinCols->topLevelItemCount(), 5);
    EXPECT_EQ(dialog.lstBinCols->topLevelItem(3)->text(1), "5") << "the number skips the green site";
    // Unchecking an item reaches its site.
    dialog.lstBinCols->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    // Form().sites is the dialog's own working list; the caller's list gets the change on OK,
    // which is checked after Execute.
    EXPECT_FALSE(dialog.Form().sites.GetAt(0)->Reported);
    dialog.Button1->click();
    return dialog.result();
  });
  // The last argument is the dye count, and 4 is what puts orange out of use above.
  ASSERT_TRUE(TReportBinSiteDialog::Execute(customize, s.list, 4));
  EXPECT_TRUE(customize);
  // Still six sites: releasing the green button filters the view and removes nothing from the list
  // handed back.
  ASSERT_EQ(s.list.GetCount(), 6);
  EXPECT_FALSE(s.list.GetAt(0)->Reported);
  EXPECT_TRUE(s.list.GetAt(1)->Reported);
}

TEST(ReportBinSiteDialog, MergeIsOfferedForARunOfOneDye) {
  BinSiteDialogCase c;
  Sites s;
  bool customize = true;
  c.runner.script([](QDialog& d) {
    auto& dialog = static_cast<TReportBinSiteDialog&>(d);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    // Rows 0 to 2 are blue and row 3 is green. A merge needs both one dye and no gap: {0, 2}
    // shares the dye but skips row 1.
    struct Row {
      const char* name;
      std::initializer_list<int> rows;
      bool offered;
    } rows[] = {{"blue and green", {2, 3}, false}, {"blue, not neighbours", {0, 2}, false}, {"three blue", {0, 1, 2}, true}};
    for (const Row& row : rows) {
      SCOPED_TRACE(row.name);
      SelectRows(dialog.lstBinCols, row.rows);
      // Emitting the signal runs what the menu does before opening, without popping it up.
      emit dialog.PopupMenu1->aboutToShow();
      EXPECT_EQ(dialog.miMergeBins->isEnabled(), row.offered);
    }
    EXPECT_EQ(dialog.miMergeBins->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_M));
    // Ctrl+M on a mixed selection does nothing.
    SelectRows(dialog.lstBinCols, {2, 3});
    dialog.lstBinCols->setFocus();
    // The loop ended on the three blue rows, which left the merge enabled, and the menu has not
    // been opened since. The key press must therefore be refused because of the present selection.
    QTest::keyClick(dialog.lstBinCols, Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(dialog.lstBinCols->topLevelItemCount(), 6);
    SelectRows(dialog.lstBinCols, {0, 1, 2});
    QTest::keyClick(dialog.lstBinCols, Qt::Key_M, Qt::ControlModifier);
    // Three rows become one: 6 - 3 + 1 = 4, and the new row is the one left selected.
    EXPECT_EQ(dialog.lstBinCols->topLevelItemCount(), 4);
    EXPECT_EQ(dialog.lstBinCols->selectedItems().size(), 1);
    EXPECT_EQ(dialog.lstBinCols->topLevelItem(0)->text(4), "3.5 - 3.5");
    dialog.Button2->click();
    return dialog.result();
  });
  EXPECT_FALSE(TReportBinSiteDialog::Execute(customize, s.list, 5));
  // Cancel after the merge leaves the caller's list exactly as it was.
  ASSERT_EQ(s.list.GetCount(), 6);
  // 1020 is the first site's own right edge. The merge would have made it 1070 and cleared Bin, so
  // these two values show that the dialog merged a copy.
  EXPECT_EQ(s.list.GetAt(0)->Right, 1020);
  EXPECT_NE(s.list.GetAt(0)->Bin, nullptr);
  EXPECT_TRUE(customize);

  // The same merge with OK hands the merged list back.
  c.runner.script([](QDialog& d) {
    auto& dialog = static_cast<TReportBinSiteDialog&>(d);
    // customize is still true after the cancelled run, so this click unchecks the box, and OK then
    // writes false back.
    dialog.chkCustomize->click();
    SelectRows(dialog.lstBinCols, {0, 1, 2});
    dialog.miMergeBins->trigger();
    dialog.Button1->click();
    return dialog.result();
  });
  ASSERT_TRUE(TReportBinSiteDialog::Execute(customize, s.list, 5));
  EXPECT_FALSE(customize);
  ASSERT_EQ(s.list.GetCount(), 4);
  EXPECT_EQ(s.list.GetAt(0)->Left, 1000);
  EXPECT_EQ(s.list.GetAt(0)->Right, 1070);
  // The merged site runs from the leftmost edge to the rightmost and sits in the middle: (1000 +
  // 1070) / 2 = 1035. It no longer points to a single bin.
  EXPECT_EQ(s.list.GetAt(0)->Position, 1035);
  EXPECT_EQ(s.list.GetAt(0)->Bin, nullptr);
}

TEST(ReportBinSiteDialog, CheckAndUncheckCommands) {
  BinSiteDialogCase c;
  Sites s;
  bool customize = true;
  c.runner.script([](QDialog& d) {
    auto& dialog = static_cast<TReportBinSiteDialog&>(d);
    dialog.miUncheckAll->trigger();
    for (int i = 0; i < 6; ++i) EXPECT_EQ(dialog.lstBinCols->topLevelItem(i)->checkState(0), Qt::Unchecked);
    // Check and Uncheck act on the selected rows, unlike the All commands. Rows 1 and 4 are
    // checked here and row 4 is unchecked again below, so row 1 alone is reported at the end.
    SelectRows(dialog.lstBinCols, {1, 4});
    dialog.miCheck->trigger();
    EXPECT_EQ(dialog.lstBinCols->topLevelItem(1)->checkState(0), Qt::Checked);
    EXPECT_EQ(dialog.lstBinCols->topLevelItem(0)->checkState(0), Qt::Unchecked);
    SelectRows(dialog.lstBinCols, {4});
    dialog.miUncheck->trigger();
    EXPECT_EQ(dialog.miCheck->text(), "&Check");
    EXPECT_EQ(dialog.miCheckAll->text(), "Check &All");
    EXPECT_EQ(dialog.miUncheckAll->text(), "U&ncheck All");
    EXPECT_EQ(dialog.miMergeBins->text(), "&Merge Bins");
    dialog.Button1->click();
    return dialog.result();
  });
  ASSERT_TRUE(TReportBinSiteDialog::Execute(customize, s.list, 5));
  for (int i = 0; i < 6; ++i) EXPECT_EQ(s.list.GetAt(i)->Reported, i == 1) << i;
}

}  // namespace
