// MenuWalkTest.cpp: every command of the main window's menus and tool bars chosen once on a real
// X screen with the mouse (or its key where its item is hidden), in the real program over the
// processed Identifiler plate. Each row says what the command opened and how the user closed
// it; afterwards the main window must open a menu again. A command that shows nothing and
// changes nothing fails its row unless the row names why that is right.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QWindow>

#include <functional>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "core/ClFragConfig.h"
#include "shell/AllotraceMain.h"
#include "shell/PanelManagerWiring.h"
#include "shell/ShellTestSupport.h"
#include "shell/SizeManagerWiring.h"
#include "shell/TFrmMagic.h"
#include "shell/TFrmMain.h"
#include "shell/TProgressDlg.h"
#include "ui/qt/qt_post.h"
#include "testsupport/ui/real_input.h"
#include "testsupport/ui/screenshot.h"
#include "testsupport/ui/window_system.h"

namespace menuwalk {

using A = En_MainAction;
namespace rt = ui::testing;

class WalkUrlRecorder : public QObject {
  Q_OBJECT
 public:
  std::vector<QUrl> urls;
 public slots:
  void open(const QUrl& url) { urls.push_back(url); }
};

// The first item under "Reopen Project", which is no action of the command table.
constexpr A kFirstRecentItem = A::Count;

// How the user chooses the command.
enum class Way { Menu, ToolButton, Key, HiddenItem };
// How the user closes what it opened.
// Through: the wizard's pages taken as they come, "Next >>" until it reads "Ok".
// Itself: left alone, it closes when its work is done.
enum class Close { Escape, TitleBar, Cancel, Ok, Close, ApplyToAll, Through, Itself };

struct Row {
  const char* command;  // as the user finds it: "File > Open Data", "tool bar: Run"
  A action;
  Way way;
  // What came up, as the walk writes it: "window \"<caption>\" (<class>)", "message \"...\"",
  // "open chooser", "save chooser", "checked", "unchecked", "opened <url>", or the row's own words
  // for a command that rightly shows nothing.
  const char* expected;
  // How the user closes each window it opens, in turn; any further one goes with Escape.
  std::vector<Close> closes = {Close::Escape};
  // A command that changes nothing the walk sees: why that is right (shown instead of "nothing").
  const char* quiet = "";
};

const char* CloseName(Close close) {
  switch (close) {
    case Close::Escape: return "Escape";
    case Close::TitleBar: return "title bar";
    case Close::Cancel: return "Cancel";
    case Close::Ok: return "OK";
    case Close::Close: return "Close";
    case Close::ApplyToAll: return "Apply to All";
    case Close::Through: return "Next >>, Next >>, Ok";
    case Close::Itself: return "itself";
  }
  return "";
}

std::string Slug(const std::string& text) {
  std::string slug;
  for (char c : text) {
    if (std::isalnum(static_cast<unsigned char>(c)))
      slug += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    else if (!slug.empty() && slug.back() != '_')
      slug += '_';
  }
  while (!slug.empty() && slug.back() == '_') slug.pop_back();
  return slug;
}

// The button of window whose caption, without its mnemonic, is text.
QAbstractButton* ButtonOf(QWidget* window, const QString& text) {
  for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
    if (button->isVisible() && button->text().remove('&').trimmed().compare(text, Qt::CaseInsensitive) == 0)
      return button;
  return nullptr;
}

bool IsWalkWindow(const QWidget* w) {
  const Qt::WindowType type = w->windowType();
  return w->isVisible() && type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen &&
         !qobject_cast<const QMenu*>(w) && !qobject_cast<const TFrmMagic*>(w);
}

// Forgets a handled window when it is shown again: the progress window closes and comes back
// for reading within one call, between two turns of the watcher.
class ShownAgain : public QObject {
 public:
  explicit ShownAgain(std::set<const QWidget*>& handled) : handled_(handled) { qApp->installEventFilter(this); }
  ~ShownAgain() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && watched->isWidgetType()) handled_.erase(static_cast<QWidget*>(watched));
    return false;
  }

 private:
  std::set<const QWidget*>& handled_;
};

