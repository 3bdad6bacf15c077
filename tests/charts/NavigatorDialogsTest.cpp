// NavigatorDialogsTest.cpp: the file search, sample information and sort options dialogs run
// through the dialog runner.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "charts/TDlgSampleInfo.h"
#include "charts/TDlgSortSample.h"
#include "charts/TSearchFileDialog.h"
#include "core/ClFragConfig.h"
#include "model/ClSample.h"
#include "testsupport/ui/fake_dialog_runner.h"
#include "testsupport/ui/headless/fake_services.h"

namespace {

// Drives the search, sample information and sort dialogs without a user: a test queues a script on
// the fake runner, calls the dialog's static entry point, and the script then works the widgets
// and returns the dialog result. What the script saw is copied into locals and checked after the
// call, along with the returned values. The search pattern and the sort settings are program-wide
// state that outlives a dialog, so they are reset or restored around the tests. The search tests
// share this list, and the indices they expect are positions in it.
const std::vector<std::string> kNames = {"A01_LADDER.fsa", "Blank.fsa", "Identifiler_LADDER.fsa", "Positive.fsa",
                                         "spike_LADDER2.fsa"};

class NavigatorDialogsTest : public ::testing::Test {
 protected:
  // The pattern of the last OK is global, so it is cleared on both sides of a test; otherwise a
  // test that opens with an empty pattern would depend on which one ran before.
  NavigatorDialogsTest() : scope(fakes.services(&runner)) { LastSearchPattern().clear(); }
  ~NavigatorDialogsTest() override { LastSearchPattern().clear(); }

  // Types the pattern and presses "&Search", as the user would.
  static void Search(TSearchFileDialog& dialog, const char* pattern) {
    dialog.edMatchString->setText(pattern);
    QTest::mouseClick(dialog.btnSearch, Qt::LeftButton);
  }
  // Joins the number column and the name column, so one comparison covers numbering, order and
  // match, as in "2 Identifiler_LADDER.fsa".
  static std::vector<std::string> Rows(const TSearchFileDialog& dialog) {
    std::vector<std::string> out;
    for (int i = 0; i < dialog.listMatchedFile->topLevelItemCount(); ++i) {
      const QTreeWidgetItem* row = dialog.listMatchedFile->topLevelItem(i);
      out.push_back((row->text(0) + " " + row->text(1)).toStdString());
    }
    return out;
  }

