// AllelePageLabelsTest.cpp: the allele page in the real main window filling a real X screen,
// after the ladder road taken with real input (Tools > Panel Editor, the ladder run alone,
// Major, Minor, closed with Yes): with two, three and four charts of the Identifiler plate, the
// positive control's among them, every call in view is labelled with its box inside its chart
// and over no other label or marker bar, or marked as not labelled; each trace keeps its share
// of the chart; the same on the printed page of the positive control and in the panel editor's
// bin labels. Before the road a Run from the main window notes the unadjusted panel in its
// window, the log and the page; after it, nowhere. In the report, Ctrl held and a left click on
// a call's cell open Edit Allele on that call. The screen's size is the run's (xvfb-run's, or
// the sizes CMake gives this test).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "alleles/TAlleleChartFrame.h"
#include "alleles/TAlleleReportFrame.h"
#include "alleles/TDlgAlleleEditor.h"
#include "alleles/headless/ClAlleleReport.h"
#include "alleles/TAlleleViewerFrame.h"
#include "alleles/headless/allele_chart_drawing.h"
#include "charts/TNavigatorFrame.h"
#include "core/ClLogManager.h"
#include "editors/TPanelEditFrame.h"
#include "editors/TPanelManagerDlg.h"
#include "editors/headless/ClPanelEditor.h"
#include "model/ClProject.h"
#include "model/ClSample.h"
#include "panels/St_Peak.h"
#include "printing/TReportPrintForm.h"
#include "printing/headless/SampleReportForm.h"
#include "shell/PanelManagerWiring.h"
#include "shell/ShellTestSupport.h"
#include "shell/SizeManagerWiring.h"
#include "shell/TFrmMain.h"
#include "shell/TProgressDlg.h"
#include "ui/qt/chart_host.h"
#include "ui/qt/grid_view.h"
#include "ui/qt/qt_messages.h"
#include "ui/qt/qt_post.h"
#include "ui/qt/report_targets.h"
#include "ui/qt/report_text_metrics.h"
#include "testsupport/AlleleLabelCheck.h"
#include "testsupport/TestSupport.h"
#include "testsupport/ui/message_box_answers.h"
#include "testsupport/ui/real_input.h"
#include "testsupport/ui/screenshot.h"
#include "testsupport/ui/window_system.h"

namespace allelepagelabels {

using A = En_MainAction;
namespace rt = ui::testing;

constexpr char kLadder[] = "Identifiler_LADDER.fsa";
constexpr char kControl[] = "Positive_Control.fsa";

std::string ScreenName() {
  const QRect s = QGuiApplication::primaryScreen()->geometry();
  return std::to_string(s.width()) + "x" + std::to_string(s.height());
}

// The node of a run under the navigator's "Allele Call" branch ("LD: " before a ladder's name).
QTreeWidgetItem* RunNode(QTreeWidget* tree, const std::string& file) {
  for (int i = 0; i < tree->topLevelItemCount(); ++i) {
    QTreeWidgetItem* root = tree->topLevelItem(i);
    for (int b = 0; b < root->childCount(); ++b) {
      QTreeWidgetItem* branch = root->child(b);
      if (branch->text(0) != "Allele Call") continue;
      for (int k = 0; k < branch->childCount(); ++k) {
        const std::string text = branch->child(k)->text(0).toStdString();
        if (text == file || text == "LD: " + file) return branch->child(k);
      }
    }
  }
  return nullptr;
}

QAbstractButton* ShownButton(QWidget* window, const QString& text) {
  for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
    if (button->isVisible() && button->text().remove('&').trimmed().compare(text, Qt::CaseInsensitive) == 0)
      return button;
  return nullptr;
}

// The text of the log file, flushed first.
std::string LogText() {
  ClLogManager::Destroy();
  return testsupport::ReadText(ClLogManager::LogFilePath());
}

constexpr char kPanelNote[] =
    "Panel Identifiler_v1 is not adjusted to a ladder of this project: calls may be off by a repeat";

std::vector<std::string> OpenRuns(TAlleleViewerFrame* page) {
  std::vector<std::string> runs;
  for (TAlleleChartFrame* chart : page->AlleleCharts())
    runs.push_back(static_cast<ClSample*>(chart->GetDataItem())->GetFileName());
  return runs;
}

class AllelePageLabelsTest : public shelltest::ShellFixture {
 protected:
  void SetUp() override {
    if (!rt::HasWindowSystem()) GTEST_SKIP() << "needs an X display: run under xvfb-run";
  }

