// ChannelDialogsTest.cpp: the channel settings dialog (duplicate colours refused, auto setting,
// presets, Cancel) and the "Data Type Conflict" question, with fake messages and dialog runner.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

#include "core/ClFragConfig.h"
#include "core/UserMessages.h"
#include "shell/ShellTestSupport.h"
#include "shell/TColorWarnDlg.h"
#include "shell/TDlgAdjustChannel.h"

namespace {

// Checks how the channel dialog moves settings between its widgets and the global FragConfig, and
// which colour count the conflict question returns. The fixture reloads FragConfig from the ABI
// defaults before each test, because accepted dialogs write to it. Tests set the widgets directly,
// press the buttons and then compare FragConfig with the expected order. Message boxes land in the
// fakes, while the modal conflict question is answered by a scripted runner.
class ChannelDialogsTest : public shelltest::ShellFixture {
 protected:
  ChannelDialogsTest() {
    std::copy(ABIChannelOrder4, ABIChannelOrder4 + 4, FragConfig.ChannelOrder4);
    std::copy(ABIChannelOrder5, ABIChannelOrder5 + 5, FragConfig.ChannelOrder5);
    std::copy(ABIChannelOrder6, ABIChannelOrder6 + 6, FragConfig.ChannelOrder6);
    for (int i = 0; i < 4; ++i) FragConfig.ChannelName4[i] = ABIChannelNames4[i];
    for (int i = 0; i < 5; ++i) FragConfig.ChannelName5[i] = ABIChannelNames5[i];
    for (int i = 0; i < 6; ++i) FragConfig.ChannelName6[i] = ABIChannelNames6[i];
    FragConfig.IsAutoAdjustChannel = false;
  }
  // Returns a copy, so a whole channel order can be compared in one expectation.
  static std::vector<int> Order5() { return {FragConfig.ChannelOrder5, FragConfig.ChannelOrder5 + 5}; }
  static std::vector<int> Order6() { return {FragConfig.ChannelOrder6, FragConfig.ChannelOrder6 + 6}; }
};

TEST_F(ChannelDialogsTest, AColourUsedTwiceKeepsTheDialogOpenAndWritesNothing) {
  TDlgAdjustChannel dialog;
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), "Set Channels (*for  Data Importing)");
  EXPECT_EQ(dialog.PageControl1->tabText(0), "4 Colors");
  EXPECT_EQ(dialog.PageControl1->tabText(1), "5 Colors");
  ASSERT_EQ(dialog.cbCh5Color[4]->count(), 5);
  EXPECT_EQ(dialog.cbCh4Color[0]->count(), 4);
  EXPECT_EQ(dialog.cbCh5Color[4]->itemText(4), "Orange");
  // Box 0 already holds colour 0, so giving box 4 the same index makes the duplicate that OK must
  // refuse.
  dialog.cbCh5Color[4]->setCurrentIndex(0);
  dialog.btnOk->click();
  // Asserted before calls[0] is read, since indexing an empty list would be undefined.
  ASSERT_EQ(fakes.messages.calls.size(), 1u);
  EXPECT_EQ(fakes.messages.calls[0].text, "Cannot assign a color to more than one channels!");
  EXPECT_EQ(fakes.messages.calls[0].caption, "Error");
  EXPECT_EQ(fakes.messages.calls[0].flags, MsgBox::kOk | MsgBox::kIconWarning);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.PageControl1->currentWidget(), dialog.tsColor5) << "the failing box's page is shown";
  EXPECT_EQ(Order5(), (std::vector<int>{0, 1, 2, 3, 4}));

  // The refused dialog is still open and box 4 still holds 0. Moving box 0 to 4 completes a swap,
  // so 0,1,2,3,4 becomes 4,1,2,3,0 and OK can store it.
  dialog.cbCh5Color[0]->setCurrentIndex(4);
  dialog.edCh5Color[0]->setText("ORG");
  dialog.btnOk->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(Order5(), (std::vector<int>{4, 1, 2, 3, 0}));
  EXPECT_EQ(FragConfig.ChannelName5[0], "ORG");

  // The six-dye page: Purple is a colour of its own, and a colour used twice there shows that page.
  TDlgAdjustChannel six;
  six.show();
  EXPECT_EQ(six.PageControl1->tabText(2), "6 Colors");
  ASSERT_EQ(six.cbCh6Color[5]->count(), 6);
  EXPECT_EQ(six.cbCh6Color[5]->itemText(5), "Purple");
  EXPECT_EQ(six.edCh6Color[5]->text(), "SID");
  six.cbCh6Color[4]->setCurrentIndex(5);
  // The earlier refusal is still recorded; clearing it lets the next count of one stand for this
  // dialog alone.
  fakes.messages.calls.clear();
  six.btnOk->click();
  ASSERT_EQ(fakes.messages.calls.size(), 1u);
  EXPECT_EQ(six.PageControl1->currentWidget(), six.tsColor6);
  EXPECT_EQ(Order6(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
  // Box 4 already holds 5, so giving 4 to box 5 removes the duplicate and the stored order ends in
  // 5,4.
  six.cbCh6Color[5]->setCurrentIndex(4);
  six.btnOk->click();
  EXPECT_EQ(six.result(), QDialog::Accepted);
  EXPECT_EQ(Order6(), (std::vector<int>{0, 1, 2, 3, 5, 4}));
}

TEST_F(ChannelDialogsTest, AutoSetChannelsDisablesBothPagesAndOkStillStores) {
  TDlgAdjustChannel dialog;
  dialog.show();
  EXPECT_TRUE(dialog.PageControl1->isTabEnabled(1));
  // click() toggles the box as a user would, so the dialog's own handler does the disabling.
  dialog.chkAutoAdjustChannel->click();
  EXPECT_FALSE(dialog.PageControl1->isTabEnabled(1));
  EXPECT_FALSE(dialog.cbCh4Color[0]->isEnabled());
  EXPECT_FALSE(dialog.edCh5Color[4]->isEnabled());
  EXPECT_FALSE(dialog.btnReset->isEnabled());
  dialog.btnOk->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // The fixture starts this flag at false, so true here shows that OK stored it even with the
  // pages disabled.
  EXPECT_TRUE(FragConfig.IsAutoAdjustChannel);
  // Accepting hides the dialog but does not destroy it, so its widgets can still be used to check
  // that clearing the box enables the pages again.
  dialog.chkAutoAdjustChannel->click();
  EXPECT_TRUE(dialog.PageControl1->isTabEnabled(1));
  EXPECT_TRUE(dialog.btnReset->isEnabled());
}

TEST_F(ChannelDialogsTest, PresetsFillTheirPagesAndCancelWritesNothing) {
  TDlgAdjustChannel dialog;
  dialog.show();
  ASSERT_EQ(dialog.pmReset->actions().size(), 3);
  EXPECT_EQ(dialog.pmReset->actions()[1]->text(), "MegaBACE Channels");
  // Boxes 0 and 4 are swapped as a marker. The second preset must leave index 4 in box 0, and the
  // first preset must bring it back to 0.
  dialog.cbCh5Color[0]->setCurrentIndex(4);
  dialog.cbCh5Color[4]->setCurrentIndex(0);
  dialog.pmReset->actions()[1]->trigger();
  EXPECT_EQ(dialog.cbCh4Color[0]->currentText(), "Red");
  EXPECT_EQ(dialog.edCh4Color[1]->text(), "FAM");
  EXPECT_EQ(dialog.cbCh5Color[0]->currentIndex(), 4) << "the five-colour page is not the preset's";
  dialog.pmReset->actions()[0]->trigger();
  EXPECT_EQ(dialog.cbCh5Color[0]->currentIndex(), 0);
  EXPECT_EQ(dialog.edCh5Color[1]->text(), "VIC");
  dialog.pmReset->actions()[2]->trigger();
  // By now presets have rewritten the widgets several times without OK, so the fixture's values
  // must still be in FragConfig afterwards.
  dialog.btnCancel->click();
  EXPECT_EQ(FragConfig.ChannelName4[0], "FAM");
  EXPECT_EQ(FragConfig.ChannelOrder4[0], 0);
}

TEST_F(ChannelDialogsTest, TheColourWarningReturnsTheCountKept) {
  {
    // The first argument is the established colour count and the second the newly found one, as
    // the texts below show.
    TColorWarnDlg dialog(4, 5);
    EXPECT_EQ(dialog.windowTitle(), "Data Type Conflict");
    EXPECT_EQ(dialog.lbNote->text(), "Only ONE type of color number can a project process !");
    EXPECT_EQ(dialog.lbChoose->text(), "Please choose the samples to load:");
    EXPECT_EQ(dialog.lbInfo->text(), "A 5-color sample has been found when loading 4-color samples.");
    EXPECT_EQ(dialog.rdOldColor->text(), "4-Color");
    EXPECT_EQ(dialog.rbNewColor->text(), "5-color");
    EXPECT_TRUE(dialog.rdOldColor->isChecked());
  }
  // Each row pairs a scripted answer, whose return value serves as the dialog result, with the
  // count Execute must then return.
  struct Row {
    const char* name;
    std::function<int(QDialog&)> answer;
    int kept;
  } rows[] = {
      {"OK without a change keeps the established count", [](QDialog& d) {
         static_cast<TColorWarnDlg&>(d).btnOk->click();
         return d.result();
       }, 4},
      {"the new kind chosen", [](QDialog& d) {
         static_cast<TColorWarnDlg&>(d).rbNewColor->setChecked(true);
         static_cast<TColorWarnDlg&>(d).btnOk->click();
         return d.result();
       }, 5},
      {"closed without OK", [](QDialog& d) {
         // Choosing the new kind is not enough: with a Rejected result the choice is dropped and 4
         // is kept.
         static_cast<TColorWarnDlg&>(d).rbNewColor->setChecked(true);
         return int(QDialog::Rejected);
       }, 4},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The answer has to be scripted before Execute, which does not return until the dialog has
    // been answered.
    runner.script(row.answer);
    EXPECT_EQ(TColorWarnDlg::Execute(4, 5), row.kept);
  }
  // One run for each table row; the dialog built directly in the first block was never executed,
  // so it adds nothing to the count.
  EXPECT_EQ(runner.calls.size(), 3u);
  EXPECT_EQ(runner.calls[0].title, "Data Type Conflict");
}

}  // namespace
