// AlleleViewerMainWindowTest.cpp: the allele page of the "Allele Call" step in the real main
// window after the 11 Identifiler runs were imported and Run through the real wizard: the ladder
// chart first, the viewers' tool bars shown above the view, the marker box narrowing every
// chart, the recall commands, "Size Calibration" opening the calibration dialog and "Browse by
// All Color" opening the all-colour browser, whose Print sets up the chart overlay.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QCoreApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QToolBar>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "alleles/TAlleleChartFrame.h"
#include "alleles/TAlleleOptionDlg.h"
#include "alleles/TAlleleReportFrame.h"
#include "alleles/TAlleleReportSettingDlg.h"
#include "alleles/headless/ClAlleleReport.h"
#include "alleles/headless/St_AlleleReportSettings.h"
#include "alleles/TAlleleToolBarFrame.h"
#include "alleles/TDlgAllColorBrowse.h"
#include "alleles/TAlleleViewerFrame.h"
#include "alleles/TDlgAlleleEditor.h"
#include "core/CommentFlags.h"
#include "ui/core/app_message.h"
#include "charts/ClChartController.h"
#include "charts/TSampleToolBarFrame.h"
#include "charts/TSampleViewerFrame.h"
#include "editors/TCalibrationDlg.h"
#include "core/ClFragConfig.h"
#include "model/ClSample.h"
#include "panels/ClLocus.h"
#include "panels/St_Peak.h"
#include "printing/support/PdfPrinters.h"
#include "printing/headless/St_SaveReportToFileOption.h"
#include "printing/TFrmPrintPreview.h"
#include "ui/qt/report_page_view.h"
#include "shell/ClShellDialogPrompts.h"
#include "shell/ReportPrintWiring.h"
#include "shell/ShellPrintPreview.h"
#include "shell/ShellTestSupport.h"
#include "shell/TDlgWizard.h"
#include "shell/TFrmMain.h"
#include "shell/TProgressDlg.h"
#include "shell/TTemplateOptionsFrame.h"
#include "ui/core/app_message.h"
#include "ui/core/chart/chart_layout.h"
#include "ui/core/text_metrics.h"
#include "ui/qt/grid_view.h"
#include "ui/qt/chart_host.h"
#include "testsupport/ui/screenshot.h"
#include "testsupport/AlleleLabelCheck.h"
#include "testsupport/FakeProgress.h"
#include "testsupport/KitDefinitions.h"

namespace {

using Calls = std::map<std::string, std::string>;

void Select(QComboBox* box, const char* text) {
  const int index = box->findText(text);
  ASSERT_GE(index, 0) << text;
  box->setCurrentIndex(index);
}

// Every sample's called peaks as "marker:allele@size" by file name; with a marker, only its
// peaks (same) or only the others' (!same).
Calls CallsOf(ClProject& project, const char* marker = nullptr, bool same = true) {
  Calls out;
  for (ClSample* s : project.Samples.GetVector()) {
    std::string text;
    for (St_AllelePeak* p : s->AlleleData.AllelePeaks.GetVector()) {
      if (!p->IsCalled()) continue;
      if (marker && (std::strcmp(p->MarkerName, marker) == 0) != same) continue;
      text += std::string(p->MarkerName) + ":" + p->AlleleName + "@" + p->GetSizeText() + " ";
    }
    out[s->GetFileName()] = text;
  }
  return out;
}

class AlleleViewerMainWindowTest : public shelltest::ShellFixture {
 protected:
  AlleleViewerMainWindowTest() { ProgressDlg = &progress; }
  ~AlleleViewerMainWindowTest() override {
    ProgressDlg = nullptr;
    FragConfig.IsGelImageShown = gel;
    FragConfig.IsReportShown = report;
  }

  // Import and Run as a user does, the ladder run made the project's ladder first. The panel
  // stays the library's, as a recall by panel takes it from the library again.
  void ImportAndRun() {
    window.resize(1280, 900);
    window.show();
    window.SetReportShown(true);
    window.SetGelImageShown(true);
    ASSERT_TRUE(window.NewProject());
    navigator = window.CurrentNavigator();
    std::vector<int> loaded;
    ASSERT_TRUE(navigator->ImportSamples(shelltest::IdentifilerFiles(), loaded));
    window.SetViewState(0);
    ClProject& project = navigator->Project;
    ASSERT_EQ(project.Samples.GetCount(), 11);
    const std::vector<ClSample*>& samples = project.Samples.GetVector();
    for (size_t i = 0; i < samples.size(); ++i)
      if (samples[i]->GetFileName() == "Identifiler_LADDER.fsa") project.SetLadderIndex(int(i));
    ASSERT_GE(project.LadderSampleIndex, 0);
    shelltest::ScriptRunWizard(runner);
    ASSERT_TRUE(navigator->ShowRunWizard(1));
    FragConfig.ChartLayoutFlags[0] = true;
    ASSERT_TRUE(navigator->RunProject());
    window.SetViewState(project.GetCurrentStep());
    ASSERT_EQ(project.GetCurrentStep(), 1);
    page = dynamic_cast<TAlleleViewerFrame*>(navigator->GetViewer(1));
    ASSERT_NE(page, nullptr) << "the allele step has the allele page";
    QCoreApplication::sendPostedEvents();
    project.IsModified = false;
  }
  ClSample* ByName(const char* name) {
    for (ClSample* s : navigator->Project.Samples.GetVector())
      if (s->GetFileName() == name) return s;
    return nullptr;
  }
  ClLocus* Marker(const char* name) {
    for (ClLocus* m : navigator->Project.Panel.Loci.GetVector())
      if (std::strcmp(m->MarkerTitle, name) == 0) return m;
    return nullptr;
  }

