// RunWizardTest.cpp: the options dialog's wiring: its size over pages of given sizes, Back and
// Next in both modes, tab changes and closes the pages refuse, and the real three pages over a
// project's settings through the navigator's run wizard.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QToolButton>

#include <string>
#include <vector>

#include "model/ClProjectNavigator.h"
#include "panels/ClPanelManager.h"
#include "panels/ClSizeManager.h"
#include "shell/ClMainWindowFrames.h"
#include "shell/TAlleleCallOptionsFrame.h"
#include "shell/TDataProcessOptionFrame.h"
#include "shell/TDlgWizard.h"
#include "shell/TErrorProcessDlg.h"
#include "shell/TOptionsFrame.h"
#include "shell/TTemplateOptionsFrame.h"
#include "shell/ShellTestSupport.h"

namespace {

// A page of a given size that records what the dialog asks of it.
class ProbePage : public TOptionsFrame {
 public:
  // The caption is also the prefix of the page's log entries: "One" gives the title "One title"
  // and entries such as "One close?". The log is held by reference, so it has to outlive the page.
  ProbePage(QWidget* owner, const char* caption, int w, int h, std::vector<std::string>& log)
      : TOptionsFrame(owner, w, h), log_(log) {
    PageCaption = caption;
    PageTitle = std::string(caption) + " title";
    PageDescription = std::string(caption) + " description";
  }
  // The question is logged even when the answer is no, so a test sees both that the page was asked
  // and what the dialog did after a refusal.
  bool CanChangePage() override { return log(agreeChange, "change?"); }
  bool CanClose() override { return log(agreeClose, "close?"); }
  void EnterPage() override { log(true, "enter"); }
  void LeavePage() override { log(true, "leave"); }
  void FinishPage() override { log(true, "finish"); }

  // Both answers are yes until a test turns one off, which can be done while the dialog is in use.
  bool agreeChange = true;
  bool agreeClose = true;

