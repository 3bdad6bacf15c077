// StartTest.cpp: the program's start through its real entry function, in this process and as
// the built program in a child process: the launch argument, the project argument, the closing
// of a window without one, the credential kept out of everything the run leaves behind, and
// core dumps turned off.
#include <gtest/gtest.h>

#include <QTest>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <regex>
#include <thread>

#include "core/ClLogManager.h"
#include "core/UserMessages.h"
#include "printing/TFrmPrintPreview.h"
#include "shell/AllotraceMain.h"
#include "shell/TFrmMain.h"
#include "shell/TProgressDlg.h"
#include "shell/ShellTestSupport.h"
#include "shell/headless/PanelSync.h"
#include "testsupport/MemoryMaps.h"

namespace {

using shelltest::Arguments;

class StartTest : public shelltest::ShellFixture {};

TEST_F(StartTest, AValidArgumentShowsTheUserInTheCaption) {
  Arguments args({"allotrace", kLaunch});
  QString caption;
  bool shown = false;
  int stateAtStart = 0;
  bool previewReportsProgress = false;
  EXPECT_EQ(AllotraceMain(args.argc(), args.argv(), Options([&](TFrmMain& w) {
              previewReportsProgress = FrmPrintPreview && ProgressDlg && FrmPrintPreview->Progress == ProgressDlg;
              caption = w.windowTitle();
              shown = w.isVisible();
              stateAtStart = w.ViewState();
              fakes.post.drain();
              shown = shown && w.isVisible();
            })),
            0);
  EXPECT_EQ(caption, "Allotrace V1.2.6 - alice");
  EXPECT_TRUE(shown);
  EXPECT_EQ(stateAtStart, -1);
  EXPECT_TRUE(previewReportsProgress);  // the one preview lives for the run
  EXPECT_EQ(FragConfig.LaunchServiceAddress, "http://lab.example:8080/");
  EXPECT_EQ(FragConfig.LaunchSpecies, "human");
  EXPECT_EQ(args.at(1), "x:alice:**:aHR0cDovL2xhYi5leGFtcGxlOjgwODAv:human");
  EXPECT_EQ(FrmMain, nullptr);
  EXPECT_EQ(ProgressDlg, nullptr);
  EXPECT_EQ(FrmPrintPreview, nullptr);
}

TEST_F(StartTest, FourFieldsCloseTheWindowAndEndWithZero) {
  struct Counting : ClPanelSynchronizer {
    int calls = 0;
    int SynchronizePanels() override { return ++calls, -3; }
  } sync;
  ClPanelSynchronizer* old = SetPanelSynchronizer(&sync);
  Arguments args({"allotrace", "x:alice:pw:aHR0cDovL2g="});
  bool visibleAfter = true;
  QString caption;
  EXPECT_EQ(AllotraceMain(args.argc(), args.argv(), Options([&](TFrmMain& w) {
              fakes.post.drain();
              visibleAfter = w.isVisible();
              caption = w.windowTitle();
            })),
            0);
  SetPanelSynchronizer(old);
  EXPECT_FALSE(visibleAfter);
  EXPECT_EQ(caption, "Allotrace V1.2.6");
  EXPECT_EQ(sync.calls, 0) << "nothing is downloaded for a malformed launch";
  EXPECT_TRUE(fakes.messages.calls.empty()) << "nothing is reported";
}

TEST_F(StartTest, APanelDownloadFailureOnlyWarns) {
  struct Failing : ClPanelSynchronizer {
    int SynchronizePanels() override { return -2; }
  } sync;
  ClPanelSynchronizer* old = SetPanelSynchronizer(&sync);
  Arguments args({"allotrace", kLaunch});
  bool visible = false;
  size_t beforePaint = 0;
  AllotraceMain(args.argc(), args.argv(), Options([&](TFrmMain& w) {
                  visible = w.isVisible();
                  fakes.post.drain();
                  beforePaint = fakes.messages.calls.size();
                  // The download waits for the window's first paint.
                  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
                  fakes.post.drain();
                }));
  SetPanelSynchronizer(old);
  EXPECT_TRUE(visible);
  EXPECT_EQ(beforePaint, 0u) << "no warning over an unpainted window";
  ASSERT_EQ(fakes.messages.calls.size(), 1u);
  EXPECT_EQ(fakes.messages.calls[0].text,
            "Synchronize panel failed!\nSome error occurred while panel insertion and deletion.");
  EXPECT_EQ(fakes.messages.calls[0].caption, "Warning");
  EXPECT_EQ(fakes.messages.calls[0].flags, MsgBox::kOk | MsgBox::kIconWarning);
}

// The processed Identifiler plate, written by the project's own code, given as the second
// argument: it opens at step 1 and saves under a new name byte for byte the same.
TEST_F(StartTest, TheIdentifilerProjectOpensProcessedAndSavesIdentically) {
  const std::string plate = home.Home() + "/identifiler.KVF";
  const std::string copy = home.Home() + "/identifiler copy.KVF";
  ASSERT_NO_FATAL_FAILURE(shelltest::WriteIdentifilerProject(plate));
  Arguments args({"allotrace", kLaunch, plate});
  int state = -2, samples = 0;
  QString caption;
  bool saved = false, closed = false;
  fakes.files.answerSave(copy);
  AllotraceMain(args.argc(), args.argv(), Options([&](TFrmMain& w) {
    state = w.ViewState();
    caption = w.windowTitle();
    if (ClProjectNavigator* navigator = w.CurrentNavigator()) samples = navigator->Project.Samples.GetCount();
    saved = w.SaveProject();
    closed = w.close();
  }));
  EXPECT_EQ(state, 1);
  EXPECT_EQ(samples, 11);
  EXPECT_EQ(caption, "Allotrace V1.2.6 - alice - identifiler.KVF");
  ASSERT_TRUE(saved);
  EXPECT_TRUE(closed) << "a saved project closes without a question";
  ASSERT_EQ(fakes.files.saveCalls.size(), 1u);
  EXPECT_EQ(fakes.files.saveCalls[0].fileName, "identifiler.KVF");
  const std::vector<uint8_t> original = testsupport::ReadBytes(plate), written = testsupport::ReadBytes(copy);
  ASSERT_GT(original.size(), 100000u);
  EXPECT_TRUE(original == written) << "sizes " << original.size() << " and " << written.size();
  EXPECT_EQ(FragConfig.RecentProject.back(), copy);
}

// A project the user made read-only is refused with its name, and the dialog opens again for
// another name.
TEST_F(StartTest, AReadOnlyProjectIsNotReplaced) {
  const std::string plate = home.Home() + "/p.kfp";
  const std::string other = home.Home() + "/q.kfp";
  ASSERT_NO_FATAL_FAILURE(shelltest::WriteIdentifilerProject(plate));
  const std::vector<uint8_t> original = testsupport::ReadBytes(plate);
  ASSERT_EQ(chmod(plate.c_str(), 0444), 0);
  Arguments args({"allotrace", kLaunch, plate});
  bool saved = false;
  fakes.files.answerSave(plate);
  fakes.files.answerSave(other);
  AllotraceMain(args.argc(), args.argv(), Options([&](TFrmMain& w) {
    saved = w.SaveProject();
    w.close();
  }));
  EXPECT_TRUE(saved);
  EXPECT_EQ(fakes.files.saveCalls.size(), 2u);
  EXPECT_TRUE(testsupport::ReadBytes(plate) == original);
  EXPECT_EQ(std::filesystem::status(plate).permissions() & std::filesystem::perms::all,
            std::filesystem::perms(0444));
  EXPECT_TRUE(testsupport::ReadBytes(other) == original);
  bool named = false;
  for (const auto& call : fakes.messages.calls) named |= call.text == "Cannot write to file " + plate + "!";
  EXPECT_TRUE(named);
}

bool Contains(const std::string& haystack, const std::string& needle) {
  return haystack.find(needle) != std::string::npos;
}

// Every text the windows of the running program show.
std::string WindowTexts() {
  std::string all;
  for (QWidget* widget : QApplication::allWidgets()) {
    all += widget->windowTitle().toStdString() + "\n";
    if (auto* label = qobject_cast<QLabel*>(widget)) all += label->text().toStdString() + "\n";
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) all += button->text().toStdString() + "\n";
    if (auto* edit = qobject_cast<QTextEdit*>(widget)) all += edit->toPlainText().toStdString() + "\n";
    if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) all += plain->toPlainText().toStdString() + "\n";
    for (QAction* action : widget->actions()) all += action->text().toStdString() + "\n";
  }
  return all;
}

