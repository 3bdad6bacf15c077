// ProgressOverDialogsTest.cpp: the program's progress window over the dialogs that start long
// work from inside their own exec, met as a user meets them on an X server: the size-standard
// match, the print preview's page export, the comparison's project load and the marker calling
// of the panel editor. The progress window stands over the dialog and takes input, its Cancel
// stops the work where it has one, and the dialog and the main window take input again.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QWindow>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "compare/TDlgProjectCompare.h"
#include "core/UserMessages.h"
#include "editors/TPanelEditFrame.h"
#include "editors/TPanelManagerDlg.h"
#include "editors/TSizeEditChartFrame.h"
#include "editors/TSizeManagerDlg.h"
#include "printing/TFrmPrintPreview.h"
#include "shell/PanelManagerWiring.h"
#include "shell/ShellTestSupport.h"
#include "shell/SizeManagerWiring.h"
#include "shell/TFrmMain.h"
#include "shell/TProgressDlg.h"
#include "testsupport/TestSupport.h"
#include "ui/qt/grid_view.h"
#include "ui/qt/qt_post.h"
#include "ui/qt/report_page_view.h"
#include "testsupport/ui/real_input.h"
#include "testsupport/ui/screenshot.h"
#include "testsupport/ui/window_system.h"

namespace progress_over_dialogs {

using A = En_MainAction;
namespace rt = ui::testing;
namespace fs = std::filesystem;

class ProgressOverDialogsTest : public shelltest::ShellFixture {
 protected:
  void SetUp() override {
    if (!rt::HasWindowSystem()) GTEST_SKIP() << "needs an X display: run under xvfb-run";
  }
  // The real start on the project; drive runs with the main window shown.
  void Start(const std::string& project, const std::function<void(TFrmMain&)>& drive) {
    // No service address: nothing is downloaded, and no message comes up but the test's own.
    shelltest::Arguments args({"allotrace", "x:alice:pw::human", project});
    StartOptions options = Options([&](TFrmMain& main) {
      main.setGeometry(60, 40, 1000, 700);
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
      ASSERT_NE(main.CurrentNavigator(), nullptr);
      drive(main);
      if (ClProjectNavigator* navigator = main.CurrentNavigator()) navigator->Project.IsModified = false;
    });
    // The program's own editors, as its main builds them.
    options.forms.panelManager = [] { return MakePanelManager(); };
    options.forms.sizeManager = [] { return MakeSizeManager(); };
    AllotraceMain(args.argc(), args.argv(), options);
  }
  // The whole window: the progress window's grab, drawn over the dialog's at its place.
  static void ShotOver(QWidget* dialog, const std::string& name) {
    QImage image = dialog->grab().toImage();
    QPainter painter(&image);
    painter.drawImage(ProgressDlg->frameGeometry().topLeft() - dialog->frameGeometry().topLeft(),
                      ProgressDlg->grab().toImage());
    painter.end();
    EXPECT_TRUE(rt::isNonBlankPng(rt::shotImage(image, "xvfb/" + name)));
  }

  rt::RealDialogs dialogs;
  ui::QtPost post;
  ui::ScopedServices realPosts{ui::Services{nullptr, nullptr, nullptr, nullptr, &post, nullptr, nullptr, nullptr}};
};

// Runs act at the first round of event processing that finds the progress window shown: an
// operation may give it a single round, so the check runs on every round rather than on a pace.
class OnProgressShown {
 public:
  explicit OnProgressShown(std::function<void()> act) : act_(std::move(act)) {
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (!ProgressDlg->isVisible()) return;
      timer_.stop();
      act_();
    });
    timer_.start();
  }

 private:
  std::function<void()> act_;
  QTimer timer_;
};

// The progress window, exposed, stands over dialog: it belongs to it, takes input and holds the
// dialog until it closes.
void ExpectStandsOver(QWidget* dialog) {
  ASSERT_NE(rt::waitForWindow("ProgressDlg"), nullptr);
  EXPECT_EQ(ProgressDlg->windowModality(), Qt::WindowModal);
  EXPECT_EQ(ProgressDlg->windowHandle()->transientParent(), dialog->windowHandle());
  EXPECT_TRUE(rt::takesInput(ProgressDlg)) << "the progress window must take input";
  EXPECT_FALSE(rt::takesInput(dialog)) << "the dialog waits for it";
}

// A real click on the main window's first menu opens it: the main window takes input.
void ExpectMainWindowActs(TFrmMain& main) {
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  QMenuBar* bar = main.menuBar();
  ASSERT_TRUE(rt::takesInput(bar)) << "the main window must be usable";
  QAction* first = bar->actions().value(0);
  ASSERT_TRUE(first && first->menu());
  rt::click(bar, bar->actionGeometry(first).center());
  EXPECT_TRUE(rt::waitUntil([&] { return first->menu()->isVisible(); }, "the main window's menu open"));
  if (first->menu()->isVisible()) rt::key(first->menu(), Qt::Key_Escape);
  rt::waitUntil([] { return QApplication::activePopupWidget() == nullptr; }, "the menu closed");
}