 private:
  // Hands the answer back so that a question can be recorded and answered in one expression. The
  // three hooks without a result ignore it.
  bool log(bool answer, const char* what) {
    log_.push_back(PageCaption + " " + what);
    return answer;
  }
  std::vector<std::string>& log_;
};

class RunWizardTest : public shelltest::ShellFixture {
 protected:
  // Adds one page per size, in order, and returns them so that a test can change their answers
  // later. There are four names, so sizes may hold at most four entries.
  std::vector<ProbePage*> AddPages(TDlgWizard& dialog, const std::vector<std::pair<int, int>>& sizes) {
    std::vector<ProbePage*> pages;
    const char* names[] = {"One", "Two", "Three", "Four"};
    for (size_t i = 0; i < sizes.size(); ++i) {
      pages.push_back(new ProbePage(&dialog, names[i], sizes[i].first, sizes[i].second, log));
      dialog.AddPage(pages.back());
    }
    return pages;
  }
  // One log for all pages of a dialog, which keeps the order of calls across pages and not just
  // within one.
  std::vector<std::string> log;
};

TEST_F(RunWizardTest, FormFitsTheWidestAndTallestPage) {
  // The width is the widest page plus 2, kept within 400 and 1000: 604 gives 606, 1500 gives 1000
  // and 100 gives 400. The height adds 46 + 2 and a part that depends on the mode, 71 in mode 1
  // and 35 in mode 0, and is kept within 300 and 800. In mode 0 a page 900 high would need 983 and
  // gets 800, and one 50 high would need 133 and gets 300.
  struct Row {
    const char* name;
    int mode;
    std::vector<std::pair<int, int>> pages;
    int width, height;
  } rows[] = {
      {"the three option pages in wizard mode", 1, {{570, 255}, {604, 323}, {570, 263}}, 606, 71 + 46 + 2 + 323},
      {"the three option pages in tab mode", 0, {{570, 255}, {604, 323}, {570, 263}}, 606, 35 + 46 + 2 + 323},
      {"a page too wide", 1, {{570, 255}, {1500, 255}}, 1000, 71 + 46 + 2 + 255},
      {"a page too tall", 0, {{570, 900}}, 572, 800},
      {"a tiny page", 0, {{100, 50}}, 400, 300},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A new dialog for each row, since the size is worked out from all pages added so far.
    TDlgWizard dialog;
    dialog.SetMode(row.mode);
    AddPages(dialog, row.pages);
    EXPECT_EQ(dialog.width(), row.width);
    EXPECT_EQ(dialog.height(), row.height);
    EXPECT_GE(dialog.height(), 300);
    EXPECT_LE(dialog.height(), 800);
  }
}

TEST_F(RunWizardTest, WizardModeWalksThePagesAndClosesWithOkOnTheLast) {
  TDlgWizard dialog;
  dialog.SetMode(1);
  std::vector<ProbePage*> pages = AddPages(dialog, {{570, 255}, {604, 323}, {570, 263}});
  dialog.GotoPage(0);
  EXPECT_TRUE(dialog.btnPrevious->isVisibleTo(&dialog));
  // On the first page Back stays in view but is disabled, unlike in tab mode, where it is hidden.
  EXPECT_FALSE(dialog.btnPrevious->isEnabled());
  EXPECT_EQ(dialog.btnNext->text(), "&Next >>");
  EXPECT_EQ(dialog.lbTitle->text(), "One title");
  EXPECT_FALSE(dialog.pnlTab->isVisibleTo(&dialog));
  EXPECT_TRUE(dialog.pnlCaption->isVisibleTo(&dialog));
  // Every page is widened to the panel's inside.
  EXPECT_EQ(pages[0]->geometry(), QRect(1, 1, dialog.pnlOptions->width() - 2, dialog.pnlOptions->height() - 2));

  dialog.btnNext->click();
  EXPECT_EQ(dialog.CurrentIndex(), 1);
  EXPECT_TRUE(dialog.btnPrevious->isEnabled());
  EXPECT_EQ(dialog.btnNext->text(), "&Next >>");
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  dialog.btnNext->click();
  EXPECT_EQ(dialog.CurrentIndex(), 2);
  EXPECT_EQ(dialog.btnNext->text(), "&Ok");
  EXPECT_NE(dialog.result(), QDialog::Accepted) << "turning to the last page does not close";
  // One step back and forth again shows that the last page can be left and reached a second time
  // before Ok.
  dialog.btnPrevious->click();
  EXPECT_EQ(dialog.CurrentIndex(), 1);
  dialog.btnNext->click();

  // Drops the entries of the page turns, so that what follows is only what Ok causes.
  log.clear();
  dialog.btnNext->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // Every page is asked before the first one is finished. A refusal by any page therefore comes
  // before any page has stored its values. No page is asked to change or told to leave, as closing
  // turns no page.
  EXPECT_EQ(log, (std::vector<std::string>{"One close?", "Two close?", "Three close?", "One finish", "Two finish",
                                           "Three finish"}));
}

TEST_F(RunWizardTest, TabModeHidesBackAndOkCloses) {
  // No mode is set here: tabs are what a new dialog starts with.
  TDlgWizard dialog;
  std::vector<ProbePage*> pages = AddPages(dialog, {{570, 255}, {604, 323}, {570, 263}});
  dialog.GotoPage(0);
  EXPECT_FALSE(dialog.btnPrevious->isVisibleTo(&dialog));
  EXPECT_TRUE(dialog.pnlTab->isVisibleTo(&dialog));
  EXPECT_EQ(dialog.tabPages->count(), 3);
  EXPECT_EQ(dialog.tabPages->tabText(1), "Two");
  EXPECT_EQ(dialog.btnNext->text(), "&Ok");
  // Setting the tab from code takes the same way as a click on it, so the dialog's page must
  // follow.
  dialog.tabPages->setCurrentIndex(1);
  EXPECT_EQ(dialog.CurrentIndex(), 1);
  EXPECT_EQ(dialog.btnNext->text(), "&Ok");
  log.clear();
  dialog.btnNext->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.CurrentIndex(), 1) << "Ok closes without turning the page";
  // The second page is showing, yet the questions start with the first: Ok goes through the pages
  // in their order, not from the current one.
  EXPECT_EQ(log.front(), "One close?");
}

