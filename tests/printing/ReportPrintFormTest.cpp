// ReportPrintFormTest.cpp: the sample report's print flow with the dialog, preview and message
// fakes, and the real plate printed through the preview into a PDF.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QPrinter>
#include <QRadioButton>
#include <QToolButton>
#include <filesystem>
#include <stdexcept>

#include "charts/RealNavigatorProject.h"
#include "core/ClFragConfig.h"
#include "core/UserMessages.h"
#include "headless/SampleReportFixture.h"
#include "model/ClProject.h"
#include "model/NavigatorViews.h"
#include "printing/TFrmPrintPreview.h"
#include "printing/support/PdfPrinters.h"
#include "printing/TReportPrintForm.h"
#include "testsupport/TestSupport.h"
#include "ui/qt/report_page_view.h"
#include "ui/qt/report_targets.h"
#include "testsupport/ui/fake_dialog_runner.h"
#include "testsupport/ui/headless/fake_services.h"

namespace {

using testsupport::PdfPrinters;

// Program-wide print state kept for one test; the preview is the program's.
class ReportPrint : public ::testing::Test {
 protected:
  void SetUp() override {
    // The dialog writes its options into these program-wide records, so they are copied here and
    // put back in TearDown, which runs even when an assertion has ended the test early.
    savedOptions_ = FragConfig.PrintOptions;
    savedRecord_ = ReportPrintOption;
    savedDisabled_ = FragConfig.ShowDiabledSamples;
    printers.printerNames = {"Lab laser"};
    // The print flow finds its preview through this global pointer. It is set to the fixture's own
    // window and cleared in TearDown, before that window is destroyed.
    FrmPrintPreview = &preview;
  }
  void TearDown() override {
    FrmPrintPreview = nullptr;
    FragConfig.PrintOptions = savedOptions_;
    ReportPrintOption = savedRecord_;
    FragConfig.ShowDiabledSamples = savedDisabled_;
    // The hooks set by the tests capture local variables by reference, so they must be gone before
    // another test prints.
    ReportPrintHooks() = {};
  }
  ui::Services services() {
    ui::Services s = fakes.services(&runner);
    s.printers = &printers;
    return s;
  }
  // The preview prints its pages into the PDF and closes.
  void PrintFromPreview(const std::string& file) {
    printers.file = file;
    // Queues the answer for the preview, so it must be called after the setup dialog's script has
    // been queued; the runner hands scripts out in order. Page count, names and attachment are
    // read while the preview is open, because the report is detached once it closes. The names are
    // copied for the same reason.
    runner.script([this](QDialog& d) {
      previewPages = preview.View()->pageCount();
      if (preview.PageNames) pageNames = *preview.PageNames;
      attachedWhileShown = preview.AttachedReport() != nullptr;
      d.findChild<QToolButton*>("btnPrint")->click();
      // The preview is closed as rejected, yet PrintReport still returns true in the tests below:
      // its result does not depend on how the preview was left.
      return int(QDialog::Rejected);
    });
  }

  ui::testing::FakeServices fakes;
  ui::testing::FakeDialogRunner runner;
  PdfPrinters printers;
  // Placed before the preview, so the services are in force while that window is constructed and
  // are still there when it is destroyed.
  ui::ScopedServices scope{services()};
  TFrmPrintPreview preview;
  testsupport::TempDir dir;
  int previewPages = 0;
  bool attachedWhileShown = false;
  std::vector<std::string> pageNames;

 private:
  St_PrintOptions savedOptions_;
  St_ReportPrintOption savedRecord_;
  bool savedDisabled_ = false;
};

}  // namespace

TEST_F(ReportPrint, WithoutAProjectTheInitializationFails) {
  runner.press("btnPreview");
  // A null project must end in a message and a false result, with nothing attached to the preview.
  EXPECT_FALSE(TReportPrintForm::PrintReport(nullptr, nullptr, nullptr));
  ASSERT_EQ(fakes.messages.calls.size(), 1u);
  EXPECT_EQ(fakes.messages.calls[0].text, "Print initialization failed!");
  EXPECT_EQ(fakes.messages.calls[0].caption, "Error");
  EXPECT_EQ(fakes.messages.calls[0].flags & 0xF0, MsgBox::kIconError);
  EXPECT_EQ(preview.AttachedReport(), nullptr);
}

