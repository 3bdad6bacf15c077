// ScreenFitTest.cpp: every top-level window and dialog of the program opens with its frame inside
// the screen's available area, in the real program over the processed Identifiler plate: the main
// window as it starts, each dialog through its real exec(), the other windows shown. The screen is
// the run's: CMake runs this at 1024 x 720 and at 1920 x 1080 with QT_SCALE_FACTOR=2.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <functional>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "alleles/TAlleleInfoDlg.h"
#include "alleles/TAlleleOptionDlg.h"
#include "alleles/TAlleleReportSettingDlg.h"
#include "alleles/TDlgAllColorBrowse.h"
#include "alleles/TDlgAlleleEditor.h"
#include "alleles/TDlgBinEditor.h"
#include "alleles/TDlgCommentsEditor.h"
#include "alleles/TDlgPeakTableColumn.h"
#include "alleles/TReportBinSiteDialog.h"
#include "alleles/headless/ClAlleleReport.h"
#include "alleles/headless/St_AlleleReportSettings.h"
#include "alleles/headless/St_RecallOption.h"
#include "charts/TDlgSampleInfo.h"
#include "charts/TDlgSortSample.h"
#include "charts/TDlg_RevPullUp.h"
#include "charts/TSearchFileDialog.h"
#include "charts/TSetAxisDlg.h"
#include "charts/TdlgGetStartEnd.h"
#include "clustering/TClusteringForm.h"
#include "clustering/headless/St_AFLPClusterOption.h"
#include "clustering/TNameEditForm.h"
#include "clustering/TdlgAFLPCluster.h"
#include "clustering/TdlgAFLPClusterSettings.h"
#include "clustering/TdlgClusterReport.h"
#include "clustering/TdlgGroupReport.h"
#include "compare/TDlgProjectCompare.h"
#include "compare/headless/St_PeakCompareSetting.h"
#include "compare/TDlgProjectCompareSettings.h"
#include "compare/TFrmMergeProject.h"
#include "editors/TAddMarkerForm.h"
#include "editors/TCaliSettingDlg.h"
#include "editors/TCalibrationDlg.h"
#include "editors/TCreateMarkerDlg.h"
#include "editors/TDlgImportGeneMapperPanel.h"
#include "editors/TDlgModifyPanel.h"
#include "editors/TFormCaliPrintOption.h"
#include "editors/TInputQueryDlg.h"
#include "editors/TIntensitySettingsForm.h"
#include "editors/TNewPanelDlg.h"
#include "editors/TPanelManagerDlg.h"
#include "editors/TSizeEditorDlg.h"
#include "editors/TSizeManagerDlg.h"
#include "editors/TdlgCaliSizeEditor.h"
#include "editors/TdlgManualCalibration.h"
#include "core/ClFragConfig.h"
#include "core/ClMatrix.h"
#include "model/ClProject.h"
#include "model/ClSample.h"
#include "panels/St_PeakSite.h"
#include "printing/TDlgExportReportOptions.h"
#include "printing/TDlgOutputTraceData.h"
#include "printing/TDlgOutputTraceGraph.h"
#include "printing/TDlgPageSetup.h"
#include "printing/TFormFileTranProcess.h"
#include "printing/TFormFileTransfer.h"
#include "printing/TFrmPrintPreview.h"
#include "printing/TReportSetupDialog.h"
#include "shell/PanelManagerWiring.h"
#include "shell/ShellTestSupport.h"
#include "shell/SizeManagerWiring.h"
#include "shell/TAboutBox.h"
#include "shell/TColorWarnDlg.h"
#include "shell/TDlgAdjustChannel.h"
#include "shell/TDlgDataImport.h"
#include "shell/TDlgShowHelp.h"
#include "shell/TDlgUseOldCalibration.h"
#include "shell/TDlgWizard.h"
#include "shell/TErrorProcessDlg.h"
#include "shell/TFrmKVPreference.h"
#include "shell/TFrmMain.h"
#include "shell/TFrmSplash.h"
#include "shell/TProgramCover.h"
#include "shell/TProgressDlg.h"
#include "shell/TProjectCommentsDlg.h"
#include "shell/TRawDataCorrectDlg.h"
#include "upload/TDlgSubmit2Database.h"
#include "ui/qt/qt_post.h"
#include "testsupport/ui/real_input.h"
#include "testsupport/ui/screenshot.h"
#include "testsupport/ui/window_system.h"

