// DataImportDialogTest.cpp: the data import dialog's wiring: the chooser and folder picker
// specs, OK, removal, paste, the default folder, the recent folders, grouping and the channels
// button, with fake choosers, clipboard and messages.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <filesystem>

#include "core/ClFragConfig.h"
#include "core/UserMessages.h"
#include "shell/ShellTestSupport.h"
#include "shell/TDlgDataImport.h"
#include "ui/qt/qt_convert.h"

namespace {

// FragConfig is shared by the whole process, so the fixture sets the settings these tests depend
// on before each one. A test that needs other values sets them before it builds or shows the
// dialog. The tests then press the real buttons and menu actions and compare the list, the
// settings and the recorded calls.
class DataImportDialogTest : public shelltest::ShellFixture {
 protected:
  DataImportDialogTest() {
    FragConfig.RecentDir.clear();
    // With this value the dialog falls back to the home folder, both in the default folder's hint
    // and as the first chooser's start folder.
    FragConfig.DefaultDir = "c:\\";
    FragConfig.DoSampleGrouping = false;
  }
  // The dialog as the main window shows it, without a modal loop.
  void Show(TDlgDataImport& dialog) {
    dialog.show();
    ASSERT_TRUE(dialog.isVisible());
  }
  // The visible text may be a shortened path, so a test that wants to know which files are listed
  // compares Hints instead.
  static std::vector<std::string> Lines(const TDlgDataImport& dialog) {
    std::vector<std::string> lines;
    for (int i = 0; i < dialog.lstFile->count(); ++i) lines.push_back(ui::fromQString(dialog.lstFile->item(i)->text()));
    return lines;
  }
  // The tool tip of a line holds the full path, whatever the width of the list.
  static std::vector<std::string> Hints(const TDlgDataImport& dialog) {
    std::vector<std::string> hints;
    for (int i = 0; i < dialog.lstFile->count(); ++i)
      hints.push_back(ui::fromQString(dialog.lstFile->item(i)->toolTip()));
    return hints;
  }
};

TEST_F(DataImportDialogTest, OkWithAnEmptyListIsRefused) {
  TDlgDataImport dialog;
  Show(dialog);
  dialog.btnOk->click();
  ASSERT_EQ(fakes.messages.calls.size(), 1u);
  EXPECT_EQ(fakes.messages.calls[0].text, "Please select a file first!");
  EXPECT_EQ(fakes.messages.calls[0].caption, "Kestrova");
  EXPECT_EQ(fakes.messages.calls[0].flags, MsgBox::kOk | MsgBox::kIconWarning);
  EXPECT_TRUE(dialog.isVisible());
  // The refusal has two parts: the dialog stays on the screen, and no accepted result is left
  // behind for a caller to act on.
  EXPECT_NE(dialog.result(), QDialog::Accepted);
}

TEST_F(DataImportDialogTest, AddAsksTheChooserForSupportedFilesAndListsThemSorted) {
  const std::string folder = "/data/plates/run7/";
  TDlgDataImport dialog;
  EXPECT_EQ(dialog.windowTitle(), "Open Data Files");
  EXPECT_EQ(ui::fromQString(dialog.lbDefault->toolTip()), home.Home()) << "no default folder chosen yet";
  Show(dialog);
  // The chooser's answer is queued before the click, because the click asks for it and handles the
  // files before it returns.
  fakes.files.answerOpen({folder + "B02.fsa", folder + "A01.fsa", folder + "a01.FSA"});
  dialog.btnAdd->click();
  ASSERT_EQ(fakes.files.openCalls.size(), 1u);
  const ui::FileDialogSpec& spec = fakes.files.openCalls[0];
  // The filter alternates a label and its patterns, split by '|', and the patterns within one
  // entry are split by semicolons.
  EXPECT_EQ(spec.filter,
            "All Supported (*.FSA; *.AB1; *.ABI; *.SCF; *.RSD; *.ESD; *.SMD; *.HID)|*.FSA; *.AB1; *.ABI; *.SCF; "
            "*.RSD; *.ESD; *.SMD; *.SMR; *.KV1; *.HID|ABI File (*.FSA; *.AB1; *.ABI; *.HID)|*.FSA; *.AB1; *.ABI; "
            "*.HID|SCF File (*.SCF)|*.SCF|MegaBACE File (*.RSD; *.ESD)|*.RSD; *.ESD|SpectruMedix File (*.SMD; "
            "*.SMR)|*.SMD; *.SMR");
  EXPECT_EQ(spec.filterIndex, 1);
  EXPECT_EQ(spec.defaultExt, "SCF");
  EXPECT_TRUE(spec.multiSelect);
  EXPECT_TRUE(spec.mustExist);
  EXPECT_EQ(spec.initialDir, home.Home());
  EXPECT_EQ(spec.fileName, "");
  // Sorted byte-wise, and the other-case twin of A01 is not listed twice.
  EXPECT_EQ(Hints(dialog), (std::vector<std::string>{folder + "A01.fsa", folder + "B02.fsa"}));
  EXPECT_EQ(Lines(dialog), Hints(dialog)) << "short paths fit the list";

  // The next chooser starts where the last one ended.
  fakes.files.answerOpen({"/data/plates/run8/C03.fsa"});
  dialog.btnAdd->click();
  // The start folder is taken from the chosen files and keeps its closing slash.
  EXPECT_EQ(fakes.files.openCalls[1].initialDir, folder);
  fakes.files.cancelOpen();
  dialog.btnAdd->click();
  // Two files came from the first choice and one from the second, which makes three.
  EXPECT_EQ(dialog.lstFile->count(), 3) << "a cancelled chooser changes nothing";

  dialog.btnOk->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.ResultList(), (std::vector<std::string>{folder + "A01.fsa", folder + "B02.fsa",
                                                           "/data/plates/run8/C03.fsa"}));
  // OK records just the folder the chooser ended in last: run7 is missing here although two of the
  // accepted files lie in it.
  EXPECT_EQ(FragConfig.RecentDir, (std::vector<std::string>{"/data/plates/run8/"}));
}