  TProgressDlg progress;
  bool gel = FragConfig.IsGelImageShown;
  bool report = FragConfig.IsReportShown;
  ClShellDialogPrompts prompts;
  TFrmMain window;
  ClProjectNavigator* navigator = nullptr;
  TAlleleViewerFrame* page = nullptr;
};

TEST_F(AlleleViewerMainWindowTest, AlleleCallStepAfterImportAndRun) {
  ImportAndRun();
  ASSERT_NE(page, nullptr);
  ClProject& project = navigator->Project;
  navigator->SelectItem(navigator->StepBranches[1], 0);
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(page->HostPanel()->parentWidget(), window.pnSampleView) << "docked in the view panel";

  // The ladder's chart first, the first sample after it second.
  std::vector<ClSample*> opened;
  page->OpenDefaultCharts(opened);
  std::vector<ClSample*> open;
  page->GetChartSamples(open);
  ASSERT_EQ(open.size(), 2u);
  EXPECT_EQ(open[0]->GetFileName(), "Identifiler_LADDER.fsa");
  EXPECT_EQ(open[1], project.Samples.GetAt(project.Samples.GetAt(0) == open[0] ? 1 : 0));
  // Both fit the page, so both hold their traces at once, not after a scroll.
  for (TAlleleChartFrame* chart : page->AlleleCharts()) {
    EXPECT_TRUE(chart->ChartControl()->isVisible());
    EXPECT_TRUE(chart->IsSeriesLoaded(0));
  }

  // The allele tool bar sits above the view; the report is the active one beside the charts.
  TAlleleToolBarFrame* bar = page->GetAlleleToolBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->ToolBar->parentWidget(), window.pnlViewToolBar);
  EXPECT_TRUE(bar->ToolBar->isVisible());
  auto* report = dynamic_cast<TAlleleReportFrame*>(TReportFrame::Active());
  ASSERT_NE(report, nullptr) << "the allele report is active beside the page";
  EXPECT_TRUE(page->HostPanel()->isAncestorOf(report));

  // The marker box: every chart narrowed to D8S1179's bounds +/- 5 bp, the blue dye alone.
  ClLocus* d8 = Marker("D8S1179");
  ASSERT_NE(d8, nullptr);
  Select(bar->cbMarker, "D8S1179");
  bar->cbMarkerChange();
  EXPECT_EQ(report->markerFilter, d8);
  EXPECT_EQ(page->GetController()->GetVisibleDyes(5), std::vector<int>{0});
  for (TAlleleChartFrame* chart : page->AlleleCharts()) {
    SCOPED_TRACE(static_cast<ClSample*>(chart->GetDataItem())->GetFileName());
    const ui::ChartAxis& x = chart->Chart.axis(chart->HorizontalAxis());
    EXPECT_NEAR(x.min(), d8->LowerBoundary - 5, 0.01);
    EXPECT_NEAR(x.max(), d8->UpperBoundary + 5, 0.01);
    EXPECT_EQ(chart->GetCurrentMarker(), d8);
  }

  // A click on a called D8S1179 peak of the second chart selects it in the chart and its list.
  auto* second = dynamic_cast<TAlleleChartFrame*>(page->FindChartOf(open[1]));
  ASSERT_NE(second, nullptr);
  St_AllelePeak* peak = nullptr;
  for (St_AllelePeak* p : open[1]->AlleleData.ShownPeaks)
    if (p->IsCalled() && std::strcmp(p->MarkerName, "D8S1179") == 0) peak = p;
  ASSERT_NE(peak, nullptr) << open[1]->GetFileName();
  second->Chart.prepare();
  const int x = second->MouseView().SizeToPixel(peak->Size);
  const int y = int(second->Chart.toPixel(ui::AxisId::Left, peak->Height * 0.5));
  second->Chart.mousePress(ui::MouseButton::Left, 0, x, y, false);
  second->Chart.mouseRelease(ui::MouseButton::Left, 0, x, y);
  EXPECT_EQ(second->GetSelectedPeaks(), std::vector<St_AllelePeak*>{peak});
  ASSERT_EQ(second->lstReport->selectedItems().size(), 1);

  // Recall Allele - All Samples by panel with the options unchanged: the same calls.
  const Calls before = CallsOf(project);
  size_t called = 0;
  for (const auto& entry : before) called += entry.second.empty() ? 0 : 1;
  EXPECT_GE(called, 10u) << "the runs have calls";
  runner.script([](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), "Recall Allele - All Samples");
    RecallOptionForm& form = static_cast<TAlleleOptionDlg&>(d).Form();
    form.SetMode(St_RecallOption::ByPanel);
    form.StoreOnOk();
    return int(QDialog::Accepted);
  });
  bar->miRecallAlleleAllClick();
  EXPECT_EQ(CallsOf(project), before);

  // By marker for D8S1179 with a wider series-peak rule: no other marker's calls change.
  const Calls others = CallsOf(project, "D8S1179", false);
  runner.script([](QDialog& d) {
    RecallOptionForm& form = static_cast<TAlleleOptionDlg&>(d).Form();
    form.SetMode(St_RecallOption::ByMarker);
    for (size_t i = 0; i < form.markers.size(); ++i)
      if (form.markers[i] == "D8S1179") form.markerIndex = int(i);
    form.cmbMarkerChange();
    form.StoreOnOk();
    return int(QDialog::Accepted);
  });
  bar->miRecallAlleleAllClick();
  EXPECT_EQ(TAlleleToolBarFrame::RememberedRecallMode(), 2);
  EXPECT_EQ(CallsOf(project, "D8S1179", false), others);
  EXPECT_EQ(bar->cbMarker->currentText(), "D8S1179");
  TAlleleToolBarFrame::SetRememberedRecallMode(0);
  project.IsModified = false;
}

