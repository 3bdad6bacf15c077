// ModalProgressTest.cpp: progress windows shown while a modal dialog runs, met as a user meets
// them in the real program on an X server: the command chosen from the main window's menu, the
// dialog in its real exec, clicks, keys and the title bar's close through the window system.
// Each progress window must take input, its Cancel must work, and the dialog behind it and the
// main window must take input again once it has closed.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include <QToolBar>

#include <atomic>
#include <filesystem>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "editors/RunSizeCalibration.h"
#include "editors/TCalibrationDlg.h"
#include "printing/TFormFileTranProcess.h"
#include "printing/TFormFileTransfer.h"
#include "printing/headless/TransferFiles.h"
#include "shell/ShellTestSupport.h"
#include "shell/TFrmMain.h"
#include "shell/TProgressDlg.h"
#include "testsupport/upload/ScriptedService.h"
#include "testsupport/upload/UploadTestSupport.h"
#include "upload/TDlgSubmit2Database.h"
#include "shell/headless/PanelSync.h"
#include "ui/qt/qt_post.h"
#include "testsupport/ui/real_input.h"
#include "testsupport/ui/screenshot.h"
#include "testsupport/ui/window_system.h"

namespace {

using A = En_MainAction;
namespace rt = ui::testing;

// Each test goes through Start, which runs the program's own AllotraceMain and hands the exposed
// main window to the test's drive function. Handlers for a window are armed with rt::whenShown or
// rt::when before the action that opens it, because that action may not return until the window
// has closed. Results are copied into locals of the test and checked once the modal loops, or the
// whole program run, have ended.
class ModalProgressTest : public shelltest::ShellFixture {
 protected:
  void SetUp() override {
    if (!rt::HasWindowSystem()) GTEST_SKIP() << "needs an X display: run under xvfb-run";
  }
  // The real start on this launch argument (and project); drive runs with the main window shown.
  void Start(const std::string& launch, const std::function<void(TFrmMain&)>& drive, const std::string& project = "") {
    std::vector<std::string> arguments = {"allotrace", launch};
    if (!project.empty()) arguments.push_back(project);
    shelltest::Arguments args(arguments);
    // A failed ASSERT in this lambda leaves only the lambda: drive is then skipped, but
    // AllotraceMain and the test go on.
    AllotraceMain(args.argc(), args.argv(), Options([&](TFrmMain& main) {
                    main.setGeometry(60, 40, 1000, 700);
                    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
                    drive(main);
                    // A project the test has changed must not count as modified when the program
                    // ends. There is no navigator when no project is open, hence the null check.
                    if (ClProjectNavigator* navigator = main.CurrentNavigator()) navigator->Project.IsModified = false;
                  }));
  }
  // Fails the test if the saved picture is blank, so a window that is visible but not yet painted
  // is noticed.
  static void Shot(QWidget* window, const std::string& name) {
    EXPECT_TRUE(rt::isNonBlankPng(rt::shotImage(window->grab().toImage(), "xvfb/" + name)));
  }