  // The real program over the processed plate, its ladder named, the window filling the screen.
  void Start(const std::function<void(TFrmMain&)>& drive) {
    const std::string plate = home.Home() + "/plate.KVF";
    ASSERT_NO_FATAL_FAILURE(shelltest::WriteIdentifilerProject(plate, kLadder));
    shelltest::Arguments args({"allotrace", "x:alice:pw::human", plate});
    StartOptions options = Options([&](TFrmMain& main) {
      main.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
      drive(main);
      if (ClProjectNavigator* navigator = main.CurrentNavigator()) navigator->Project.IsModified = false;
    });
    options.forms.panelManager = [] { return MakePanelManager(); };
    options.forms.sizeManager = [] { return MakeSizeManager(); };
    AllotraceMain(args.argc(), args.argv(), options);
  }

  static void Choose(TFrmMain& main, A action) {
    // The main window takes the focus first, as the user's click gives it: the focus leaving a
    // window that just closed (the call's progress) would otherwise close the menu as it opens.
    main.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&main));
    rt::runModal([&] { EXPECT_EQ(rt::chooseMenuCommand(&main, main.Action(action)), "") << int(action); }, 120000);
  }

  // Tools > Panel Editor: the ladder run alone (the samples' menu "De-select All", then a double
  // click on the ladder), Major and Minor, the bin labels checked, closed with Yes.
  void LadderRoad(TFrmMain& main, rt::MessageBoxAnswers& answers) {
    answers.Rule("has been changed, save the changes", "Yes");
    bool adjusted = false;
    rt::whenShown("Panel Editor", [&](QWidget* window) {
      auto* dlg = static_cast<TPanelManagerDlg*>(window);
      QTreeWidget* tree = dlg->treeSamples;
      QTreeWidgetItem* root = tree->topLevelItem(0);
      ASSERT_NE(root, nullptr);
      rt::click(tree->viewport(), tree->visualItemRect(root).center(), Qt::RightButton);
      ASSERT_TRUE(rt::waitUntil([dlg] { return dlg->pmnSamples->isVisible(); }, "the samples' menu"));
      QAction* none = dlg->findChild<QAction*>("mnUnselAllSamples");
      ASSERT_NE(none, nullptr);
      rt::click(dlg->pmnSamples, dlg->pmnSamples->actionGeometry(none).center());
      ASSERT_TRUE(rt::waitUntil([dlg] { return dlg->ShownSamples().empty(); }, "no sample shown"));
      QTreeWidgetItem* ladder = nullptr;
      for (int i = 0; i < root->childCount(); ++i)
        if (root->child(i)->text(0).toStdString() == kLadder) ladder = root->child(i);
      ASSERT_NE(ladder, nullptr);
      tree->scrollToItem(ladder);
      rt::doubleClick(tree->viewport(), tree->visualItemRect(ladder).center());
      ASSERT_TRUE(rt::waitUntil([dlg] { return dlg->ShownSamples().size() == 1; }, "the ladder shown alone"));
      rt::click(dlg->PanelEditor->tbMatchPanel);
      rt::click(dlg->PanelEditor->tbAdjustPanel);
      ASSERT_TRUE(rt::waitUntil([dlg] { return dlg->PanelEditor->IsModified(); }, "the panel adjusted"));
      adjusted = true;
      QTest::qWait(200);
      CheckPanelEditorLabels(*dlg);
      rt::closeFromTitleBar(dlg);
    });
    Choose(main, A::PanelEditor);
    EXPECT_TRUE(adjusted);
  }

  // Project > Run through the wizard as it stands (its pages taken with "Next >>", then "Ok"),
  // the stored calibration not used; the lines of the finished run window.
  static std::string RunFromMainWindow(TFrmMain& main, const std::string& shot) {
    rt::whenShown("Run Wizard", [](QWidget* wizard) {
      for (int step = 0; step < 4 && ShownButton(wizard, "Next >>"); ++step) rt::click(ShownButton(wizard, "Next >>"));
      QAbstractButton* ok = ShownButton(wizard, "Ok");
      ASSERT_NE(ok, nullptr) << "the wizard's last page";
      rt::click(ok);
    });
    rt::whenShown("DlgUseOldCalibration", [](QWidget* prompt) { rt::click(prompt->findChild<QAbstractButton*>("btnAll")); });
    std::string lines;
    rt::when(shelltest::FinishedProgressStands,
             [&lines, shot] {
               lines = ProgressDlg->EventsText().toStdString();
               rt::shotImage(ProgressDlg->grab().toImage(), "allele-labels/" + shot);
               rt::click(ProgressDlg->btnCancel);
             },
             "the run's finished progress window", 120000);
    Choose(main, A::Run);
    return lines;
  }

  // The bin labels of each dye of the adjusted panel over the ladder: none over another or over
  // a marker bar, inside the chart; the ones without room marked.
  void CheckPanelEditorLabels(TPanelManagerDlg& dlg) {
    TPanelEditFrame* frame = dlg.PanelEditor;
    rt::shotImage(dlg.grab().toImage(), "allele-labels/" + ScreenName() + "_panel_editor");
    frame->Chart.prepare();
    const ClPanelEditor& e = frame->Editor;
    const ui::ISize size = frame->Chart.size();
    int covered = 0;
    for (size_t i = 0; i < e.LabelBoxes.size(); ++i) {
      const ui::IRect& a = e.LabelBoxes[i].rect;
      if (a.left < 0 || a.top < 0 || a.right > size.w || a.bottom > size.h) ++covered;
      for (size_t j = 0; j < e.LabelBoxes.size(); ++j)
        if (j != i && testsupport::RectsMeet(a, e.LabelBoxes[j].rect)) ++covered;
      for (const auto& bar : e.MarkerBoxes)
        if (testsupport::RectsMeet(a, bar.rect)) ++covered;
    }
    std::cout << ScreenName() << " panel editor, dye " << e.ShownDye << ": " << e.LabelBoxes.size() << " bin labels, "
              << e.UnlabelledBins.size() << " marked, " << covered << " covered\n";
    EXPECT_EQ(covered, 0);
    EXPECT_FALSE(e.LabelBoxes.empty());
  }

  // Opens and closes charts with double clicks on the runs' nodes until exactly runs are open.
  static void ShowRuns(TFrmMain& main, TAlleleViewerFrame* page, const std::vector<std::string>& runs) {
    QTreeWidget* tree = main.NavigatorFrame1->TreeView;
    auto toggle = [&](const std::string& run) {
      QTreeWidgetItem* node = RunNode(tree, run);
      ASSERT_NE(node, nullptr) << run;
      tree->scrollToItem(node);
      rt::doubleClick(tree->viewport(), tree->visualItemRect(node).center());
      QTest::qWait(100);
    };
    for (const std::string& open : OpenRuns(page))
      if (std::find(runs.begin(), runs.end(), open) == runs.end()) toggle(open);
    for (const std::string& run : runs) {
      const std::vector<std::string> now = OpenRuns(page);
      if (std::find(now.begin(), now.end(), run) == now.end()) toggle(run);
    }
    rt::waitUntil([&] { return OpenRuns(page).size() == runs.size(); }, "the charts open");
    QTest::qWait(300);
  }

  // The page with n charts: a screenshot, then each chart's calls from its own drawing lists.
  static void CheckPage(TFrmMain& main, TAlleleViewerFrame* page, int n) {
    const std::string name = ScreenName() + "_" + std::to_string(n) + "_charts";
    EXPECT_TRUE(rt::isNonBlankPng(rt::shotImage(main.grab().toImage(), "allele-labels/" + name)));
    for (TAlleleChartFrame* chart : page->AlleleCharts()) {
      const std::string run = static_cast<ClSample*>(chart->GetDataItem())->GetFileName();
      SCOPED_TRACE(name + " " + run);
      chart->Chart.prepare();
      const testsupport::AlleleLabelCount c = testsupport::CountAlleleLabels(*chart);
      // The chart itself, twice the size, for reading the labels.
      const QImage image = chart->ChartControl()->grab().toImage();
      rt::shotImage(image.scaled(image.size() * 2), "allele-labels/" + name + "_" + run);
      std::string faults;
      for (const std::string& f : c.faults) faults += "\n  " + f;
      std::cout << "| " << ScreenName() << " | " << n << " | " << run << " | " << c.called << " | " << c.drawn << " | "
                << c.covered << " | " << c.marked << " | " << c.tracePercent << " % |\n";
      EXPECT_EQ(c.covered, 0) << faults;
      EXPECT_EQ(c.dropped, 0) << faults;
      EXPECT_GE(c.tracePercent, kTraceSharePercent) << "of the chart's height";
      // What the README promises: the control labelled whole at two or three charts on the large
      // screen and at two on the small one.
      if (run == kControl && (ScreenName() == "1280x1024" ? n <= 3 : n == 2)) {
        EXPECT_EQ(c.marked, 0) << "every call of the control labelled";
        EXPECT_GE(c.called, 25);
      }
      // And what it says of the small screen's four charts: there the control's calls are marked.
      if (run == kControl && ScreenName() == "1024x720" && n == 4) {
        EXPECT_GT(c.marked, 0);
      }
    }
  }

  // The control's sample page as printed, one chart per dye: each dye printed alone gives its
  // chart's drawing lists (the form keeps the last chart drawn); the whole page as a PNG.
  static void CheckPrintedPage(ClProject& project, ClSample* control) {
    const St_ReportPrintOption saved = ReportPrintOption;
    auto print = [&](int dye, const std::string& name) {
      ReportPrintOption = St_ReportPrintOption{};
      ReportPrintOption.DyeCount = int16_t(project.Samples.DyeCount);
      ReportPrintOption.Options.PrintRange = 1;
      ReportPrintOption.Options.IsPrintPrjComments = false;
      if (dye >= 0)
        for (int d = 0; d < 5; ++d) ReportPrintOption.Options.IsShowDyeByColor[d] = d == dye;
      std::vector<ClSample*> samples{control};
      TReportPrintForm form;
      EXPECT_TRUE(form.SetProject(&project, &samples));
      form.PrepareReport();
      const std::vector<ui::report::Page> pages = form.Form().QuickRep.run(ui::ReportTextMetrics());
      EXPECT_FALSE(pages.empty());
      const std::string pdf = rt::screenshotDir() + "/allele-labels/" + name + ".pdf";
      std::filesystem::create_directories(rt::screenshotDir() + "/allele-labels");
      EXPECT_TRUE(ui::writeReportPdf(pdf, pages));
      const std::string png = rt::screenshotDir() + "/allele-labels/" + name;
      EXPECT_EQ(std::system(("pdftoppm -r 110 -png -singlefile -f 1 -l 1 '" + pdf + "' '" + png + "'").c_str()), 0);
      std::filesystem::remove(pdf);
      if (dye < 0) return;
      TAlleleChartFrame& chart = form.Chart().Frame();
      chart.Chart.prepare();
      const testsupport::AlleleLabelCount c = testsupport::CountAlleleLabels(chart);
      std::string faults;
      for (const std::string& f : c.faults) faults += "\n  " + f;
      std::cout << "| print | dye " << dye << " | " << control->GetFileName() << " | " << c.called << " | " << c.drawn
                << " | " << c.covered << " | " << c.marked << " | " << c.tracePercent << " % |\n";
      EXPECT_GE(c.called, 1);
      EXPECT_EQ(c.drawn, c.called) << "every call of the control drawn whole on the printed page" << faults;
      EXPECT_EQ(c.covered, 0) << faults;
    };
    print(-1, "print_page");
    for (int dye = 0; dye < 4; ++dye) print(dye, "print_dye_" + std::to_string(dye));
    ReportPrintOption = saved;
  }

  rt::RealDialogs dialogs;
  ui::QtPost post;
  ui::ScopedServices realPosts{ui::Services{nullptr, nullptr, nullptr, nullptr, &post, nullptr, nullptr, nullptr}};
  ui::QtMessages realBoxes;
  ui::ScopedServices boxes{ui::Services{&realBoxes}};
};

