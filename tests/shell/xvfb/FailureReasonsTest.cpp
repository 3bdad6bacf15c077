// FailureReasonsTest.cpp: what the real main window tells the user on a real X screen when a step
// fails or falls short: a refused project file, a run file that cannot be loaded, a run wizard
// left on "NONE" as size standard, a sample sized below the fair range, and the panel editor
// refusing that sample.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editors/TPanelManagerDlg.h"
#include "panels/ClSizeManager.h"
#include "shell/PanelManagerWiring.h"
#include "shell/ShellTestSupport.h"
#include "shell/TDlgDataImport.h"
#include "shell/TDlgWizard.h"
#include "shell/TFrmMain.h"
#include "shell/TProgressDlg.h"
#include "shell/TTemplateOptionsFrame.h"
#include "shell/headless/ShellForms.h"
#include "ui/testing/window_system.h"

namespace {

using A = En_MainAction;

class FailureReasonsTest : public shelltest::ShellFixture {
 protected:
  FailureReasonsTest() { ProgressDlg = &progress; }
  ~FailureReasonsTest() override { ProgressDlg = nullptr; }

  void SetUp() override {
    if (!ui::testing::HasWindowSystem()) GTEST_SKIP() << "needs an X display: run under xvfb-run";
    window.setGeometry(100, 80, 1000, 700);
    manager = MakePanelManager();
    ConnectPanelManager(window, manager.get());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  }
  void TearDown() override {
    DisconnectPanelManager();
    if (ClProjectNavigator* navigator = window.CurrentNavigator()) navigator->Project.IsModified = false;
  }