// The allele page as a new user first sees it, four charts on the page, at the two screen sizes
// the program is used at: the navigator leaves the page the room, each trace keeps most of its
// chart with a Y axis that reads, and every call has its label drawn or its mark.
TEST_F(AlleleViewerMainWindowTest, DefaultPageShowsEveryCallOnReadableTracesAtBothScreenSizes) {
  ImportAndRun();
  ASSERT_NE(page, nullptr);
  ClSample* control = ByName("Positive_Control.fsa");
  ASSERT_NE(control, nullptr);
  // As the settings open it: the report beside the charts, no gel image above them.
  window.SetGelImageShown(false);
  std::vector<ClSample*> four{ByName("Identifiler_LADDER.fsa"), control};
  for (ClSample* s : navigator->Project.Samples.GetVector())
    if (four.size() < 4 && std::find(four.begin(), four.end(), s) == four.end()) four.push_back(s);
  struct Size {
    int w, h;
  } sizes[] = {{1280, 1024}, {1024, 720}};
  for (const Size& size : sizes) {
    const std::string name = std::to_string(size.w) + "x" + std::to_string(size.h);
    SCOPED_TRACE(name);
    window.resize(size.w, size.h);
    page->ShowItems(four);
    page->RefreshLayout();
    QCoreApplication::sendPostedEvents();
    page->tick();
    const std::string path = ui::testing::shot(window, "shell/allele_page_default_" + name, size.w, size.h);
    EXPECT_TRUE(ui::testing::isNonBlankPng(path)) << path;
    const int pane = window.Splitter1->sizes().value(0);
    EXPECT_LE(pane, std::max(220, size.w / 5)) << "the navigator takes at most a fifth of the window";

    // The kit's panel as shipped was never put on this plate's ladder: the page says so.
    EXPECT_TRUE(page->lblPanelNote->isVisible());
    EXPECT_NE(page->lblPanelNote->text().toStdString().find("is not adjusted to a ladder of this project"), std::string::npos);
    const std::vector<TAlleleChartFrame*> charts = page->AlleleCharts();
    ASSERT_EQ(charts.size(), 4u);
    for (TAlleleChartFrame* chart : charts) {
      ClSample* sample = static_cast<ClSample*>(chart->GetDataItem());
      SCOPED_TRACE(sample->GetFileName());
      chart->Chart.prepare();
      const ui::PlotGeometry& g = chart->Chart.geometry();
      const int height = chart->Chart.size().h;
      EXPECT_GE(g.plot.height() * 100, 60 * height) << "trace " << g.plot.height() << " px of a " << height << " px chart";
      const ui::AxisGeometry& y = g.axis(ui::AxisId::Left);
      EXPECT_GE(ui::axisTicks(y.min, y.max, y.tickStep).size(), 2u) << "the Y axis reads more than 0";
      std::cout << name << " " << sample->GetFileName() << ": trace " << g.plot.height() << " of " << height
                << " px, navigator " << pane << " px\n";
      // Each marker's name lies inside its own bar, and no bar drawn after it covers it: names
      // cut by the bar beside them read "9S" or "WA" on the narrow page.
      const std::vector<St_MarkerBarRect>& bars = chart->GetMarkerBars();
      EXPECT_GE(bars.size(), 1u);
      int names = 0;
      for (const auto& t : chart->Chart.beforeAxesList().texts()) {
        const double right = t.at.x + chart->Chart.metrics().width(t.font, t.text);
        // The bars are listed as drawn: the last one under the text is the one seen there.
        const St_MarkerBarRect* top = nullptr;
        for (const St_MarkerBarRect& bar : bars)
          if (t.at.y >= bar.Rect.top && t.at.y < bar.Rect.bottom && t.at.x < bar.Rect.right && right > bar.Rect.left)
            top = &bar;
        if (!top) continue;
        ++names;
        const St_MarkerBarRect& own = *top;
        EXPECT_GE(t.at.x, own.Rect.left + 1) << t.text;
        EXPECT_LE(right, own.Rect.right - 1) << t.text;
        const std::string title = own.Marker->MarkerTitle;
        const size_t kept = t.text.size() >= 3 && t.text.compare(t.text.size() - 3, 3, "...") == 0 ? t.text.size() - 3 : t.text.size();
        EXPECT_TRUE(t.text == title || title.compare(0, kept, t.text, 0, kept) == 0) << t.text << " is " << title << " or its start";
      }
      EXPECT_GE(names, 1) << "some bar holds its name";
      // Every call has its label, in the hit list and as a text of the chart's drawing, or a mark
      // where four charts leave no room; no label over another or over a marker bar.
      const testsupport::AlleleLabelCount c = testsupport::CountAlleleLabels(*chart);
      std::string faults;
      for (const std::string& f : c.faults) faults += "\n  " + f;
      EXPECT_EQ(c.covered, 0) << faults;
      EXPECT_EQ(c.dropped, 0) << faults;
      std::map<std::string, int> texts;
      for (const auto& t : chart->Chart.beforeAxesList().texts()) ++texts[t.text];
      for (const St_AllelePeakRect& r : chart->GetLabelRects()) EXPECT_GT(texts[r.Peak->GetLabel()], 0) << r.Peak->GetLabel();
      if (sample == control) {
        EXPECT_GE(c.called, 1);
      }
      std::cout << name << " " << sample->GetFileName() << ": " << c.drawn << " of " << c.called << " calls labelled, "
                << c.marked << " marked\n";
    }
  }
}

TEST_F(AlleleViewerMainWindowTest, ToolBarsShowAboveTheViewAndSizeCalibrationOpens) {
  ImportAndRun();
  ASSERT_NE(page, nullptr);
  // "Raw Data": the sample tool bar is the one shown.
  navigator->SelectItem(navigator->StepBranches[0], 0);
  QCoreApplication::sendPostedEvents();
  auto* raw = dynamic_cast<TSampleViewerFrame*>(navigator->GetViewer(0));
  ASSERT_NE(raw, nullptr);
  EXPECT_EQ(raw->GetToolBar()->ToolBar->parentWidget(), window.pnlViewToolBar);
  EXPECT_TRUE(raw->GetToolBar()->ToolBar->isVisible());
  EXPECT_NE(page->GetAlleleToolBar()->ToolBar->parentWidget(), window.pnlViewToolBar);

  // "Allele Call": the allele tool bar replaces it.
  navigator->SelectItem(navigator->StepBranches[1], 0);
  QCoreApplication::sendPostedEvents();
  TAlleleToolBarFrame* bar = page->GetAlleleToolBar();
  EXPECT_EQ(bar->ToolBar->parentWidget(), window.pnlViewToolBar);
  EXPECT_NE(raw->GetToolBar()->ToolBar->parentWidget(), window.pnlViewToolBar);

  // "Size Calibration" opens the calibration dialog over the page's samples.
  ASSERT_TRUE(bar->tbCalibration->isEnabled());
  bool shown = false;
  runner.script([&shown](QDialog& d) {
    shown = d.objectName() == "CalibrationDlg";
    EXPECT_EQ(d.windowTitle(), "Calibration Charts");
    // Every run of the plate listed, highest score first, with the left-out 250 bp fragment.
    auto& dialog = static_cast<TCalibrationDlg&>(d);
    dialog.UpdateView();
    QTreeWidget* list = dialog.lvScore;
    EXPECT_EQ(list->topLevelItemCount(), 11);
    for (int i = 1; i < list->topLevelItemCount(); ++i)
      EXPECT_GE(list->topLevelItem(i - 1)->text(2).toInt(), list->topLevelItem(i)->text(2).toInt());
    bool has250 = false;
    for (int c = 0; c < list->columnCount(); ++c) has250 = has250 || list->headerItem()->text(c) == "250.0 bps";
    EXPECT_TRUE(has250);
    return int(QDialog::Rejected);
  });
  bar->tbCalibration->trigger();
  EXPECT_TRUE(shown);
  EXPECT_FALSE(navigator->Project.IsModified) << "closing without edits changes nothing";

  // Closing the project gives the tool bar back.
  navigator->Project.IsModified = false;
  ASSERT_TRUE(window.CloseProject());
  EXPECT_EQ(window.pnlViewToolBar->findChildren<QToolBar*>().size(), 0);
}

}  // namespace