// The kit's panel as shipped: a Run from the main window says so in its window and in the log, and
// so does the allele page; the ladder road's Yes calls the samples again on the adjusted panel,
// after which the page and the next run say nothing.
TEST_F(AllelePageLabelsTest, ThePanelNoteStandsUntilTheLadderRoadAdjustsThePanel) {
  Start([&](TFrmMain& main) {
    ClProjectNavigator* navigator = main.CurrentNavigator();
    ASSERT_NE(navigator, nullptr);
    const std::string before = RunFromMainWindow(main, "run_before_the_ladder_road");
    EXPECT_NE(before.find(kPanelNote), std::string::npos) << before;
    EXPECT_LT(before.find(kPanelNote), before.find("samples processed.")) << "read before the summary";
    EXPECT_NE(LogText().find(kPanelNote), std::string::npos) << "the log file";
    auto* page = dynamic_cast<TAlleleViewerFrame*>(navigator->GetViewer(1));
    ASSERT_NE(page, nullptr);
    navigator->SelectItem(navigator->StepBranches[1], 0);
    QTest::qWait(100);
    EXPECT_TRUE(page->lblPanelNote->isVisible());
    EXPECT_EQ(page->lblPanelNote->text().toStdString(), kPanelNote);

    rt::MessageBoxAnswers answers;
    ASSERT_NO_FATAL_FAILURE(LadderRoad(main, answers));
    QTest::qWait(100);
    EXPECT_EQ(navigator->Project.UnadjustedPanelNote(), "");
    EXPECT_FALSE(page->lblPanelNote->isVisible()) << "gone once the panel is adjusted";
    rt::shotImage(main.grab().toImage(), "allele-labels/page_after_the_ladder_road");

    const std::string after = RunFromMainWindow(main, "run_after_the_ladder_road");
    EXPECT_EQ(after.find("is not adjusted to a ladder"), std::string::npos) << after;
    EXPECT_NE(after.find("samples processed."), std::string::npos) << after;
    EXPECT_FALSE(page->lblPanelNote->isVisible());
  });
}

