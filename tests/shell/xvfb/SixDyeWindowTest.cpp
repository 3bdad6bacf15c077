// SixDyeWindowTest.cpp: the GlobalFiler plate (six dyes) in the real main window filling a real
// X screen, and on its printed page: the sixth dye (SID, "Purple") drawn in its own colour on the
// allele page, the raw page and the page as printed, its markers in the panel's bars. The
// screen's size is the run's (CMake runs this at 1024 x 720).
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QTreeWidget>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "alleles/TAlleleChartFrame.h"
#include "alleles/TAlleleViewerFrame.h"
#include "charts/TNavigatorFrame.h"
#include "charts/TSampleChartFrame.h"
#include "charts/TSampleViewerFrame.h"
#include "charts/headless/DyeColors.h"
#include "model/ClProject.h"
#include "model/ClSample.h"
#include "model/ProjectLadder.h"
#include "printing/TReportPrintForm.h"
#include "printing/headless/SampleReportForm.h"
#include "shell/PanelManagerWiring.h"
#include "shell/ShellTestSupport.h"
#include "shell/SizeManagerWiring.h"
#include "shell/TFrmMain.h"
#include "ui/qt/chart_host.h"
#include "ui/qt/qt_messages.h"
#include "ui/qt/qt_post.h"
#include "ui/qt/report_targets.h"
#include "ui/qt/report_text_metrics.h"
#include "testsupport/ShippedSizeStandards.h"
#include "testsupport/TestSupport.h"
#include "testsupport/ui/real_input.h"
#include "testsupport/ui/screenshot.h"
#include "testsupport/ui/window_system.h"

namespace sixdyewindow {

namespace rt = ui::testing;

constexpr char kRun[] = "GF_1_FTA_A01_01.hid";

std::string ScreenName() {
  const QRect s = QGuiApplication::primaryScreen()->geometry();
  return std::to_string(s.width()) + "x" + std::to_string(s.height());
}

// The node of a run under a branch of the navigator ("LD: " before a ladder's name).
QTreeWidgetItem* RunNode(QTreeWidget* tree, const QString& branchName, const std::string& file) {
  for (int i = 0; i < tree->topLevelItemCount(); ++i) {
    QTreeWidgetItem* root = tree->topLevelItem(i);
    for (int b = 0; b < root->childCount(); ++b) {
      QTreeWidgetItem* branch = root->child(b);
      if (branch->text(0) != branchName) continue;
      for (int k = 0; k < branch->childCount(); ++k) {
        const std::string text = branch->child(k)->text(0).toStdString();
        if (text == file || text == "LD: " + file) return branch->child(k);
      }
    }
  }
  return nullptr;
}

// The run's chart on a page, opened with a double click on its node when it is not open.
template <class Chart, class Page>
Chart* OpenChart(TFrmMain& main, Page* page, const QString& branch, ClSample* run) {
  if (!page->FindChartOf(run)) {
    QTreeWidget* tree = main.NavigatorFrame1->TreeView;
    QTreeWidgetItem* node = RunNode(tree, branch, run->GetFileName());
    if (!node) return nullptr;
    tree->scrollToItem(node);
    rt::doubleClick(tree->viewport(), tree->visualItemRect(node).center());
    rt::waitUntil([&] { return page->FindChartOf(run) != nullptr; }, "the run's chart open");
    QTest::qWait(300);
  }
  return dynamic_cast<Chart*>(page->FindChartOf(run));
}

// Pixels of the sixth dye's colour; the printed page's are smoothed, so near it counts.
int PurplePixels(const QImage& image, int tolerance) {
  const QColor purple(int(kPurpleDyeColor & 0xFF), int((kPurpleDyeColor >> 8) & 0xFF), int(kPurpleDyeColor >> 16));
  int n = 0;
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < rgb.height(); ++y)
    for (int x = 0; x < rgb.width(); ++x) {
      const QColor c = rgb.pixelColor(x, y);
      n += std::abs(c.red() - purple.red()) <= tolerance && std::abs(c.green() - purple.green()) <= tolerance &&
           std::abs(c.blue() - purple.blue()) <= tolerance;
    }
  return n;
}

// The GlobalFiler plate opened, sized under GS600 LIZ (60-600), called with the shipped panel
// moved onto its ladder, and saved: a processed project.
void WriteGlobalFilerProject(const std::string& path) {
  ClSizeStandard standard;
  ASSERT_EQ(standard.LoadFromFile(std::string(ALLOTRACE_PROGRAM_DIR) + "/SizeStd/GS600_LIZ_60-600.xml"), 1);
  ClPanel panel;
  ASSERT_TRUE(panel.LoadFromFile((std::string(ALLOTRACE_PROGRAM_DIR) + "/Panel/GlobalFiler.xml").c_str()));
  ClProject project;
  SetCurrentProject(&project);
  std::vector<int> status;
  ASSERT_TRUE(project.ImportSampleFiles(testsupport::PlateFiles("osiris/globalfiler-3500-hid"), status, nullptr));
  project.SetSizeStandard(&standard);
  project.SetPanel(&panel);
  for (int i = 0; i < project.Samples.GetCount(); ++i)
    if (project.Samples.GetAt(i)->GetFileName() == "GF_ladder1_A11_01.hid") project.SetLadderIndex(i);
  ASSERT_TRUE(project.RunStep(0, 1, nullptr));
  std::string message;
  ASSERT_TRUE(project.AdjustPanelToLadder(nullptr, message)) << message;
  ASSERT_TRUE(project.SaveToFile(path, nullptr));
  SetCurrentProject(nullptr);
}