  // A menu of the menu bar and one of its items, each clicked with the mouse.
  void ChooseFromMenu(const char* menuName, const char* actionName) {
    auto* menu = window.findChild<QMenu*>(menuName);
    auto* action = window.findChild<QAction*>(actionName);
    ASSERT_TRUE(menu && action) << menuName << " " << actionName;
    QMenuBar* bar = window.menuBar();
    const QPoint title = bar->mapTo(&window, bar->actionGeometry(menu->menuAction()).center());
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, title);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    ASSERT_TRUE(action->isEnabled());
    QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, {}, menu->actionGeometry(action).center());
  }
  // The panel manager's answer: a double click on the sample's node, then the window closed.
  void AnswerPanelManagerWithDoubleClick(const std::string& fileName) {
    runner.script([fileName](QDialog& d) {
      auto& dialog = static_cast<TPanelManagerDlg&>(d);
      EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
      QTreeWidgetItem* plate = dialog.treeSamples->topLevelItem(0);
      QTreeWidgetItem* node = nullptr;
      for (int i = 0; plate && i < plate->childCount(); ++i)
        if (plate->child(i)->text(0).toStdString() == fileName) node = plate->child(i);
      if (!node) {
        ADD_FAILURE() << "no node of " << fileName;
        return int(QDialog::Rejected);
      }
      EXPECT_TRUE(dialog.ShownSamples().empty()) << "a sample below 85 is not overlaid";
      dialog.treeSamples->scrollToItem(node);
      const QRect item = dialog.treeSamples->visualItemRect(node);
      QTest::mouseDClick(dialog.windowHandle(), Qt::LeftButton, {},
                         dialog.treeSamples->viewport()->mapTo(&dialog, item.center()));
      return int(QDialog::Rejected);
    });
  }

  // The data import dialog's answer: these files through "Add...", then OK.
  void AnswerImport(const std::vector<std::string>& files) {
    runner.script([this, files](QDialog& d) {
      auto& dialog = static_cast<TDlgDataImport&>(d);
      fakes.files.answerOpen(files);
      dialog.btnAdd->click();
      dialog.btnOk->click();
      return d.result();
    });
  }
  // The run wizard's first page as the user fills it, then Next, Next, Ok; when the first page
  // is to be refused, Next once and then Cancel.
  void AnswerRunWizard(const char* standard, bool refused) {
    runner.script([standard, refused](QDialog& dialog) {
      auto& wizard = static_cast<TDlgWizard&>(dialog);
      auto* page = wizard.findChild<TTemplateOptionsFrame*>();
      auto select = [](QComboBox* box, const char* text) {
        const int index = box->findText(text);
        EXPECT_GE(index, 0) << text;
        box->setCurrentIndex(index);
      };
      select(page->cbPanels, "Identifiler_v1");
      select(page->cbSizeStds, standard);
      select(page->cbStdColor, "Orange");
      wizard.btnNext->click();
      if (refused) {
        wizard.btnCancel->click();
        return dialog.result();
      }
      wizard.btnNext->click();
      EXPECT_EQ(wizard.btnNext->text(), "&Ok");
      wizard.btnNext->click();
      return dialog.result();
    });
  }
  std::string LastMessage() const { return fakes.messages.calls.empty() ? "" : fakes.messages.calls.back().text; }
  // The progress window's line of the file, "" when it shows none.
  std::string ProgressLine(const std::string& fileName) const {
    for (const QString& line : progress.EventsText().split('\n'))
      if (line.startsWith(QString::fromStdString(fileName + "..."))) return line.toStdString();
    return "";
  }

  TProgressDlg progress;
  TFrmMain window;
  std::unique_ptr<ClProjectEditorForm> manager;
};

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
  // A customised standard with three fragments below the first one these 3100 runs show.
  ClSizeStandard low;
  ASSERT_EQ(low.LoadFromFile(std::string(ALLOTRACE_PROGRAM_DIR) + "/SizeStd/GS500_LIZ_75-500.xml"), 1);
  low.name = "GS500 LIZ (25-500)";
  for (float size : {50.0f, 35.0f, 25.0f}) {
    low.sizes.insert(low.sizes.begin(), size);
    low.flags.insert(low.flags.begin(), 1);
  }
  low.comments.clear();
  low.heights.clear();
  low.widths.clear();
  AppFolders::EnsureFolder(ClSizeManager::CustomizedFolder());
  ASSERT_TRUE(low.SaveToFile(ClSizeManager::CustomizedFolder() + "/KVSize_GS500 LIZ (25-500).xml"));
  ClSizeManager::LoadLibraries();

  const struct {
    const char* name;
    std::function<std::string()> act;  // does it through the window, returns what it showed
    std::string told;
  } rows[] = {
      {"Open Project on a text file",
       [&] {
         fakes.files.answerOpen({notes});
         window.Action(A::OpenProject)->trigger();
         return LastMessage();
       },
       "notes.KVF is not a valid Videdariv project file!"},
      {"Open Project on a project cut to 200 bytes",
       [&] {
         fakes.files.answerOpen({cut});
         window.Action(A::OpenProject)->trigger();
         return LastMessage();
       },
       "cut.KVF is not a valid Videdariv project file!"},
      {"Open Data with an empty run",
       [&] {
         AnswerImport({empty, good});
         window.Action(A::OpenData)->trigger();
         return ProgressLine("empty.fsa");
       },
       "empty.fsa...Failed: empty file."},
      {"Run with \"NONE\" as size standard",
       [&] {
         AnswerRunWizard("NONE", true);
         window.Action(A::Run)->trigger();
         return LastMessage();
       },
       "Please select a size standard: with \"NONE\" no sample can be sized!"},
      {"Run with a standard of three fragments the run lacks",
       [&] {
         AnswerRunWizard("GS500 LIZ (25-500)", false);
         window.Action(A::Run)->trigger();
         return ProgressLine("Positive_Control.fsa");
       },
       "Positive_Control.fsa...Completed (size score 81; 25, 35, 50 bp not matched)."},
      {"Panel Editor on that sample",
       [&] {
         AnswerPanelManagerWithDoubleClick("Positive_Control.fsa");
         ChooseFromMenu("mnuTools", "actPanelEditor");
         return LastMessage();
       },
       "The size score of sample 'Positive_Control.fsa' is 81, below 85: please check its size calibration first!"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.act(), row.told);
  }
  // The refusals left the loaded run as it was; the last run sized it.
  ASSERT_NE(window.CurrentNavigator(), nullptr);
  EXPECT_EQ(window.CurrentNavigator()->Project.Samples.GetCount(), 1);
  EXPECT_EQ(window.CurrentNavigator()->Project.SizeStandard.GetName(), "GS500 LIZ (25-500)");
}

}  // namespace
