// ShellTestSupport.h: what the shell's widget and screenshot tests share: a private home with
// the shipped libraries, fake desktop services, and the real Identifiler plate written as a
// project file by the project's own code.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/AppFolders.h"
#include "core/ClFragConfig.h"
#include "core/ClLogManager.h"
#include "model/ClProject.h"
#include "panels/ClPanel.h"
#include "panels/ClPanelManager.h"
#include "panels/ClSizeManager.h"
#include "panels/ClSizeStandard.h"
#include "shell/AllotraceMain.h"
#include "shell/TDlgWizard.h"
#include "shell/TProgressDlg.h"
#include "shell/TTemplateOptionsFrame.h"
#include "testsupport/TestSupport.h"
#include "testsupport/ui/fake_dialog_runner.h"
#include "testsupport/ui/headless/fake_services.h"

namespace shelltest {

// A fresh home and settings file, the shipped panels and size standards, and fakes answering
// every desktop question. The launch values of an earlier test are cleared.
class ShellFixture : public ::testing::Test {
 protected:
  ShellFixture() {
    AppFolders::SetProgramFolder(ALLOTRACE_PROGRAM_DIR);
    FragConfig.LaunchUser.clear();
    FragConfig.LaunchCredential.clear();
    FragConfig.LaunchServiceAddress.clear();
    FragConfig.LaunchSpecies.clear();
    FragConfig.LaunchExtra.clear();
    // The log and the libraries keep the data home they were built in: an earlier test's home
    // (removed by now) would take this one's log lines and customised files.
    ClLogManager::Destroy();
    ClSizeManager::LoadLibraries();
    ClPanelManager::LoadLibraries();
  }
  ~ShellFixture() override {
    ClLogManager::Destroy();
    AppFolders::SetProgramFolder("");
  }

  // A start inside the test: the fakes stay installed and no event loop runs.
  static StartOptions Options(std::function<void(TFrmMain&)> started) {
    StartOptions options;
    options.installDesktopServices = false;
    options.runEventLoop = false;
    options.started = std::move(started);
    return options;
  }
  // A launch argument of five fields with a test service address.
  static constexpr char kLaunch[] = "x:alice:pw:aHR0cDovL2xhYi5leGFtcGxlOjgwODAv:human";

  testsupport::ScopedHome home;
  ui::testing::FakeServices fakes;
  ui::testing::FakeDialogRunner runner;
  ui::ScopedServices scope{fakes.services(&runner)};
};

// argv as a program gets it: writable strings the entry function may change in place.
class Arguments {
 public:
  explicit Arguments(std::vector<std::string> args) : storage_(std::move(args)) {
    for (std::string& arg : storage_) pointers_.push_back(arg.data());
    pointers_.push_back(nullptr);
  }
  int argc() const { return static_cast<int>(storage_.size()); }
  char** argv() { return pointers_.data(); }
  std::string at(int i) const { return storage_[static_cast<size_t>(i)].c_str(); }
  // Every byte of every argument, zeros included, as /proc/<pid>/cmdline would show them.
  std::string bytes() const {
    std::string all;
    for (const std::string& arg : storage_) all += arg + '\0';
    return all;
  }