TEST_F(ReportPrint, CancelLeavesTheSettingsAlone) {
  samplereport::Plate plate;
  // An unusual height serves as a marker: if cancelling wrote the dialog's values or defaults
  // back, 33 would be unlikely to survive.
  FragConfig.PrintOptions.ChartHeight = 33;
  runner.script([](QDialog& d) {
    d.findChild<QCheckBox*>("chkMixDye")->click();
    return int(QDialog::Rejected);
  });
  std::vector<ClSample*> selection;
  EXPECT_FALSE(TReportPrintForm::PrintReport(&plate.project, &selection, nullptr));
  EXPECT_FALSE(FragConfig.PrintOptions.IsMixDye);
  EXPECT_EQ(FragConfig.PrintOptions.ChartHeight, 33);
  // One dialog and no more: after a cancelled setup the preview must not open.
  ASSERT_EQ(runner.calls.size(), 1u);
  EXPECT_EQ(runner.calls[0].objectName, "ReportSetupDialog");
}

TEST_F(ReportPrint, PreviewAttachesRunsDetachesAndStoresTheOptions) {
  samplereport::Plate plate;
  FragConfig.PrintOptions.PrintRange = 0;
  // The selection stays empty on purpose. With PrintRange 0 the report still has pages, so this
  // range does not depend on what is selected.
  std::vector<ClSample*> selection;
  runner.script([](QDialog& d) {
    d.findChild<QCheckBox*>("chkMixDye")->click();
    d.findChild<QAbstractButton*>("btnPreview")->click();
    return d.result();
  });
  PrintFromPreview(dir / "preview.pdf");
  EXPECT_TRUE(TReportPrintForm::PrintReport(&plate.project, &selection, nullptr));
  EXPECT_TRUE(attachedWhileShown);
  // The report lives no longer than the print call, so the preview must have let go of it by the
  // time the call returns.
  EXPECT_EQ(preview.AttachedReport(), nullptr);
  EXPECT_TRUE(FragConfig.PrintOptions.IsMixDye);
  EXPECT_GT(previewPages, 0);
  EXPECT_EQ(int(pageNames.size()), previewPages);
  // Three counts have to agree: the pages shown in the preview, the page names and the pages in
  // the PDF.
  EXPECT_EQ(testsupport::PdfInfoField(dir / "preview.pdf", "Pages"), std::to_string(previewPages));
}

TEST_F(ReportPrint, AnExceptionWhilePreparingIsShownAndTheOptionsStored) {
  samplereport::Plate plate;
  // The hook runs after the setup dialog has been accepted and before the preview opens, which
  // makes it a convenient place to fail. PrintReport must catch the exception itself and show its
  // text unchanged.
  ReportPrintHooks().prepared = [](TReportPrintForm&) { throw std::runtime_error("no paper today"); };
  runner.script([](QDialog& d) {
    d.findChild<QCheckBox*>("chkMixDye")->click();
    d.findChild<QAbstractButton*>("btnPreview")->click();
    return d.result();
  });
  std::vector<ClSample*> selection;
  EXPECT_FALSE(TReportPrintForm::PrintReport(&plate.project, &selection, nullptr));
  ASSERT_EQ(fakes.messages.calls.size(), 1u);
  EXPECT_EQ(fakes.messages.calls[0].text, "no paper today");
  EXPECT_EQ(preview.AttachedReport(), nullptr);
  // The options chosen in the dialog are kept although printing failed, so the user need not enter
  // them again.
  EXPECT_TRUE(FragConfig.PrintOptions.IsMixDye);
  EXPECT_EQ(runner.calls.size(), 1u);  // no preview
}

