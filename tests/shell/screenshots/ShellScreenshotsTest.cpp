// ShellScreenshotsTest.cpp: review pictures of the splash, the main window (empty and with the
// Identifiler project), the progress window during and after a real run, the error dialog, a
// help list, the project comments and the about box.
#include <gtest/gtest.h>

#include <QPlainTextEdit>

#include <stdexcept>

#include "model/CurrentProject.h"
#include "panels/ClPanel.h"
#include "panels/ClSizeStandard.h"
#include "shell/TAboutBox.h"
#include "shell/TDlgShowHelp.h"
#include "shell/TErrorProcessDlg.h"
#include "shell/TFrmMain.h"
#include "shell/TFrmSplash.h"
#include "shell/TProgramCover.h"
#include "shell/TProgressDlg.h"
#include "shell/TProjectCommentsDlg.h"
#include "shell/ShellTestSupport.h"
#include "ui/forms/HelpPages.h"
#include "testsupport/ui/screenshot.h"

namespace {

using ui::testing::isNonBlankPng;
using ui::testing::shot;

using ShellScreenshots = shelltest::ShellFixture;

TEST_F(ShellScreenshots, Splash) {
  TFrmSplash splash;
  splash.Cover()->SetInfo("Loading Size Standards and Panels...");
  EXPECT_TRUE(isNonBlankPng(shot(splash, "shell/splash")));
}

TEST_F(ShellScreenshots, MainWindowEmptyAndWithTheProject) {
  const std::string plate = home.Home() + "/identifiler-3100.KVF";
  // A fatal failure inside the helper returns only from the helper; the wrapper stops this test
  // too, since OpenProject below reads the file it writes.
  ASSERT_NO_FATAL_FAILURE(shelltest::WriteIdentifilerProject(plate));
  TProgressDlg progress;
  ProgressDlg = &progress;
  FragConfig.LaunchUser = "alice";
  TFrmMain window;
  window.UpdateCaption();
  EXPECT_TRUE(isNonBlankPng(shot(window, "shell/main_empty", 1024, 720)));
  ASSERT_TRUE(window.OpenProject(plate));
  EXPECT_EQ(window.ViewState(), 1);
  EXPECT_TRUE(isNonBlankPng(shot(window, "shell/main_project", 1024, 720)));
  // The global would dangle once progress, a local of this test, is destroyed.
  ProgressDlg = nullptr;
}

// Takes its picture in the middle of the run, after a number of event lines.
class ShootingProgress : public TProgressDlg {
 public:
  // RunStep reaches this override through the progress pointer it is given. The base call comes
  // first so that the picture includes the current message. Every call counts, whatever newLine
  // says, and the equality with 9 takes the picture once; by then these calls have moved the clock
  // 9 * 137 = 1233. With fewer than nine messages path stays empty.
  void AddMessage(const std::string& text, int position, bool newLine) override {
    TProgressDlg::AddMessage(text, position, newLine);
    clock->advance(137);  // a sample's processing time, so the run has one to show
    if (++lines == 9) path = shot(*this, "shell/progress_running", 560, 340);
  }
  int lines = 0;
  std::string path;
  // Not owned, and used without a null check, so it must be set before the first message arrives.
  ui::testing::FakeClock* clock = nullptr;
};

TEST_F(ShellScreenshots, ProgressDuringAndAfterARealRun) {
  // The standard and the panel are declared before the project, so they outlive it; the project is
  // given their addresses below.
  ClSizeStandard standard;
  ASSERT_EQ(standard.LoadFromFile(std::string(ALLOTRACE_PROGRAM_DIR) + "/SizeStd/GS500_LIZ_75-500.xml"), 1);
  ClPanel panel;
  ASSERT_TRUE(panel.LoadFromFile((std::string(ALLOTRACE_PROGRAM_DIR) + "/Panel/Identifiler_v1.xml").c_str()));
  ShootingProgress progress;
  progress.clock = &fakes.clock;
  ClProject project;
  std::vector<int> status;
  ASSERT_TRUE(project.ImportSampleFiles(shelltest::IdentifilerFiles(), status, nullptr));
  project.SetSizeStandard(&standard);
  project.SetPanel(&panel);
  // The run needs the samples, size standard and panel set above. It is synchronous here: the
  // picture checked next was taken inside this call.
  ASSERT_TRUE(project.RunStep(0, 1, &progress));
  EXPECT_TRUE(isNonBlankPng(progress.path));
  progress.CloseProgress();
  progress.Finish();  // the fake runner answers; the window keeps its finished look
  EXPECT_EQ(progress.Core().ButtonCaption(), "&Ok");
  EXPECT_TRUE(isNonBlankPng(shot(progress, "shell/progress_done", 560, 340)));
}

TEST_F(ShellScreenshots, ErrorDialog) {
  TErrorProcessDlg error;
  // The error is handed over directly as two strings; nothing is thrown.
  error.ApplicationException({"EStringToFloatConvertError", "\"12,5\" is not a valid float string!"});
  EXPECT_TRUE(isNonBlankPng(shot(error, "shell/error_dialog")));
}

TEST_F(ShellScreenshots, HelpList) {
  TDlgShowHelp help("Hot Keys");
  // Keys and texts pair up by position. The third pair has an empty key, and its text should be
  // absent from the picture; the check below only asks for a non-blank image, so that has to be
  // seen by eye.
  help.SetPage(HelpPage(HelpListBody(
      {"Ctrl + C", "Alt + Arrow Keys", "", "Del"},
      {"Copy the selected cells of the report to the clipboard.",
       "Move the report selection left, right, up or down.", "not shown",
       "Delete the selected allele; <i>Ins</i> restores it."})));
  EXPECT_TRUE(isNonBlankPng(shot(help, "shell/help_list", TDlgShowHelp::kWidth, TDlgShowHelp::kHeight)));
}

TEST_F(ShellScreenshots, ProjectComments) {
  TProjectCommentsDlg comments;
  // The adjacent literals join into one string, which its two line breaks split into three lines.
  comments.memComments->setPlainText(
      "Identifiler plate 3100, run 2026-12-14.\nLadder in well B01; controls in C01 and D01.\n"
      "Re-injected E01 after a weak size standard.");
  EXPECT_TRUE(isNonBlankPng(shot(comments, "shell/project_comments")));
}

TEST_F(ShellScreenshots, AboutBox) {
  TAboutBox about;
  // Fits the box to its contents first, as no size is passed to shot.
  about.adjustSize();
  EXPECT_TRUE(isNonBlankPng(shot(about, "shell/about_box")));
}

}  // namespace
