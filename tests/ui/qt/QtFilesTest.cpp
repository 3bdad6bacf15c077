// QtFilesTest.cpp: class-library filters in the Qt chooser, filter index both ways, default
// extensions, and the choosers' answers.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>

#include "ui/qt/qt_files.h"
#include "testsupport/ui/fake_dialog_runner.h"
#include "testsupport/ui/headless/fake_services.h"

namespace ui {
namespace {

// Checks how file choosers are built from a FileDialogSpec and how their answers are read back,
// along with the two plain helpers for filter strings and default extensions. The helpers are
// called directly on tables. The choosers are either built by makeFileDialog and inspected, or run
// through QtFiles with a FakeDialogRunner, whose scripted lambda gets the dialog, sets it as a
// user would and returns the result code. Filter indices count from 1 in both the spec and the
// result.
TEST(QtFiles, ClassLibraryFiltersBecomeQtNameFilters) {
  // The filter string alternates captions and patterns, parted by bars, and semicolons part the
  // patterns of one pair. An empty pattern after a bar, as in "Everything|", becomes *, while a
  // last caption with no bar after it, as in "Text|*.txt|Broken", is dropped.
  struct Row {
    const char* name;
    const char* filter;
    QStringList expected;
  } rows[] = {
      {"one pair", "Trace files|*.fsa", {"Trace files (*.fsa)"}},
      {"several patterns", "Trace files|*.fsa;*.ab1;*.hid", {"Trace files (*.fsa *.ab1 *.hid)"}},
      {"two pairs", "Project|*.kfp|All files|*.*", {"Project (*.kfp)", "All files (*.*)"}},
      {"spaces around", " Text | *.txt ; *.xls ", {"Text (*.txt *.xls)"}},
      {"caption naming its patterns", "Panel (*.xml)|*.xml", {"Panel (*.xml) (*.xml)"}},
      {"no caption", "|*.txt", {"*.txt (*.txt)"}},
      {"no pattern", "Everything|", {"Everything (*)"}},
      {"caption left without pattern", "Text|*.txt|Broken", {"Text (*.txt)"}},
      {"empty", "", {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(toQtNameFilters(r.filter), r.expected);
  }
}

// Only a dot in the file name counts as an extension: in /data/run.1/report it belongs to the
// folder, so .txt is still added. A leading dot in the extension is not doubled, and an empty path
// stays empty instead of turning into a bare ".txt".
TEST(QtFiles, DefaultExtensionOnlyForANameWithoutOne) {
  struct Row {
    const char* name;
    const char* path;
    const char* ext;
    const char* expected;
  } rows[] = {
      {"added", "/data/report", "txt", "/data/report.txt"},
      {"name has one", "/data/report.xls", "txt", "/data/report.xls"},
      {"dot in a folder only", "/data/run.1/report", "txt", "/data/run.1/report.txt"},
      {"leading dot of the extension", "/data/plate", ".kfp", "/data/plate.kfp"},
      {"no extension asked", "/data/report", "", "/data/report"},
      {"no name", "", "txt", ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(withDefaultExt(r.path, r.ext), r.expected);
  }
}

class QtFilesDialogs : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so no test works with paths in a
  // folder that was not created.
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }
  std::string path(const char* name) const { return dir.filePath(name).toStdString(); }
  // ASSERT_TRUE returns from the function it stands in, so this helper must be void, and the
  // calling test still goes on after a failure here.
  void touch(const char* name) {
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }

  QTemporaryDir dir;
  testing::FakeServices fakes;
  testing::FakeDialogRunner runner;
  // Members are destroyed in reverse order, so the scope must come after the fakes and the runner,
  // which have to exist for as long as it hands them out.
  ScopedServices scope{fakes.services(&runner)};
  QtFiles files;
};

TEST_F(QtFilesDialogs, SaveShowsTheSpecAndAnswersTheChosenFilterAndExtendedName) {
  FileDialogSpec spec;
  spec.title = "Save Report";
  spec.filter = "Tab text|*.txt|Excel|*.xls|All|*.*";
  // Counted from 1, so the chooser must open with Excel selected and not with All.
  spec.filterIndex = 2;
  spec.defaultExt = "txt";
  spec.initialDir = dir.path().toStdString();
  spec.overwritePrompt = true;
  QString shownFilter;
  bool confirmsOverwrite = false;
  // Starts as a mode that a save chooser must not have, so the check below fails if the script
  // never ran.
  QFileDialog::FileMode mode = QFileDialog::Directory;
  runner.script([&](QDialog& d) {
    // The runner passes on a plain QDialog; the cast relies on save running a QFileDialog.
    auto& chooser = static_cast<QFileDialog&>(d);
    shownFilter = chooser.selectedNameFilter();
    confirmsOverwrite = !chooser.testOption(QFileDialog::DontConfirmOverwrite);
    mode = chooser.fileMode();
    // nameFilters counts from 0, so [2] is the third pair, "All", which comes back as filterIndex
    // 3.
    chooser.selectNameFilter(chooser.nameFilters()[2]);
    chooser.selectFile(QString::fromStdString(path("plate7")));
    return int(QDialog::Accepted);
  });
  FileDialogResult result = files.save(spec);
  EXPECT_EQ(runner.calls.at(0).title, "Save Report");
  EXPECT_EQ(shownFilter, "Excel");  // the caption as written, patterns hidden
  EXPECT_TRUE(confirmsOverwrite);
  EXPECT_EQ(mode, QFileDialog::AnyFile);
  ASSERT_TRUE(result.ok);
  // "plate7" was chosen without an extension, so the default "txt" is added even though the filter
  // now selected is "All".
  EXPECT_EQ(result.file(), path("plate7.txt"));
  EXPECT_EQ(result.filterIndex, 3);
}

// A plain open uses AnyFile so that a name not on disk can be answered. mustExist narrows this to
// ExistingFile, and multiSelect gives ExistingFiles even with mustExist false. Saving asks before
// it overwrites only when the spec wants the prompt.
TEST_F(QtFilesDialogs, ModesFollowWhatTheFormAsks) {
  struct Row {
    const char* name;
    bool save, multiSelect, mustExist, overwritePrompt;
    QFileDialog::FileMode mode;
    bool confirmsOverwrite;
  } rows[] = {
      {"open a name that may be new", false, false, false, false, QFileDialog::AnyFile, false},
      {"open an existing file", false, false, true, false, QFileDialog::ExistingFile, false},
      {"open several", false, true, false, false, QFileDialog::ExistingFiles, false},
      {"save without a prompt", true, false, false, false, QFileDialog::AnyFile, false},
      {"save with a prompt", true, false, false, true, QFileDialog::AnyFile, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    FileDialogSpec spec;
    spec.multiSelect = r.multiSelect;
    spec.mustExist = r.mustExist;
    spec.overwritePrompt = r.overwritePrompt;
    // The chooser is built but not run, so the runner needs no script here.
    auto chooser = makeFileDialog(spec, r.save);
    EXPECT_EQ(chooser->fileMode(), r.mode);
    EXPECT_EQ(chooser->acceptMode(), r.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    EXPECT_EQ(!chooser->testOption(QFileDialog::DontConfirmOverwrite), r.confirmsOverwrite);
  }
}

TEST_F(QtFilesDialogs, TheChooserShowsTheCaptionsAsWritten) {
  struct Row {
    // With two pairs only 1 and 2 are valid; 0 and 3 fall outside and select the first pair.
    int filterIndex;
    const char* shown;
  } rows[] = {{1, "Panel (*.xml)"}, {2, "Trace files"}, {0, "Panel (*.xml)"}, {3, "Panel (*.xml)"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.filterIndex);
    FileDialogSpec spec;
    spec.filter = "Panel (*.xml)|*.xml|Trace files|*.fsa;*.ab1";
    spec.filterIndex = r.filterIndex;
    // The caption "Panel (*.xml)" must show its own brackets once, although toQtNameFilters turns
    // the same pair into "Panel (*.xml) (*.xml)".
    EXPECT_EQ(makeFileDialog(spec, false)->selectedNameFilter(), r.shown);
  }
}

// "README" is on disk as typed, so the default extension must not change it into "README.kfp".
// "plate" is not there but "plate.kfp" is, so the longer name is answered. For "missing" neither
// exists, and the name comes back as typed.
TEST_F(QtFilesDialogs, OpenKeepsAnExistingNameAndFindsTheExtendedOne) {
  touch("README");
  touch("plate.kfp");
  struct Row {
    const char* name;
    const char* typed;
    const char* answered;
  } rows[] = {
      {"existing name without extension", "README", "README"},
      {"typed without the extension", "plate", "plate.kfp"},
      {"neither exists", "missing", "missing"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    FileDialogSpec spec;
    spec.filter = "Project|*.kfp";
    spec.defaultExt = "kfp";
    spec.initialDir = dir.path().toStdString();
    runner.script([&](QDialog& d) {
      static_cast<QFileDialog&>(d).selectFile(QString::fromStdString(path(r.typed)));
      return int(QDialog::Accepted);
    });
    FileDialogResult result = files.open(spec);
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.file(), path(r.answered));
    EXPECT_EQ(result.filterIndex, 1);
  }
}

TEST_F(QtFilesDialogs, CancelledChoosersAnswerNothing) {
  FileDialogSpec spec;
  spec.filterIndex = 2;
  runner.reject();
  FileDialogResult result = files.open(spec);
  EXPECT_FALSE(result.ok);
  EXPECT_TRUE(result.files.empty());
  // Accepted with no name typed: Qt would answer the folder shown.
  runner.accept();
  EXPECT_FALSE(files.save(spec).ok);
  runner.reject();
  // The folder picker has no ok flag: a cancel is an empty optional.
  EXPECT_EQ(files.browseForFolder("Folder", dir.path().toStdString()), std::nullopt);
}

TEST_F(QtFilesDialogs, TheFolderPickerAnswersTheChosenFolder) {
  // A chooser in Directory mode picks folders that exist, so this one is made before the dialog
  // runs.
  ASSERT_TRUE(QDir(dir.path()).mkdir("runs"));
  QString title;
  bool dirsOnly = false;
  runner.script([&](QDialog& d) {
    auto& chooser = static_cast<QFileDialog&>(d);
    title = chooser.windowTitle();
    dirsOnly = chooser.fileMode() == QFileDialog::Directory && chooser.testOption(QFileDialog::ShowDirsOnly);
    chooser.selectFile(dir.filePath("runs"));
    return int(QDialog::Accepted);
  });
  EXPECT_EQ(files.browseForFolder("Select the data folder", dir.path().toStdString()), path("runs"));
  EXPECT_EQ(title, "Select the data folder");
  EXPECT_TRUE(dirsOnly);
}

}  // namespace
}  // namespace ui