TEST_F(StartTest, TheCredentialLeavesNoTraceOfTheRun) {
  const std::string marker = "CredMarker-q7Z";
  const std::string plate = home.Home() + "/plate.KVF";
  // The log starts anew in this test's home.
  ClLogManager::Destroy();
  ASSERT_NO_FATAL_FAILURE(shelltest::WriteIdentifilerProject(plate));
  Arguments args({"allotrace", "x:alice:" + marker + ":aHR0cDovL2g=:human:extra", plate});
  std::string texts;
  bool credentialKnown = false;
  fakes.files.answerSave(home.Home() + "/saved.KVF");
  runner.accept();
  AllotraceMain(args.argc(), args.argv(), Options([&](TFrmMain& w) {
    credentialKnown = FragConfig.LaunchCredential == marker;
    // Whatever tries to log or show it meets the mask.
    ClLogManager::Instance()->Log("Login", ("credential " + FragConfig.LaunchCredential).c_str());
    ShowMessageBox("refused: " + FragConfig.LaunchCredential, "Error", MsgBox::kOk);
    w.EditProjectComments();
    texts = WindowTexts();
    ASSERT_TRUE(w.SaveProject());
    w.close();
  }));
  const std::string logPath = ClLogManager::LogFilePath();
  ClLogManager::Destroy();
  EXPECT_TRUE(credentialKnown) << "the database client still gets it";
  EXPECT_FALSE(Contains(texts, marker));
  ASSERT_FALSE(fakes.messages.calls.empty());
  for (const auto& call : fakes.messages.calls) EXPECT_FALSE(Contains(call.text, marker)) << call.text;
  EXPECT_EQ(fakes.messages.calls.back().text, "refused: ***");
  const std::string log = testsupport::ReadText(logPath);
  EXPECT_TRUE(Contains(log, "credential ***"));
  EXPECT_FALSE(Contains(log, marker));
  const std::string ini = testsupport::ReadText(ClFragConfig::IniFilePath());
  EXPECT_TRUE(Contains(ini, "RecentProject1"));
  EXPECT_FALSE(Contains(ini, marker));
  const std::vector<uint8_t> saved = testsupport::ReadBytes(home.Home() + "/saved.KVF");
  ASSERT_FALSE(saved.empty());
  EXPECT_FALSE(Contains(std::string(saved.begin(), saved.end()), marker));
  EXPECT_FALSE(Contains(args.bytes(), marker));
  EXPECT_FALSE(Contains(testsupport::ReadText("/proc/self/cmdline"), marker));
}