TEST_F(AllelePageLabelsTest, EveryCallLabelledOrMarkedAndNoneCoveredAfterTheLadderRoad) {
  Start([&](TFrmMain& main) {
    rt::MessageBoxAnswers answers;
    ASSERT_NO_FATAL_FAILURE(LadderRoad(main, answers));
    ClProjectNavigator* navigator = main.CurrentNavigator();
    ASSERT_NE(navigator, nullptr);
    auto* page = dynamic_cast<TAlleleViewerFrame*>(navigator->GetViewer(1));
    ASSERT_NE(page, nullptr);

    const std::vector<std::string> plate{kLadder, kControl, "MIX05case2_victim.fsa", "artifact_mixture_G01_ESM7.fsa"};
    for (size_t n = 2; n <= plate.size(); ++n) {
      const std::vector<std::string> runs(plate.begin(), plate.begin() + long(n));
      ASSERT_NO_FATAL_FAILURE(ShowRuns(main, page, runs));
      CheckPage(main, page, int(n));
    }
    ClSample* control = nullptr;
    for (ClSample* sample : navigator->Project.Samples.GetVector())
      if (sample->GetFileName() == kControl) control = sample;
    ASSERT_NE(control, nullptr);
    CheckPrintedPage(navigator->Project, control);
  });
}