  ui::testing::FakeServices fakes;
  ui::testing::FakeDialogRunner runner;
  // Declared last because it is built from fakes and runner: they exist before it and are
  // destroyed after it.
  ui::ScopedServices scope;
};

TEST_F(NavigatorDialogsTest, SearchAgainNumbersTheNewRowsFromOne) {
  std::vector<std::string> first, second;
  std::string title;
  runner.script([&](QDialog& d) {
    // The cast to a reference throws std::bad_cast if another dialog was opened, so a script
    // cannot go on with the wrong type.
    auto& dialog = dynamic_cast<TSearchFileDialog&>(d);
    title = dialog.windowTitle().toStdString();
    Search(dialog, "*LADDER");
    first = Rows(dialog);
    // Lower-case "*bl" has to find "Blank.fsa", so the match ignores case. The second search
    // replaces the three rows of the first, and its numbering starts again at 1.
    Search(dialog, "*bl");
    second = Rows(dialog);
    return int(QDialog::Rejected);
  });
  // The stale 7 shows that a cancelled search empties the caller's vector rather than leaving it
  // alone.
  std::vector<int> result = {7};
  EXPECT_EQ(SearchFiles("", kNames, result), 0);
  EXPECT_EQ(title, "File Search");
  EXPECT_EQ(first, (std::vector<std::string>{"1 A01_LADDER.fsa", "2 Identifiler_LADDER.fsa", "3 spike_LADDER2.fsa"}));
  EXPECT_EQ(second, (std::vector<std::string>{"1 Blank.fsa"}));
  // Cancel returns nothing and keeps no pattern.
  EXPECT_TRUE(result.empty());
  EXPECT_EQ(LastSearchPattern(), "");
}

TEST_F(NavigatorDialogsTest, DoubleClickReturnsEverySelectedRow) {
  runner.script([&](QDialog& d) {
    auto& dialog = dynamic_cast<TSearchFileDialog&>(d);
    Search(dialog, "*LADDER");
    dialog.listMatchedFile->topLevelItem(0)->setSelected(true);
    dialog.listMatchedFile->topLevelItem(2)->setSelected(true);
    // The signal is emitted directly, so no mouse position is needed. The selection was set
    // beforehand, and the result read next is the one the double-click handler left in the dialog.
    emit dialog.listMatchedFile->itemDoubleClicked(dialog.listMatchedFile->topLevelItem(2), 1);
    return dialog.result();
  });
  std::vector<int> result;
  EXPECT_EQ(SearchFiles("", kNames, result), 2);
  // Results are positions in kNames, not row numbers: the selected rows 0 and 2 show
  // A01_LADDER.fsa and spike_LADDER2.fsa, which are entries 0 and 4.
  EXPECT_EQ(result, (std::vector<int>{0, 4}));
  EXPECT_EQ(LastSearchPattern(), "*LADDER");
}

TEST_F(NavigatorDialogsTest, AnEmptyInitialPatternOpensWithTheLastOkPattern) {
  // An OK close through "&Open Selected" after "Select &All".
  runner.script([&](QDialog& d) {
    auto& dialog = dynamic_cast<TSearchFileDialog&>(d);
    Search(dialog, "*ladder");
    dialog.miSelectAll->trigger();
    QTest::mouseClick(dialog.btnOpen, Qt::LeftButton);
    return dialog.result();
  });
  std::vector<int> result;
  EXPECT_EQ(SearchFiles("", kNames, result), 3);
  EXPECT_EQ(result, (std::vector<int>{0, 2, 4}));
  struct Row {
    const char* name;
    const char* initial;
    const char* shown;
  } rows[] = {
      {"an empty initial pattern", "", "*ladder"},
      {"a pattern of the caller's own", "Pos", "Pos"},
  };
  // Both reopened dialogs are cancelled, so neither row changes the remembered "*ladder" and the
  // order of the rows does not matter.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::string shown;
    runner.script([&](QDialog& d) {
      shown = dynamic_cast<TSearchFileDialog&>(d).edMatchString->text().toStdString();
      return int(QDialog::Rejected);
    });
    SearchFiles(row.initial, kNames, result);
    EXPECT_EQ(shown, row.shown);
  }
  EXPECT_EQ(LastSearchPattern(), "*ladder");
}

TEST_F(NavigatorDialogsTest, SampleInformationShowsTheRows) {
  ClSample sample;
  sample.FilePath = "/runs/B03_pos.fsa";
  sample.Info.SampleName = "pos";
  // A lane of -1 stands for no lane and is shown as "NA" in the fourth row.
  sample.Info.Lane = -1;
  sample.Info.DyeNames = {"6-FAM", "LIZ"};
  sample.Info.DyeCount = 2;
  sample.Info.StandardDye = 1;
  int rows = 0;
  std::string lane;
  runner.script([&](QDialog& d) {
    auto& dialog = dynamic_cast<TDlgSampleInfo&>(d);
    rows = dialog.lvSampleInfo->topLevelItemCount();
    lane = dialog.lvSampleInfo->topLevelItem(3)->text(1).toStdString();
    // Esc closes the dialog with OK, as its one button does.
    dialog.reject();
    return dialog.result();
  });
  TDlgSampleInfo::Execute(&sample);
  ASSERT_EQ(runner.calls.size(), 1u);
  EXPECT_EQ(runner.calls[0].title, "Sample Information - B03_pos.fsa");
  EXPECT_EQ(rows, 8);  // no run dates, no key list
  EXPECT_EQ(lane, "NA");
  TDlgSampleInfo::Execute(nullptr);
  // The count staying at 1 shows that a null sample opens no dialog.
  EXPECT_EQ(runner.calls.size(), 1u);
}

