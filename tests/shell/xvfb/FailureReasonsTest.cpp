// FailureReasonsTest.cpp: what the real program tells the user on a real X screen when a step
// fails, each row reached as a user reaches it (menus, buttons, keys and message boxes through
// the window system) and each expecting the reason in the words of the cause: refused project
// files and their log lines, a run file that cannot be loaded, a pull-up matrix file, the size
// standard "NONE", a sample sized below the fair range and the panel editor's refusal of it,
// F1 without a program for PDF files, report pages exported to a folder that does not exist,
// the panel download's HTTP error at start, and an upload to a service that never answers (the
// request taken and left, a connect or a TLS handshake never completed, a trickle): Cancel, the
// time-out and the question that follows it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QWindow>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <iostream>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "charts/TDlg_RevPullUp.h"
#include "core/ClLogManager.h"
#include "editors/TPanelManagerDlg.h"
#include "panels/ClSizeManager.h"
#include "shell/PanelManagerWiring.h"
#include "shell/ShellTestSupport.h"
#include "shell/SizeManagerWiring.h"
#include "shell/TFrmMain.h"
#include "shell/TProgressDlg.h"
#include "shell/headless/HelpManual.h"
#include "testsupport/upload/CannedHttpServer.h"
#include "testsupport/upload/StalledService.h"
#include "testsupport/upload/ScriptedService.h"
#include "testsupport/upload/UploadTestSupport.h"
#include "ui/qt/qt_messages.h"
#include "ui/qt/qt_post.h"
#include "testsupport/ui/real_input.h"
#include "testsupport/ui/screenshot.h"
#include "testsupport/ui/window_system.h"
#include "upload/TDlgSubmit2Database.h"
#include "upload/headless/ServiceCall.h"
#include "upload/headless/ServiceProxy.h"
#include "upload/headless/UploadValues.h"

namespace failurereasons {

using A = En_MainAction;
namespace rt = ui::testing;

// The program's real message boxes, each text kept as the program passed it.
class SeenMessages : public ui::Messages {
 public:
  int show(const std::string& text, const std::string& caption, int flags) override {
    texts.push_back(text);
    return real_.show(text, caption, flags);
  }
  std::vector<std::string> texts;

 private:
  ui::QtMessages real_;
};

// The shown button of window whose text, without its mnemonic, is text.
QAbstractButton* ButtonOf(QWidget* window, const QString& text) {
  for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
    if (button->isVisible() && button->text().remove('&').trimmed().compare(text, Qt::CaseInsensitive) == 0)
      return button;
  return nullptr;
}

QMessageBox* ShownBox() {
  auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  return box && box->windowHandle() && box->windowHandle()->isExposed() ? box : nullptr;
}

// What the X server shows where window stands is the window as it paints itself now: it is on
// top and painted. The screen's picture is written for review.
bool ShowsOnScreen(QWidget* window, const std::string& shot) {
  const QImage own = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QPoint at = window->mapToGlobal(QPoint(0, 0));
  const QImage screen = QGuiApplication::primaryScreen()
                            ->grabWindow(0, at.x(), at.y(), window->width(), window->height())
                            .toImage()
                            .convertToFormat(QImage::Format_RGB32);
  EXPECT_TRUE(rt::isNonBlankPng(rt::shotImage(screen, shot)));
  if (own.size() != screen.size()) return false;
  qint64 same = 0;
  for (int y = 0; y < own.height(); ++y)
    for (int x = 0; x < own.width(); ++x) same += own.pixel(x, y) == screen.pixel(x, y);
  // The caret may blink between the two pictures.
  return same >= qint64(own.width()) * own.height() * 98 / 100;
}

// The lines of the progress window's text that begin with start, "" when none does.
std::string LineStarting(const std::string& lines, const std::string& start) {
  std::istringstream in(lines);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(start, 0) == 0) return line;
  return "";
}