TEST_F(RunWizardTest, ARefusedCloseShowsThatPageAndKeepsTheDialog) {
  TDlgWizard dialog;
  dialog.SetMode(1);
  std::vector<ProbePage*> pages = AddPages(dialog, {{570, 255}, {604, 323}, {570, 263}});
  dialog.GotoPage(0);
  dialog.btnNext->click();
  dialog.btnNext->click();
  // The refusal comes from the first page while the third is showing, so the dialog has to turn
  // back to it.
  pages[0]->agreeClose = false;
  log.clear();
  dialog.btnNext->click();
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.CurrentIndex(), 0);
  EXPECT_EQ(dialog.tabPages->currentIndex(), 0);
  EXPECT_EQ(std::count(log.begin(), log.end(), "One finish"), 0);
  // The first refusal ends the round, so pages two and three are not asked to close. The dialog
  // then goes to the refusing page by an ordinary page change: the third page is asked, then left,
  // and the first is entered.
  EXPECT_EQ(log, (std::vector<std::string>{"One close?", "Three change?", "Three leave", "One enter"}));
}

TEST_F(RunWizardTest, PagesThatRefuseToBeLeftKeepTheirTab) {
  TDlgWizard dialog;
  std::vector<ProbePage*> pages = AddPages(dialog, {{570, 255}, {604, 323}, {570, 263}});
  dialog.GotoPage(0);
  pages[0]->agreeChange = false;
  // The tab bar has already moved to 2 when the page refuses, so the dialog must also put the tab
  // back to 0, or the bar and the page would disagree.
  dialog.tabPages->setCurrentIndex(2);
  EXPECT_EQ(dialog.CurrentIndex(), 0);
  EXPECT_EQ(dialog.tabPages->currentIndex(), 0);
  pages[0]->agreeChange = true;
  dialog.tabPages->setCurrentIndex(2);
  EXPECT_EQ(dialog.CurrentIndex(), 2);
  // The last page is left without asking at the tab, but still asked by the page change.
  pages[2]->agreeChange = false;
  log.clear();
  dialog.tabPages->setCurrentIndex(0);
  EXPECT_EQ(dialog.CurrentIndex(), 2);
  EXPECT_EQ(dialog.tabPages->currentIndex(), 2);
  // A single entry: the page is asked once, is not told to leave, and putting the tab back to 2
  // does not ask it again.
  EXPECT_EQ(log, (std::vector<std::string>{"Three change?"}));
}