// The command chosen from the main window's menu once the start has enabled it.
void Choose(TFrmMain& main, A command) {
  QAction* action = main.Action(command);
  ASSERT_TRUE(rt::waitUntil([&] { return action->isEnabled(); }, action->text() + " enabled"));
  EXPECT_EQ(rt::chooseMenuCommand(&main, action), "");
}

QTreeWidgetItem* ChildNamed(QTreeWidgetItem* parent, const QString& text) {
  for (int i = 0; parent && i < parent->childCount(); ++i)
    if (parent->child(i)->text(0) == text) return parent->child(i);
  return nullptr;
}

void ClickNode(QTreeWidget* tree, QTreeWidgetItem* node, bool twice = false) {
  tree->scrollToItem(node);
  const QPoint at = tree->visualItemRect(node).center();
  if (twice)
    rt::doubleClick(tree->viewport(), at);
  else
    rt::click(tree->viewport(), at);
}

int FilesIn(const std::string& folder) {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++count;
  return count;
}

// "Size Template Editor": the ladder run opened in the editor, then Match. Cancel pressed while
// the window shows leaves the match as it stood at the press.
TEST_F(ProgressOverDialogsTest, SizeStandardMatchShowsProgressOverTheEditorAndGivesItBack) {
  const std::string plate = home.Home() + "/identifiler.KVF";
  ASSERT_NO_FATAL_FAILURE(shelltest::WriteIdentifilerProject(plate));
  bool reached = false, pressed = false;
  int statusAfterCancel = 0;
  size_t pairsAtCancel = 0;
  Start(plate, [&](TFrmMain& main) {
    rt::whenShown("SizeManagerDlg", [&](QWidget* window) {
      auto* dlg = static_cast<TSizeManagerDlg*>(window);
      QTreeWidgetItem* standard = nullptr;
      for (QTreeWidgetItem* group : {dlg->StandardGroup(), dlg->CustomizedGroup()})
        if (!standard) standard = ChildNamed(group, "GS500 LIZ");
      QTreeWidgetItem* ladder = ChildNamed(dlg->SamplesRoot(), "Identifiler_LADDER.fsa");
      ASSERT_TRUE(standard && ladder);
      ClickNode(dlg->treeSizeStd, standard);
      ClickNode(dlg->treeSamples, ladder, true);
      ASSERT_TRUE(rt::waitUntil([&] { return dlg->SizeEditor->Chart.title() == "Identifiler_LADDER.fsa"; },
                                "the ladder opened in the editor"));
      TSizeEditChartFrame* editor = dlg->SizeEditor;
      OnProgressShown step([&] {
        ExpectStandsOver(dlg);
        EXPECT_EQ(ProgressDlg->windowTitle(), "Data processing...");
        ShotOver(dlg, "size_match_progress");
        ASSERT_TRUE(rt::takesInput(ProgressDlg->btnCancel));
        rt::click(ProgressDlg->btnCancel);
        pressed = true;
        statusAfterCancel = ProgressDlg->GetStatus();
        pairsAtCancel = editor->MatchPairs().size();
      });
      rt::click(editor->tbMatch);
      EXPECT_TRUE(pressed);
      EXPECT_FALSE(ProgressDlg->isVisible());
      EXPECT_EQ(editor->MatchPairs().size(), pairsAtCancel) << "nothing more is matched after the cancel";
      // The editor takes a real click again: the sample's node becomes current.
      QTreeWidgetItem* other = dlg->SamplesRoot()->child(0) == ladder ? dlg->SamplesRoot()->child(1)
                                                                       : dlg->SamplesRoot()->child(0);
      EXPECT_TRUE(rt::waitUntil([&] { return rt::takesInput(dlg->treeSamples); }, "the size editor taking input"));
      ClickNode(dlg->treeSamples, other);
      EXPECT_EQ(dlg->treeSamples->currentItem(), other) << "the click reached the editor";
      reached = true;
      rt::key(dlg, Qt::Key_Escape);
    });
    rt::runModal([&] { Choose(main, A::SizeTemplateEditor); });
    EXPECT_TRUE(reached);
    ExpectMainWindowActs(main);
  });
  EXPECT_EQ(statusAfterCancel, -1);
}

