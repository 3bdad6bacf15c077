// TDlgSubmit2DatabaseTest.cpp: the submit dialog's widgets carry the form's entries, colours,
// fonts and ticks, and the mouse, keyboard, menu and buttons reach its rules.
#include <gtest/gtest.h>

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "model/ClProject.h"
#include "testsupport/FakeProgress.h"
#include "testsupport/upload/UploadTestSupport.h"
#include "testsupport/ui/fake_dialog_runner.h"
#include "testsupport/ui/headless/fake_services.h"
#include "upload/TDlgSubmit2Database.h"
#include "upload/headless/UploadProgress.h"

using testsupport::CalledSamples;
using testsupport::PeakSpec;

namespace {

// One sample of each state: uploadable and called, Check, too many peaks, disabled, never called.
void AddOneOfEach(ClProject& project) {
  // The order of adding fixes the list rows: A is row 0 and E is row 4. The tests below address
  // samples by these numbers, so a new sample belongs at the end.
  CalledSamples set({"D1", "D2"});
  set.Add("/r/A.fsa", "A", {{"D1", "12", 150}});
  set.Add("/r/B.fsa", "B", {{"D1", "12", 150, 900, 9000, PeakCheck}});
  // Three alleles, 11, 12 and 13, at the one marker D1 make the case of too many peaks.
  set.Add("/r/C.fsa", "C", {{"D1", "11", 146}, {"D1", "12", 150}, {"D1", "13", 154}});
  set.Add("/r/D.fsa", "D", {{"D1", "12", 150}})->SizingState.Disabled = 1;
  set.Add("/r/E.fsa", "E")->AllelesCalled = 0;
  // Moved only after the states have been set through the pointers that Add returns.
  set.MoveInto(project);
}

// One character per row, top to bottom: "x...x" means that rows 0 and 4 of five are ticked.
std::string Ticks(const QListWidget& list) {
  std::string t;
  for (int i = 0; i < list.count(); ++i) t += list.item(i)->checkState() == Qt::Checked ? 'x' : '.';
  return t;
}

}  // namespace

// The dialog is built but not shown, so this checks what construction alone puts into the widgets.
TEST(TDlgSubmit2Database, ListShowsEachSampleInItsStateColourAndFont) {
  ClProject project;
  AddOneOfEach(project);
  TDlgSubmit2Database dialog(nullptr, project);
  EXPECT_EQ(dialog.windowTitle(), "Submit Data to Database");
  EXPECT_EQ(dialog.size(), QSize(551, 405));
  // Asks whether the button would show if the dialog did; plain isVisible would be false for every
  // child of an unshown dialog.
  EXPECT_FALSE(dialog.btnSaveLocusImage->isVisibleTo(&dialog));
  EXPECT_TRUE(dialog.BitBtn1->isDefault());
  EXPECT_EQ(dialog.BitBtn1->text(), "&Submit");
  EXPECT_EQ(dialog.miSelectDown->text(), "&Select Down");
  EXPECT_EQ(dialog.miUnselectDown->text(), "De-select Down");
  struct Row {
    // A and E are both black, so the bold font alone tells a called sample from one never called.
    const char* text;
    QColor colour;
    bool bold;
  } rows[] = {
      {"A.fsa", QColor(0, 0, 0), true},     {"B.fsa", QColor(255, 128, 0), true}, {"C.fsa", QColor(0, 128, 0), true},
      {"D.fsa", QColor(255, 0, 0), true},   {"E.fsa", QColor(0, 0, 0), false},
  };
  ASSERT_EQ(dialog.chlstSamples->count(), 5);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(rows[i].text);
    const QListWidgetItem* item = dialog.chlstSamples->item(i);
    EXPECT_EQ(item->text(), rows[i].text);
    EXPECT_EQ(item->foreground().color(), rows[i].colour);
    EXPECT_EQ(item->font().bold(), rows[i].bold);
    EXPECT_TRUE(item->flags() & Qt::ItemIsUserCheckable);
  }
  // Of the five states only the uploadable and called sample starts ticked.
  EXPECT_EQ(Ticks(*dialog.chlstSamples), "x....");
}