  rt::RealDialogs dialogs;
  ui::QtPost post;
  // Holds a pointer to post, so it must stay declared after it: members are destroyed in reverse
  // order, and the services go before the object they point to.
  ui::ScopedServices realPosts{ui::Services{nullptr, nullptr, nullptr, nullptr, &post, nullptr, nullptr, nullptr}};
};

TEST_F(ModalProgressTest, FileConversionProgressWindowClosesAndGivesTheWindowsBack) {
  testsupport::TempDir dir;
  const std::string good = dir / "curves.txt";
  testsupport::WriteText(good, printtest::XyText(12, 2, 60));
  const std::string bad = dir / "notes.txt";
  testsupport::WriteText(bad, "A melting curve was to be here.\n");
  // The rows pair a file with a way of closing, so that OK, the title bar and Escape each have to
  // give the windows back.
  const struct {
    const char* name;
    std::string file;
    std::function<void(TFormFileTranProcess*)> close;
  } rows[] = {
      {"a good file, closed with OK", good, [](TFormFileTranProcess* p) { rt::click(p->btnOk); }},
      {"a good file, closed from the title bar", good, [](TFormFileTranProcess* p) { rt::closeFromTitleBar(p); }},
      {"a bad file, closed with Escape", bad, [](TFormFileTranProcess* p) { rt::key(p, Qt::Key_Escape); }},
  };
  Start(kLaunch, [&](TFrmMain& main) {
    for (const auto& row : rows) {
      SCOPED_TRACE(row.name);
      // Set only at the end of the handler. An ASSERT that fails in there returns from the handler
      // alone, and this flag, still false, then fails the row from outside.
      bool reached = false;
      rt::whenShown("File Conversion", [&](QWidget* window) {
        auto* conversion = static_cast<TFormFileTransfer*>(window);
        TFormFileTranProcess* progress = conversion->ProcessForm();
        // The chooser's answer must be in place before the click, since the load asks for the file
        // while the click is being handled.
        fakes.files.answerOpen({row.file});
        rt::click(conversion->btnLoadFileXY);
        ASSERT_TRUE(rt::waitUntil([&] { return progress->isVisible(); }, "the progress window shown"));
        EXPECT_TRUE(rt::takesInput(progress->btnOk)) << "the progress window must take input";
        EXPECT_FALSE(rt::takesInput(conversion->btnLoadFileXY)) << "the conversion window waits for it";
        if (row.file == good) Shot(progress, "file_conversion_progress");
        row.close(progress);
        ASSERT_TRUE(rt::waitUntil([&] { return !progress->isVisible(); }, "the progress window closed"));
        // Waited for rather than tested once, since input may come back to the window a little
        // after the progress window has gone.
        EXPECT_TRUE(rt::waitUntil([&] { return rt::takesInput(conversion->btnLoadFileXY); },
                                  "the conversion window taking input again"));
        // Both good rows expect 2 entries, so the second must not find the samples of the first
        // still listed. The bad file has no count to check.
        if (row.file == good) {
          EXPECT_EQ(conversion->lvSampleList->topLevelItemCount(), 2);
          Shot(conversion, "file_conversion_after_load");
        }
        reached = true;
        rt::closeFromTitleBar(conversion);
      });
      // The command's menu item is hidden (the main window's table says so): its action runs it.
      rt::runModal([&] { main.Action(A::FileConversion)->trigger(); });
      EXPECT_TRUE(reached);
      EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
      EXPECT_TRUE(rt::takesInput(main.menuBar())) << "the main window must be usable";
    }
  });
  EXPECT_NE(fakes.messages.calls.size(), 0u) << "the bad file was refused with a message";
}

// A launch argument of five fields whose address field is empty, as the run script gives it.
TEST_F(ModalProgressTest, AStartWithoutAServiceAddressDownloadsNothingAndSaysNothing) {
  // Takes the place of the panel download and notes how often it was called and whether the main
  // window was already on screen by then. Its result of -3 is followed by the failure message
  // checked below.
  struct Recording : ClPanelSynchronizer {
    int calls = 0;
    bool mainWindowExposed = false;
    int SynchronizePanels() override {
      ++calls;
      // The checks run from left to right: the main window may not exist yet, and a widget has no
      // window handle until its native window is created.
      mainWindowExposed = FrmMain && FrmMain->windowHandle() && FrmMain->windowHandle()->isExposed();
      return -3;
    }
  };
  const struct {
    const char* name;
    std::string launch;
    int calls;
    size_t messages;
  } rows[] = {
      {"no address", "x:alice:pw::human", 0, 0},
      {"an address that cannot be reached", kLaunch, 1, 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The fakes live as long as the test, so without this the second row would also count the
    // messages of the first.
    fakes.messages.calls.clear();
    Recording sync;
    // The old synchronizer is put back after Start, because sync dies at the end of each turn of
    // the loop and its pointer must not stay registered.
    ClPanelSynchronizer* old = SetPanelSynchronizer(&sync);
    // In the row without an address, sync.calls >= 0 holds from the outset, so it is the empty
    // post queue that gives an unwanted download the chance to show itself before the checks.
    Start(row.launch, [&](TFrmMain& main) {
      // Painted, and every call posted meanwhile has had its turn.
      EXPECT_TRUE(rt::waitUntil(
          [&] { return main.windowHandle()->isExposed() && post.pending() == 0 && sync.calls >= row.calls; },
          "the start settled"));
      EXPECT_TRUE(rt::takesInput(main.menuBar()));
      EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
      if (row.calls == 0) Shot(&main, "start_without_address");
    });
    SetPanelSynchronizer(old);
    EXPECT_EQ(sync.calls, row.calls);
    if (row.calls > 0) {
      EXPECT_TRUE(sync.mainWindowExposed) << "the download waits for the painted window";
    }
    // An ASSERT, because the text of calls[0] is read next and the list must not be empty then.
    ASSERT_EQ(fakes.messages.calls.size(), row.messages);
    if (row.messages > 0) {
      EXPECT_EQ(fakes.messages.calls[0].text, "Synchronize panel failed!\nServer Fails to be connected.");
    }
  }
}

// The slow service answers each marker-image request after a pause; Cancel pressed while the
// images go stops the upload before the next sample.
TEST_F(ModalProgressTest, SubmitCancelStopsTheUploadAndGivesTheDialogBack) {
  const std::string plate = home.Home() + "/plate.KVF";
  ASSERT_NO_FATAL_FAILURE(shelltest::WriteUploadableProject(plate));
  // Atomic, so that the service may count from a thread of its own while the test reads the
  // number.
  std::atomic<int> imageRequests{0};
  testsupport::ScriptedService service({.images = [&](const std::vector<testsupport::GenoImageCopy>& images) {
    // Counted before the pause, so a request still being answered when Cancel is pressed is
    // already in the number.
    ++imageRequests;
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    testsupport::ServiceReply reply;
    // The reply carries one code for each image of the request, so its length follows the
    // request's.
    reply.codes.assign(images.size(), 0);
    return reply;
  }});
  ASSERT_NE(service.Port(), 0);
  testsupport::ShortTimeouts timeouts(5);
  // The launch argument is split at colons and an address contains some itself, so it travels as
  // Base64, whose alphabet has none. The fields are then x, alice, pw, the encoded address and
  // human.
  const std::string launch =
      "x:alice:pw:" + QByteArray::fromStdString(service.Url()).toBase64().toStdString() + ":human";
  // Start values that fail the checks at the end: if the cancel handler never runs, -1 is not at
  // least 1 and 0 is not -1.
  int requestsAtCancel = -1, statusAfterCancel = 0;
  std::string lastLines;
  Start(
      launch,
      [&](TFrmMain& main) {
        ASSERT_NE(main.CurrentNavigator(), nullptr);
        bool reached = false;
        rt::whenShown("Submit Data to Database", [&](QWidget* window) {
          auto* submit = static_cast<TDlgSubmit2Database*>(window);
          Shot(submit, "submit_dialog");
          // Armed before the click on BitBtn1, which returns only when the upload is over and its
          // progress window closed. Waiting for one request makes sure that the cancel meets an
          // upload under way.
          rt::when([&] { return ProgressDlg->isVisible() && imageRequests >= 1; },
                   [&] {
                     EXPECT_TRUE(rt::takesInput(ProgressDlg->btnCancel)) << "the progress window must take input";
                     EXPECT_FALSE(rt::takesInput(submit->BitBtn1)) << "the submit dialog waits for it";
                     Shot(ProgressDlg, "submit_progress_running");
                     rt::click(ProgressDlg->btnCancel);
                     // Read straight after the click and compared with the final count: if 3
                     // requests had arrived by now, 3 must still be the number when the program
                     // has ended.
                     requestsAtCancel = imageRequests;
                     statusAfterCancel = ProgressDlg->GetStatus();
                     // The finished window stays for reading, modal, until its Ok.
                     rt::when(shelltest::FinishedProgressStands,
                              [&] {
                                // Taken while the finished window still stands, for the check
                                // after the program has ended.
                                lastLines = ProgressDlg->EventsText().toStdString();
                                EXPECT_TRUE(rt::takesInput(ProgressDlg->btnCancel));
                                Shot(ProgressDlg, "submit_progress_cancelled");
                                // The same button that cancelled the run now closes the finished
                                // window.
                                rt::click(ProgressDlg->btnCancel);
                              },
                              "the finished progress window", 20000);
                   },
                   "a marker image sent", 20000);
          rt::click(submit->BitBtn1);
          EXPECT_FALSE(ProgressDlg->isVisible());
          EXPECT_TRUE(rt::waitUntil([&] { return rt::takesInput(submit->BitBtn2); }, "the submit dialog taking input"));
          reached = true;
          rt::click(submit->BitBtn2);
        });
        // The limit of 60 seconds leaves room for both inner waits of 20 seconds, one after the
        // other.
        rt::runModal([&] { EXPECT_EQ(rt::chooseMenuCommand(&main, main.Action(A::UploadData)), ""); }, 60000);
        EXPECT_TRUE(reached);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_TRUE(rt::takesInput(main.menuBar())) << "the main window must be usable";
      },
      plate);
  EXPECT_EQ(statusAfterCancel, -1);
  EXPECT_GE(requestsAtCancel, 1);
  EXPECT_EQ(imageRequests, requestsAtCancel) << "no sample is sent after the cancel";
  // The equality above would also hold if every image had gone out before the cancel; this bound
  // rules that out.
  EXPECT_LT(imageRequests, 11) << "the cancel came before the last sample";
  EXPECT_NE(lastLines.find("User canceled"), std::string::npos) << lastLines;
}

// The calibration dialog saves the charts of the plate as pages; its progress window shows the
// charts going by, and Cancel stops before the next chart, leaving only whole pages.
TEST_F(ModalProgressTest, CalibrationImageSaveShowsProgressAndCancels) {
  const std::string plate = home.Home() + "/plate.KVF";
  ASSERT_NO_FATAL_FAILURE(shelltest::WriteIdentifilerProject(plate));
  testsupport::TempDir dir;
  int statusAfterCancel = 0;
  bool progressShown = false;
  std::string events;
  Start(
      kLaunch,
      [&](TFrmMain& main) {
        ASSERT_NE(main.CurrentNavigator(), nullptr);
        bool reached = false;
        rt::whenShown("Calibration Charts", [&](QWidget* window) {
          auto* calibration = static_cast<TCalibrationDlg*>(window);
          // One page per chart row, so that the save takes several steps.
          calibration->MaxImageMegabytes = 1;
          fakes.files.answerSave(dir / "cal.png");
          // Visibility alone could be met before any chart was begun, so the handler also waits
          // for the "Processing" text and cancels in the middle of the work.
          rt::when([&] { return ProgressDlg->isVisible() && ProgressDlg->EventsText().contains("Processing"); },
                   [&] {
                     progressShown = true;
                     EXPECT_TRUE(rt::takesInput(ProgressDlg->btnCancel)) << "the progress window must take input";
                     Shot(ProgressDlg, "calibration_images_progress");
                     rt::click(ProgressDlg->btnCancel);
                     statusAfterCancel = ProgressDlg->GetStatus();
                   },
                   "the progress window showing the charts", 20000);
          // The save runs within this click, so the cancel handler has done its part by the time
          // the next line is reached.
          rt::click(calibration->ToolBar1->widgetForAction(calibration->tbtnImageSave));
          EXPECT_FALSE(ProgressDlg->isVisible());
          // The event text outlives the closing of the progress window and can be read here.
          events = ProgressDlg->EventsText().toStdString();
          EXPECT_TRUE(rt::waitUntil([&] { return rt::takesInput(calibration->ToolBar1); },
                                    "the calibration dialog taking input"));
          reached = true;
          rt::closeFromTitleBar(calibration);
        });
        rt::runModal([&] {
          // Called directly instead of through a menu, but inside runModal, so that the handler
          // armed above can work while the dialog's loop runs.
          RunSizeCalibration(&main, &main.CurrentNavigator()->Project.Samples, {}, ProgressDlg);
        });
        EXPECT_TRUE(reached);
        EXPECT_TRUE(rt::takesInput(main.menuBar())) << "the main window must be usable";
      },
      plate);
  EXPECT_TRUE(progressShown);
  EXPECT_EQ(statusAfterCancel, -1);
  // A cancelled save must not report success, neither in a message nor, as checked below, in the
  // event text.
  for (const auto& call : fakes.messages.calls) EXPECT_NE(call.text, "Saved Successfully!");
  EXPECT_NE(events.find("User canceled"), std::string::npos) << events;
  EXPECT_EQ(events.find("All Done!"), std::string::npos) << events;
  // QImage is null when a file cannot be decoded, so a page cut off halfway fails here. An empty
  // folder passes, since the cancel may come before the first page is written.
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
    EXPECT_FALSE(QImage(QString::fromStdString(entry.path().string())).isNull()) << "a whole page: " << entry.path();
}

}  // namespace