// The start turns core dumps off before anything else: a crash must not write out the
// credential the process holds, in any build type.
TEST_F(StartTest, TheStartTurnsCoreDumpsOff) {
  Arguments args({"allotrace", kLaunch});
  rlimit core{RLIM_INFINITY, RLIM_INFINITY};
  int dumpable = -1;
  AllotraceMain(args.argc(), args.argv(), Options([&](TFrmMain&) {
    ::getrlimit(RLIMIT_CORE, &core);
    dumpable = ::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0);
  }));
  EXPECT_EQ(core.rlim_cur, 0u);
  EXPECT_EQ(core.rlim_max, 0u);
  EXPECT_EQ(dumpable, 0);
}

// The windows a first open builds take their memory from a heap hinted for huge pages: each fault
// that one saves costs 5-15 us on a virtual machine.
TEST_F(StartTest, TheStartHintsTheHeapForHugePages) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's allocator keeps its own heap";
#else
  Arguments args({"allotrace", kLaunch});
  bool hinted = false;
  std::string flags;
  AllotraceMain(args.argc(), args.argv(), Options([&](TFrmMain&) {
    void* block = std::malloc(size_t(2) << 20);
    std::memset(block, 1, size_t(2) << 20);
    hinted = testsupport::HintedForHugePages(block);
    flags = testsupport::VmFlagsOf(block);
    std::free(block);
  }));
  if (!testsupport::KernelTakesHugePageHints()) GTEST_SKIP() << "this kernel has no transparent huge pages";
  EXPECT_TRUE(hinted) << flags;
