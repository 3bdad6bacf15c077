// SizeTemplateEditorTest.cpp: "&Size Template Editor" through the real main window on the
// processed Identifiler plate: the shipped GS500 LIZ matched on the ladder run, a copy of its
// file imported, 250 bp enabled and saved; the "Template" page then offers the copy, and its size
// button opens the same manager as a chooser.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

#include <filesystem>
#include <string>

#include "editors/TSizeEditChartFrame.h"
#include "editors/TSizeManagerDlg.h"
#include "model/ClSample.h"
#include "panels/ClPanelManager.h"
#include "panels/ClSizeManager.h"
#include "shell/SizeManagerWiring.h"
#include "shell/ShellTestSupport.h"
#include "shell/TDlgWizard.h"
#include "shell/TFrmMain.h"
#include "shell/TProgressDlg.h"
#include "shell/TTemplateOptionsFrame.h"
#include "ui/qt/list_edit_frame.h"

namespace {

namespace fs = std::filesystem;
using A = En_MainAction;

// A single run of the program carries the test, and the checks on the main window sit in the
// callback that the program calls once it has started. Each dialog is answered by a script queued
// in the runner before the command that opens it, and the scripts hand their findings back through
// local variables that are checked after the command returns. The fixture supplies the progress
// window that the global ProgressDlg must point to.
class SizeTemplateEditorTest : public shelltest::ShellFixture {
 protected:
  SizeTemplateEditorTest() { ProgressDlg = &progress; }
  ~SizeTemplateEditorTest() override { ProgressDlg = nullptr; }
  TProgressDlg progress;
};

// Looks at direct children only and compares column 0 exactly. Returns null when no child matches,
// so the caller has to check before using the node.
QTreeWidgetItem* TemplateChildNamed(QTreeWidgetItem* parent, const std::string& text) {
  for (int i = 0; i < parent->childCount(); ++i)
    if (parent->child(i)->text(0).toStdString() == text) return parent->child(i);
  return nullptr;
}

TEST_F(SizeTemplateEditorTest, MatchOnTheLadderThenImportEnableAndOfferTheCopy) {
  const std::string plate = home.Home() + "/identifiler.KVF";
  // An ASSERT inside the helper only leaves the helper. The wrapper stops this test too, so the
  // program is not started on a plate that was never written.
  ASSERT_NO_FATAL_FAILURE(shelltest::WriteIdentifilerProject(plate));
  const std::string copy = home.Home() + "/GS500_LIZ.xml";
  fs::copy_file(std::string(ALLOTRACE_PROGRAM_DIR) + "/SizeStd/GS500_LIZ.xml", copy);
  shelltest::Arguments args({"allotrace", kLaunch, plate});
  // Runs inside the AllotraceMain call below, while the window and the size manager exist. It
  // captures by reference, which works because the locals outlive that call.
  StartOptions options = Options([&](TFrmMain& window) {
    ASSERT_NE(window.CurrentNavigator(), nullptr);
    ASSERT_NE(SizeManagerDlg, nullptr);
    QAction* command = window.Action(A::SizeTemplateEditor);
    ASSERT_TRUE(command->isEnabled());
    std::string score;
    // Stays -1 when the table has no 250 bp row, so a missing row cannot pass for a disabled one.
    int enabledBefore = -1;
    // The script returns an int, so ASSERT macros cannot be used in it; a missing node is reported
    // with ADD_FAILURE and an early return.
    runner.script([&](QDialog& d) {
      auto& dlg = static_cast<TSizeManagerDlg&>(d);
      EXPECT_EQ(&dlg, SizeManagerDlg);
      EXPECT_FALSE(dlg.IsChoice());
      EXPECT_EQ(dlg.SamplesRoot()->childCount(), 11);
      dlg.SelectSizeStandard("GS500 LIZ");
      EXPECT_EQ(dlg.SizeEditor->GetMode(), 1) << "a shipped standard is read-only";
      QTreeWidgetItem* ladder = TemplateChildNamed(dlg.SamplesRoot(), "Identifiler_LADDER.fsa");
      if (!ladder) {
        ADD_FAILURE() << "no ladder node";
        return int(QDialog::Rejected);
      }
      dlg.treeSamples->setCurrentItem(ladder);
      dlg.treeSamplesDblClick();
      EXPECT_EQ(TSizeManagerDlg::ImageOf(ladder), 3);
      EXPECT_EQ(dlg.SizeEditor->Chart.title(), "Identifiler_LADDER.fsa");
      dlg.SizeEditor->tbMatch->click();
      // Read now, because the import puts another standard into the editor.
      score = dlg.SizeEditor->lbScore->text().toStdString();

      fakes.files.answerOpen({copy});
      dlg.miImportClick();
      ClSizeStandard* imported = dlg.GetSelectedSizeStandard();
      if (!imported) {
        ADD_FAILURE() << "nothing imported";
        return int(QDialog::Rejected);
      }
      // The copy gets a name of its own beside the shipped GS500 LIZ, and mode 2 where the shipped
      // one had mode 1.
      EXPECT_EQ(imported->name, "Customized_GS500 LIZ");
      EXPECT_EQ(dlg.SizeEditor->GetMode(), 2);
      TListEditFrame& table = *dlg.SizeEditor->lvSizeTable;
      for (int i = 0; i < table.GetItemCount(); ++i) {
        ui::St_LEItem* item = table.GetItem(i);
        if (item->texts[0] != "250.0") continue;
        // texts[1] holds the enabled flag as 0 or 1, which cell 2 of the call below changes.
        enabledBefore = std::stoi(item->texts[1]);
        std::string text = "1";
        EXPECT_TRUE(dlg.SizeEditor->SetSizeCellText(item, 2, text));
      }
      EXPECT_TRUE(dlg.SizeEditor->IsModified());
      dlg.miSaveClick();
      EXPECT_FALSE(dlg.SizeEditor->IsModified());
      // The save has already written the file, so the result given here does not undo it.
      return int(QDialog::Rejected);
    });
    const size_t messagesBefore = fakes.messages.calls.size();
    command->trigger();
    ASSERT_EQ(score.rfind("Match Score = ", 0), 0u) << score;
    // The prefix is 14 characters long, so "Match Score = 87" would give 87. The assertion before
    // this line matters, as stoi throws on text without a number.
    EXPECT_GT(std::stoi(score.substr(14)), 0) << score;
    EXPECT_EQ(enabledBefore, 0) << "the shipped standard has 250 bp disabled";
    for (size_t i = messagesBefore; i < fakes.messages.calls.size(); ++i)
      ADD_FAILURE() << fakes.messages.calls[i].caption << ": " << fakes.messages.calls[i].text;

    // The libraries read again from disk: the copy is there with 250 bp enabled.
    ClSizeManager::LoadLibraries();
    ClPanelManager::LoadLibraries();
    ClSizeStandard* reread = ClSizeManager::FindSizeStandard("Customized_GS500 LIZ");
    ASSERT_NE(reread, nullptr);
    const auto at250 = std::find(reread->sizes.begin(), reread->sizes.end(), 250.0f);
    ASSERT_NE(at250, reread->sizes.end());
    // flags runs parallel to sizes, so the position of 250 in one is the index into the other.
    EXPECT_EQ(reread->flags[size_t(at250 - reread->sizes.begin())], 1);

    bool offered = false;
    std::string chosenByButton;
    // Both scripts are queued before the command. The wizard takes this one, and the click on its
    // size button opens the manager inside it, which takes the next. By the time click returns,
    // the combo box shows the choice.
    runner.script([&](QDialog& d) {
      auto* page = static_cast<TDlgWizard&>(d).findChild<TTemplateOptionsFrame*>();
      if (!page) {
        ADD_FAILURE() << "no template page";
        return int(QDialog::Rejected);
      }
      offered = page->cbSizeStds->findText("Customized_GS500 LIZ") >= 0;
      EXPECT_TRUE(page->btnSizeStd->isEnabled());
      page->btnSizeStd->click();
      chosenByButton = page->cbSizeStds->currentText().toStdString();
      return int(QDialog::Rejected);
    });
    runner.script([&](QDialog& d) {
      auto& dlg = static_cast<TSizeManagerDlg&>(d);
      EXPECT_TRUE(dlg.IsChoice());
      dlg.SelectSizeStandard("Customized_GS500 LIZ");
      return int(QDialog::Accepted);
    });
    window.Action(A::Options)->trigger();
    EXPECT_TRUE(offered);
    EXPECT_EQ(chosenByButton, "Customized_GS500 LIZ");
  });
  options.forms.sizeManager = [] { return MakeSizeManager(); };
  AllotraceMain(args.argc(), args.argv(), options);
  EXPECT_EQ(SizeManagerDlg, nullptr) << "the manager goes with the program";
}

}  // namespace