TEST_F(AlleleViewerMainWindowTest, PrintReportPrintsThePlateThroughThePreview) {
  ImportAndRun();
  ClProject& project = navigator->Project;
  ConnectReportPrint(window);
  ClShellPrintPreview preview;
  testsupport::PdfPrinters printers;
  printers.printerNames = {"Lab laser"};
  ui::Services services = fakes.services(&runner);
  services.printers = &printers;
  ui::ScopedServices withPrinters(services);
  const St_PrintOptions savedOptions = FragConfig.PrintOptions;
  FragConfig.PrintOptions = St_PrintOptions{};
  FragConfig.PrintOptions.PrintRange = 0;  // "All Samples"
  testsupport::TempDir dir;
  printers.file = dir / "plate.pdf";

  runner.calls.clear();
  runner.press("btnPreview");
  // In the preview: the pages saved as images named by sample, then printed.
  std::vector<std::string> pageNames;
  int previewPages = 0;
  testsupport::FakeProgress exportProgress;
  runner.script([&](QDialog& d) {
    auto* preview = dynamic_cast<TFrmPrintPreview*>(&d);
    if (preview && preview->PageNames) {
      pageNames = *preview->PageNames;
      previewPages = preview->View()->pageCount();
      St_SaveReportToFileOption& o = preview->Model().Export;
      o.Path = dir / "pages/Report.png";
      o.Format = 0;
      o.Naming = 0;
      o.StartByPageNumber = false;
      std::filesystem::create_directory(dir / "pages");
      preview->SavePagesAsImages(&exportProgress);
    }
    d.findChild<QToolButton*>("btnPrint")->click();
    return int(QDialog::Rejected);
  });
  ASSERT_TRUE(window.Action(En_MainAction::PrintReport)->isEnabled());
  window.Action(En_MainAction::PrintReport)->trigger();
  DisconnectReportPrint();
  FragConfig.PrintOptions = savedOptions;

  ASSERT_EQ(runner.calls.size(), 2u) << "the report set-up, then the preview";
  EXPECT_EQ(printers.jobs, 1);
  EXPECT_TRUE(window.isEnabled()) << "the main window comes back after printing";
  const std::string text = testsupport::PdfText(printers.file);
  EXPECT_NE(text.find("Allele Report"), std::string::npos);
  size_t at = 0;
  const std::vector<ClSample*>& samples = project.Samples.GetVector();
  for (size_t i = 0; i < samples.size(); ++i) {
    SCOPED_TRACE(samples[i]->GetFileName());
    const size_t index = text.find("Sample " + std::to_string(i + 1) + ":", at);
    ASSERT_NE(index, std::string::npos);
    EXPECT_NE(text.find(samples[i]->GetFileName(), index), std::string::npos);
    at = index;
  }

  // One PNG per page, named after the page names: the sample's file name without its extension,
  // "_01", "_02" on its continuation pages.
  ASSERT_GT(previewPages, 0);
  ASSERT_EQ(pageNames.size(), size_t(previewPages));
  EXPECT_EQ(exportProgress.lines.back(), std::to_string(previewPages) + " image files have been saved.");
  const std::string first = samples[0]->GetFileName();
  EXPECT_EQ(pageNames[0], first.substr(0, first.rfind('.'))) << "the first sample's page comes first";
  std::set<std::string> expected;
  for (const std::string& name : pageNames) {
    ASSERT_FALSE(name.empty());
    EXPECT_TRUE(expected.insert(name + ".png").second) << "two pages named " << name;
  }
  std::set<std::string> written;
  for (const auto& entry : std::filesystem::directory_iterator(dir / "pages")) {
    written.insert(entry.path().filename().string());
    EXPECT_FALSE(QImage(QString::fromStdString(entry.path().string())).isNull()) << entry.path();
  }
  EXPECT_EQ(written, expected);
}

TEST_F(AlleleViewerMainWindowTest, BrowseByAllColorOpensTheBrowserWhosePrintSetsUpTheChartOverlay) {
  ImportAndRun();
  ConnectReportPrint(window);
  navigator->SelectItem(navigator->StepBranches[1], 0);
  QCoreApplication::sendPostedEvents();
  TAlleleToolBarFrame* bar = page->GetAlleleToolBar();
  ASSERT_TRUE(bar->tbBrowseAllColor->isEnabled());
  std::string title;
  int charts = 0;
  bool overlay = false, typeEnabled = true;
  runner.script([&](QDialog& d) {
    auto& browser = dynamic_cast<TDlgAllColorBrowse&>(d);
    title = browser.windowTitle().toStdString();
    charts = int(browser.Charts().size());
    EXPECT_TRUE(browser.btnPrint->isEnabled());
    browser.btnPrint->trigger();
    return int(QDialog::Rejected);
  });
  runner.script([&](QDialog& d) {
    overlay = d.findChild<QRadioButton*>("rdgPrintType1")->isChecked();
    typeEnabled = d.findChild<QGroupBox*>("rdgPrintType")->isEnabled();
    return int(QDialog::Rejected);
  });
  runner.calls.clear();
  bar->tbBrowseAllColor->trigger();
  DisconnectReportPrint();
  ASSERT_EQ(runner.calls.size(), 2u) << "the browser, then the print set-up from its Print";
  EXPECT_EQ(runner.calls[0].objectName, "DlgAllColorBrowse");
  EXPECT_EQ(title.rfind("All Color Browser - ", 0), 0u);
  EXPECT_EQ(charts, 5);
  EXPECT_TRUE(overlay) << "the browser prints the chart overlay";
  EXPECT_FALSE(typeEnabled);
}