TEST_F(ReportPrint, AllColourPrintOpensOnChartOverlayWithItsValuesForced) {
  samplereport::Plate plate;
  FragConfig.PrintOptions.PrintType = 0;
  FragConfig.PrintOptions.IsShowPeak = true;
  FragConfig.PrintOptions.IsPrintPrjComments = true;
  // Each flag starts at the opposite of what is expected below, so the test fails if the script
  // never runs. The script copies the states out because the dialog is gone when
  // PrintAllColorBrowse returns.
  bool overlay = false, typeEnabled = true, peaks = true, comments = true;
  runner.script([&](QDialog& d) {
    overlay = d.findChild<QRadioButton*>("rdgPrintType1")->isChecked();
    typeEnabled = d.findChild<QGroupBox*>("rdgPrintType")->isEnabled();
    peaks = d.findChild<QCheckBox*>("chPeakTable")->isChecked();
    comments = d.findChild<QCheckBox*>("chkPrintComments")->isChecked();
    d.findChild<QAbstractButton*>("btnPreview")->click();
    return d.result();
  });
  PrintFromPreview(dir / "overlay.pdf");
  std::vector<ClSample*> selection = {plate.s1};
  EXPECT_TRUE(TReportPrintForm::PrintAllColorBrowse(&plate.project, &selection, nullptr));
  EXPECT_TRUE(overlay);
  EXPECT_FALSE(typeEnabled);
  EXPECT_FALSE(peaks);
  EXPECT_FALSE(comments);
  // The type choice is locked for this one call; afterwards the shared record must allow it again,
  // or the next ordinary report would open with the group disabled.
  EXPECT_TRUE(ReportPrintOption.PrintTypeSelectable);
  // The forced values go back to the settings as well.
  EXPECT_EQ(FragConfig.PrintOptions.PrintType, 1);
  EXPECT_FALSE(FragConfig.PrintOptions.IsShowPeak);
}

TEST_F(ReportPrint, WhilePrintingTheWindowIsDisabledAndTheActiveReportCleared) {
  samplereport::Plate plate;
  QWidget window;
  bool hidden = false, restored = false, disabledDuring = false, reportCleared = false;
  ReportPrintHooks().foregroundWindow = [&] { return &window; };
  ReportPrintHooks().hideStartPage = [&] {
    hidden = true;
    return true;
  };
  // The value returned by hideStartPage is handed back here. It was true, so restored turns true
  // only if the flow carries the answer through to the end.
  ReportPrintHooks().restoreStartPage = [&](bool shown) { restored = shown; };
  ReportPrintHooks().prepared = [&](TReportPrintForm&) {
    disabledDuring = !window.isEnabled();
    reportCleared = ActiveReportFrame() == nullptr;
    // Throwing ends the run before the preview, so one script is enough. It also makes the test
    // stricter: the window must be enabled and the start page restored on the failure path too.
    throw std::runtime_error("stop");
  };
  runner.script([](QDialog& d) {
    d.findChild<QAbstractButton*>("btnPreview")->click();
    return d.result();
  });
  std::vector<ClSample*> selection;
  EXPECT_FALSE(TReportPrintForm::PrintReport(&plate.project, &selection, nullptr));
  EXPECT_TRUE(hidden);
  EXPECT_TRUE(disabledDuring);
  EXPECT_TRUE(reportCleared);
  EXPECT_TRUE(window.isEnabled());
  EXPECT_TRUE(restored);
}