// The help's way to edit a call from the report: Ctrl held down and a left click on the call's
// cell, both through the window system, open Edit Allele on that call; a plain click only
// selects the cell.
TEST_F(AllelePageLabelsTest, CtrlClickOnAReportCellOpensEditAlleleOnItsCall) {
  Start([&](TFrmMain& main) {
    ClProjectNavigator* navigator = main.CurrentNavigator();
    ASSERT_NE(navigator, nullptr);
    RunFromMainWindow(main, "run_before_ctrl_click");
    navigator->SelectItem(navigator->StepBranches[1], 0);
    QTest::qWait(100);
    auto* report = dynamic_cast<TAlleleReportFrame*>(TReportFrame::Active());
    ASSERT_NE(report, nullptr);
    ui::GridModel& m = report->grdReport->model();
    auto cellAt = [&](int c, int r) { return static_cast<const ClAlleleReport::St_AlleleCellData*>(m.object(c, r)); };
    ui::GridCoord at{-1, -1};
    for (int r = 1; r < m.rowCount() && at.col < 0; ++r)
      for (int c = 2; c < m.colCount() && at.col < 0; ++c) {
        const auto* cell = cellAt(c, r);
        if (cell && cell->peak && cell->peak->IsCalled() && cell->GetSample()->GetFileName() == "Positive_Control.fsa")
          at = {c, r};
      }
    ASSERT_GE(at.col, 0) << "a call of the control in the report";
    const St_AllelePeak* peak = cellAt(at.col, at.row)->peak;
    report->grdReport->grid().layout.ensureVisible(at.col, at.row);
    QTest::qWait(50);
    const ui::IRect rect = report->grdReport->grid().layout.cellRect(at.col, at.row);
    const QPoint centre((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    QWidget* viewport = report->grdReport->viewport();

    rt::click(viewport, centre);
    QTest::qWait(200);
    EXPECT_EQ(rt::shownWindow("DlgAlleleEditor"), nullptr) << "a plain click opens nothing";
    EXPECT_EQ(m.current().col, at.col);
    EXPECT_EQ(m.current().row, at.row);

    std::string marker, label;
    rt::whenShown("DlgAlleleEditor", [&](QWidget* window) {
      auto* dlg = static_cast<TDlgAlleleEditor*>(window);
      rt::shotImage(main.grab().toImage(), "allele-labels/ctrl_click_main_window");
      rt::shotImage(dlg->grab().toImage(), "allele-labels/ctrl_click_edit_allele");
      marker = dlg->edMarker->text().toStdString();
      label = dlg->cbLabels->currentText().toStdString();
      rt::click(dlg->btnCancel);
    });
    rt::runModal([&] {
      QTest::keyPress(viewport->window()->windowHandle(), Qt::Key_Control);
      rt::click(viewport, centre, Qt::LeftButton, Qt::ControlModifier);
    });
    QTest::keyRelease(viewport->window()->windowHandle(), Qt::Key_Control);
    EXPECT_EQ(marker, std::string(peak->MarkerName));
    EXPECT_EQ(label, std::string(peak->AlleleName));
    navigator->Project.IsModified = false;
  });
}

}  // namespace allelepagelabels