TEST_F(RunWizardTest, GoingPastTheLastPageCancels) {
  TDlgWizard dialog;
  AddPages(dialog, {{570, 255}});
  dialog.GotoPage(0);
  // An index below zero is ignored, while one past the last page ends the dialog.
  dialog.GotoPage(-1);
  EXPECT_EQ(dialog.CurrentIndex(), 0);
  // A new dialog's result already equals Rejected, so without this odd value the check below would
  // pass even if nothing had happened.
  dialog.setResult(-5);
  dialog.GotoPage(1);
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

// The real pages over a project's settings, as the navigator's Run and Options show them.
class RealPagesTest : public shelltest::ShellFixture {
 protected:
  // The libraries are loaded first because the size standard is looked up in them by name.
  RealPagesTest() {
    ClSizeManager::LoadLibraries();
    ClPanelManager::LoadLibraries();
    ErrorProcessDlg = &error;
    // The template page refuses "NONE" as size standard; these tests are about the other pages.
    project.SetSizeStandard(ClSizeManager::FindSizeStandard("GS500 LIZ (75-500)"));
  }
  // The global pointer is cleared here, before the member it points to is destroyed.
  ~RealPagesTest() override { ErrorProcessDlg = nullptr; }

  // Searches by type among all children of the dialog, so a page is found whether or not it is the
  // one showing. The result is null if there is no such page.
  template <typename T>
  static T* PageOf(QDialog& dialog) {
    return dialog.findChild<T*>();
  }

  // The order of these members matters: the navigator is built with a reference to frames, and
  // project refers into the navigator, so each must come after the one it uses.
  TErrorProcessDlg error;
  ClMainWindowFrames frames;
  ClProjectNavigator navigator{nullptr, nullptr, [](int8_t) {}, frames};
  ClProject& project = navigator.Project;
};

TEST_F(RealPagesTest, CallAlleleEndOfSixThousandShowsAndStoresTwoThousand) {
  // Guards the starting value. Without it the 2000 at the end could be a default and not the
  // result of passing through the page.
  ASSERT_EQ(project.Options.CallAlleleEnd, 6000);
  // Set up before the wizard is shown, because ShowRunWizard returns only after the dialog has
  // been answered.
  runner.script([](QDialog& dialog) {
    auto& wizard = static_cast<TDlgWizard&>(dialog);
    EXPECT_EQ(wizard.windowTitle(), "Run Wizard");
    EXPECT_EQ(wizard.lbTitle->text(), "Template Selection");
    wizard.btnNext->click();
    auto* page = PageOf<TDataProcessOptionFrame>(dialog);
    EXPECT_EQ(wizard.lbTitle->text(), "Data Process - Fragment (Plant) Analysis");
    EXPECT_EQ(page->speAlleleEnd->value(), 2000);
    wizard.btnNext->click();
    EXPECT_EQ(wizard.lbTitle->text(), "Additional Settings - Fragment (Plant) Analysis");
    EXPECT_EQ(PageOf<TAlleleCallOptionsFrame>(dialog)->edScoreReject->text(), "1.00");
    wizard.btnNext->click();
    return dialog.result();
  });
  ASSERT_TRUE(navigator.ShowRunWizard(1));
  EXPECT_EQ(project.Options.CallAlleleEnd, 2000);
  // The analysis type goes from 0 to 4 although the test never touches it: accepting the dialog is
  // enough, while Cancel leaves it at 0.
  EXPECT_EQ(project.AnalysisType, 4);
  EXPECT_TRUE(project.IsModified);
}

TEST_F(RealPagesTest, CancelLeavesTheProjectSettingsUntouched) {
  project.SetTemplateName("Before");
  // Values unlike those entered in the dialog, so that a write to the project before Ok would
  // show. The script then edits two of the three pages and turns to the last before it cancels.
  project.Options.MinIntensity = 700;
  runner.script([](QDialog& dialog) {
    auto& wizard = static_cast<TDlgWizard&>(dialog);
    auto* t = PageOf<TTemplateOptionsFrame>(dialog);
    t->edTemplateName->setText("After");
    wizard.tabPages->setCurrentIndex(1);
    PageOf<TDataProcessOptionFrame>(dialog)->spnIntensity->setValue(900);
    PageOf<TDataProcessOptionFrame>(dialog)->chkSpikeRemove->setChecked(false);
    wizard.tabPages->setCurrentIndex(2);
    wizard.btnCancel->click();
    return dialog.result();
  });
  EXPECT_FALSE(navigator.ShowRunWizard(0));
  EXPECT_EQ(project.GetTemplateName(), "Before");
  EXPECT_EQ(project.Options.MinIntensity, 700);
  // Not set by this test: 1 is the starting value, and the unticked box must not reach it.
  EXPECT_EQ(project.Options.DoSpikeRemoval, 1);
  EXPECT_EQ(project.AnalysisType, 0);
  EXPECT_FALSE(project.IsModified);
}

TEST_F(RealPagesTest, OkOnTheFirstTabKeepsEveryOptionAndTheIntensityCorrection) {
  // Settings picked to differ from what a page might fill in by itself, so that one which is reset
  // instead of carried through is noticed.
  project.DoRawDataCorrect = 1;
  project.RawDataCoef[1] = 1.2f;
  project.Options.MinIntensity = 700;
  project.Options.DoSmooth = 0;
  project.Options.SizeAlignMethod = 1;
  project.Options.RejectScore = 2.5f;
  project.DiploidFilter.EnhancedPullup = 0;
  const St_DataProcOptions before = project.Options;
  runner.script([](QDialog& dialog) {
    // The other two pages are never turned to.
    static_cast<TDlgWizard&>(dialog).btnNext->click();
    return dialog.result();
  });
  ASSERT_TRUE(navigator.ShowRunWizard(0));
  EXPECT_EQ(project.DoRawDataCorrect, 1);
  EXPECT_FLOAT_EQ(project.RawDataCoef[1], 1.2f);
  St_DataProcOptions expected = before;
  // The data process page is never shown here, yet its clamped value is stored. Ok therefore
  // writes the values of all pages, and 6000 becomes 2000 as a side effect of any accepted dialog.
  expected.CallAlleleEnd = 2000;  // the spin's clamp
  EXPECT_EQ(project.Options, expected);
  EXPECT_EQ(project.DiploidFilter.EnhancedPullup, 0);
}

TEST_F(RealPagesTest, AStandardColourTheSamplesLackKeepsTheTemplatePage) {
  // With four dyes the colours 0 to 3 exist. Index 4, "Orange", would need a fifth and is refused,
  // while index 3 is accepted and lets Next go on.
  project.Samples.DyeCount = 4;
  runner.script([this](QDialog& dialog) {
    auto& wizard = static_cast<TDlgWizard&>(dialog);
    auto* t = PageOf<TTemplateOptionsFrame>(dialog);
    t->cbStdColor->setCurrentIndex(4);
    wizard.btnNext->click();
    EXPECT_EQ(wizard.CurrentIndex(), 0) << "Next refused";
    EXPECT_EQ(fakes.messages.calls.size(), 1u);
    t->cbStdColor->setCurrentIndex(3);
    wizard.btnNext->click();
    EXPECT_EQ(wizard.CurrentIndex(), 1);
    wizard.btnCancel->click();
    return dialog.result();
  });
  EXPECT_FALSE(navigator.ShowRunWizard(1));
  ASSERT_EQ(fakes.messages.calls.size(), 1u);
  EXPECT_EQ(fakes.messages.calls[0].text, "Cannot select the standard color 'Orange' that the samples do not have!");
  EXPECT_EQ(fakes.messages.calls[0].caption, "Error");
  EXPECT_EQ(fakes.messages.calls[0].flags, MsgBox::kOk | MsgBox::kIconWarning);
}

TEST_F(RealPagesTest, ARefusingTemplatePageComesToTheFrontOnOk) {
  project.Samples.DyeCount = 4;
  runner.script([](QDialog& dialog) {
    auto& wizard = static_cast<TDlgWizard&>(dialog);
    wizard.tabPages->setCurrentIndex(2);
    // The colour is changed while the third page is showing, so nothing objects until Ok asks the
    // pages to close.
    PageOf<TTemplateOptionsFrame>(dialog)->cbStdColor->setCurrentIndex(4);
    wizard.btnNext->click();
    EXPECT_EQ(wizard.CurrentIndex(), 0);
    EXPECT_TRUE(wizard.isVisible());
    // The dialog is still open after the refusal, so the script has to cancel it for ShowRunWizard
    // to return.
    wizard.btnCancel->click();
    return dialog.result();
  });
  EXPECT_FALSE(navigator.ShowRunWizard(0));
  ASSERT_EQ(fakes.messages.calls.size(), 1u) << "one refusal, one message";
}

TEST_F(RealPagesTest, AScoreThatIsNoNumberReachesTheErrorDialogAndStopsTheClose) {
  runner.script([this](QDialog& dialog) {
    auto& wizard = static_cast<TDlgWizard&>(dialog);
    wizard.tabPages->setCurrentIndex(2);
    auto* additional = PageOf<TAlleleCallOptionsFrame>(dialog);
    // The text is read as a number only when the page is asked to close or change, so the bad
    // value can be typed without an error at this point.
    additional->edScoreConfirm->setText("seven");
    wizard.btnNext->click();
    EXPECT_TRUE(wizard.isVisible()) << "the close did not complete";
    wizard.tabPages->setCurrentIndex(0);
    EXPECT_EQ(wizard.CurrentIndex(), 2) << "nor does the page change";
    // The text has to be put right before the dialog can be accepted, as both Ok and the tab were
    // held back by it.
    additional->edScoreConfirm->setText("6.5");
    wizard.btnNext->click();
    return dialog.result();
  });
  ASSERT_TRUE(navigator.ShowRunWizard(0));
  EXPECT_FLOAT_EQ(project.Options.ConfirmScore, 6.5f);
  // The wizard is the first dialog recorded, as it opens first. The error dialog follows from
  // within it, once for Ok and again for the tab change.
  ASSERT_GE(runner.calls.size(), 3u);
  EXPECT_EQ(runner.calls[1].objectName, "ErrorProcessDlg");
  EXPECT_NE(error.memErrorInfo->toPlainText().toStdString().find("\"seven\" is not a valid float string!"),
            std::string::npos);
}

TEST_F(RealPagesTest, DataProcessSwitchesEnableTheirDependents) {
  // An automatic range makes the start and end fields pointless, and without smoothing there is
  // nothing to enhance, so all of them begin disabled.
  project.Options.AutoRawDataRange = 1;
  project.Options.DoSmooth = 0;
  runner.script([](QDialog& dialog) {
    auto& wizard = static_cast<TDlgWizard&>(dialog);
    wizard.tabPages->setCurrentIndex(1);
    auto* page = PageOf<TDataProcessOptionFrame>(dialog);
    EXPECT_FALSE(page->speStart->isEnabled());
    EXPECT_FALSE(page->lbEnd->isEnabled());
    EXPECT_FALSE(page->chkEnhancedSmooth->isEnabled());
    // Each click flips its box: the automatic range goes from 1 to 0 and smoothing from 0 to 1,
    // which are the values expected in the project after Ok.
    page->chkAutoStartEnd->click();
    page->ckbDoSmooth->click();
    EXPECT_TRUE(page->speStart->isEnabled());
    EXPECT_TRUE(page->lbEnd->isEnabled());
    EXPECT_TRUE(page->chkEnhancedSmooth->isEnabled());
    page->speStart->setValue(200);
    wizard.btnNext->click();
    return dialog.result();
  });
  ASSERT_TRUE(navigator.ShowRunWizard(0));
  EXPECT_EQ(project.Options.AutoRawDataRange, 0);
  EXPECT_EQ(project.Options.ValidDataStart, 200);
  EXPECT_EQ(project.Options.DoSmooth, 1);
}

TEST_F(RealPagesTest, ManagerButtonsWaitForTheirManagers) {
  St_ProjectSettings settings;
  settings.Assign(project);
  // Built without managers, so both manager buttons are disabled.
  TTemplateOptionsFrame page(nullptr, project, settings);
  EXPECT_FALSE(page.btnPanelManager->isEnabled());
  EXPECT_FALSE(page.btnSizeStd->isEnabled());
  EXPECT_FALSE(page.spbImportPanel->isVisibleTo(&page));
  EXPECT_FALSE(page.cboAnalysisType->isEnabled());
  EXPECT_EQ(page.cboAnalysisType->currentText(), "Fragment (Plant)");
  EXPECT_EQ(page.cbStdColor->count(), 6);
  EXPECT_EQ(page.cbStdColor->itemText(4), "Orange");
  EXPECT_EQ(page.cbStdColor->itemText(5), "Purple");
  EXPECT_EQ(page.cbPanels->maxVisibleItems(), 15);

  // A manager that is there: its choice is selected in the list after OK.
  struct Chooser : ClLibraryChooser {
    // Records what the page passes as the present choice and answers with another panel, as a user
    // would who picks one and confirms.
    bool Choose(ClSampleArray&, St_ProjectSettings&, const std::string& selected, std::string& chosen) override {
      asked = selected;
      chosen = "Identifiler_v2";
      return true;
    }
    // Starts as a word that the page does not pass, so the empty string checked below also proves
    // that Choose was called.
    std::string asked = "none";
  } chooser;
  // Only the panel manager is given, the second place stays null.
  TTemplateOptionsFrame withManager(nullptr, project, settings, {&chooser, nullptr});
  ASSERT_TRUE(withManager.btnPanelManager->isEnabled());
  withManager.btnPanelManager->click();
  EXPECT_EQ(chooser.asked, "") << "\"NONE\" is no panel to select";
  EXPECT_EQ(withManager.cbPanels->currentText(), "Identifiler_v2");
}

}  // namespace