 private:
  std::vector<std::string> storage_;
  std::vector<char*> pointers_;
};

inline std::vector<std::string> IdentifilerFiles() {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(testsupport::DataPath("osiris/identifiler-3100")))
    files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

// The 11 Identifiler runs imported, sized with GS500 LIZ (75-500), called with the shipped panel
// and saved to path by the project's own code: a processed project (step 1). The file is read
// and written once more by that code: reading a project resets its markers' boundaries to 2 bp
// around their bins, so only a file that has been through one read keeps its bytes on the next.
// ladder: a sample the project names as its allelic ladder (set before the run, so that the
// pull-up step leaves it whole), none when empty.
inline void WriteIdentifilerProject(const std::string& path, const std::string& ladder = "") {
  ClSizeStandard standard;
  ASSERT_EQ(standard.LoadFromFile(std::string(ALLOTRACE_PROGRAM_DIR) + "/SizeStd/GS500_LIZ_75-500.xml"), 1);
  ClPanel panel;
  ASSERT_TRUE(panel.LoadFromFile((std::string(ALLOTRACE_PROGRAM_DIR) + "/Panel/Identifiler_v1.xml").c_str()));
  ClProject project;
  std::vector<int> status;
  ASSERT_TRUE(project.ImportSampleFiles(IdentifilerFiles(), status, nullptr));
  ASSERT_EQ(project.Samples.GetCount(), 11);
  project.SetSizeStandard(&standard);
  project.SetPanel(&panel);
  project.Comments = "Identifiler 3100 plate, run for the shell tests.";
  auto setLadder = [&] {
    if (ladder.empty()) return;
    int index = -1;
    for (int i = 0; i < project.Samples.GetCount(); ++i)
      if (project.Samples.GetAt(i)->GetFileName() == ladder) index = i;
    ASSERT_GE(index, 0) << ladder;
    project.SetLadderIndex(index);
  };
  ASSERT_NO_FATAL_FAILURE(setLadder());
  ASSERT_TRUE(project.RunStep(0, 1, nullptr));
  ASSERT_EQ(project.GetCurrentStep(), 1);
  // In the order the navigator sorts samples into when it opens a project.
  project.Samples.SortSamples();
  ASSERT_NO_FATAL_FAILURE(setLadder());
  ASSERT_TRUE(project.SaveToFile(path, nullptr));
  ClProject reread;
  ASSERT_TRUE(reread.LoadFromFile(path, nullptr));
  ASSERT_TRUE(reread.SaveToFile(path, nullptr));
}

// The plate run with its ladder and the panel moved onto it, so that several samples can go to
// the database.
inline void WriteUploadableProject(const std::string& path) {
  ClSizeStandard standard;
  ASSERT_EQ(standard.LoadFromFile(std::string(ALLOTRACE_PROGRAM_DIR) + "/SizeStd/GS500_LIZ_75-500.xml"), 1);
  ClPanel panel;
  ASSERT_TRUE(panel.LoadFromFile((std::string(ALLOTRACE_PROGRAM_DIR) + "/Panel/Identifiler_v1.xml").c_str()));
  ClProject project;
  std::vector<int> status;
  ASSERT_TRUE(project.ImportSampleFiles(IdentifilerFiles(), status, nullptr));
  project.SetSizeStandard(&standard);
  project.SetPanel(&panel);
  int ladder = -1;
  for (int i = 0; i < project.Samples.GetCount(); ++i)
    if (project.Samples.GetAt(i)->GetFileName() == "Identifiler_LADDER.fsa") ladder = i;
  ASSERT_GE(ladder, 0);
  project.SetLadderIndex(ladder);
  ASSERT_TRUE(project.RunStep(0, 1, nullptr));
  std::string message;
  ASSERT_TRUE(project.AdjustPanelToLadder(nullptr, message)) << message;
  ASSERT_TRUE(project.SaveToFile(path, nullptr));
}

// Answers the next dialog as a user goes through the Run Wizard: the shipped Identifiler panel,
// GS500 LIZ (75-500) and "Orange" on the first page, then Next, Next and Ok.
inline void ScriptRunWizard(ui::testing::FakeDialogRunner& runner) {
  runner.script([](QDialog& dialog) {
    auto& wizard = static_cast<TDlgWizard&>(dialog);
    auto* page = wizard.findChild<TTemplateOptionsFrame*>();
    for (auto [box, text] : {std::pair{page->cbPanels, "Identifiler_v1"}, std::pair{page->cbSizeStds, "GS500 LIZ (75-500)"},
                             std::pair{page->cbStdColor, "Orange"}}) {
      const int index = box->findText(text);
      EXPECT_GE(index, 0) << text;
      box->setCurrentIndex(index);
    }
    wizard.btnNext->click();
    wizard.btnNext->click();
    wizard.btnNext->click();
    return dialog.result();
  });
}

// The progress window stands finished, in its own modal run, waiting for its "&Ok". While an
// operation still runs after a Cancel it is modal too, and its button still cancels.
inline bool FinishedProgressStands() {
  return ProgressDlg && ProgressDlg->Core().ButtonCloses() && ProgressDlg->isVisible() &&
         QApplication::activeModalWidget() == ProgressDlg;
}

}  // namespace shelltest