TFrmMagic* StartPage() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* page = qobject_cast<TFrmMagic*>(w)) return page;
  return nullptr;
}

class MenuWalkTest : public shelltest::ShellFixture {
 protected:
  void SetUp() override {
    if (!rt::HasWindowSystem()) GTEST_SKIP() << "needs an X display: run under xvfb-run";
    QDesktopServices::setUrlHandler("file", &shell, "open");
  }
  void TearDown() override { QDesktopServices::unsetUrlHandler("file"); }

  // The real program with its editors and start page, over the plate.
  void Start(const std::function<void(TFrmMain&)>& drive, bool withProject = true) {
    // No service address: the start downloads no panels and says nothing.
    std::vector<std::string> arguments = {"allotrace", "x:alice:pw::human"};
    if (withProject) {
      plate = home.Home() + "/plate.KVF";
      ASSERT_NO_FATAL_FAILURE(shelltest::WriteIdentifilerProject(plate));
      arguments.push_back(plate);
    }
    shelltest::Arguments args(arguments);
    StartOptions options = Options([&](TFrmMain& main) {
      // The size the window is laid out for.
      main.setGeometry(40, 40, 1024, 720);
      main.SetGroupingLibrary(std::string(ALLOTRACE_PROGRAM_DIR) + "/libQuillgather.so");
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
      drive(main);
      if (ClProjectNavigator* navigator = main.CurrentNavigator()) navigator->Project.IsModified = false;
    });
    options.forms.panelManager = [] { return MakePanelManager(); };
    options.forms.sizeManager = [] { return MakeSizeManager(); };
    options.forms.startPage = [] { return std::make_unique<TFrmMagic>(FrmMain); };
    AllotraceMain(args.argc(), args.argv(), options);
  }