// The real plate: the navigator's Print Report collects the allele step's samples; the report
// of all samples is previewed and printed into a PDF.
TEST_F(ReportPrint, RealPlatePrintsEveryEnabledSampleIntoThePdf) {
  navtest::RealNavigatorProject real;
  ASSERT_TRUE(real.run);
  ClSample* disabled = real.Sample("MIX05case2_victim.fsa");
  ASSERT_NE(disabled, nullptr);
  // Disabled before the samples are collected, so that the enabled list below is one that leaves
  // this sample out.
  disabled->SizingState.Disabled = 1;
  // Fills frames.printed, the selection that is passed to PrintReport further down.
  ASSERT_EQ(real.nav.PrintCurrentView(), 1);
  ClProject& project = real.nav.Project;
  // Starting from default options keeps the result independent of what the settings held before.
  FragConfig.PrintOptions = St_PrintOptions{};
  FragConfig.PrintOptions.PrintRange = 0;
  std::vector<ClSample*> enabled;
  project.Samples.GetEnabledSamples(enabled);

  for (bool showDisabled : {false, true}) {
    SCOPED_TRACE(showDisabled ? "disabled shown" : "disabled left out");
    FragConfig.ShowDiabledSamples = showDisabled;
    runner.press("btnPreview");
    const std::string pdf = dir / (showDisabled ? "shown.pdf" : "plate.pdf");
    PrintFromPreview(pdf);
    ASSERT_TRUE(TReportPrintForm::PrintReport(&project, &real.frames.printed, nullptr));
    const std::string text = testsupport::PdfText(pdf);
    EXPECT_NE(text.find("Allele Report"), std::string::npos);
    EXPECT_NE(text.find("Page 1"), std::string::npos);
    EXPECT_EQ(testsupport::PdfInfoField(pdf, "Pages"), std::to_string(previewPages));
    EXPECT_EQ(int(pageNames.size()), previewPages);
    // The expected list follows the setting: the whole plate when disabled samples are shown,
    // otherwise the enabled ones.
    const std::vector<ClSample*>& listed = showDisabled ? project.Samples.GetVector() : enabled;
    size_t at = 0;
    for (size_t i = 0; i < listed.size(); ++i) {
      // Samples are numbered by their place in the printed list, so leaving one out moves the
      // later ones up by one. The colon keeps "Sample 1:" from matching "Sample 10:", and
      // searching from the previous hit checks the order.
      const size_t index = text.find("Sample " + std::to_string(i + 1) + ":", at);
      ASSERT_NE(index, std::string::npos) << i + 1;
      // A disabled sample prints its status and no charts (the file name stands beside charts).
      const std::string expected = listed[i]->IsDisabled() ? "Disabled" : listed[i]->GetFileName();
      EXPECT_NE(text.find(expected, index), std::string::npos) << listed[i]->GetFileName();
      at = index;
    }
    EXPECT_EQ(text.find("Sample " + std::to_string(listed.size() + 1) + ":"), std::string::npos);
    // The word must appear exactly when disabled samples are shown, so the two runs check both
    // directions.
    EXPECT_EQ(text.find("Disabled") != std::string::npos, showDisabled);
    // Positive_Control's blue chart counts its blue peaks, deleted ones included.
    ClSample* positive = real.Sample("Positive_Control.fsa");
    ASSERT_NE(positive, nullptr);
    int blue = 0;
    // Adds 1 for each peak whose Dye is 0, the blue one, and skips none for its state.
    for (const St_AllelePeak* p : positive->AlleleData.AllelePeaks.GetVector()) blue += p->Dye == 0;
    EXPECT_NE(text.find("Dye: Blue - " + std::to_string(blue) + " peaks"), std::string::npos);
  }
}

// A four-dye plate: the dialog's fifth dye box is disabled.
TEST_F(ReportPrint, FourDyePlateDisablesTheFifthDye) {
  testsupport::ScopedHome home;
  ClProject project;
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(testsupport::DataPath("osiris/cofiler-3100")))
    files.push_back(e.path().string());
  // Directory iteration has no guaranteed order; sorting gives the import the same sequence on
  // every machine.
  std::sort(files.begin(), files.end());
  std::vector<int> status;
  ASSERT_TRUE(project.ImportSampleFiles(files, status, nullptr));
  ASSERT_EQ(project.Samples.DyeCount, 4);
  // Both flags start opposite to the expected result, so a dialog that never opens cannot pass.
  bool fourth = false, fifth = true;
  runner.script([&](QDialog& d) {
    fourth = d.findChild<QCheckBox*>("chkDye4")->isEnabled();
    fifth = d.findChild<QCheckBox*>("chkDye5")->isEnabled();
    // The dialog is rejected after the look at its boxes, so no preview script is needed and
    // PrintReport returns false.
    return int(QDialog::Rejected);
  });
  std::vector<ClSample*> selection;
  EXPECT_FALSE(TReportPrintForm::PrintReport(&project, &selection, nullptr));
  EXPECT_TRUE(fourth);
  EXPECT_FALSE(fifth);
}