TEST_F(NavigatorDialogsTest, SortOptionsStoreOnOkOnly) {
  // The dialog writes the program's settings object; it gets its values back afterwards.
  struct Restore {
    // The initialisers copy the settings before the test changes them, and the destructor puts
    // them back however the test body is left.
    int8_t order1 = FragConfig.Order1, order2 = FragConfig.Order2, order3 = FragConfig.Order3;
    bool ascend = FragConfig.IsAcsend, ignore = FragConfig.IsIgnorSeparators;
    std::string separators = FragConfig.Separators;
    ~Restore() {
      FragConfig.Order1 = order1;
      FragConfig.Order2 = order2;
      FragConfig.Order3 = order3;
      FragConfig.IsAcsend = ascend;
      FragConfig.IsIgnorSeparators = ignore;
      FragConfig.Separators = separators;
    }
  } restore;
  FragConfig.Order1 = 1;
  FragConfig.Order2 = 3;
  FragConfig.IsAcsend = true;
  FragConfig.IsIgnorSeparators = true;
  FragConfig.Separators = ".-_";
  std::vector<std::string> keys;
  bool editEnabled = true;
  // Shared by the Cancel and OK runs, so both make the same changes and differ just in the button
  // pressed. The separators text is set before the click that unticks the check box, because that
  // click disables the edit.
  auto edit = [&](QDialog& d) {
    auto& dialog = dynamic_cast<TDlgSortSample&>(d);
    keys.clear();
    for (int i = 0; i < dialog.cbOrder2->count(); ++i) keys.push_back(dialog.cbOrder2->itemText(i).toStdString());
    dialog.cbOrder1->setCurrentIndex(0);
    dialog.chkAscend->setChecked(false);
    dialog.edIgnorSeparators->setText("#");
    QTest::mouseClick(dialog.chkIgnorSeparators, Qt::LeftButton);
    editEnabled = dialog.edIgnorSeparators->isEnabled();
  };
  runner.script([&](QDialog& d) {
    edit(d);
    QTest::mouseClick(dynamic_cast<TDlgSortSample&>(d).btnCancel, Qt::LeftButton);
    return d.result();
  });
  EXPECT_FALSE(TDlgSortSample::Execute());
  EXPECT_EQ(keys, (std::vector<std::string>{"Sample Type", "File Name", "Lane Number", "Well ID", "Size Score"}));
  EXPECT_FALSE(editEnabled);
  // After Cancel the settings must still hold the values set above, although the dialog showed
  // index 0, both boxes unticked and "#".
  EXPECT_EQ(FragConfig.Order1, 1);
  EXPECT_TRUE(FragConfig.IsAcsend);
  EXPECT_TRUE(FragConfig.IsIgnorSeparators);
  EXPECT_EQ(FragConfig.Separators, ".-_");

  runner.script([&](QDialog& d) {
    edit(d);
    QTest::mouseClick(dynamic_cast<TDlgSortSample&>(d).btnOk, Qt::LeftButton);
    return d.result();
  });
  EXPECT_TRUE(TDlgSortSample::Execute());
  // Index 0 chosen in the first combo box is stored as it is, while Order2 keeps 3 because the
  // script only read that box's entries.
  EXPECT_EQ(FragConfig.Order1, 0);
  EXPECT_EQ(FragConfig.Order2, 3);
  EXPECT_FALSE(FragConfig.IsAcsend);
  EXPECT_FALSE(FragConfig.IsIgnorSeparators);
  // The separators edit was disabled: the old text stays and shows again, disabled.
  EXPECT_EQ(FragConfig.Separators, ".-_");
  runner.script([&](QDialog& d) {
    auto& dialog = dynamic_cast<TDlgSortSample&>(d);
    editEnabled = dialog.edIgnorSeparators->isEnabled();
    // keys is reused here to carry the separators text out of the script.
    keys = {dialog.edIgnorSeparators->text().toStdString()};
    return int(QDialog::Rejected);
  });
  TDlgSortSample::Execute();
  EXPECT_FALSE(editEnabled);
  EXPECT_EQ(keys, std::vector<std::string>{".-_"});
}

}  // namespace