// "Print Report", Preview, then Export to File: one image per page until Cancel, then the
// finished window, closed with its button, gives the preview back.
TEST_F(ProgressOverDialogsTest, PageExportCancelStopsTheImagesAndGivesThePreviewBack) {
  const std::string plate = home.Home() + "/identifiler.KVF";
  ASSERT_NO_FATAL_FAILURE(shelltest::WriteIdentifilerProject(plate));
  const std::string folder = home.Home() + "/pages";
  fs::create_directory(folder);
  int pages = 0, filesAtCancel = -1, linesAtCancel = -1, filesAfter = -1, statusAfterCancel = 0;
  bool reached = false, finishedShown = false;
  std::string events;
  Start(plate, [&](TFrmMain& main) {
    rt::whenShown("ReportSetupDialog", [&](QWidget* setup) {
      rt::whenShown("FrmPrintPreview", [&](QWidget* window) {
        auto* preview = static_cast<TFrmPrintPreview*>(window);
        ASSERT_TRUE(rt::waitUntil([&] { return preview->Status() == PrinterStatus::Finished; }, "the report paged"));
        pages = preview->View()->pageCount();
        ASSERT_GT(pages, 3);
        St_SaveReportToFileOption& o = preview->Model().Export;
        o.Path = folder + "/Report.png";
        o.Format = 0;
        o.Naming = 1;
        rt::whenShown("DlgExportReportOptions",
                      [&](QWidget* options) { rt::click(options->findChild<QPushButton*>("btnOk")); });
        rt::when([] { return ProgressDlg->isVisible() && ProgressDlg->EventsText().contains("Image 2:"); },
                 [&] {
                   ExpectStandsOver(preview);
                   ShotOver(preview, "page_export_progress");
                   rt::click(ProgressDlg->btnCancel);
                   statusAfterCancel = ProgressDlg->GetStatus();
                   filesAtCancel = FilesIn(folder);
                   linesAtCancel = int(ProgressDlg->EventsText().count("\nImage "));
                   rt::when(shelltest::FinishedProgressStands,
                            [&] {
                              finishedShown = true;
                              events = ProgressDlg->EventsText().toStdString();
                              EXPECT_TRUE(rt::takesInput(ProgressDlg->btnCancel));
                              ShotOver(preview, "page_export_finished");
                              rt::click(ProgressDlg->btnCancel);
                            },
                            "the finished progress window", 20000);
                 },
                 "the second image going", 20000);
        rt::click(preview->findChild<QToolButton*>("tbSave"));
        filesAfter = FilesIn(folder);
        EXPECT_FALSE(ProgressDlg->isVisible());
        // The preview takes a real click again: Zoom to Width goes down.
        auto* toWidth = preview->findChild<QToolButton*>("btnZoomToWidth");
        EXPECT_TRUE(rt::waitUntil([&] { return rt::takesInput(toWidth); }, "the preview taking input"));
        const bool before = toWidth->isChecked();
        rt::click(toWidth);
        EXPECT_NE(toWidth->isChecked(), before) << "the click reached the preview";
        reached = true;
        rt::click(preview->findChild<QToolButton*>("btnClose"));
      });
      rt::click(setup->findChild<QPushButton*>("btnPreview"));
    });
    rt::runModal([&] { Choose(main, A::PrintReport); }, 60000);
    EXPECT_TRUE(reached);
    ExpectMainWindowActs(main);
  });
  EXPECT_TRUE(finishedShown);
  EXPECT_EQ(statusAfterCancel, -1);
  EXPECT_GE(filesAtCancel, 1);
  // The page whose line shows when Cancel is pressed is finished; no later one is begun.
  EXPECT_GE(filesAfter, filesAtCancel);
  EXPECT_EQ(filesAfter, linesAtCancel) << "no image is begun after the cancel";
  EXPECT_LT(filesAfter, pages);
  EXPECT_NE(events.find("User canceled"), std::string::npos) << events;
}