TEST_F(AlleleViewerMainWindowTest, TheReportBesideThePageShowsEachStyleAndSavesIt) {
  ImportAndRun();
  navigator->SelectItem(navigator->StepBranches[1], 0);
  QCoreApplication::sendPostedEvents();
  auto* report = dynamic_cast<TAlleleReportFrame*>(TReportFrame::Active());
  ASSERT_NE(report, nullptr);
  const ui::GridModel& m = report->grdReport->model();
  auto rowOf = [&m](const std::string& file) {
    for (int r = 1; r < m.rowCount(); ++r)
      if (m.cell(1, r) == file) return r;
    return -1;
  };
  // The settings dialog as a user works it: a style, an orientation where offered, OK.
  auto choose = [&](int style, bool vertical) {
    runner.script([style, vertical](QDialog& d) {
      auto& dialog = static_cast<TAlleleReportSettingDlg&>(d);
      dialog.rgReportStyleItems[style]->click();
      if (dialog.rdVertical->isEnabled()) (vertical ? dialog.rdVertical : dialog.rdHorizontal)->click();
      dialog.Button1->click();
      return dialog.result();
    });
    const int result = report->EditSettings();
    if (result >= 0) report->RefreshTable(false, result == 0);
    return result;
  };
  struct Case {
    const char* name;
    int style;
    bool vertical;
    const char* header;  // the first data column's title
    int headerCol;
    const char* shot;
  };
  const Case cases[] = {
      {"Allele List", StyleAlleleList, false, "AL #1", 2, "allele_list"},
      {"Marker Table", StyleMarkerTable, false, "D8S1179", 2, "marker_table"},
      {"Marker Table, vertical", StyleMarkerTable, true, "Allele#1", 3, "marker_table_vertical"},
      {"Peak Table", StylePeakTable, false, "Allele", 2, "peak_table"},
      {"Allele Count", StyleAlleleCount, false, "D8S1179", 2, "allele_count"},
  };
  // The whole window, so the report is seen beside the charts it reports on.
  auto shotOfWindow = [&](const char* name) {
    const std::string path = ui::testing::shot(window, std::string("shell/allele_page_report_") + name, 1400, 900);
    EXPECT_TRUE(ui::testing::isNonBlankPng(path)) << path;
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ASSERT_EQ(choose(k.style, k.vertical), 1);
    EXPECT_EQ(report->reportSettings.style, k.style);
    EXPECT_EQ(m.cell(k.headerCol, 0), k.header);
    EXPECT_GT(rowOf("Positive_Control.fsa"), 0);
    shotOfWindow(k.shot);
  }
  choose(StyleAlleleCount, true);
  EXPECT_TRUE(report->reportSettings.IsVertical);
  EXPECT_EQ(m.colCount(), 2 + int(report->samples.size())) << "one column per sample";
  shotOfWindow("allele_count_vertical");

  // The Marker Table: the positive control's row holds the alleles it is called.
  choose(StyleMarkerTable, false);
  const int row = rowOf("Positive_Control.fsa");
  ASSERT_GT(row, 0);
  std::map<std::string, std::set<std::string>> shown;
  for (int c = 2; c < m.colCount(); ++c) {
    const auto* header = static_cast<const ClAlleleReport::St_AlleleCellData*>(m.object(c, 0));
    ASSERT_NE(header, nullptr);
    if (!m.cell(c, row).empty() && m.cell(c, row) != "*") shown[header->marker->MarkerTitle].insert(m.cell(c, row));
  }
  const testsupport::Genotypes called = testsupport::CalledAlleles(ByName("Positive_Control.fsa")->AlleleData);
  EXPECT_FALSE(called.empty());
  // With the library's bins some peaks read as off-ladder sizes beside the called alleles.
  for (const auto& [marker, alleles] : called)
    EXPECT_TRUE(std::includes(shown[marker].begin(), shown[marker].end(), alleles.begin(), alleles.end())) << marker;

  // "Save Report": the header lines, then one CR LF line per grid row.
  testsupport::TempDir dir;
  fakes.files.answerSave(dir / "plate.xls");
  report->sbSaveReport->click();
  const std::string bytes = testsupport::ReadText(dir / "plate.xls");
  ASSERT_FALSE(bytes.empty());
  std::vector<std::string> lines;
  for (size_t from = 0, at; (at = bytes.find("\r\n", from)) != std::string::npos; from = at + 2)
    lines.push_back(bytes.substr(from, at - from));
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), std::count(bytes.begin(), bytes.end(), '\r'));
  ASSERT_EQ(lines.size(), 12u + size_t(m.rowCount()));
  EXPECT_EQ(lines[0], "Allele Report");
  EXPECT_EQ(lines[10], "Report Style: Marker Table");
  EXPECT_EQ(lines[12 + size_t(row)].rfind(std::to_string(row) + "\tPositive_Control.fsa\t", 0), 0u);
}