namespace screenfit {

namespace rt = ui::testing;

// Runs the program once on a generated plate and, inside that run, opens its windows one after
// another to compare each frame with the available screen area. Start launches the program and
// hands the main window to the test body. From there OpenModal takes the dialogs through exec()
// and OpenShown takes plain windows through show(); both end in ExpectInside, which prints a table
// row, checks the rectangles and saves a screenshot. The windows must be exposed before they are
// measured, and a failed check on one of them lets the remaining ones still be tried.
std::string Text(const QRect& r) {
  std::ostringstream out;
  out << r.width() << "x" << r.height() << "+" << r.x() << "+" << r.y();
  return out.str();
}

// Qt reports the geometry in device-independent pixels, so 1920 x 1080 with a scale factor of 2
// gives "960x540_scale_2", while 1024 x 720 unscaled gives "1024x720_scale_1". The ratio is cut to
// a whole number, so 1.5 would read as 1.
std::string ScreenName() {
  const QScreen* s = QGuiApplication::primaryScreen();
  return std::to_string(s->geometry().width()) + "x" + std::to_string(s->geometry().height()) + "_scale_" +
         std::to_string(int(s->devicePixelRatio()));
}

class ScreenFitTest : public shelltest::ShellFixture {
 protected:
  // A skip raised here also keeps the test body from running, so the program is not started
  // without a display.
  void SetUp() override {
    if (!rt::HasWindowSystem()) GTEST_SKIP() << "needs an X display: run under xvfb-run";
  }

  // The window's frame inside its screen's available area; a screenshot of it for review.
  static void ExpectInside(QWidget* window, const std::string& name) {
    const QRect area = window->screen()->availableGeometry();
    // frameGeometry() includes the title bar and borders that the window manager adds, which
    // geometry() leaves out. A window whose contents fit can still fail here because of its
    // decoration. Both rectangles are in the same device-independent pixels.
    const QRect frame = window->frameGeometry();
    std::cout << "| " << ScreenName() << " | " << name << " | " << Text(frame) << " | " << Text(area) << " |\n";
    // Touching the edges is allowed: in an area of 1024x720+0+0 a frame of 1024x720+0+0 passes,
    // but 1000x700+30+0 fails, since it would reach 1030 across. The position counts as much as
    // the size.
    EXPECT_TRUE(area.contains(frame)) << name << ": frame " << Text(frame) << " outside " << Text(area);
    // Fitting must not be bought by squeezing the window below its own minimum size, which would
    // cut off its contents.
    EXPECT_GE(window->width(), window->minimumWidth()) << name;
    EXPECT_GE(window->height(), window->minimumHeight()) << name;
    // The screen's name is part of the path, so runs at different sizes keep separate pictures.
    // Within one run the window's name tells them apart, so each caller has to pass a different
    // one.
    rt::shotImage(window->grab().toImage(), "screen-fit/" + ScreenName() + "/" + name);
  }

  // A dialog through its real exec(), checked once shown, closed without its own reject (which
  // may ask about unsaved changes).
  static void OpenModal(QDialog* dialog, const std::string& name) {
    ASSERT_NE(dialog, nullptr) << name;
    bool seen = false;
    // Registered before exec(), which blocks until the dialog closes. A visible dialog may not be
    // on the screen yet, so the condition also waits for its native window to be exposed; the
    // handle is tested first because it is null until that window has been created.
    rt::when([dialog] { return dialog->isVisible() && dialog->windowHandle() && dialog->windowHandle()->isExposed(); },
             [&] {
               // Measured before done(), which takes the dialog off the screen.
               ExpectInside(dialog, name);
               seen = true;
               // The qualified call goes past any override of done() in the dialog's class as
               // well, so the dialog's own closing code there cannot keep exec() from returning.
               dialog->QDialog::done(QDialog::Rejected);
             },
             QString::fromStdString(name), 10000);
    rt::runModal([dialog] { dialog->exec(); }, 30000);
    // Without this check a dialog that never came up would pass unnoticed, because the frame
    // checks sit in the handler.
    EXPECT_TRUE(seen) << name << " was not shown";
  }