// "Project Comparison", then Load Project on a good and on a damaged file: the load cannot be
// cancelled; the comparison window takes input again after either.
TEST_F(ProgressOverDialogsTest, ComparisonLoadShowsProgressOverTheWindowAndGivesItBack) {
  const std::string plate = home.Home() + "/identifiler.KVF";
  ASSERT_NO_FATAL_FAILURE(shelltest::WriteIdentifilerProject(plate));
  const std::string damaged = home.Home() + "/damaged.KVF";
  {
    std::vector<uint8_t> bytes = testsupport::ReadBytes(plate);
    ASSERT_GT(bytes.size(), 100u);
    bytes.resize(bytes.size() / 3);
    testsupport::WriteText(damaged, std::string(bytes.begin(), bytes.end()));
  }
  const struct {
    const char* name;
    std::string file;
    bool compared;
  } rows[] = {
      {"the plate itself", plate, true},
      {"a damaged copy", damaged, false},
  };
  Start(plate, [&](TFrmMain& main) {
    for (const auto& row : rows) {
      SCOPED_TRACE(row.name);
      bool reached = false, shown = false;
      const size_t messagesBefore = fakes.messages.calls.size();
      rt::whenShown("DlgProjectCompare", [&](QWidget* window) {
        auto* compare = static_cast<TDlgProjectCompare*>(window);
        fakes.files.answerOpen({row.file});
        OnProgressShown step([&] {
          shown = true;
          ExpectStandsOver(compare);
          EXPECT_EQ(ProgressDlg->windowTitle(), "Load Project");
          EXPECT_FALSE(ProgressDlg->btnCancel->isEnabled()) << "the load cannot be cancelled";
          if (row.compared) ShotOver(compare, "compare_load_progress");
        });
        rt::click(compare->tbOpenProject);
        EXPECT_TRUE(shown);
        EXPECT_FALSE(ProgressDlg->isVisible());
        EXPECT_EQ(fakes.messages.calls.size() > messagesBefore, !row.compared) << "a damaged file is refused";
        if (row.compared) {
          EXPECT_GT(compare->grdReport->grid().model.rowCount(), 1) << "the report lists the runs";
        }
        // The window takes a real click again: Load Project asks for a file once more.
        EXPECT_TRUE(rt::waitUntil([&] { return rt::takesInput(compare->tbOpenProject); },
                                  "the comparison window taking input"));
        const size_t opens = fakes.files.openCalls.size();
        rt::click(compare->tbOpenProject);
        EXPECT_EQ(fakes.files.openCalls.size(), opens + 1) << "the click reached the window";
        reached = true;
        rt::closeFromTitleBar(compare);
      });
      rt::runModal([&] { Choose(main, A::ProjectComparison); });
      EXPECT_TRUE(reached);
      ExpectMainWindowActs(main);
    }
  });
}

// "Panel Editor": the project panel adjusted over the runs, then another panel chosen; kept with
// Yes, the changed markers are called again under the progress window, and the editor stays.
TEST_F(ProgressOverDialogsTest, MarkerCallingFromThePanelEditorShowsProgressAndGivesItBack) {
  const std::string plate = home.Home() + "/identifiler.KVF";
  ASSERT_NO_FATAL_FAILURE(shelltest::WriteIdentifilerProject(plate));
  bool reached = false, shown = false;
  std::string question;
  Start(plate, [&](TFrmMain& main) {
    rt::whenShown("PanelManagerDlg", [&](QWidget* window) {
      auto* dlg = static_cast<TPanelManagerDlg*>(window);
      ASSERT_FALSE(dlg->ShownSamples().empty()) << "the sized runs are overlaid";
      TPanelEditFrame* editor = dlg->PanelEditor;
      ASSERT_TRUE(rt::takesInput(editor->tbAdjustPanel));
      rt::click(editor->tbAdjustPanel);
      ASSERT_GT(editor->Editor.ChangedMarkers.GetCount(), 0) << "the adjustment changed markers";
      QTreeWidgetItem* other = dlg->TemplateBranch() ? dlg->TemplateBranch()->child(0) : nullptr;
      ASSERT_NE(other, nullptr);
      fakes.messages.answer(MsgBox::kIdYes);
      const size_t before = fakes.messages.calls.size();
      OnProgressShown step([&] {
        shown = true;
        ExpectStandsOver(dlg);
        EXPECT_EQ(ProgressDlg->windowTitle(), "Marker Calling...");
        EXPECT_FALSE(ProgressDlg->btnCancel->isEnabled()) << "the re-call cannot be cancelled";
        ShotOver(dlg, "marker_calling_progress");
      });
      ClickNode(dlg->treePanel, other);
      if (fakes.messages.calls.size() > before) question = fakes.messages.calls[before].text;
      EXPECT_TRUE(shown);
      EXPECT_FALSE(ProgressDlg->isVisible());
      EXPECT_FALSE(editor->IsModified()) << "the adjustment was kept";
      // The editor takes a real click again: the project panel becomes current once more.
      QTreeWidgetItem* project = dlg->ProjectBranch()->child(0);
      EXPECT_TRUE(rt::waitUntil([&] { return rt::takesInput(dlg->treePanel); }, "the panel editor taking input"));
      ClickNode(dlg->treePanel, project);
      EXPECT_EQ(dlg->treePanel->currentItem(), project) << "the click reached the editor";
      reached = true;
      rt::key(dlg, Qt::Key_Escape);
    });
    rt::runModal([&] { Choose(main, A::PanelEditor); }, 60000);
    EXPECT_TRUE(reached);
    ExpectMainWindowActs(main);
  });
  EXPECT_NE(question.find("call allele again ?"), std::string::npos) << question;
}

}  // namespace progress_over_dialogs