TEST_F(DataImportDialogTest, ALongPathIsShortenedToTheListWidthAndHintedInFull) {
  // The path has 121 characters: 6 for the root folder, 60 and 40 for the long names, 1 for the
  // slash between them and 14 for the tail.
  const std::string deep = "/data/" + std::string(60, 'x') + "/" + std::string(40, 'y') + "/plate/A01.fsa";
  TDlgDataImport dialog;
  // The result list is handed out by reference, so files can be put in beforehand and are listed
  // once the dialog is shown.
  dialog.ResultList() = {deep};
  Show(dialog);
  ASSERT_EQ(dialog.lstFile->count(), 1);
  const std::string line = Lines(dialog)[0];
  // Searching backwards from position 0 can only match at the very start, so this is a prefix
  // test.
  EXPECT_EQ(line.rfind("/.../", 0), 0u) << line;
  // The tail "/plate/A01.fsa" is 14 characters long, so the file name and its own folder must
  // survive the cut.
  EXPECT_EQ(line.substr(line.size() - 14), "/plate/A01.fsa") << line;
  // The line must stay below 61 characters. Dropping only the folder of 60 gives 5 + 40 + 14 = 59,
  // which passes, whereas keeping that folder could not.
  EXPECT_LT(line.size(), deep.size() - 60) << "the long folder is cut";
  EXPECT_EQ(Hints(dialog)[0], deep);
}

TEST_F(DataImportDialogTest, ProjectListModeAsksForProjectFiles) {
  TDlgDataImport dialog;
  // The mode is set before the dialog is shown. It switches the caption, the label, the chooser's
  // filter and the default extension, and takes away the channels button and the paste entry.
  dialog.SetProjectListMode();
  Show(dialog);
  EXPECT_EQ(dialog.windowTitle(), "Open Project Files");
  EXPECT_EQ(dialog.Label1->text(), "Project File List");
  // A child of a hidden window never counts as visible, so this check says something only because
  // the dialog has been shown.
  EXPECT_FALSE(dialog.btnChannels->isVisible());
  EXPECT_FALSE(dialog.miPaste->isVisible());
  fakes.files.answerOpen({"/p/b.KVF", "/p/a.KFP"});
  dialog.btnAdd->click();
  ASSERT_EQ(fakes.files.openCalls.size(), 1u);
  EXPECT_EQ(fakes.files.openCalls[0].filter, "Corvanthiles Allotrace Project(*.KVF;*.KFP)|*.KVF;*.KFP");
  EXPECT_EQ(fakes.files.openCalls[0].defaultExt, "KVP");
  EXPECT_EQ(Hints(dialog), (std::vector<std::string>{"/p/a.KFP", "/p/b.KVF"}));
}