  // A window that is not modal: shown, checked, closed.
  static void OpenShown(QWidget* window, const std::string& name) {
    window->show();
    // show() returns before the window system has placed the window, so its frame is read only
    // after it has been exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window)) << name;
    ExpectInside(window, name);
    window->close();
  }

  // Writes the plate into the test's home folder and runs the program on it; drive is called from
  // inside AllotraceMain, through the options. If the plate cannot be written, the function
  // returns before the program starts.
  void Start(const std::function<void(TFrmMain&)>& drive) {
    const std::string plate = home.Home() + "/plate.KVF";
    ASSERT_NO_FATAL_FAILURE(shelltest::WriteIdentifilerProject(plate, "Identifiler_LADDER.fsa"));
    shelltest::Arguments args({"allotrace", "x:alice:pw::human", plate});
    StartOptions options = Options([&](TFrmMain& main) {
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
      drive(main);
      // A failed ASSERT inside drive returns from drive alone, so this line still runs and the
      // program ends with no unsaved project. The navigator is fetched again, and tested for null,
      // because drive may have changed which one is current.
      if (ClProjectNavigator* navigator = main.CurrentNavigator()) navigator->Project.IsModified = false;
    });
    options.forms.panelManager = [] { return MakePanelManager(); };
    options.forms.sizeManager = [] { return MakeSizeManager(); };
    AllotraceMain(args.argc(), args.argv(), options);
  }