#endif
}

// ---- The built program as a child process.

class ChildProgram {
 public:
  ChildProgram(const std::string& home, const std::vector<std::string>& args) {
    for (const char* sub : {"/config", "/data", "/runtime"}) mkdir((home + sub).c_str(), 0700);
    env_ = {"HOME=" + home, "XDG_CONFIG_HOME=" + home + "/config", "XDG_DATA_HOME=" + home + "/data",
            "XDG_RUNTIME_DIR=" + home + "/runtime", "QT_QPA_PLATFORM=offscreen", "LANG=C.UTF-8"};
    args_.push_back(ALLOTRACE_PROGRAM);
    args_.insert(args_.end(), args.begin(), args.end());
    std::vector<char*> argv, envp;
    for (std::string& a : args_) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : env_) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
      execve(argv[0], argv.data(), envp.data());
      _exit(127);
    }
  }
  ~ChildProgram() {
    if (running()) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  pid_t pid() const { return pid_; }
  bool running() const { return pid_ > 0 && !exited_; }
  std::string cmdline() const { return testsupport::ReadText("/proc/" + std::to_string(pid_) + "/cmdline"); }
  // The exit status, or -1 when the program is still running after timeoutMs.
  int wait(int timeoutMs) {
    for (int waited = 0; waited <= timeoutMs; waited += 20) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
  }
  void terminate() {
    kill(pid_, SIGTERM);
    wait(10000);
  }

 private:
  std::vector<std::string> env_, args_;
  pid_t pid_ = -1;
  bool exited_ = false;
};

TEST(StartProgram, FourFieldsEndTheProgramWithExitCodeZero) {
  testsupport::TempDir home;
  ChildProgram program(home.Path(), {"x:alice:pw:aHR0cDovL2g="});
  EXPECT_EQ(program.wait(30000), 0);
}

// Seen from outside, the running program has a core limit of 0 that it cannot raise again.
TEST(StartProgram, TheRunningProgramCanWriteNoCore) {
  testsupport::TempDir home;
  // No service address: the start downloads nothing.
  ChildProgram program(home.Path(), {"x:alice:pw::human"});
  const std::regex none("\nMax core file size +0 +0 ");
  std::string limits;
  for (int waited = 0; waited < 15000; waited += 10) {
    // Right after the fork the child is still this test; the program's own start comes after.
    limits = testsupport::ReadText("/proc/" + std::to_string(program.pid()) + "/limits");
    if (Contains(program.cmdline(), "x:alice:") && std::regex_search(limits, none)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(std::regex_search(limits, none)) << limits;
  EXPECT_EQ(program.wait(0), -1) << "still running: the window is up";
  program.terminate();
}

TEST(StartProgram, TheCredentialLeavesTheCommandLine) {
  testsupport::TempDir home;
  const std::string marker = "CredMarker-k3Y";
  ChildProgram program(home.Path(), {"x:alice:" + marker + ":aHR0cDovL2g=:human"});
  // The program rewrites its arguments first thing; wait until it has.
  std::string line;
  for (int waited = 0; waited < 15000; waited += 10) {
    line = program.cmdline();
    // Right after the fork the child still shows this test's own command line.
    if (Contains(line, "x:alice:") && !Contains(line, marker)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(Contains(line, "x:alice:***:aHR0cDovL2g=:human")) << line;
  for (int i = 0; i < 20; ++i) {
    EXPECT_FALSE(Contains(program.cmdline(), marker));
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  EXPECT_EQ(program.wait(0), -1) << "still running: the window is up";
  program.terminate();
}

}  // namespace