class SixDyeWindowTest : public shelltest::ShellFixture {
 protected:
  void SetUp() override {
    if (!rt::HasWindowSystem()) GTEST_SKIP() << "needs an X display: run under xvfb-run";
  }

  rt::RealDialogs dialogs;
  ui::QtPost post;
  ui::ScopedServices realPosts{ui::Services{nullptr, nullptr, nullptr, nullptr, &post, nullptr, nullptr, nullptr}};
  ui::QtMessages realBoxes;
  ui::ScopedServices boxes{ui::Services{&realBoxes}};
};

TEST_F(SixDyeWindowTest, TheSixthDyeIsDrawnPurpleOnScreenAndInPrint) {
  const std::string plate = home.Home() + "/globalfiler.KVF";
  ASSERT_NO_FATAL_FAILURE(WriteGlobalFilerProject(plate));
  shelltest::Arguments args({"allotrace", "x:alice:pw::human", plate});
  StartOptions options = Options([&](TFrmMain& main) {
    main.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    ClProjectNavigator* navigator = main.CurrentNavigator();
    ASSERT_NE(navigator, nullptr);
    ClProject& project = navigator->Project;
    ASSERT_EQ(project.Samples.DyeCount, 6);
    ClSample* run = nullptr;
    for (ClSample* s : project.Samples.GetVector())
      if (s->GetFileName() == kRun) run = s;
    ASSERT_NE(run, nullptr);

    // The allele page, the run's chart open: its sixth dye's trace and marker bars purple.
    navigator->SelectItem(navigator->StepBranches[1], 0);
    QTest::qWait(300);
    auto* page = dynamic_cast<TAlleleViewerFrame*>(navigator->GetViewer(1));
    ASSERT_NE(page, nullptr);
    auto* chart = OpenChart<TAlleleChartFrame>(main, page, "Allele Call", run);
    ASSERT_NE(chart, nullptr);
    rt::shotImage(main.grab().toImage(), "six-dye/" + ScreenName() + "_allele_page");
    const int allele = PurplePixels(chart->ChartControl()->grab().toImage(), 0);
    EXPECT_GT(allele, 200) << "the allele chart's purple";

    // The raw page of the same run.
    navigator->SelectItem(navigator->StepBranches[0], 0);
    QTest::qWait(300);
    auto* raw = dynamic_cast<TSampleViewerFrame*>(navigator->GetViewer(0));
    ASSERT_NE(raw, nullptr);
    auto* rawChart = OpenChart<TSampleChartFrame>(main, raw, "Raw Data", run);
    ASSERT_NE(rawChart, nullptr);
    rt::shotImage(main.grab().toImage(), "six-dye/" + ScreenName() + "_raw_page");
    const int rawPurple = PurplePixels(rawChart->grab().toImage(), 0);
    EXPECT_GT(rawPurple, 200) << "the raw chart's purple";

    // The run's sample page as printed, every dye shown.
    ReportPrintOption = St_ReportPrintOption{};
    ReportPrintOption.DyeCount = int16_t(project.Samples.DyeCount);
    ReportPrintOption.Options.PrintRange = 1;
    ReportPrintOption.Options.IsPrintPrjComments = false;
    std::vector<ClSample*> samples{run};
    TReportPrintForm form;
    ASSERT_TRUE(form.SetProject(&project, &samples));
    form.PrepareReport();
    const std::vector<ui::report::Page> pages = form.Form().QuickRep.run(ui::ReportTextMetrics());
    ASSERT_FALSE(pages.empty());
    // The dyes print one after another as five do: the sixth after the standard's, on a page
    // of its own at the end.
    ASSERT_GE(pages.size(), 2u);
    ASSERT_LE(pages.size(), 9u);
    const std::string folder = rt::screenshotDir() + "/six-dye";
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(ui::writeReportPdf(folder + "/print.pdf", pages));
    ASSERT_EQ(std::system(("pdftoppm -r 110 -png '" + folder + "/print.pdf' '" + folder + "/print_page'").c_str()), 0);
    std::filesystem::remove(folder + "/print.pdf");
    std::vector<int> perPage;
    for (size_t n = 1; n <= pages.size(); ++n) {
      QImage printed(QString::fromStdString(folder + "/print_page-" + std::to_string(n) + ".png"));
      ASSERT_FALSE(printed.isNull()) << n;
      perPage.push_back(PurplePixels(printed, 40));
    }
    const int print = perPage.back();
    EXPECT_GT(print, 200) << "the last printed page's purple";
    for (size_t n = 0; n + 1 < perPage.size(); ++n) EXPECT_EQ(perPage[n], 0) << "page " << n + 1;
    std::cout << ScreenName() << ": purple pixels, allele chart " << allele << ", raw chart " << rawPurple
              << ", printed page " << print << "\n";
    project.IsModified = false;
  });
  options.forms.panelManager = [] { return MakePanelManager(); };
  options.forms.sizeManager = [] { return MakeSizeManager(); };
  AllotraceMain(args.argc(), args.argv(), options);
}

}  // namespace sixdyewindow