// With rows 0 to 2 and row 2 removed, the old index is past the end, so the selection moves to row
// 1. The user can therefore press Remove again and again to clear the list from its end.
TEST_F(DataImportDialogTest, RemovingTheSelectedLastLineSelectsTheNewLastLine) {
  TDlgDataImport dialog;
  dialog.ResultList() = {"/p/a.fsa", "/p/b.fsa", "/p/c.fsa"};
  Show(dialog);
  dialog.lstFile->item(2)->setSelected(true);
  dialog.btnRemove->click();
  EXPECT_EQ(Hints(dialog), (std::vector<std::string>{"/p/a.fsa", "/p/b.fsa"}));
  EXPECT_EQ(dialog.lstFile->currentRow(), 1);
  EXPECT_TRUE(dialog.lstFile->item(1)->isSelected());
  // Removal goes by the selection and not by the current row, which may still be set after this
  // call.
  dialog.lstFile->clearSelection();
  dialog.miRemove->trigger();
  EXPECT_EQ(dialog.lstFile->count(), 2) << "nothing selected, nothing removed";
  dialog.btnRemoveAll->click();
  EXPECT_EQ(dialog.lstFile->count(), 0);
}

// Of the five addresses two are listed. The web address, the file that does not exist and the
// folder itself are passed over without stopping the rest.
TEST_F(DataImportDialogTest, PasteTakesOnlyTheLocalFilesOnTheClipboard) {
  testsupport::TempDir dir;
  testsupport::WriteText(dir / "b.fsa", "x");
  testsupport::WriteText(dir / "a.txt", "x");
  // The slash binds tighter than the plus, so each file path is joined first and the scheme is put
  // in front of it afterwards.
  fakes.clipboard.uris = {"file://" + dir / "b.fsa", "file://" + dir / "a.txt", "https://host" + dir / "b.fsa",
                          "file://" + dir / "gone.fsa", "file://" + dir.Path()};
  TDlgDataImport dialog;
  Show(dialog);
  dialog.miPaste->trigger();
  // Not filtered by extension: the readers refuse what they cannot read.
  EXPECT_EQ(Hints(dialog), (std::vector<std::string>{dir / "a.txt", dir / "b.fsa"}));
}