// A gate the scripted service waits at until the test opens it (or 20 s pass).
class Gate {
 public:
  void Wait() {
    std::unique_lock lock(mutex_);
    open_.wait_for(lock, std::chrono::seconds(20), [this] { return isOpen_; });
  }
  void Open() {
    std::lock_guard lock(mutex_);
    isOpen_ = true;
    open_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable open_;
  bool isOpen_ = false;
};

class FailureReasonsTest : public shelltest::ShellFixture {
 protected:
  void SetUp() override {
    if (!rt::HasWindowSystem()) GTEST_SKIP() << "needs an X display: run under xvfb-run";
  }
  void TearDown() override { SetServiceTimeouts(savedTimeouts_); }

  // The real program on this launch argument (and project); drive runs with the window shown.
  void Start(const std::string& launch, const std::function<void(TFrmMain&)>& drive, const std::string& project = "") {
    std::vector<std::string> arguments = {"allotrace", launch};
    if (!project.empty()) arguments.push_back(project);
    shelltest::Arguments args(arguments);
    StartOptions options = Options([&](TFrmMain& main) {
      main.setGeometry(60, 40, 1000, 700);
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
      drive(main);
      if (ClProjectNavigator* navigator = main.CurrentNavigator()) navigator->Project.IsModified = false;
    });
    options.forms.panelManager = [] { return MakePanelManager(); };
    options.forms.sizeManager = [] { return MakeSizeManager(); };
    AllotraceMain(args.argc(), args.argv(), options);
  }

  // The next message box: its text (as the program passed it) into told, then a click on button.
  void AnswerNextBox(const QString& button, std::string& told, const std::function<void()>& first = {}) {
    rt::when([] { return ShownBox() != nullptr; },
             [this, button, &told, first] {
               told = boxes.texts.empty() ? ShownBox()->text().toStdString() : boxes.texts.back();
               rt::shotImage(ShownBox()->grab().toImage(),
                             std::string("xvfb/failure_") +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_box_" +
                                 std::to_string(boxes.texts.size()));
               if (first) first();
               QAbstractButton* b = ButtonOf(ShownBox(), button);
               EXPECT_NE(b, nullptr) << "no " << button.toStdString() << " in \"" << told << "\"";
               if (b) rt::click(b);
             },
             "a message box", 90000);
  }
  // Once the progress window stands finished: its lines into lines, then its "&Ok".
  static void ReadFinishedProgress(std::string& lines, int boundMs = 90000) {
    rt::when(shelltest::FinishedProgressStands,
             [&lines] {
               lines = ProgressDlg->EventsText().toStdString();
               rt::click(ProgressDlg->btnCancel);
             },
             "the finished progress window", boundMs);
  }
  // The command chosen from the menu bar with the mouse; returns when what it ran has closed.
  static void Choose(TFrmMain& main, A action) {
    rt::runModal([&] { EXPECT_EQ(rt::chooseMenuCommand(&main, main.Action(action)), "") << int(action); }, 120000);
  }
  // The entry text of the combo box chosen with the mouse from its open list.
  static void ChooseInCombo(QComboBox* box, const QString& text) {
    ASSERT_NE(box, nullptr);
    const int index = box->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    rt::click(box);
    QAbstractItemView* list = box->view();
    ASSERT_TRUE(rt::waitUntil([list] { return list->isVisible(); }, "the list of " + box->objectName() + " open"));
    const QModelIndex item = list->model()->index(index, box->modelColumn(), box->rootModelIndex());
    list->scrollTo(item);
    QTest::qWait(50);
    rt::click(list->viewport(), list->visualRect(item).center());
    ASSERT_TRUE(rt::waitUntil([box, text] { return box->currentText() == text; }, "\"" + text + "\" chosen"));
  }
  // The Run Wizard's first page as the user fills it, then Next; refused, the wizard is then
  // cancelled, else Next and Ok follow.
  void AnswerRunWizard(const QString& standard, bool refused) {
    rt::whenShown("Run Wizard", [standard, refused](QWidget* wizard) {
      auto* page = wizard->findChild<TTemplateOptionsFrame*>();
      ChooseInCombo(page->cbPanels, "Identifiler_v1");
      ChooseInCombo(page->cbSizeStds, standard);
      ChooseInCombo(page->cbStdColor, "Orange");
      rt::click(ButtonOf(wizard, "Next >>"));
      if (refused) {
        // The refusal's box has come and gone inside that click.
        rt::click(ButtonOf(wizard, "Cancel"));
        return;
      }
      rt::click(ButtonOf(wizard, "Next >>"));
      QAbstractButton* ok = ButtonOf(wizard, "Ok");
      ASSERT_NE(ok, nullptr) << "the wizard's last page";
      rt::click(ok);
    });
  }
  // The text of the log file, flushed first.
  static std::string LogText() {
    ClLogManager::Destroy();
    return testsupport::ReadText(ClLogManager::LogFilePath());
  }
  // The log's line that holds text, "" when none does.
  static std::string LogLineWith(const std::string& text) {
    const std::string log = LogText();
    const size_t at = log.find(text);
    if (at == std::string::npos) return "";
    const size_t end = log.find('\n', at);
    return log.substr(at, end == std::string::npos ? std::string::npos : end - at);
  }