  // Chooses the row's command, closes each window it opens as the row says, and returns what came up.
  std::string Walk(TFrmMain& main, const Row& row) {
    std::set<const QWidget*> before;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (IsWalkWindow(w)) before.insert(w);
    const size_t messages = fakes.messages.calls.size(), opens = fakes.files.openCalls.size(),
                 saves = fakes.files.saveCalls.size(), urls = shell.urls.size();
    QAction* action =
        row.action == kFirstRecentItem ? main.findChild<QAction*>("mnuRecentProject1") : main.Action(row.action);
    const bool checked = action->isChecked();
    const QString caption = main.windowTitle();
    const int state = main.ViewState();
    const bool grouping = FragConfig.DoSampleGrouping;
    const bool startPage = StartPage() && StartPage()->isVisible();

    std::vector<std::string> seen;
    std::set<const QWidget*> handled;
    std::vector<QPointer<QWidget>> open;
    bool acting = false;
    ShownAgain shownAgain(handled);
    // Acts from the loop that runs when the window comes up: the dialog's exec, or the walk's own.
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
      if (acting) return;
      auto fresh = [&](QWidget* w) {
        return w && IsWalkWindow(w) && !before.count(w) && !handled.count(w) && w->windowHandle() &&
               w->windowHandle()->isExposed();
      };
      // The modal window first: what it blocks waits for it, as the user must.
      QWidget* w = QApplication::activeModalWidget();
      if (!fresh(w)) {
        w = nullptr;
        for (QWidget* candidate : QApplication::topLevelWidgets())
          if (fresh(candidate)) w = candidate;
      }
      if (!w) return;
      acting = true;
      // Settled: a question it raises as it opens comes first.
      QTest::qWait(100);
      QWidget* modal = QApplication::activeModalWidget();
      if (modal && modal != w && fresh(modal)) {
        acting = false;
        return;
      }
      handled.insert(w);
      open.emplace_back(w);
      seen.push_back("window \"" + w->windowTitle().toStdString() + "\" (" + w->metaObject()->className() + ")");
      rt::shotImage(w->grab().toImage(), "walk_menus/" + Slug(row.command) + "_" + std::to_string(seen.size()));
      EXPECT_TRUE(rt::takesInput(w)) << seen.back() << " must take input";
      const Close how = seen.size() <= row.closes.size() ? row.closes[seen.size() - 1] : Close::Escape;
      switch (how) {
        case Close::Escape: rt::key(w, Qt::Key_Escape); break;
        case Close::TitleBar: rt::closeFromTitleBar(w); break;
        case Close::Itself: break;
        case Close::Through:
          for (int page = 0; page < 5 && ButtonOf(w, "Next >>"); ++page) {
            rt::click(ButtonOf(w, "Next >>"));
            QTest::qWait(50);
          }
          EXPECT_NE(ButtonOf(w, "Ok"), nullptr) << "the wizard's last page";
          if (QAbstractButton* ok = ButtonOf(w, "Ok")) rt::click(ok);
          break;
        case Close::Cancel:
        case Close::Ok:
        case Close::Close:
        case Close::ApplyToAll: {
          QAbstractButton* button = ButtonOf(w, CloseName(how));
          EXPECT_NE(button, nullptr) << seen.back() << " has no " << CloseName(how) << " button";
          if (button) rt::click(button);
          break;
        }
      }
      acting = false;
    });
    watcher.start(20);

    rt::runModal(
        [&] {
          switch (row.way) {
            case Way::Menu: EXPECT_EQ(rt::chooseMenuCommand(&main, action), "") << row.command; break;
            case Way::ToolButton: {
              QWidget* button = nullptr;
              for (QToolBar* bar : {main.ToolBar, main.ToolbarRight})
                if (!button) button = bar->widgetForAction(action);
              EXPECT_TRUE(button && button->isVisible() && button->isEnabled()) << row.command;
              if (button) rt::click(button);
              break;
            }
            case Way::Key: {
              // The keys go to the window the user works in.
              main.activateWindow();
              EXPECT_TRUE(QTest::qWaitForWindowActive(&main));
              const QKeyCombination keys = action->shortcut()[0];
              rt::key(&main, keys.key(), keys.keyboardModifiers());
              break;
            }
            case Way::HiddenItem: action->trigger(); break;
          }
        },
        60000);
    // A window shown without a modal loop comes up and goes in the walk's own loop.
    rt::waitUntil(
        [&] {
          QTest::qWait(300);
          for (const QPointer<QWidget>& w : open)
            if (w && w->isVisible()) return false;
          for (QWidget* w : QApplication::topLevelWidgets())
            if (IsWalkWindow(w) && !before.count(w) && !handled.count(w)) return false;
          return true;
        },
        QString("what \"%1\" opened closed").arg(row.command), 20000);
    watcher.stop();

    for (size_t i = messages; i < fakes.messages.calls.size(); ++i)
      seen.push_back("message \"" + fakes.messages.calls[i].text + "\"");
    if (fakes.files.openCalls.size() > opens) seen.push_back("open chooser");
    if (fakes.files.saveCalls.size() > saves) seen.push_back("save chooser");
    for (size_t i = urls; i < shell.urls.size(); ++i)
      seen.push_back("opened " + QFileInfo(shell.urls[i].toLocalFile()).fileName().toStdString());
    if (!main.isVisible()) seen.push_back("main window closed");
    else if (main.ViewState() != state) seen.push_back("view state " + std::to_string(main.ViewState()));
    if (main.isVisible() && main.windowTitle() != caption) seen.push_back("caption \"" + main.windowTitle().toStdString() + "\"");
    if (FragConfig.DoSampleGrouping != grouping) seen.push_back(FragConfig.DoSampleGrouping ? "grouping on" : "grouping off");
    if ((StartPage() && StartPage()->isVisible()) != startPage) seen.push_back(startPage ? "start page hidden" : "start page shown");
    if (action->isCheckable() && action->isChecked() != checked) seen.push_back(action->isChecked() ? "checked" : "unchecked");
    std::string closedBy;
    for (size_t i = 0; i < seen.size() && seen[i].rfind("window", 0) == 0; ++i)
      closedBy += (i ? ", then " : "") + std::string(CloseName(i < row.closes.size() ? row.closes[i] : Close::Escape));
    std::string what;
    for (const std::string& s : seen) what += (what.empty() ? "" : " then ") + s;
    if (what.empty()) what = *row.quiet ? row.quiet : "nothing";

    std::cout << "| " << row.command << " | " << what << " | "
              << (seen.empty() || seen.front().rfind("window", 0) != 0 ? "-" : closedBy) << " |\n";
    return what;
  }

  // The main window takes input again: its View menu opens on a click and closes with Escape.
  static bool MenuOpens(TFrmMain& main) {
    auto* view = main.findChild<QMenu*>("mnuView");
    if (!view || !rt::takesInput(main.menuBar())) return false;
    rt::click(main.menuBar(), main.menuBar()->actionGeometry(view->menuAction()).center());
    if (!rt::waitUntil([view] { return view->isVisible(); }, "the View menu open", 3000)) return false;
    rt::closeMenus();
    return rt::waitUntil([view] { return !view->isVisible(); }, "the View menu closed", 3000);
  }

  void WalkRows(TFrmMain& main, const std::vector<Row>& rows) {
    for (const Row& row : rows) {
      SCOPED_TRACE(row.command);
      EXPECT_EQ(Walk(main, row), row.expected);
      EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
      if (row.action != A::Exit) {
        EXPECT_TRUE(MenuOpens(main)) << "after " << row.command;
      }
    }
  }

  WalkUrlRecorder shell;
  std::string plate;
  rt::RealDialogs dialogs;
  ui::QtPost post;
  ui::ScopedServices realPosts{ui::Services{nullptr, nullptr, nullptr, nullptr, &post, nullptr, nullptr, nullptr}};
};