TEST_F(DataImportDialogTest, ANewDefaultFolderIsKeptAndLoadedWhenTheUserSaysYes) {
  testsupport::TempDir dir;
  testsupport::WriteText(dir / "A01.fsa", "x");
  testsupport::WriteText(dir / "A02.ab1", "x");
  TDlgDataImport dialog;
  Show(dialog);
  struct Row {
    const char* name;
    int answer;
    int listed;
  } rows[] = {{"No keeps the folder only", MsgBox::kIdNo, 0}, {"Yes loads it too", MsgBox::kIdYes, 1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    fakes.messages.calls.clear();
    // One click on the link asks for the folder and then puts the question, so both answers have
    // to be waiting before the signal is sent.
    fakes.files.answerFolder(dir.Path());
    fakes.messages.answer(row.answer);
    emit dialog.lbDefault->linkActivated("default");
    EXPECT_EQ(fakes.files.folderCalls.back(), "Select default folder");
    EXPECT_EQ(FragConfig.DefaultDir, dir.Path());
    EXPECT_EQ(ui::fromQString(dialog.lbDefault->toolTip()), dir.Path());
    ASSERT_EQ(fakes.messages.calls.size(), 1u);
    EXPECT_EQ(fakes.messages.calls[0].text,
              "Default folder has been set to \"" + dir.Path() + "\".\nWould you like to load the folder?");
    EXPECT_EQ(fakes.messages.calls[0].caption, "Allotrace");
    EXPECT_EQ(fakes.messages.calls[0].flags, MsgBox::kYesNo | MsgBox::kIconQuestion);
    EXPECT_EQ(dialog.lstFile->count(), row.listed);
    // The folder is set back so that the second row cannot pass on what the first one left, and so
    // that the cancelled picker below has a known value to keep.
    FragConfig.DefaultDir = home.Home();
  }
  // A cancelled picker changes nothing.
  fakes.files.answerFolder(std::nullopt);
  emit dialog.lbDefault->linkActivated("default");
  EXPECT_EQ(FragConfig.DefaultDir, home.Home());
}

TEST_F(DataImportDialogTest, AddFolderTakesTheFoldersDataFiles) {
  testsupport::TempDir dir;
  // The names are written out of order and with mixed extensions. The .SCF and .fsa files are
  // taken whatever their case here, while the .ab1 file and the project file are not.
  for (const char* name : {"c.fsa", "a.SCF", "b.ab1", "d.KVF"}) testsupport::WriteText(dir / name, "x");
  TDlgDataImport dialog;
  Show(dialog);
  fakes.files.answerFolder(dir.Path());
  dialog.btnAddDir->click();
  ASSERT_EQ(fakes.files.folderCalls, std::vector<std::string>{"Select a folder"});
  EXPECT_EQ(Hints(dialog), (std::vector<std::string>{dir / "a.SCF", dir / "c.fsa"}));
  // The next chooser starts in that folder.
  fakes.files.cancelOpen();
  dialog.btnAdd->click();
  EXPECT_EQ(fakes.files.openCalls.back().initialDir, dir.Path());
}

// The setting holds the oldest folder first and the menu shows the newest first, so with four
// entries menu slot i shows entry 3 - i: slot 0 is "/r/4/" and slot 3 is "/r/1/".
TEST_F(DataImportDialogTest, RecentFoldersListTheNewestFirstAndStartTheChooserThere) {
  FragConfig.RecentDir = {"/r/1/", "/r/2/", "  ", "/r/4/"};
  TDlgDataImport dialog;
  Show(dialog);
  EXPECT_EQ(dialog.mnuRecentDir[0]->text(), "1 /r/4/");
  EXPECT_FALSE(dialog.mnuRecentDir[1]->isVisible()) << "a blank entry is dropped";
  // The blank entry gives up its menu line but not its number, so the numbering goes from 1
  // straight to 3 and slot 2 still belongs to "/r/2/".
  EXPECT_EQ(dialog.mnuRecentDir[2]->text(), "3 /r/2/");
  EXPECT_EQ(dialog.mnuRecentDir[3]->text(), "4 /r/1/");
  // The blank is removed from the setting as well, so the menu and the stored list agree the next
  // time.
  EXPECT_EQ(FragConfig.RecentDir, (std::vector<std::string>{"/r/1/", "/r/2/", "/r/4/"}));
  fakes.files.answerOpen({"/r/2/x.fsa"});
  dialog.mnuRecentDir[2]->trigger();
  ASSERT_EQ(fakes.files.openCalls.size(), 1u);
  EXPECT_EQ(fakes.files.openCalls[0].initialDir, "/r/2/");
  EXPECT_EQ(Hints(dialog), (std::vector<std::string>{"/r/2/x.fsa"}));
}

TEST_F(DataImportDialogTest, RequestedGroupingOrdersTheListAndAMissingLibraryIsReported) {
  FragConfig.DoSampleGrouping = true;
  struct Row {
    const char* name;
    std::string library;
    std::vector<std::string> order;
    const char* error;
  } rows[] = {
      // Both ladders form the first group, so the second one moves up.
      {"the program's grouping library", QUILLGATHER_LIBRARY,
       {"/p/Ladder_H01.fsa", "/p/x_ladder_B02.fsa", "/p/run_A01.fsa", "/p/run_A02.fsa"}, nullptr},
      {"a missing library", "/nonexistent/libQuillgather.so",
       {"/p/Ladder_H01.fsa", "/p/run_A01.fsa", "/p/run_A02.fsa", "/p/x_ladder_B02.fsa"},
       "Failed to load DLL file '/nonexistent/libQuillgather.so'."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    fakes.messages.calls.clear();
    TDlgDataImport dialog;
    // The library path has to be set before files are added, because adding them is what calls for
    // the grouping.
    dialog.List().GroupingLibrary = row.library;
    dialog.HideGrouping(1);
    // Hiding the check box takes away the choice and not the grouping: the request still stands.
    EXPECT_TRUE(dialog.IsGroupingRequested());
    // The dialog is not shown yet, so isVisible would be false in any case. Asking for visibility
    // relative to the dialog tells whether the box itself was hidden.
    EXPECT_FALSE(dialog.chkDoGroup->isVisibleTo(&dialog));
    Show(dialog);
    fakes.files.answerOpen({"/p/run_A02.fsa", "/p/x_ladder_B02.fsa", "/p/Ladder_H01.fsa", "/p/run_A01.fsa"});
    dialog.btnAdd->click();
    // A null error stands for a row that must raise no message at all.
    if (row.error) {
      ASSERT_EQ(fakes.messages.calls.size(), 1u);
      EXPECT_EQ(fakes.messages.calls[0].text, row.error);
      EXPECT_EQ(fakes.messages.calls[0].caption, "Error");
      EXPECT_EQ(fakes.messages.calls[0].flags, MsgBox::kOk | MsgBox::kIconWarning);
    } else {
      EXPECT_TRUE(fakes.messages.calls.empty());
    }
    EXPECT_EQ(Hints(dialog), row.order);
  }
}

TEST_F(DataImportDialogTest, ChannelsOpensTheChannelSettings) {
  TDlgDataImport dialog;
  Show(dialog);
  EXPECT_EQ(dialog.btnChannels->toolTip(), "Set Channel Colors");
  dialog.btnChannels->click();
  // No script is queued: the runner notes each dialog it is given, and its name and title are all
  // this test needs.
  ASSERT_EQ(runner.calls.size(), 1u);
  EXPECT_EQ(runner.calls[0].objectName, "DlgAdjustChannel");
  EXPECT_EQ(runner.calls[0].title, "Set Channels (*for  Data Importing)");
}

}  // namespace
