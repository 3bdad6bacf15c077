// MainCommandsTest.cpp: the main window's commands with fake entry points registered: enabling,
// the refusals of the upload and export commands, cancelled runs and adds, the merge mode,
// Open Project, Help, the project upload's connection check and the navigator's popup entries.
#include <gtest/gtest.h>

#include <QAction>
#include <QDesktopServices>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "charts/TNavigatorFrame.h"
#include "core/AppFolders.h"
#include "core/ClFragConfig.h"
#include "core/UserMessages.h"
#include "model/ClSample.h"
#include "shell/DatabaseClientWiring.h"
#include "shell/ShellTestSupport.h"
#include "shell/TDlgDataImport.h"
#include "shell/TFrmMain.h"
#include "shell/TProgressDlg.h"
#include "shell/headless/MainCommandTargets.h"

namespace {

using A = En_MainAction;

// Takes the "open this file" requests the shell would get.
class UrlRecorder : public QObject {
  Q_OBJECT
 public:
  std::vector<QUrl> urls;
 public slots:
  void open(const QUrl& url) { urls.push_back(url); }
};

class MainCommandsTest : public shelltest::ShellFixture {
 protected:
  MainCommandsTest() { ProgressDlg = &progress; }
  ~MainCommandsTest() override { ProgressDlg = nullptr; }

  // A project of one Identifiler run, loaded but not processed.
  void LoadOneSample(TFrmMain& window) {
    ASSERT_TRUE(window.NewProject());
    std::vector<int> flags;
    ASSERT_TRUE(window.CurrentNavigator()->ImportSamples(
        {testsupport::DataPath("osiris/identifiler-3100/Positive_Control.fsa")}, flags));
    window.SetViewState(0);
  }
  void Unchanged(TFrmMain& window) { window.CurrentNavigator()->Project.IsModified = false; }