// Editing in the positive control's chart: a double click relabels a called peak through the
// Edit Allele dialog and the report's cell follows; Delete and Shift+Delete reach the chart
// through the page's key handler; Insert puts a measured peak into a marker; saving and
// reopening keeps every edit.
TEST_F(AlleleViewerMainWindowTest, EditsInTheControlsChartReachTheReportAndTheFile) {
  ImportAndRun();
  ClProject& project = navigator->Project;
  navigator->SelectItem(navigator->StepBranches[1], 0);
  QCoreApplication::sendPostedEvents();
  auto* report = dynamic_cast<TAlleleReportFrame*>(TReportFrame::Active());
  ASSERT_NE(report, nullptr);
  runner.script([](QDialog& d) {
    auto& dialog = static_cast<TAlleleReportSettingDlg&>(d);
    dialog.rgReportStyleItems[StyleMarkerTable]->click();
    if (dialog.rdHorizontal->isEnabled()) dialog.rdHorizontal->click();
    dialog.Button1->click();
    return dialog.result();
  });
  ASSERT_GE(report->EditSettings(), 0);
  report->RefreshTable(false, true);
  const ui::GridModel& m = report->grdReport->model();

  ClSample* control = ByName("Positive_Control.fsa");
  ASSERT_NE(control, nullptr);
  page->ShowChartOf(static_cast<void*>(control), 1);
  auto* chart = dynamic_cast<TAlleleChartFrame*>(page->FindChartOf(control));
  ASSERT_NE(chart, nullptr);
  page->GetController()->SetActiveChart(chart);
  TAlleleToolBarFrame* bar = page->GetAlleleToolBar();
  Select(bar->cbMarker, "D19S433");
  bar->cbMarkerChange();
  ClLocus* marker = Marker("D19S433");

  // The control's two D19S433 alleles (most of its other markers read as undetermined with the
  // library's bins); the lower one is relabelled one bin lower, so the cell
  // keeps its order.
  std::vector<St_AllelePeak*> called;
  for (St_AllelePeak* p : control->AlleleData.ShownPeaks)
    if (p->IsCalled() && !p->Deleted && std::strcmp(p->MarkerName, "D19S433") == 0) called.push_back(p);
  ASSERT_EQ(called.size(), 2u) << "a heterozygous control";
  St_AllelePeak* peak = called[0]->Size < called[1]->Size ? called[0] : called[1];
  const std::string oldLabel = peak->AlleleName;
  int row = -1, col = -1;
  for (int r = 1; r < m.rowCount(); ++r)
    if (m.cell(1, r) == "Positive_Control.fsa") row = r;
  ASSERT_GT(row, 0);
  for (int c = 2; c < m.colCount() && col < 0; ++c) {
    const auto* header = static_cast<const ClAlleleReport::St_AlleleCellData*>(m.object(c, 0));
    if (header && header->marker == marker && m.cell(c, row) == oldLabel) col = c;
  }
  ASSERT_GT(col, 0) << "the report shows " << oldLabel;

  chart->Chart.prepare();
  const int x = chart->MouseView().SizeToPixel(peak->Size);
  const int y = int(chart->Chart.toPixel(ui::AxisId::Left, peak->Height * 0.5));
  std::string newLabel;
  runner.script([&](QDialog& d) {
    auto& dialog = static_cast<TDlgAlleleEditor&>(d);
    EXPECT_EQ(dialog.windowTitle(), "Edit Allele");
    const int at = dialog.cbLabels->currentIndex();
    EXPECT_GT(at, 0);
    dialog.cbLabels->setCurrentIndex(at - 1);
    newLabel = dialog.cbLabels->currentText().toStdString();
    return int(QDialog::Accepted);
  });
  chart->Chart.mousePress(ui::MouseButton::Left, 0, x, y, true);
  chart->Chart.mouseRelease(ui::MouseButton::Left, 0, x, y);
  ASSERT_FALSE(newLabel.empty()) << "the double click opened Edit Allele";
  EXPECT_NE(newLabel, oldLabel);
  EXPECT_EQ(peak->AlleleName, newLabel);
  EXPECT_NE(std::string(peak->Comment).find("<Edited>"), std::string::npos);
  EXPECT_EQ(m.cell(col, row), newLabel) << "the same cell";
  EXPECT_TRUE(project.IsModified);

  // Delete, then Shift+Delete, as keys over the chart.
  auto key = [&](int vk, int mods) {
    AppMessage message;
    message.kind = ui::MsgKind::KeyDown;
    message.vk = vk;
    message.modifiers = mods;
    message.target = chart;
    bool handled = false;
    AppMsgManager::Dispatch(message, handled);
    return handled;
  };
  ASSERT_EQ(chart->GetSelectedPeaks(), std::vector<St_AllelePeak*>{peak});
  EXPECT_TRUE(key(ui::Vk::Delete, 0));
  EXPECT_TRUE(peak->Deleted);
  EXPECT_TRUE(chart->GetSelectedPeaks().empty());
  chart->SelectPeak(peak);
  EXPECT_TRUE(key(ui::Vk::Delete, ui::Mod::Shift));
  EXPECT_FALSE(peak->Deleted);
  EXPECT_EQ(m.cell(col, row), newLabel);

  // Insert at a peak-free spot inside D19S433: the middle of its widest gap between peaks.
  std::vector<float> edges = {marker->LowerBoundary + 0.5f, marker->UpperBoundary - 0.5f};
  for (St_AllelePeak* p : control->AlleleData.AllelePeaks.GetVector())
    if (p->Dye == marker->DyeIndex && p->Size > edges[0] && p->Size < edges[1]) edges.push_back(p->Size);
  std::sort(edges.begin(), edges.end());
  float spot = 0, gap = 0;
  for (size_t k = 1; k < edges.size(); ++k)
    if (edges[k] - edges[k - 1] > gap) {
      gap = edges[k] - edges[k - 1];
      spot = (edges[k] + edges[k - 1]) / 2;
    }
  ASSERT_GT(gap, 1.0f);
  const int count = control->AlleleData.AllelePeaks.GetCount();
  const int sx = chart->MouseView().SizeToPixel(spot);
  chart->Chart.mousePress(ui::MouseButton::Left, 0, sx, y, false);
  chart->Chart.mouseRelease(ui::MouseButton::Left, 0, sx, y);
  std::string insertCaption;
  runner.script([&](QDialog& d) {
    insertCaption = d.windowTitle().toStdString();
    return int(QDialog::Accepted);
  });
  EXPECT_TRUE(key(ui::Vk::Insert, 0));
  EXPECT_EQ(insertCaption, "Insert Allele Peak");
  ASSERT_EQ(control->AlleleData.AllelePeaks.GetCount(), count + 1);
  ASSERT_EQ(chart->GetSelectedPeaks().size(), 1u);
  St_AllelePeak* inserted = chart->GetSelectedPeaks()[0];
  EXPECT_NEAR(inserted->Size, spot, 0.2);
  EXPECT_STREQ(inserted->MarkerName, "D19S433");
  const std::string flags = GetCommentFlags(inserted->Comment);
  EXPECT_NE(flags.find("<Inserted>"), std::string::npos);
  EXPECT_NE(flags.find("<Confirmed>"), std::string::npos);
  EXPECT_TRUE(inserted->Confirmed);
  const float* trace = control->AlleleData.Data.GetRow(marker->DyeIndex);
  EXPECT_EQ(inserted->Height, int(trace[inserted->SizeTenths]));
  EXPECT_GT(inserted->Area, 0);
  EXPECT_LE(inserted->Start, inserted->SizeTenths);
  EXPECT_GE(inserted->End, inserted->SizeTenths);
  const float insertedSize = inserted->Size;
  const float editedSize = peak->Size;
  const int insertedHeight = inserted->Height;

  // Saved and opened again, every edit is still there.
  testsupport::TempDir dir;
  const std::string path = dir / "edited.KVF";
  fakes.files.answerSave(path);
  ASSERT_TRUE(window.SaveProject());
  ASSERT_TRUE(window.CloseProject());
  ASSERT_TRUE(window.OpenProject(path));
  navigator = window.CurrentNavigator();
  ClSample* reopened = ByName("Positive_Control.fsa");
  ASSERT_NE(reopened, nullptr);
  bool relabelled = false, insertedKept = false;
  for (St_AllelePeak* p : reopened->AlleleData.AllelePeaks.GetVector()) {
    if (std::strcmp(p->MarkerName, "D19S433") != 0) continue;
    if (std::fabs(p->Size - editedSize) < 0.01f)
      relabelled = p->AlleleName == newLabel && !p->Deleted && std::string(p->Comment).find("<Edited>") != std::string::npos;
    if (std::fabs(p->Size - insertedSize) < 0.01f)
      insertedKept = p->Confirmed && p->Height == insertedHeight &&
                     GetCommentFlags(p->Comment).find("<Inserted>") != std::string::npos;
  }
  EXPECT_TRUE(relabelled);
  EXPECT_TRUE(insertedKept);
  navigator->Project.IsModified = false;
}