// The steps share one dialog and one message log, so each expects the ticks and the message count
// left by the step before; their order matters.
TEST(TDlgSubmit2Database, TicksByMouseKeyboardAndMenuFollowTheRules) {
  ui::testing::FakeServices fakes;
  ui::ScopedServices scope(fakes.services());
  ClProject project;
  AddOneOfEach(project);
  TDlgSubmit2Database dialog(nullptr, project);
  dialog.show();
  QListWidget& list = *dialog.chlstSamples;
  {
    SCOPED_TRACE("a click on the tick of a disabled sample");
    list.setCurrentRow(3);
    // The change is made on the item, and the dialog answers by taking the tick back and showing
    // one warning.
    list.item(3)->setCheckState(Qt::Checked);  // what the click does to the item
    EXPECT_EQ(Ticks(list), "x....");
    ASSERT_EQ(fakes.messages.calls.size(), 1u);
    EXPECT_EQ(fakes.messages.calls[0].text,
              "This sample is diabled or has undetermined allele peak.\nIt can not be uploaded to database.");
    EXPECT_EQ(fakes.messages.calls[0].caption, "Warning");
  }
  {
    SCOPED_TRACE("Space on a Check sample takes the same rule");
    list.setFocus();
    list.setCurrentRow(1);
    QTest::keyClick(&list, Qt::Key_Space);
    EXPECT_EQ(Ticks(list), "x....");
    ASSERT_EQ(fakes.messages.calls.size(), 2u);
    EXPECT_EQ(fakes.messages.calls[1].text,
              "This sample contains checked allele peak.\nIt can not be uploaded to database.");
  }
  {
    SCOPED_TRACE("Space on a sample never called ticks it");
    list.setCurrentRow(4);
    QTest::keyClick(&list, Qt::Key_Space);
    EXPECT_EQ(Ticks(list), "x...x");
    // Still two messages: a sample never called starts unticked, yet the user may tick it without
    // a warning.
    EXPECT_EQ(fakes.messages.calls.size(), 2u);
    // The form's own list has to follow the widget: A and E.
    EXPECT_EQ(dialog.Form().TickedSamples().size(), 2u);
  }
  list.setCurrentRow(1);
  // Works from the current row to the end. Starting at row 1 it clears E in row 4, while A in row
  // 0 keeps its tick.
  dialog.miUnselectDown->trigger();
  EXPECT_EQ(Ticks(list), "x....");
  // Of rows 1 to 4 only E can take a tick; B, C and D are passed over without a message, as the
  // unchanged count at the end confirms.
  dialog.miSelectDown->trigger();
  EXPECT_EQ(Ticks(list), "x...x");
  // Starting at row 0 clears A too, which shows that the current row is part of the range.
  list.setCurrentRow(0);
  dialog.miUnselectDown->trigger();
  EXPECT_EQ(Ticks(list), ".....");
  EXPECT_EQ(fakes.messages.calls.size(), 2u);
}

TEST(TDlgSubmit2Database, SubmitWithNothingTickedOnlyWarns) {
  ui::testing::FakeServices fakes;
  ui::testing::FakeDialogRunner runner;
  ui::ScopedServices scope(fakes.services(&runner));
  testsupport::FakeProgress progress;
  SetUploadProgress(&progress);
  ClProject project;
  AddOneOfEach(project);
  project.FilePath = "/lab/run.kfp";
  runner.script([](QDialog& d) {
    auto& dialog = static_cast<TDlgSubmit2Database&>(d);
    dialog.miUnselectDown->trigger();  // nothing current: nothing changes
    // A is the only sample ticked at the start, so clearing row 0 leaves nothing to submit.
    dialog.chlstSamples->item(0)->setCheckState(Qt::Unchecked);
    dialog.BitBtn1->click();
    return int(QDialog::Rejected);
  });
  TDlgSubmit2Database::Execute(&project);
  ASSERT_EQ(runner.calls.size(), 1u);
  EXPECT_EQ(runner.calls[0].title, "Submit Data to Database");
  ASSERT_EQ(fakes.messages.calls.size(), 1u);
  EXPECT_EQ(fakes.messages.calls[0].text, "There is no selected sample.");
  EXPECT_EQ(fakes.messages.calls[0].caption, "Warnning");
  // An upload gives the progress its title, so an empty one shows that none was begun.
  EXPECT_TRUE(progress.title.empty());
  SetUploadProgress(nullptr);
}