TEST_F(MenuWalkTest, FileMenu) {
  const std::vector<Row> rows = {
      {"File > Open Data", A::OpenData, Way::Menu, "window \"Open Data Files\" (TDlgDataImport)", {Close::Cancel}},
      {"File > Open Project", A::OpenProject, Way::Menu, "open chooser"},
      {"File > Save Project", A::SaveProject, Way::Menu, "save chooser"},
      {"File > Close All", A::CloseAll, Way::Menu, "view state -1 then caption \"Allotrace V1.2.6 - alice\""},
      {"File > Reopen Project > 1", kFirstRecentItem, Way::Menu,
       "view state 1 then caption \"Allotrace V1.2.6 - alice - plate.KVF\""},
      {"File > Exit", A::Exit, Way::Menu, "main window closed"},
  };
  Start([&](TFrmMain& main) { WalkRows(main, rows); });
}

TEST_F(MenuWalkTest, ViewMenu) {
  const std::vector<Row> rows = {
      {"View > Show Navigator", A::ShowNavigator, Way::Menu, "unchecked"},
      {"View > Show Navigator (again)", A::ShowNavigator, Way::Menu, "checked"},
      {"View > Show Gel Image", A::ShowGelImage, Way::Menu, "checked"},
      {"View > Show Gel Image (again)", A::ShowGelImage, Way::Menu, "unchecked"},
      {"View > Show Report", A::ShowReport, Way::Menu, "unchecked"},
      {"View > Show Report (again)", A::ShowReport, Way::Menu, "checked"},
      {"View > Preference ...", A::Preference, Way::Menu, "window \"Preferences\" (TFrmKVPreference)", {Close::Cancel}},
  };
  Start([&](TFrmMain& main) { WalkRows(main, rows); });
}