  TProgressDlg progress;
};

TEST_F(MainCommandsTest, CommandsWithoutTheirWindowStayDisabledUntilOneIsRegistered) {
  TFrmMain window;
  struct Row {
    A id;
    int state;  // where the view state allows it
  } rows[] = {{A::PanelEditor, -1},      {A::SizeTemplateEditor, -1}, {A::MergeProject, -1},
              {A::FileConversion, -1},   {A::ProjectComparison, 1},   {A::OutputTraceData, 0},
              {A::ExportElectropherogram, -1}, {A::UploadData, 1},    {A::UploadProjects, -1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(MainActionInfo(row.id).objectName);
    window.SetViewState(row.state);
    EXPECT_FALSE(window.Action(row.id)->isEnabled());
  }
  St_MainCommandTargets targets;
  targets.panelEditor = [](ClSampleArray*, St_ProjectSettings*) {};
  targets.sizeTemplateEditor = [](ClSampleArray*) {};
  targets.mergeProject = [] {};
  targets.fileConversion = [] {};
  targets.projectComparison = [](ClProject*) {};
  targets.outputTraceData = [](ClProjectNavigator&) {};
  targets.exportElectropherogram = [](ClProjectNavigator&) {};
  targets.submitToDatabase = [](ClProject&) {};
  targets.webServiceUrl = [] { return std::string("http://lab/"); };
  ClScopedCommandTargets scope(std::move(targets));
  for (const Row& row : rows) {
    SCOPED_TRACE(MainActionInfo(row.id).objectName);
    window.SetViewState(row.state);
    EXPECT_TRUE(window.Action(row.id)->isEnabled());
    if (row.state > -1) {
      window.SetViewState(row.state - 1);
      EXPECT_FALSE(window.Action(row.id)->isEnabled()) << "the view state still rules";
    }
  }
}

TEST_F(MainCommandsTest, PanelEditorGivesBackAWorkingCopyWhosePanelHasAName) {
  TFrmMain window;
  LoadOneSample(window);
  ClProject& project = window.CurrentNavigator()->Project;
  ClPanel named;
  named.PanelName = "Kept";
  project.SetPanel(&named);
  struct Row {
    const char* name;
    const char* panelName;  // what the editor leaves in the working copy
    int markers;
    const char* after;  // the project's panel name afterwards
    int afterMarkers;
  } rows[] = {
      {"a named panel emptied of its markers goes back", "Kept", 0, "Kept", 0},
      {"a named panel with a marker goes back", "Edited", 1, "Edited", 1},
      {"a copy without a panel name changes nothing", "", 1, "Edited", 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    St_MainCommandTargets targets;
    targets.panelEditor = [&](ClSampleArray*, St_ProjectSettings* copy) {
      ASSERT_NE(copy, nullptr);
      ClPanel edited;
      edited.PanelName = row.panelName;
      for (int i = 0; i < row.markers; ++i) edited.Loci.Add(new ClLocus("M", 0, 1));
      copy->SetPanel(&edited);
    };
    ClScopedCommandTargets scope(std::move(targets));
    window.PanelEditorClick();
    EXPECT_EQ(project.Panel.PanelName, row.after);
    EXPECT_EQ(project.Panel.Loci.GetCount(), row.afterMarkers);
  }
}

TEST_F(MainCommandsTest, UploadAndExportRefuseWhatTheProjectCannotGive) {
  int submitted = 0, exported = 0;
  St_MainCommandTargets targets;
  targets.submitToDatabase = [&](ClProject&) { ++submitted; };
  targets.exportElectropherogram = [&](ClProjectNavigator&) { ++exported; };
  ClScopedCommandTargets scope(std::move(targets));
  TFrmMain window;
  LoadOneSample(window);
  struct Row {
    const char* name;
    A id;
    const char* text;
    int flags;
  } rows[] = {
      {"a never-saved project cannot be uploaded", A::UploadData, "Please Save Project First",
       MsgBox::kOk | MsgBox::kIconError},
      {"an unprocessed project has no electropherograms", A::ExportElectropherogram, "Allele data not available.",
       MsgBox::kOk},
  };
  window.SetViewState(1);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    fakes.messages.calls.clear();
    window.Action(row.id)->trigger();
    ASSERT_EQ(fakes.messages.calls.size(), 1u);
    EXPECT_EQ(fakes.messages.calls[0].text, row.text);
    EXPECT_EQ(fakes.messages.calls[0].caption, "Error");
    EXPECT_EQ(fakes.messages.calls[0].flags, row.flags);
  }
  EXPECT_EQ(submitted, 0);
  EXPECT_EQ(exported, 0);
  window.CurrentNavigator()->Project.FilePath = home.Home() + "/saved.KVF";
  window.Action(A::UploadData)->trigger();
  EXPECT_EQ(submitted, 1) << "a saved project goes to the submit dialog";
  Unchanged(window);
}

TEST_F(MainCommandsTest, ACancelledRunOrOptionsChangesNothing) {
  std::vector<std::pair<std::string, int>> asked;
  St_MainCommandTargets targets;
  targets.runWizard = [&](const std::string& caption, int mode, St_ProjectSettings& settings, ClProject&) {
    asked.emplace_back(caption, mode);
    settings.Options.MinIntensity = 1;  // edits the copy, then the user cancels
    return false;
  };
  ClScopedCommandTargets scope(std::move(targets));
  TFrmMain window;
  LoadOneSample(window);
  ClProject& project = window.CurrentNavigator()->Project;
  const int minIntensity = project.Options.MinIntensity;
  window.SetReportShown(false);
  window.Action(A::Run)->trigger();
  window.Action(A::Options)->trigger();
  EXPECT_EQ(asked, (std::vector<std::pair<std::string, int>>{{"Run Wizard", 1}, {"Run Wizard", 0}}));
  EXPECT_EQ(project.Options.MinIntensity, minIntensity);
  EXPECT_EQ(project.GetCurrentStep(), 0);
  EXPECT_EQ(window.ViewState(), 0);
  EXPECT_FALSE(window.Action(A::ShowReport)->isChecked()) << "the report is switched on only by a run";
  EXPECT_EQ(progress.Core().Title(), "Loading Files...") << "nothing was processed after the load";
  Unchanged(window);
}

TEST_F(MainCommandsTest, ACancelledAddSamplesKeepsTheProjectAndTheList) {
  TFrmMain window;
  LoadOneSample(window);
  TDlgDataImport& dialog = window.DataImportDialog();
  dialog.ResultList() = {testsupport::DataPath("osiris/identifiler-3100/Positive_Control.fsa")};
  const std::vector<std::string> before = dialog.ResultList();
  std::vector<std::string> shown;
  runner.script([&](QDialog& d) {
    shown = static_cast<TDlgDataImport&>(d).ResultList();
    fakes.files.answerOpen({testsupport::DataPath("osiris/identifiler-3100/Negative_Control.fsa")});
    static_cast<TDlgDataImport&>(d).btnAdd->click();
    return int(QDialog::Rejected);
  });
  window.Action(A::AddSamples)->trigger();
  EXPECT_TRUE(shown.empty()) << "the dialog opens empty for the files to add";
  EXPECT_EQ(window.CurrentNavigator()->Project.Samples.GetCount(), 1);
  EXPECT_EQ(dialog.ResultList(), before);
  EXPECT_EQ(dialog.List().ModeFlag(), 0) << "no grouping when adding";
  Unchanged(window);
}

TEST_F(MainCommandsTest, TheMergeWindowRunsInTheMergeWorkMode) {
  std::string during;
  St_MainCommandTargets targets;
  targets.mergeProject = [&] { during = AppWorkMode; };
  ClScopedCommandTargets scope(std::move(targets));
  TFrmMain window;
  EXPECT_EQ(AppWorkMode, "Regular");
  window.Action(A::MergeProject)->trigger();
  EXPECT_EQ(during, "MergeProject");
  EXPECT_EQ(AppWorkMode, "Regular");
  EXPECT_EQ(FragConfig.WorkMode, "Regular");
}

TEST_F(MainCommandsTest, OpenProjectAsksForAProjectFile) {
  const std::string plate = home.Home() + "/plate.KVF";
  ASSERT_NO_FATAL_FAILURE(shelltest::WriteIdentifilerProject(plate));
  TFrmMain window;
  fakes.files.cancelOpen();
  window.Action(A::OpenProject)->trigger();
  EXPECT_EQ(window.CurrentNavigator(), nullptr) << "a cancelled chooser opens nothing";
  fakes.files.answerOpen({plate});
  window.Action(A::OpenProject)->trigger();
  ASSERT_NE(window.CurrentNavigator(), nullptr);
  EXPECT_EQ(window.ViewState(), 1);
  fakes.files.cancelOpen();
  window.Action(A::OpenProject)->trigger();
  ASSERT_EQ(fakes.files.openCalls.size(), 3u);
  const ui::FileDialogSpec& spec = fakes.files.openCalls[2];
  EXPECT_EQ(spec.filter, "Allotrace Project(*.KVF;*.KFP)|*.KVF;*.KFP");
  EXPECT_EQ(spec.defaultExt, "KVP");
  EXPECT_EQ(spec.filterIndex, 1);
  EXPECT_TRUE(spec.mustExist);
  EXPECT_EQ(spec.fileName, "plate.KVF");
  EXPECT_EQ(fakes.files.openCalls[0].fileName, "") << "no project, no name";
}

TEST_F(MainCommandsTest, OpenProjectRefusesAForeignOrCutFileAndKeepsTheOpenProject) {
  const std::string plate = home.Home() + "/plate.KVF";
  ASSERT_NO_FATAL_FAILURE(shelltest::WriteIdentifilerProject(plate));
  const std::vector<uint8_t> bytes = testsupport::ReadBytes(plate);
  ASSERT_GT(bytes.size(), size_t(2) << 20);
  auto cut = [&](const std::string& name, size_t length) {
    const std::string path = home.Home() + "/" + name;
    testsupport::WriteText(path, std::string(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length)));
    return path;
  };
  const std::string notes = home.Home() + "/notes.KVF";
  testsupport::WriteText(notes, "A plate of eleven Identifiler runs, sized and called.\n");
  TFrmMain window;
  fakes.files.answerOpen({plate});
  window.Action(A::OpenProject)->trigger();
  ClProjectNavigator* open = window.CurrentNavigator();
  ASSERT_NE(open, nullptr);
  const struct {
    const char* name;
    std::string path;
    std::string text;
  } rows[] = {
      {"a text file", notes, "notes.KVF is not a valid Videdariv project file!"},
      {"cut to 200 bytes", cut("cut200.KVF", 200), "cut200.KVF is not a valid Videdariv project file!"},
      {"cut to 2 MB", cut("cut2MB.KVF", size_t(2) << 20), "cut2MB.KVF is not a valid Videdariv project file!"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const size_t before = fakes.messages.calls.size();
    fakes.files.answerOpen({row.path});
    window.Action(A::OpenProject)->trigger();
    ASSERT_EQ(fakes.messages.calls.size(), before + 1);
    EXPECT_EQ(fakes.messages.calls.back().text, row.text);
    EXPECT_EQ(fakes.messages.calls.back().caption, "Error");
    EXPECT_EQ(window.CurrentNavigator(), open) << "the open project stays";
    EXPECT_EQ(open->Project.FilePath, plate);
    EXPECT_EQ(open->Project.Samples.GetCount(), 11);
    EXPECT_EQ(window.ViewState(), 1);
  }
}

TEST_F(MainCommandsTest, HelpOpensTheManualAndSaysWhenItIsMissing) {
  testsupport::TempDir folder;
  AppFolders::SetProgramFolder(folder.Path());
  UrlRecorder shell;
  QDesktopServices::setUrlHandler("file", &shell, "open");
  TFrmMain window;
  struct Row {
    const char* name;
    bool present;
  } rows[] = {{"missing", false}, {"present", true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    fakes.messages.calls.clear();
    shell.urls.clear();
    if (row.present) testsupport::WriteText(folder / "Allotrace Help.pdf", "%PDF-1.4");
    window.Action(A::Help)->trigger();
    if (row.present) {
      EXPECT_TRUE(fakes.messages.calls.empty());
    } else {
      ASSERT_EQ(fakes.messages.calls.size(), 1u);
      EXPECT_EQ(fakes.messages.calls[0].text,
                "Help file cannot be found!\nPlease make sure the file 'Allotrace Help.pdf' is placed in the program "
                "directory.");
      EXPECT_EQ(fakes.messages.calls[0].caption, "Error");
      EXPECT_EQ(fakes.messages.calls[0].flags, MsgBox::kOk | MsgBox::kIconWarning);
    }
    ASSERT_EQ(shell.urls.size(), 1u) << "the shell is asked either way";
    EXPECT_EQ(shell.urls[0].toLocalFile().toStdString(), folder / "Allotrace Help.pdf");
  }
  EXPECT_EQ(window.Action(A::Help)->shortcut(), QKeySequence(Qt::Key_F1));
  QDesktopServices::unsetUrlHandler("file");
  // A desktop without a program for PDF files opens nothing: the user is told where the manual is.
  fakes.messages.calls.clear();
  window.Action(A::Help)->trigger();
  ASSERT_EQ(fakes.messages.calls.size(), 1u);
  EXPECT_EQ(fakes.messages.calls[0].text,
            "The manual cannot be shown: no program to open PDF files is set up on this computer.\nPlease open it "
            "yourself: " +
                folder / "Allotrace Help.pdf");
  EXPECT_EQ(fakes.messages.calls[0].caption, "Help");
}

// The build puts the user guide in the program folder, and F1 on the main window opens it.
TEST_F(MainCommandsTest, F1OpensTheShippedManual) {
  UrlRecorder shell;
  QDesktopServices::setUrlHandler("file", &shell, "open");
  TFrmMain window;
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  QTest::keyClick(window.windowHandle(), Qt::Key_F1);
  QDesktopServices::unsetUrlHandler("file");
  EXPECT_TRUE(fakes.messages.calls.empty()) << "the manual is missing";
  ASSERT_EQ(shell.urls.size(), 1u);
  const std::string manual = shell.urls[0].toLocalFile().toStdString();
  EXPECT_EQ(manual, std::string(ALLOTRACE_PROGRAM_DIR) + "/Allotrace Help.pdf");
  // A PDF of several pages with the walk's pictures in it.
  const std::string pdf = testsupport::ReadText(manual);
  EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
  auto count = [&](const std::string& what) {
    int n = 0;
    for (size_t at = pdf.find(what); at != std::string::npos; at = pdf.find(what, at + 1)) ++n;
    return n;
  };
  EXPECT_GE(count("/Type /Page\n"), 4);
  EXPECT_GE(count("/Subtype /Image"), 9);
}

TEST_F(MainCommandsTest, UploadProjectsChecksTheConnectionWithoutShowingTheUserInfo) {
  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(listener, 2), 0);
  socklen_t length = sizeof address;
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  const std::string host = "127.0.0.1:" + std::to_string(ntohs(address.sin_port));

  St_MainCommandTargets targets;
  targets.webServiceUrl = [&] { return "http://lab:pw@" + host + "/AlloDatasService/geneUpload"; };
  targets.serviceConnection = DatabaseConnectionCheck();
  ClScopedCommandTargets scope(std::move(targets));
  TFrmMain window;
  struct Row {
    const char* name;
    bool listening;
    std::vector<std::string> lines;
  } rows[] = {
      {"a listening port",
       true,
       {"Check connection to http://" + host + "/", "Connect to database!...Completed.", "Load Project: missing.KVF",
        "Fail to open project file: missing.KVF...Failed."}},
      // Nothing is read when the service cannot be reached.
      {"a closed port", false, {"Check connection to http://" + host + "/", "Can't connect to database!...Failed."}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    if (!row.listening) ::close(listener);
    runner.calls.clear();
    runner.script([&](QDialog& d) {
      auto& list = static_cast<TDlgDataImport&>(d);
      EXPECT_EQ(list.windowTitle(), "Open Project Files");
      fakes.files.answerOpen({home.Home() + "/missing.KVF"});
      list.btnAdd->click();
      list.btnOk->click();
      return d.result();
    });
    window.Action(A::UploadProjects)->trigger();
    EXPECT_EQ(progress.Core().Title(), "Upload Projects to Database");
    std::vector<std::string> lines;
    for (const EventLine& line : progress.Core().Lines()) lines.push_back(ClProgressCore::TextOf(line));
    EXPECT_EQ(lines, row.lines);
    ASSERT_EQ(runner.calls.size(), 2u);
    EXPECT_EQ(runner.calls[1].objectName, progress.objectName().toStdString()) << "the events are shown to be read";
  }
}

TEST_F(MainCommandsTest, ThePopupOffersSampleEntriesOnlyForASample) {
  St_MainCommandTargets targets;
  targets.inputDisableReason = [](std::string& reason) { return reason = "bad run", true; };
  ClScopedCommandTargets scope(std::move(targets));
  TFrmMain window;
  LoadOneSample(window);
  QTreeWidget* tree = window.NavigatorFrame1->TreeView;
  ASSERT_GE(tree->topLevelItemCount(), 1);
  QTreeWidgetItem* root = tree->topLevelItem(0);
  ASSERT_GE(root->childCount(), 1);
  QTreeWidgetItem* step = root->child(0);
  ASSERT_GE(step->childCount(), 1);
  const QList<QAction*> entries = window.NavigatorFrame1->PopupMenu1->actions();
  const qsizetype search = entries.indexOf(window.NavigatorFrame1->miSearchFile);
  ASSERT_GE(search, 0);
  EXPECT_LT(search, entries.indexOf(window.miSampleInfo)) << "after the frame's own entries";
  EXPECT_LT(entries.indexOf(window.miSampleInfo), entries.indexOf(window.miSortSamples));
  EXPECT_LT(entries.indexOf(window.miSortSamples), entries.indexOf(window.miDisable));
  EXPECT_LT(entries.indexOf(window.miDisable), entries.indexOf(window.miEditComments));
  EXPECT_EQ(window.miDisable->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Delete));
  struct Row {
    const char* name;
    QTreeWidgetItem* node;
    bool sampleEntries;
  } rows[] = {{"the root", root, false}, {"a step", step, false}, {"a sample", step->child(0), true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    tree->setCurrentItem(row.node);
    emit window.NavigatorFrame1->PopupMenu1->aboutToShow();
    EXPECT_EQ(window.miSampleInfo->isEnabled(), row.sampleEntries);
    EXPECT_EQ(window.miDisable->isEnabled(), row.sampleEntries);
    EXPECT_EQ(window.miDisable->text(), "Disable");
    EXPECT_FALSE(window.miEditComments->isEnabled()) << "no comment editor registered";
  }
  window.miDisable->trigger();
  ClSample* sample = window.CurrentNavigator()->Project.Samples.GetAt(0);
  EXPECT_TRUE(sample->IsDisabled());
  EXPECT_EQ(sample->StatusMessage, "bad run");
  emit window.NavigatorFrame1->PopupMenu1->aboutToShow();
  EXPECT_EQ(window.miDisable->text(), "Enable");
  Unchanged(window);
}

}  // namespace

#include "MainCommandsTest.moc"