  rt::RealDialogs dialogs;
  ui::QtPost post;
  ui::ScopedServices realPosts{ui::Services{nullptr, nullptr, nullptr, nullptr, &post, nullptr, nullptr, nullptr}};
  SeenMessages boxes;
  ui::ScopedServices realBoxes{ui::Services{&boxes}};
  St_ServiceTimeouts savedTimeouts_ = GetServiceTimeouts();
};

// One start without a service, the rows in the order a new user meets them.
TEST_F(FailureReasonsTest, EachFailureSaysWhyThroughTheMainWindow) {
  const std::string good = testsupport::DataPath("osiris/identifiler-3100/Positive_Control.fsa");
  const std::string empty = home.Home() + "/empty.fsa";
  testsupport::WriteText(empty, "");
  const std::string notes = home.Home() + "/notes.KVF";
  testsupport::WriteText(notes, "A plate of eleven Identifiler runs, sized and called.\n");
  const std::string plate = home.Home() + "/plate.KVF";
  ASSERT_NO_FATAL_FAILURE(shelltest::WriteIdentifilerProject(plate));
  const std::string cut = home.Home() + "/cut.KVF";
  testsupport::WriteText(cut, testsupport::ReadText(plate).substr(0, 200));
  const std::string matrix = home.Home() + "/matrix.txt";
  testsupport::WriteText(matrix, "1 0 0 0 0\n0 1 0 0\n0 0 1 0 0\n0 0 0 1 0\n0 0 0 0 1\n");
  const std::string missingFolder = home.Home() + "/exports/plate 1";
  // A customised standard with three fragments between those these 3100 runs show.
  ClSizeStandard extra;
  ASSERT_EQ(extra.LoadFromFile(std::string(ALLOTRACE_PROGRAM_DIR) + "/SizeStd/GS500_LIZ_75-500.xml"), 1);
  extra.name = "GS500 LIZ extra (75-500)";
  for (float size : {120.0f, 180.0f, 425.0f}) {
    const auto at = std::lower_bound(extra.sizes.begin(), extra.sizes.end(), size);
    extra.flags.insert(extra.flags.begin() + (at - extra.sizes.begin()), 1);
    extra.sizes.insert(at, size);
  }
  extra.comments.clear();
  extra.heights.clear();
  extra.widths.clear();
  AppFolders::EnsureFolder(ClSizeManager::CustomizedFolder());
  ASSERT_TRUE(extra.SaveToFile(ClSizeManager::CustomizedFolder() + "/KVSize_GS500 LIZ extra (75-500).xml"));
  // No program for PDF files: the desktop's launchers are looked for in PATH.
  testsupport::TempDir noPrograms;
  testsupport::ScopedEnv path("PATH", noPrograms.Path());
  testsupport::ScopedEnv browser("BROWSER");

  std::string told;
  const struct {
    const char* name;
    std::function<void(TFrmMain&)> act;  // leaves what the window said in told
    std::string expected;
  } rows[] = {
      {"File > Open Project on a text file",
       [&](TFrmMain& main) {
         fakes.files.answerOpen({notes});
         AnswerNextBox("OK", told);
         Choose(main, A::OpenProject);
       },
       "notes.KVF is not a valid Videdariv project file!"},
      {"the log keeps that refusal with its reason",
       [&](TFrmMain&) { told = LogLineWith("notes.KVF is not a valid"); },
       "notes.KVF is not a valid Videdariv project file! Refused: it does not begin with a project header (\"KFP\")."},
      {"File > Open Project on a project cut to 200 bytes",
       [&](TFrmMain& main) {
         fakes.files.answerOpen({cut});
         AnswerNextBox("OK", told);
         Choose(main, A::OpenProject);
       },
       "cut.KVF is not a valid Videdariv project file!"},
      {"the log keeps that refusal with its reason",
       [&](TFrmMain&) { told = LogLineWith("cut.KVF is not a valid"); },
       "cut.KVF is not a valid Videdariv project file! Refused: its samples cannot be read (the file holds 200 bytes: "
       "cut short or damaged)."},
      {"File > Open Data with an empty run",
       [&](TFrmMain& main) {
         rt::whenShown("Open Data Files", [&](QWidget* dialog) {
           fakes.files.answerOpen({empty, good});
           rt::click(ButtonOf(dialog, "Add..."));
           rt::click(ButtonOf(dialog, "OK"));
         });
         std::string lines;
         ReadFinishedProgress(lines);
         Choose(main, A::OpenData);
         told = LineStarting(lines, "empty.fsa...");
       },
       "empty.fsa...Failed: empty file."},
      {"Manual Pull-up Correction loading a matrix file with a row too short",
       [&](TFrmMain& main) {
         QAction* pullUp = nullptr;
         QWidget* button = nullptr;
         for (QToolBar* bar : main.findChildren<QToolBar*>())
           for (QAction* a : bar->actions())
             if (a->objectName() == "tbRevPullUp" && bar->widgetForAction(a) && bar->widgetForAction(a)->isVisible()) {
               pullUp = a;
               button = bar->widgetForAction(a);
             }
         ASSERT_TRUE(pullUp && button) << "the raw page's tool bar shows the pull-up button";
         rt::whenShown("Pull-up Correction ", [&](QWidget* dialog) {
           fakes.files.answerOpen({matrix});
           AnswerNextBox("OK", told);
           rt::click(ButtonOf(dialog, "Load"));
           rt::click(ButtonOf(dialog, "Cancel"));
         });
         rt::runModal([&] { rt::click(button); });
       },
       "Failed to read matrix from file!\nmatrix.txt: line 2 holds 4 values where 5 are wanted."},
      {"Project > Run with \"NONE\" as size standard",
       [&](TFrmMain& main) {
         AnswerNextBox("OK", told);
         AnswerRunWizard("NONE", true);
         Choose(main, A::Run);
       },
       "Please select a size standard: with \"NONE\" no sample can be sized!"},
      {"Project > Run with a standard of three fragments the run lacks",
       [&](TFrmMain& main) {
         std::string lines;
         AnswerRunWizard("GS500 LIZ extra (75-500)", false);
         ReadFinishedProgress(lines);
         Choose(main, A::Run);
         told = LineStarting(lines, "Positive_Control.fsa...");
       },
       "Positive_Control.fsa...Completed (size score 81; 120, 180, 425 bp not matched)."},
      {"Tools > Panel Editor, that sample double-clicked",
       [&](TFrmMain& main) {
         rt::whenShown("Panel Editor", [&](QWidget* window) {
           auto* dialog = static_cast<TPanelManagerDlg*>(window);
           QTreeWidgetItem* root = dialog->treeSamples->topLevelItem(0);
           QTreeWidgetItem* node = nullptr;
           for (int i = 0; root && i < root->childCount(); ++i)
             if (root->child(i)->text(0) == "Positive_Control.fsa") node = root->child(i);
           ASSERT_NE(node, nullptr) << "the sample's node";
           EXPECT_TRUE(dialog->ShownSamples().empty()) << "a sample below 85 is not overlaid";
           dialog->treeSamples->scrollToItem(node);
           AnswerNextBox("OK", told);
           rt::doubleClick(dialog->treeSamples->viewport(), dialog->treeSamples->visualItemRect(node).center());
           rt::closeFromTitleBar(dialog);
         });
         Choose(main, A::PanelEditor);
       },
       "The size score of sample 'Positive_Control.fsa' is 81, below 85: please check its size calibration first!"},
      {"F1 without a program for PDF files",
       [&](TFrmMain& main) {
         AnswerNextBox("OK", told);
         main.activateWindow();
         ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
         rt::runModal([&] { rt::key(&main, Qt::Key_F1); });
       },
       HelpViewerMissing(HelpManualPath(ALLOTRACE_PROGRAM_DIR))},
      {"Project > Print Report, Preview, Export to File into a folder that does not exist",
       [&](TFrmMain& main) {
         std::string question, lines;
         rt::whenShown("Print Report", [&](QWidget* setup) {
           rt::whenShown("FrmPrintPreview", [&](QWidget* preview) {
             rt::whenShown("DlgExportReportOptions", [&](QWidget* options) {
               auto* folder = options->findChild<QLineEdit*>("edDirectory");
               ASSERT_NE(folder, nullptr);
               rt::click(folder);
               rt::key(folder, Qt::Key_A, Qt::ControlModifier);
               for (const QChar c : QString::fromStdString(missingFolder + "/"))
                 QTest::keyClick(options->windowHandle(), c.toLatin1());
               EXPECT_EQ(folder->text().toStdString(), missingFolder + "/");
               AnswerNextBox("No", question);
               ReadFinishedProgress(lines);
               rt::click(ButtonOf(options, "Ok"));
             });
             rt::click(preview->findChild<QToolButton*>("tbSave"));
             rt::click(preview->findChild<QToolButton*>("btnClose"));
           }, 60000);
           rt::click(setup->findChild<QWidget*>("btnPreview"));
           if (setup->isVisible()) rt::key(setup, Qt::Key_Escape);
         });
         Choose(main, A::PrintReport);
         EXPECT_EQ(question, missingFolder + ": no such folder.\nCreate it?");
         told = LineStarting(lines, "Saving images to ");
       },
       "Saving images to " + missingFolder + "/...Failed: " + missingFolder + ": no such folder."},
  };
  Start("x:alice:pw::human", [&](TFrmMain& main) {
    for (const auto& row : rows) {
      SCOPED_TRACE(row.name);
      told.clear();
      row.act(main);
      EXPECT_EQ(told, row.expected);
      EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
      EXPECT_TRUE(rt::takesInput(main.menuBar())) << "the main window takes input again";
    }
    ASSERT_NE(main.CurrentNavigator(), nullptr);
    EXPECT_EQ(main.CurrentNavigator()->Project.Samples.GetCount(), 1) << "the refusals left the loaded run";
  });
  EXPECT_FALSE(std::filesystem::exists(home.Home() + "/exports")) << "the declined folder was not made";
}

// The panel download at start meets a service that answers with an HTTP error and a fault.
TEST_F(FailureReasonsTest, ThePanelDownloadAtStartNamesTheHttpStatusAndTheFault) {
  const std::string fault = testsupport::CannedHttpServer::Envelope(
      "<SOAP-ENV:Fault><faultcode>SOAP-ENV:Server</faultcode><faultstring>Panel table locked by a backup"
      "</faultstring></SOAP-ENV:Fault>");
  testsupport::CannedHttpServer service("HTTP/1.1 500 Internal Server Error\r\nContent-Type: text/xml; charset=utf-8\r\n"
                                        "Content-Length: " +
                                        std::to_string(fault.size()) + "\r\nConnection: close\r\n\r\n" + fault);
  ASSERT_NE(service.Port(), 0);
  const std::string launch = "x:alice:pw:" + QByteArray::fromStdString(service.Url()).toBase64().toStdString() + ":human";
  std::string told;
  Start(launch, [&](TFrmMain&) {
    AnswerNextBox("OK", told);
    rt::waitUntil([&] { return !told.empty(); }, "the start's warning", 30000);
    rt::waitUntil([] { return QApplication::activeModalWidget() == nullptr; }, "the warning closed");
  });
  EXPECT_EQ(told, "Synchronize panel failed!\nNo valid panel received!\nHTTP 500 from " +
                      ServiceHostName(service.Url()) + ": Panel table locked by a backup.");
}

// "Upload Data to Database" on the saved plate against services that never answer (or not in
// time), at the connection check, the connect, the TLS handshake, the request or the answer:
// the window stays painted and takes input, Cancel gives the finished window back within a
// second of the click, a time-out names itself, and after one the user decides whether the
// remaining samples go. Before, a connect and a handshake ran to their time-outs (10 and 60 s).
TEST_F(FailureReasonsTest, AnUploadToAServiceThatNeverAnswers) {
  const std::string plate = home.Home() + "/plate.KVF";
  ASSERT_NO_FATAL_FAILURE(shelltest::WriteUploadableProject(plate));
  const std::string local = "Failed. Return code = -2, msg = Some local error accurs, please read the log file.";

  struct Outcome {
    std::string url;
    std::vector<std::string> names;  // the progress names of the ticked samples
    std::string lines;
    std::string question;
    qint64 clickToFinishedMs = -1;
    qint64 submitToFinishedMs = -1;
    bool paintedWhileWaiting = false;
  };
  // Submit in the dialog; cancelAtMs > 0 presses Cancel that long after the progress window
  // came up; answer is the button for the time-out's question ("" when none is expected).
  auto submit = [&](TFrmMain& main, const std::string& url, int cancelAtMs, const QString& answer,
                    const std::function<void()>& onQuestion, Outcome& out, const std::string& shot,
                    const char* waiting = "Submiting Genotypes...") {
    out.url = url;
    FragConfig.LaunchServiceAddress = url;
    rt::whenShown("Submit Data to Database", [&, cancelAtMs, answer, onQuestion, waiting](QWidget* window) {
      auto* dialog = static_cast<TDlgSubmit2Database*>(window);
      for (ClSample* sample : dialog->Form().TickedSamples()) out.names.push_back(ProgressNameOf(*sample));
      auto clock = std::make_shared<QElapsedTimer>();
      auto clicked = std::make_shared<QElapsedTimer>();
      // Also while the window gets no turn: from the Submit click on.
      auto submitted = std::make_shared<QElapsedTimer>();
      rt::when([] { return ProgressDlg->isVisible() && ProgressDlg->windowHandle()->isExposed(); },
               [&, clock, clicked, cancelAtMs, waiting] {
                 clock->start();
                 // Half-way to the Cancel, the screen shows the window painted, its button taking input.
                 rt::when([clock, cancelAtMs] { return clock->elapsed() >= std::max(cancelAtMs, 2000) / 2; },
                          [&, waiting] {
                            out.paintedWhileWaiting = ShowsOnScreen(ProgressDlg, "xvfb/upload_" + shot + "_waiting") &&
                                                      rt::takesInput(ProgressDlg->btnCancel) &&
                                                      ProgressDlg->EventsText().contains(waiting);
                          },
                          "half-way to the Cancel", 30000);
                 if (cancelAtMs > 0)
                   rt::when([clock, cancelAtMs] { return clock->elapsed() >= cancelAtMs; },
                            [clicked] {
                              rt::click(ProgressDlg->btnCancel);
                              clicked->start();
                            },
                            "the moment to cancel", 30000);
               },
               "the progress window", 30000);
      if (!answer.isEmpty()) AnswerNextBox(answer, out.question, onQuestion);
      rt::when(shelltest::FinishedProgressStands,
               [&, clicked, submitted] {
                 if (clicked->isValid()) out.clickToFinishedMs = clicked->elapsed();
                 out.submitToFinishedMs = submitted->elapsed();
                 out.lines = ProgressDlg->EventsText().toStdString();
                 rt::shotImage(ProgressDlg->grab().toImage(), "xvfb/upload_" + shot + "_finished");
                 rt::click(ProgressDlg->btnCancel);
               },
               "the finished progress window", 90000);
      submitted->start();
      rt::click(dialog->BitBtn1);
      EXPECT_TRUE(rt::waitUntil([&] { return rt::takesInput(dialog->BitBtn2); }, "the submit dialog taking input"));
      rt::click(dialog->BitBtn2);
    });
    Choose(main, A::UploadData);
  };

  Start(
      kLaunch,
      [&](TFrmMain& main) {
        // The start's download cannot reach the launch address.
        std::string warning;
        AnswerNextBox("OK", warning);
        rt::waitUntil([&] { return !warning.empty(); }, "the start's warning", 30000);
        ASSERT_NE(main.CurrentNavigator(), nullptr);

        // Services that never answer: the request taken and left, a connect that never completes
        // (a full queue, its last place left to the reachability check or not), a TLS handshake
        // never answered, an answer that trickles.
        using enum testsupport::En_Stall;
        const struct {
          const char* name;
          testsupport::En_Stall service;
          St_ServiceTimeouts timeouts;
          int cancelAtMs;
          std::string reason;  // after the code's text; "<host>" stands for the service's host; "" none
          const char* waiting;  // the progress window's line while it waits
          const char* shot;
        } stalls[] = {
            {"a stalled service, Cancel at 2 s", kSilent, {10, 60, 60}, 2000, "Cancelled while waiting for <host>.",
             "Submiting Genotypes...", "cancel"},
            {"a stalled service, its receive time-out", kSilent, {10, 2, 2}, 0, "No answer from <host> within 2 s.",
             "Submiting Genotypes...", "timeout"},
            {"a connect that never completes, Cancel at 2 s", kFullQueueAfterCheck, {10, 60, 60}, 2000,
             "Cancelled while waiting for <host>.", "Submiting Genotypes...", "connect_cancel"},
            {"the connection check that never completes, Cancel at 2 s", kFullQueue, {10, 60, 60}, 2000, "",
             "Check connection to ", "check_cancel"},
            {"a TLS handshake never answered, Cancel at 2 s", kSilentTls, {10, 60, 60}, 2000,
             "Cancelled while waiting for <host>.", "Submiting Genotypes...", "handshake_cancel"},
            {"a trickling answer, Cancel at 2 s", kTrickle, {10, 60, 60}, 2000, "Cancelled while waiting for <host>.",
             "Submiting Genotypes...", "trickle_cancel"},
        };
        for (const auto& row : stalls) {
          SCOPED_TRACE(row.name);
          SetServiceTimeouts(row.timeouts);
          testsupport::StalledService service(row.service);
          ASSERT_NE(service.Port(), 0);
          const std::string url = service.Url();
          Outcome out;
          submit(main, url, row.cancelAtMs, "", {}, out, row.shot, row.waiting);
          EXPECT_TRUE(out.paintedWhileWaiting) << "the window paints and takes input while the call waits";
          if (row.cancelAtMs > 0) {
            EXPECT_GE(out.clickToFinishedMs, 0);
            EXPECT_LE(out.clickToFinishedMs, 1000) << "the finished window is back within 1 s of the click";
            // A click the window took late (it had no turn) is late as well: the Cancel ended the
            // wait, not a time-out or the trickle's end.
            EXPECT_LT(out.submitToFinishedMs, row.cancelAtMs + 5000);
            std::cout << row.name << ": the finished window stood " << out.clickToFinishedMs
                      << " ms after the Cancel click, " << out.submitToFinishedMs << " ms after Submit\n";
            EXPECT_NE(out.lines.find("User canceled"), std::string::npos) << out.lines;
          }
          ASSERT_FALSE(out.names.empty());
          if (row.reason.empty()) {
            // Ended at the check: no sample was sent, and the host is not said to be down.
            for (const std::string& name : out.names) EXPECT_EQ(LineStarting(out.lines, name + "..."), "");
            EXPECT_EQ(out.lines.find("Can't connect to database!"), std::string::npos) << out.lines;
          } else {
            std::string reason = row.reason;
            reason.replace(reason.find("<host>"), 6, ServiceHostName(url));
            for (const std::string& name : out.names)
              EXPECT_EQ(LineStarting(out.lines, name + "..."), name + "..." + local + " " + reason);
            EXPECT_NE(out.lines.find("There is no genotype submitted successfully!"), std::string::npos) << out.lines;
          }
          EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
          EXPECT_TRUE(rt::takesInput(main.menuBar())) << "the main window takes input again";
        }

        // A service that holds the first sample's images past the time-out: the question, then
        // No or Yes with the mouse.
        const struct {
          const char* answer;
          std::string rest;  // the later samples' lines after their names; "<host>" for the service's
        } questions[] = {
            {"No", "Not sent: no answer from <host> within 2 s for an earlier sample."},
            {"Yes", "Completed."},
        };
        for (const auto& row : questions) {
          SCOPED_TRACE(std::string("the time-out's question answered ") + row.answer);
          SetServiceTimeouts({10, 2, 2});
          Gate gate;
          std::atomic<int> calls{0};
          testsupport::ScriptedService service({.images = [&](const std::vector<testsupport::GenoImageCopy>& in) {
            if (++calls == 1) gate.Wait();
            testsupport::ServiceReply reply;
            reply.codes.assign(in.size(), 0);
            return reply;
          }});
          ASSERT_NE(service.Port(), 0);
          Outcome out;
          submit(main, service.Url(), 0, row.answer, [&gate] { gate.Open(); }, out,
                 std::string("question_") + row.answer);
          gate.Open();
          const std::string host = ServiceHostName(service.Url());
          ASSERT_GE(out.names.size(), 2u);
          const int remaining = int(out.names.size()) - 1;
          EXPECT_EQ(out.question, "No answer from " + host + " within 2 s. Try the remaining " +
                                      std::to_string(remaining) + (remaining == 1 ? " sample?" : " samples?"));
          const size_t images = out.lines.find("Submiting GenoImage...");
          ASSERT_NE(images, std::string::npos) << out.lines;
          const std::string imageLines = out.lines.substr(images);
          EXPECT_EQ(LineStarting(imageLines, out.names[0] + "..."),
                    out.names[0] + "...All locus submit failed! No answer from " + host + " within 2 s.");
          std::string rest = row.rest;
          if (const size_t at = rest.find("<host>"); at != std::string::npos) rest.replace(at, 6, host);
          for (size_t i = 1; i < out.names.size(); ++i)
            EXPECT_EQ(LineStarting(imageLines, out.names[i] + "..."), out.names[i] + "..." + rest);
          EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        }
      },
      plate);
}

}  // namespace failurereasons