TEST_F(MenuWalkTest, ProjectMenu) {
  const std::vector<Row> rows = {
      {"Project > Run", A::Run, Way::Menu, "window \"Run Wizard\" (TDlgWizard)", {Close::Cancel}},
      {"Project > Add Samples to Project", A::AddSamples, Way::Menu, "window \"Open Data Files\" (TDlgDataImport)",
       {Close::Cancel}},
      {"Project > Print Report", A::PrintReport, Way::Menu, "window \"Print Report\" (TReportSetupDialog)"},
      {"Project > Apply Sample Grouping", A::ApplySampleGrouping, Way::Menu, "grouping on"},
      {"Project > Options", A::Options, Way::Menu, "window \"Run Wizard\" (TDlgWizard)", {Close::Cancel}},
      {"Project > Project Comments", A::ProjectComments, Way::Menu, "window \"Project Comments\" (TProjectCommentsDlg)",
       {Close::Cancel}},
      {"Project > Run (through the wizard)", A::Run, Way::Menu,
       "window \"Run Wizard\" (TDlgWizard) then window \"Use Old Calibration - Being closed in 30 seconds\" "
       "(TDlgUseOldCalibration) then window \"Data processing...\" (TProgressDlg) then window \"Data processing...\" "
       "(TProgressDlg)",
       {Close::Through, Close::ApplyToAll, Close::Itself, Close::Ok}},
      // Last: cancelled, the run leaves the plate unprocessed. The stored calibration is offered
      // first, then the cancelled run's events stay for reading.
      {"Project > Auto Run", A::AutoRun, Way::Menu,
       "window \"Use Old Calibration - Being closed in 30 seconds\" (TDlgUseOldCalibration) then window \"Data "
       "processing...\" (TProgressDlg) then window \"Data processing...\" (TProgressDlg) then view state 0",
       {Close::Escape, Close::Cancel, Close::Ok}},
  };
  Start([&](TFrmMain& main) { WalkRows(main, rows); });
}

TEST_F(MenuWalkTest, ApplicationsAndToolsMenus) {
  const std::vector<Row> rows = {
      {"Applications > Clustering Analysis", A::ClusteringAnalysis, Way::Menu,
       "window \"Clustering Analysis\" (TdlgAFLPCluster)", {Close::TitleBar}},
      {"Tools > Panel Editor", A::PanelEditor, Way::Menu, "window \"Panel Editor\" (TPanelManagerDlg)", {Close::TitleBar}},
      {"Tools > Size Template Editor", A::SizeTemplateEditor, Way::Menu,
       "window \"Size Template Editor\" (TSizeManagerDlg)", {Close::TitleBar}},
      {"Tools > Merge Project", A::MergeProject, Way::Menu, "window \"Merge Projects\" (TFrmMergeProject)",
       {Close::TitleBar}},
      // Hidden items: no user reaches them; their actions still work.
      {"Tools > File Conversion (hidden item)", A::FileConversion, Way::HiddenItem,
       "window \"File Conversion\" (TFormFileTransfer)", {Close::TitleBar}},
      {"Tools > File Name Group Tool (hidden item)", A::FileNameGroupTool, Way::HiddenItem,
       "nothing: the grouping library shows nothing and its groups are not kept", {Close::Escape},
       "nothing: the grouping library shows nothing and its groups are not kept"},
      {"Tools > Project Comparison", A::ProjectComparison, Way::Menu, "window \"Project Comparison\" (TDlgProjectCompare)",
       {Close::TitleBar}},
      {"Tools > Output Trace Data ...", A::OutputTraceData, Way::Menu, "window \"Output Trace Data\" (TDlgOutputTraceData)",
       {Close::TitleBar}},
      {"Tools > Export Electropherogram ...", A::ExportElectropherogram, Way::Menu,
       "window \"Export Electropherograms\" (TDlgOutputTraceGraph)", {Close::TitleBar}},
      {"Tools > Upload Data to Database", A::UploadData, Way::Menu,
       "window \"Submit Data to Database\" (TDlgSubmit2Database)"},
      {"Tools > Upload Projects to Database", A::UploadProjects, Way::Menu,
       "window \"Open Project Files\" (TDlgDataImport)", {Close::Cancel}},
      // The help menu is hidden: F1 opens the manual, and the about box has no way in.
      {"Help > Help (F1, hidden menu)", A::Help, Way::Key, "opened Allotrace Help.pdf"},
      {"Help > About... (hidden menu)", A::About, Way::HiddenItem, "window \"About Allotrace\" (TAboutBox)", {Close::Ok}},
  };
  Start([&](TFrmMain& main) { WalkRows(main, rows); });
}

