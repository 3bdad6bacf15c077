// PanelEditorLadderTest.cpp: "&Panel Editor" through the real main window on the processed
// Identifiler plate: the project panel adjusted on the ladder run, kept with Yes, and the
// markers called again; the manager as a chooser gives the caller's panel back on Cancel.
#include <gtest/gtest.h>

#include <QAction>
#include <QToolButton>
#include <QTreeWidget>

#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "core/UserMessages.h"
#include "editors/TPanelEditFrame.h"
#include "editors/TPanelManagerDlg.h"
#include "model/ClProject.h"
#include "model/ClSample.h"
#include "panels/ClLocus.h"
#include "panels/ClPanel.h"
#include "shell/PanelManagerWiring.h"
#include "shell/ShellTestSupport.h"
#include "shell/TFrmMain.h"
#include "shell/TProgressDlg.h"
#include "testsupport/KitDefinitions.h"

namespace {

using A = En_MainAction;

class PanelEditorLadderTest : public shelltest::ShellFixture {
 protected:
  PanelEditorLadderTest() { ProgressDlg = &progress; }
  ~PanelEditorLadderTest() override { ProgressDlg = nullptr; }
  TProgressDlg progress;
  // The road below, then the kit's ladder alleles that the ladder's calls miss, by marker.
  void RunLadderRoad(bool checkLadderCalls);
  std::string question;
};

QTreeWidgetItem* ChildNamed(QTreeWidgetItem* parent, const std::string& text) {
  for (int i = 0; parent && i < parent->childCount(); ++i)
    if (parent->child(i)->text(0).toStdString() == text) return parent->child(i);
  return nullptr;
}

void PanelEditorLadderTest::RunLadderRoad(bool checkLadderCalls) {
  const std::string plate = home.Home() + "/identifiler.KVF";
  ASSERT_NO_FATAL_FAILURE(shelltest::WriteIdentifilerProject(plate, checkLadderCalls ? "Identifiler_LADDER.fsa" : ""));
  shelltest::Arguments args({"allotrace", kLaunch, plate});
  StartOptions options = Options([&](TFrmMain& window) {
    ASSERT_NE(window.CurrentNavigator(), nullptr);
    ASSERT_NE(PanelManagerDlg, nullptr);
    QAction* command = window.Action(A::PanelEditor);
    ASSERT_TRUE(command->isEnabled());
    runner.script([&](QDialog& d) {
      auto& dlg = static_cast<TPanelManagerDlg&>(d);
      EXPECT_EQ(&dlg, PanelManagerDlg);
      EXPECT_FALSE(dlg.PickMode);
      QTreeWidgetItem* project = dlg.ProjectBranch();
      if (!project || project->childCount() != 1) {
        ADD_FAILURE() << "no project panel";
        return int(QDialog::Rejected);
      }
      EXPECT_EQ(dlg.treePanel->currentItem(), project->child(0)) << "the project panel comes first";
      EXPECT_EQ(dlg.GetSelectedPanel(), TPanelManagerDlg::PanelOf(project->child(0)));
      EXPECT_EQ(dlg.PanelEditor->Editor.PanelKind, PanelKindProject);
      EXPECT_EQ(dlg.treeSamples->topLevelItem(0)->childCount(), 11);
      EXPECT_FALSE(dlg.ShownSamples().empty()) << "the sized samples are overlaid";
      dlg.mnUnselAllSamplesClick();
      EXPECT_TRUE(dlg.ShownSamples().empty());
      QTreeWidgetItem* ladder = ChildNamed(dlg.treeSamples->topLevelItem(0), "Identifiler_LADDER.fsa");
      if (!ladder) {
        ADD_FAILURE() << "no ladder node";
        return int(QDialog::Rejected);
      }
      dlg.treeSamplesDblClick(ladder);
      EXPECT_EQ(dlg.ShownSamples().size(), 1u);
      EXPECT_TRUE(dlg.PanelEditor->tbMatchPanel->isEnabled());
      dlg.PanelEditor->tbMatchPanel->click();
      dlg.PanelEditor->tbAdjustPanel->click();
      EXPECT_TRUE(dlg.PanelEditor->IsModified());
      EXPECT_GT(dlg.PanelEditor->Editor.ChangedMarkers.GetCount(), 0);
      fakes.messages.answer(MsgBox::kIdYes);
      const size_t before = fakes.messages.calls.size();
      dlg.reject();
      if (fakes.messages.calls.size() > before) question = fakes.messages.calls[before].text;
      EXPECT_FALSE(dlg.PanelEditor->IsModified());
      return int(QDialog::Rejected);
    });
    command->trigger();
    EXPECT_EQ(question.rfind("The markers(", 0), 0u) << question;
    EXPECT_NE(question.find(") of Project Panel '"), std::string::npos) << question;
    EXPECT_NE(question.find("' has been changed, save the changes to Current and call allele again ?"), std::string::npos);

    std::cout << "question: " << question << "\n";
    if (!checkLadderCalls) return;
    ClSample* ladder = nullptr;
    ClProject& project = window.CurrentNavigator()->Project;
    for (int i = 0; i < project.Samples.GetCount(); ++i)
      if (project.Samples.GetAt(i)->GetFileName() == "Identifiler_LADDER.fsa") ladder = project.Samples.GetAt(i);
    ASSERT_NE(ladder, nullptr);
    const testsupport::Genotypes kit = testsupport::LadderAllelesOfKit("osiris/definitions/Identifiler_LadderInfo.xml");
    auto ladderCalls = [](const ClSample& sample) {
      testsupport::Genotypes called;
      for (const St_AllelePeak* peak : sample.AlleleData.AllelePeaks.GetVector())
        if (peak->Dye != sample.SizingState.StandardDye && peak->IsCalled()) called[peak->MarkerName].insert(peak->AlleleName);
      return called;
    };
    testsupport::Genotypes called = ladderCalls(*ladder);
    std::string extra;
    for (const auto& [marker, alleles] : called)
      for (const std::string& allele : alleles)
        if (!kit.count(marker) || !kit.at(marker).count(allele)) extra += " " + marker + ":" + allele;
    EXPECT_TRUE(extra.empty()) << "labels at bins the ladder does not hold:" << extra;
    for (const auto& [marker, alleles] : kit) {
      SCOPED_TRACE(marker);
      std::vector<std::string> missing;
      for (const std::string& allele : alleles)
        if (!called[marker].count(allele)) missing.push_back(allele);
      EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
    }

    // The positive control shows its genotype at every marker of the adjusted panel.
    const ClSample* positive = nullptr;
    for (const ClSample* sample : project.Samples.GetVector())
      if (sample->GetFileName() == "Positive_Control.fsa") positive = sample;
    ASSERT_NE(positive, nullptr);
    const testsupport::Genotypes control = testsupport::ControlGenotype("9947A");
    const testsupport::Genotypes shown = testsupport::CalledAlleles(positive->AlleleData);
    ASSERT_EQ(project.Panel.Loci.GetCount(), 16);
    for (const ClLocus* marker : project.Panel.Loci.GetVector()) {
      SCOPED_TRACE(marker->MarkerTitle);
      ASSERT_EQ(control.count(marker->MarkerTitle), 1u);
      const auto got = shown.find(marker->MarkerTitle);
      EXPECT_EQ(got != shown.end() ? got->second : std::set<std::string>(), control.at(marker->MarkerTitle));
    }

    // Saved and opened again: the adjusted panel, the ladder's own bins and the calls are back.
    const std::string saved = home.Home() + "/identifiler_adjusted.KVF";
    ASSERT_TRUE(project.SaveToFile(saved, nullptr));
    ClProject reopened;
    ASSERT_TRUE(reopened.LoadFromFile(saved, nullptr));
    auto binsOf = [](ClPanel& panel) {
      std::vector<std::pair<std::string, float>> bins;
      for (const ClLocus* marker : panel.Loci.GetVector())
        for (const St_Allele* bin : marker->GetVector()) bins.emplace_back(std::string(marker->MarkerTitle) + " " + bin->Label, bin->Size);
      return bins;
    };
    EXPECT_EQ(binsOf(reopened.Panel), binsOf(project.Panel));
    ClPanel* own = project.Panel.FindSubPanel("Identifiler_LADDER.fsa");
    ClPanel* ownAgain = reopened.Panel.FindSubPanel("Identifiler_LADDER.fsa");
    ASSERT_TRUE(own && ownAgain);
    EXPECT_EQ(binsOf(*ownAgain), binsOf(*own));
    const ClSample* ladderAgain = nullptr;
    const ClSample* positiveAgain = nullptr;
    for (const ClSample* sample : reopened.Samples.GetVector()) {
      if (sample->GetFileName() == "Identifiler_LADDER.fsa") ladderAgain = sample;
      if (sample->GetFileName() == "Positive_Control.fsa") positiveAgain = sample;
    }
    ASSERT_TRUE(ladderAgain && positiveAgain);
    EXPECT_EQ(ladderCalls(*ladderAgain), called);
    EXPECT_EQ(testsupport::CalledAlleles(positiveAgain->AlleleData), shown);
  });
  options.forms.panelManager = [] { return MakePanelManager(); };
  AllotraceMain(args.argc(), args.argv(), options);
  EXPECT_EQ(PanelManagerDlg, nullptr) << "the manager goes with the program";
}

TEST_F(PanelEditorLadderTest, AdjustOnTheLadderKeepAndCallAgain) { RunLadderRoad(false); }

// On a plate whose project names Identifiler_LADDER.fsa as its allelic ladder, Yes calls the
// ladder bin by bin against its own bins moved with the panel: every kit allele with its own
// label and no other; the positive control shows 9947A at every marker; a saved copy holds both.
TEST_F(PanelEditorLadderTest, LadderCallsHoldEveryKitAllele) { RunLadderRoad(true); }

}  // namespace