// The Marker Table's editing through the main window: "Delete Peaks" and "Confirm Peaks" on
// single cells change the chart and the report, and a double click opens the peak's chart.
class ReportEditingMainWindowTest : public AlleleViewerMainWindowTest {
 protected:
  void OpenMarkerTable() {
    ImportAndRun();
    navigator->SelectItem(navigator->StepBranches[1], 0);
    QCoreApplication::sendPostedEvents();
    report = dynamic_cast<TAlleleReportFrame*>(TReportFrame::Active());
    ASSERT_NE(report, nullptr);
    report->reportSettings.style = StyleMarkerTable;
    report->reportSettings.IsVertical = false;
    report->RefreshTable(false, false);
    navigator->Project.IsModified = false;
  }
  ui::GridModel& m() { return report->grdReport->model(); }
  const ClAlleleReport::St_AlleleCellData* CellAt(int col, int row) {
    return static_cast<const ClAlleleReport::St_AlleleCellData*>(m().object(col, row));
  }
  int RowOf(const std::string& file) {
    for (int r = 1; r < m().rowCount(); ++r)
      if (m().cell(1, r) == file) return r;
    return -1;
  }
  // The first cell of the sample's row whose peak passes the test and is shown in one cell only.
  ui::GridCoord PeakCell(const std::string& file, const std::function<bool(const St_AllelePeak*)>& test,
                         bool once = true) {
    const int row = RowOf(file);
    for (int c = 2; row > 0 && c < m().colCount(); ++c) {
      const auto* cell = CellAt(c, row);
      if (cell && cell->peak && test(cell->peak) && (!once || CellsShowing(cell->peak) == 1)) return {c, row};
    }
    return {-1, -1};
  }
  int CellsShowing(const St_AllelePeak* peak) {
    int n = 0;
    for (int r = 0; r < m().rowCount(); ++r)
      for (int c = 0; c < m().colCount(); ++c)
        if (const auto* cell = CellAt(c, r); cell && cell->peak == peak) ++n;
    return n;
  }
  TAlleleChartFrame* ChartOf(ClSample* sample) {
    for (TAlleleChartFrame* chart : page->AlleleCharts())
      if (chart->GetDataItem() == sample) return chart;
    return nullptr;
  }
  // The chart labels the peak when drawn.
  bool Labelled(TAlleleChartFrame* chart, const St_AllelePeak* peak) {
    chart->Chart.prepare();
    for (const St_AllelePeakRect& r : chart->GetLabelRects())
      if (r.Peak == peak) return true;
    return false;
  }
  // The chart's peak list: the peak's row, or null when it lists no such peak.
  QTreeWidgetItem* ListRowOf(TAlleleChartFrame* chart, const St_AllelePeak* peak) {
    for (int i = 0; i < chart->lstReport->topLevelItemCount(); ++i) {
      QTreeWidgetItem* item = chart->lstReport->topLevelItem(i);
      if (reinterpret_cast<const St_AllelePeak*>(item->data(0, Qt::UserRole).value<quintptr>()) == peak) return item;
    }
    return nullptr;
  }
  void DoubleClick(ui::GridCoord at) {
    report->grdReport->grid().layout.ensureVisible(at.col, at.row);
    const ui::IRect r = report->grdReport->grid().layout.cellRect(at.col, at.row);
    const QPoint centre((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    // A real double click is press, release, double click, release.
    QTest::mouseClick(report->grdReport->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseDClick(report->grdReport->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    QCoreApplication::sendPostedEvents();
  }

  TAlleleReportFrame* report = nullptr;
};

TEST_F(ReportEditingMainWindowTest, DeletePeaksRemovesTheAlleleFromChartAndReport) {
  OpenMarkerTable();
  ASSERT_NE(report, nullptr);
  ClSample* control = ByName("Positive_Control.fsa");
  ASSERT_NE(control, nullptr);
  const ui::GridCoord at = PeakCell("Positive_Control.fsa", [](const St_AllelePeak* p) { return p->IsCalled(); });
  ASSERT_GE(at.col, 0);
  St_AllelePeak* peak = CellAt(at.col, at.row)->peak;
  DoubleClick(at);  // the control's chart, showing the peak
  TAlleleChartFrame* chart = ChartOf(control);
  ASSERT_NE(chart, nullptr);
  ASSERT_NE(ListRowOf(chart, peak), nullptr);
  EXPECT_TRUE(Labelled(chart, peak));

  m().setCurrent(at.col, at.row);
  fakes.messages.calls.clear();
  fakes.messages.answer(MsgBox::kIdYes);
  report->miDeletePeak->trigger();
  ASSERT_FALSE(fakes.messages.calls.empty());
  EXPECT_EQ(fakes.messages.calls[0].text, "You are going to delete all peaks in selected cells, continue?");
  EXPECT_TRUE(peak->Deleted);
  EXPECT_EQ(CellsShowing(peak), 0) << "the report no longer shows the peak";
  chart = ChartOf(control);
  ASSERT_NE(chart, nullptr);
  EXPECT_FALSE(Labelled(chart, peak)) << "the chart no longer labels the peak";
  // Its row in the chart's peak list stays, greyed as the list shows deleted peaks.
  ASSERT_NE(ListRowOf(chart, peak), nullptr);
  EXPECT_EQ(ListRowOf(chart, peak)->foreground(1).color(), QColor(0x80, 0x80, 0x80));
  EXPECT_TRUE(navigator->Project.IsModified);
}

TEST_F(ReportEditingMainWindowTest, ConfirmPeaksTurnsACheckPeakPass) {
  OpenMarkerTable();
  ASSERT_NE(report, nullptr);
  auto isCheck = [](const St_AllelePeak* p) { return p->GetQuality() == PeakCheck; };
  ui::GridCoord at = PeakCell("Positive_Control.fsa", isCheck, false);
  for (ClSample* s : navigator->Project.Samples.GetVector())
    if (at.col < 0) at = PeakCell(s->GetFileName(), isCheck, false);
  if (at.col < 0) {
    // The plate calls no Check allele: the control's first called allele with a score below
    // the confirm score is one.
    at = PeakCell("Positive_Control.fsa", [](const St_AllelePeak* p) { return p->IsCalled() && p->GetQuality() == PeakPass; });
    ASSERT_GE(at.col, 0);
    float reject = 0, confirm = 0;
    CurrentPeakScoreThresholds(reject, confirm);
    CellAt(at.col, at.row)->peak->Score = 0.5f * (reject + confirm);
    report->RefreshTable(false, true);
  }
  ASSERT_GE(at.col, 0);
  ASSERT_EQ(CellAt(at.col, at.row)->peak->GetQuality(), PeakCheck);
  const auto* cell = CellAt(at.col, at.row);
  St_AllelePeak* peak = cell->peak;
  ClSample* sample = cell->GetSample();
  DoubleClick(at);
  TAlleleChartFrame* chart = ChartOf(sample);
  ASSERT_NE(chart, nullptr);
  int qualityColumn = -1;
  for (int c = 0; c < chart->lstReport->columnCount(); ++c)
    if (chart->lstReport->headerItem()->text(c) == "Quality") qualityColumn = c;
  ASSERT_GE(qualityColumn, 0);
  ASSERT_NE(ListRowOf(chart, peak), nullptr);
  EXPECT_EQ(ListRowOf(chart, peak)->text(qualityColumn), "Check");

  m().setCurrent(at.col, at.row);
  fakes.messages.answer(MsgBox::kIdYes);
  report->miConfirmPeak->trigger();
  EXPECT_TRUE(peak->Confirmed);
  EXPECT_EQ(peak->GetQuality(), PeakPass);
  // The rebuilt report shows the peak in the sample's row, drawn with the Pass icon.
  ui::GridCoord shown{-1, -1};
  for (int c = 0; c < m().colCount(); ++c)
    if (const auto* cell = CellAt(c, at.row); cell && cell->peak == peak && cell->qualityIcon) shown = {c, at.row};
  ASSERT_GE(shown.col, 0);
  std::vector<int> icons;
  ui::DisplayList list;
  ui::FixedMetrics metrics;
  ui::DrawContext ctx{list, metrics};
  report->DrawReportCell(shown.col, shown.row, report->grdReport->grid().layout.cellRect(shown.col, shown.row), 0, ctx);
  for (const ui::DisplayItem& item : list.items())
    if (const auto* image = std::get_if<ui::dl::Image>(&item)) icons.push_back(image->iconId);
  EXPECT_EQ(icons, std::vector<int>{PeakPass});
  chart = ChartOf(sample);
  ASSERT_NE(chart, nullptr);
  ASSERT_NE(ListRowOf(chart, peak), nullptr);
  EXPECT_EQ(ListRowOf(chart, peak)->text(qualityColumn), "Pass");
  EXPECT_TRUE(navigator->Project.IsModified);
}

TEST_F(ReportEditingMainWindowTest, DoubleClickShowsTheSamplesChartAtThePeak) {
  OpenMarkerTable();
  ASSERT_NE(report, nullptr);
  ClSample* control = ByName("Positive_Control.fsa");
  const ui::GridCoord at = PeakCell("Positive_Control.fsa", [](const St_AllelePeak* p) { return p->IsCalled(); });
  ASSERT_GE(at.col, 0);
  St_AllelePeak* peak = CellAt(at.col, at.row)->peak;
  DoubleClick(at);
  TAlleleChartFrame* chart = ChartOf(control);
  ASSERT_NE(chart, nullptr);
  EXPECT_TRUE(chart->IsPeakSelected(peak));
  EXPECT_FALSE(report->selectionSyncGuard);
  EXPECT_EQ(m().current(), at) << "the charts' answer does not move the grid";
  EXPECT_FALSE(navigator->Project.IsModified);

  // The report with a selection and its quality icons.
  m().setSelection({at.col, at.row, at.col + 1, at.row + 1});
  const std::string shot = ui::testing::shot(*report, "alleles/report_selection_icons");
  EXPECT_TRUE(ui::testing::isNonBlankPng(shot)) << shot;
}

TEST_F(ReportEditingMainWindowTest, AltArrowsMoveTheReportCellAndOpenIt) {
  OpenMarkerTable();
  ASSERT_NE(report, nullptr);
  const int row = RowOf("Positive_Control.fsa");
  ASSERT_GT(row, 0);
  ASSERT_LT(row + 1, m().rowCount());
  ClSample* next = CellAt(0, row + 1)->GetSample();
  ASSERT_NE(next, nullptr);
  ASSERT_EQ(ChartOf(next), nullptr);
  m().setCurrent(2, row);
  // Alt+Down in the window: one row down, then that cell opens as a double click would.
  AppMessage key;
  key.kind = ui::MsgKind::KeyDown;
  key.vk = ui::Vk::Down;
  key.modifiers = ui::Mod::Alt;
  key.target = report->grdReport->viewport();
  bool handled = false;
  window.FormKeyDown(key, handled);
  EXPECT_TRUE(handled);
  EXPECT_EQ(m().current(), (ui::GridCoord{2, row + 1}));
  EXPECT_NE(ChartOf(next), nullptr) << next->GetFileName();
  // Alt+Left in the first data column stays there and opens the same cell again.
  key.vk = ui::Vk::Left;
  window.FormKeyDown(key, handled);
  EXPECT_EQ(m().current(), (ui::GridCoord{2, row + 1}));
  EXPECT_NE(ChartOf(next), nullptr);
}