TEST_F(MenuWalkTest, ToolBars) {
  const std::vector<Row> rows = {
      {"tool bar: Open Data", A::OpenData, Way::ToolButton, "window \"Open Data Files\" (TDlgDataImport)", {Close::Cancel}},
      {"tool bar: Open Project", A::OpenProject, Way::ToolButton, "open chooser"},
      {"tool bar: Save Project", A::SaveProject, Way::ToolButton, "save chooser"},
      {"tool bar: Show Navigator", A::ShowNavigator, Way::ToolButton, "unchecked"},
      {"tool bar: Show Navigator (again)", A::ShowNavigator, Way::ToolButton, "checked"},
      {"tool bar: Show Gel Image", A::ShowGelImage, Way::ToolButton, "checked"},
      {"tool bar: Show Gel Image (again)", A::ShowGelImage, Way::ToolButton, "unchecked"},
      {"tool bar: Show Report", A::ShowReport, Way::ToolButton, "unchecked"},
      {"tool bar: Show Report (again)", A::ShowReport, Way::ToolButton, "checked"},
      {"tool bar: Run", A::Run, Way::ToolButton, "window \"Run Wizard\" (TDlgWizard)", {Close::Cancel}},
      {"tool bar: Print Report", A::PrintReport, Way::ToolButton, "window \"Print Report\" (TReportSetupDialog)"},
      {"tool bar: Upload Data to Database", A::UploadData, Way::ToolButton,
       "window \"Submit Data to Database\" (TDlgSubmit2Database)"},
      {"tool bar: Event Log", A::ShowLastEvent, Way::ToolButton, "window \"Load Project\" (TProgressDlg)", {Close::Ok}},
  };
  Start([&](TFrmMain& main) {
    EXPECT_TRUE(rt::isNonBlankPng(rt::shotImage(main.grab().toImage(), "walk_menus/main_window")));
    WalkRows(main, rows);
  });
}

// With the wizard run method the start page stands beside the main window; the commands that
// hide it while they work must give the window back with the page, and its button hides it.
TEST_F(MenuWalkTest, WithTheStartPage) {
  FragConfig.LoadSettings();
  FragConfig.IsClassicMode = false;
  FragConfig.SaveSettings();
  const std::vector<Row> rows = {
      {"Project > Run (start page shown)", A::Run, Way::Menu, "window \"Run Wizard\" (TDlgWizard)", {Close::Cancel}},
      {"File > Open Data (start page shown)", A::OpenData, Way::Menu, "window \"Open Data Files\" (TDlgDataImport)",
       {Close::Cancel}},
      {"tool bar: Magic Wizard", A::MagicWizard, Way::ToolButton, "start page hidden then unchecked"},
  };
  Start([&](TFrmMain& main) {
    ASSERT_TRUE(rt::waitUntil([] { return StartPage() && StartPage()->isVisible(); }, "the start page shown"));
    rt::shotImage(main.grab().toImage(), "walk_menus/main_window_start_page");
    WalkRows(main, rows);
    rt::shotImage(main.grab().toImage(), "walk_menus/main_window_start_page_hidden");
    EXPECT_FALSE(main.Action(A::MagicWizard)->isVisible()) << "the button goes with the page";
  });
}

}  // namespace menuwalk

#include "MenuWalkTest.moc"