  rt::RealDialogs dialogs;
  // Declared before realPosts, which is given its address; the reverse order of destruction then
  // ends the scope while post still exists.
  ui::QtPost post;
  ui::ScopedServices realPosts{ui::Services{nullptr, nullptr, nullptr, nullptr, &post, nullptr, nullptr, nullptr}};
};

TEST_F(ScreenFitTest, EveryWindowAndDialogOpensInsideTheAvailableArea) {
  Start([&](TFrmMain& main) {
    ExpectInside(&main, "main_window");
    ClProjectNavigator* navigator = main.CurrentNavigator();
    ASSERT_NE(navigator, nullptr);
    ClProject& project = navigator->Project;
    ClSampleArray* samples = &project.Samples;
    // The bin editor below is built on this panel, so the test stops here if the plate brought
    // none.
    ASSERT_NE(project.CurrentPanel, nullptr);

    // The dialogs, each made as the program makes it, owned by the main window where it takes one.
    St_RecallOption recall;
    // These locals are handed to dialogs by address or captured by reference in the factories
    // below, so they stay outside the loop and outlive every dialog made in it.
    St_AlleleReportSettings reportSettings(FragConfig);
    ClPointerArray<St_BinSite> sites;
    St_PeakCompareSetting compare;
    St_AFLPClusterOption clusterOptions;
    const std::vector<std::string> names{"Identifiler_LADDER.fsa", "Positive_Control.fsa"};
    std::vector<int> found;
    ClMatrix<float> matrix(5, 5, 0.0f);
    struct Dialog {
      const char* name;
      // A factory and not a finished dialog: each one is built when its turn comes, so no more
      // than one dialog from the list exists at a time.
      std::function<std::unique_ptr<QDialog>()> make;
    };
    const std::vector<Dialog> modal = {
        {"new_panel", [&] { return std::make_unique<TNewPanelDlg>(&main); }},
        {"size_manager", [&] { return std::make_unique<TSizeManagerDlg>(&main); }},
        {"calibration_settings", [&] { return std::make_unique<TCaliSettingDlg>(&main); }},
        {"add_marker", [&] { return std::make_unique<TAddMarkerForm>(&main); }},
        {"manual_calibration", [&] { return std::make_unique<TdlgManualCalibration>(&main); }},
        {"input_query", [&] { return std::make_unique<TInputQueryDlg>(&main); }},
        {"calibration_size_editor", [&] { return std::make_unique<TdlgCaliSizeEditor>(&main); }},
        {"import_kit_panel", [&] { return std::make_unique<TDlgImportGeneMapperPanel>(&main); }},
        {"size_editor", [&] { return std::make_unique<TSizeEditorDlg>(&main); }},
        {"calibration_print_options", [&] { return std::make_unique<TFormCaliPrintOption>(&main); }},
        {"modify_panel", [&] { return std::make_unique<TDlgModifyPanel>(&main); }},
        {"panel_editor", [&] { return std::make_unique<TPanelManagerDlg>(&main); }},
        {"size_calibration", [&] { return std::make_unique<TCalibrationDlg>(&main, samples); }},
        {"intensity_settings", [&] { return std::make_unique<TIntensitySettingsForm>(&main); }},
        {"create_marker", [&] { return std::make_unique<TCreateMarkerDlg>(&main); }},
        {"clustering", [&] { return std::make_unique<TdlgAFLPCluster>(&main, samples); }},
        {"clustering_input", [&] { return std::make_unique<TClusteringForm>(&main); }},
        {"clustering_settings", [&] { return std::make_unique<TdlgAFLPClusterSettings>(&main, clusterOptions); }},
        {"name_editor", [&] { return std::make_unique<TNameEditForm>(&main, true, names); }},
        {"run_wizard", [&] { return std::make_unique<TDlgWizard>(&main); }},
        {"data_import", [&] { return std::make_unique<TDlgDataImport>(&main); }},
        {"error", [&] { return std::make_unique<TErrorProcessDlg>(); }},
        {"help", [&] { return std::make_unique<TDlgShowHelp>("Help", &main); }},
        {"about", [&] { return std::make_unique<TAboutBox>(); }},
        {"colour_warning", [&] { return std::make_unique<TColorWarnDlg>(5, 4, &main); }},
        {"project_comments", [&] { return std::make_unique<TProjectCommentsDlg>(&main); }},
        {"old_calibration", [&] { return std::make_unique<TDlgUseOldCalibration>(&main); }},
        {"raw_data_correction", [&] { return std::make_unique<TRawDataCorrectDlg>(5, &main); }},
        {"adjust_channel", [&] { return std::make_unique<TDlgAdjustChannel>(&main); }},
        {"preferences", [&] { return std::make_unique<TFrmKVPreference>(&main); }},
        {"submit_to_database", [&] { return std::make_unique<TDlgSubmit2Database>(&main, project); }},
        {"compare_settings", [&] { return std::make_unique<TDlgProjectCompareSettings>(compare, &main); }},
        {"merge_projects", [&] { return std::make_unique<TFrmMergeProject>(&main); }},
        {"project_comparison", [&] { return std::make_unique<TDlgProjectCompare>(&project, nullptr, &main); }},
        {"print_preview", [&] { return std::make_unique<TFrmPrintPreview>(&main); }},
        {"file_transfer", [&] { return std::make_unique<TFormFileTransfer>(&main); }},
        {"export_report_options", [&] { return std::make_unique<TDlgExportReportOptions>(&main); }},
        {"report_setup", [&] { return std::make_unique<TReportSetupDialog>(&main); }},
        {"output_trace_data", [&] { return std::make_unique<TDlgOutputTraceData>(&main, samples, 1); }},
        {"output_trace_graph", [&] { return std::make_unique<TDlgOutputTraceGraph>(&main, samples, nullptr); }},
        {"page_setup", [&] { return std::make_unique<TDlgPageSetup>(&main); }},
        {"file_transfer_progress", [&] { return std::make_unique<TFormFileTranProcess>(&main); }},
        {"allele_editor", [&] { return std::make_unique<TDlgAlleleEditor>(&main); }},
        {"bin_editor", [&] { return std::make_unique<TDlgBinEditor>(&main, project.CurrentPanel); }},
        {"allele_info", [&] { return std::make_unique<TAlleleInfoDlg>(&main); }},
        {"recall_options", [&] { return std::make_unique<TAlleleOptionDlg>(project, samples, recall, &main); }},
        {"colour_browser", [&] { return std::make_unique<TDlgAllColorBrowse>(&main); }},
        {"peak_table_columns",
         [&] { return std::make_unique<TDlgPeakTableColumn>(PeakColumnTitles(), FragConfig.PeakTableColumn, &main); }},
        {"report_bin_sites", [&] { return std::make_unique<TReportBinSiteDialog>(true, sites, 5, &main); }},
        {"comments_editor", [&] { return std::make_unique<TDlgCommentsEditor>(&main, "spike", "AlleleComments"); }},
        {"allele_report_settings", [&] { return std::make_unique<TAlleleReportSettingDlg>(&reportSettings, &main); }},
        {"sort_samples", [&] { return std::make_unique<TDlgSortSample>(&main); }},
        {"start_and_end", [&] { return std::make_unique<TdlgGetStartEnd>(&main); }},
        {"pull_up_matrix", [&] { return std::make_unique<TDlg_RevPullUp>(1, matrix, 0, &main); }},
        {"set_axes", [&] { return std::make_unique<TSetAxisDlg>(&main); }},
        {"search_files", [&] { return std::make_unique<TSearchFileDialog>(&main, "", &names, &found); }},
        {"sample_info", [&] { return std::make_unique<TDlgSampleInfo>(&main); }},
    };
    for (const Dialog& d : modal) {
      SCOPED_TRACE(d.name);
      // The pointer deletes the dialog at the end of each round. That also takes it off the main
      // window's list of children, so the parent does not delete it a second time. A fatal failure
      // in OpenModal leaves only that function, and the loop goes on with the next dialog.
      std::unique_ptr<QDialog> dialog = d.make();
      OpenModal(dialog.get(), d.name);
    }

    // The cluster reports over an analysis of the plate.
    {
      TdlgAFLPCluster window(&main, samples);
      // The reports show the results of an analysis, so it has to run before they are built. The
      // window itself is not shown; it is there to hold the analysis that a refers to, and being
      // declared first it is destroyed after both reports.
      window.Run(true, true);
      ClAFLPClusterAnalysis& a = window.Analysis();
      TdlgClusterReport report(&main, a.Options, a.ClusterSet, a.LeafOrder, a.UsedSamples);
      OpenModal(&report, "cluster_report");
      TdlgGroupReport groups(&main, a.ClusterSet, 0.9f, a.BandRows, a.Bins, a.LeafOrder, a.UsedSamples);
      OpenModal(&groups, "group_report");
    }

    // A message box with a long question, as the program asks them.
    {
      // The text names sixteen markers to make the box large, as a short question would fit on
      // nearly any screen.
      QMessageBox box(QMessageBox::Question, "Allotrace",
                      QString("Panel Identifiler_v1 has been changed. Save the changes to the markers D8S1179, D21S11, "
                              "D7S820, CSF1PO, D3S1358, TH01, D13S317, D16S539, D2S1338, D19S433, vWA, TPOX, "
                              "D18S51, AMEL, D5S818 and FGA?"),
                      QMessageBox::Yes | QMessageBox::No, &main);
      OpenModal(&box, "message_box");
    }

    // The windows that are not modal: the progress window while it runs, the splash and the
    // program's cover.
    {
      TProgressDlg progress;
      // Goes through the progress window's own sequence of Start, ShowProgress and CloseProgress
      // in place of OpenShown, which would call plain show() and close().
      progress.Start("Data processing...", true);
      progress.ShowProgress();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&progress));
      ExpectInside(&progress, "progress");
      progress.CloseProgress();
    }
    {
      // The block destroys the splash before the cover is made, so the two are not open together.
      TFrmSplash splash;
      OpenShown(&splash, "splash");
    }
    {
      TProgramCover cover;
      OpenShown(&cover, "program_cover");
    }
  });
}

}  // namespace screenfit
