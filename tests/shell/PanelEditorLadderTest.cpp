// PanelEditorLadderTest.cpp: "&Panel Editor" through the real main window on the processed
// Identifiler plate: the project panel adjusted on the ladder run, kept with Yes, and the
// markers called again; the raw plate's whole road (Open Data, Run, adjust, Run, Save, Open,
// Run); the ladder named by a Major Adjustment; Intensity Settings reaching the re-call.
#include <gtest/gtest.h>

#include <QAction>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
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
#include "model/ProjectLadder.h"
#include "panels/ClLocus.h"
#include "panels/ClPanel.h"
#include "shell/PanelManagerWiring.h"
#include "shell/ShellTestSupport.h"
#include "shell/TDlgDataImport.h"
#include "shell/TDlgUseOldCalibration.h"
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
    // The kit's panel as shipped is noted above the allele charts until it is kept on the ladder.
    EXPECT_NE(window.CurrentNavigator()->Project.UnadjustedPanelNote(), "");
    command->trigger();
    EXPECT_EQ(window.CurrentNavigator()->Project.UnadjustedPanelNote(), "") << "kept on the ladder, the note goes";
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

ClSample* SampleNamed(ClProject& project, const std::string& file) {
  for (ClSample* sample : project.Samples.GetVector())
    if (sample->GetFileName() == file) return sample;
  return nullptr;
}

std::string LadderName(const ClProject& project) {
  const int i = project.LadderSampleIndex;
  return i >= 0 && i < project.Samples.GetCount() ? project.Samples.GetAt(i)->GetFileName() : std::string();
}

// The kit's ladder alleles the sample's calls miss, and the labels it calls that the kit's
// ladder does not hold, as "marker:allele" texts.
std::vector<std::string> LadderMisses(const ClSample& ladder, const testsupport::Genotypes& kit, int* held = nullptr) {
  testsupport::Genotypes called;
  for (const St_AllelePeak* peak : ladder.AlleleData.AllelePeaks.GetVector())
    if (peak->Dye != ladder.SizingState.StandardDye && peak->IsCalled() && !peak->Deleted)
      called[peak->MarkerName].insert(peak->AlleleName);
  std::vector<std::string> misses;
  int count = 0;
  for (const auto& [marker, alleles] : kit)
    for (const std::string& allele : alleles) {
      if (called[marker].count(allele)) ++count;
      else misses.push_back("missed " + marker + ":" + allele);
    }
  for (const auto& [marker, alleles] : called)
    for (const std::string& allele : alleles)
      if (!kit.count(marker) || !kit.at(marker).count(allele)) misses.push_back("extra " + marker + ":" + allele);
  if (held) *held = count;
  return misses;
}

// Markers of the project panel at which the positive control shows 9947A.
int ControlLoci(ClProject& project) {
  const ClSample* positive = SampleNamed(project, "Positive_Control.fsa");
  if (!positive) return -1;
  const testsupport::Genotypes control = testsupport::ControlGenotype("9947A");
  const testsupport::Genotypes shown = testsupport::CalledAlleles(positive->AlleleData);
  int loci = 0;
  for (const ClLocus* marker : project.Panel.Loci.GetVector()) {
    const auto want = control.find(marker->MarkerTitle);
    const auto got = shown.find(marker->MarkerTitle);
    if (want != control.end() && got != shown.end() && got->second == want->second) ++loci;
  }
  return loci;
}

// The raw plate as a user takes it: Open Data on the files, then Run through the wizard.
class RawPlateRoadTest : public PanelEditorLadderTest {
 protected:
  // Answers every dialog of the road by its name, in whatever order the commands show them;
  // the panel editor gets the session set in `session` (rejected without one).
  void AnswerDialogs(int count) {
    for (int i = 0; i < count; ++i) runner.script([this](QDialog& dialog) { return Answer(dialog); });
  }
  int Answer(QDialog& dialog) {
    const std::string name = dialog.objectName().toStdString();
    seen.push_back(name);
    if (name == "DlgDataImport") {
      auto& import = static_cast<TDlgDataImport&>(dialog);
      fakes.files.answerOpen(files);
      import.btnAdd->click();
      import.btnOk->click();
      return dialog.result();
    }
    if (name == "DlgWizard") {
      auto& wizard = static_cast<TDlgWizard&>(dialog);
      auto* page = wizard.findChild<TTemplateOptionsFrame*>();
      for (auto [box, text] : {std::pair{page->cbPanels, "Identifiler_v1"}, std::pair{page->cbSizeStds, "GS500 LIZ (75-500)"},
                               std::pair{page->cbStdColor, "Orange"}}) {
        const int index = box->findText(text);
        EXPECT_GE(index, 0) << text;
        box->setCurrentIndex(index);
      }
      for (int step = 0; step < 3; ++step) QTest::mouseClick(wizard.btnNext, Qt::LeftButton);
      return dialog.result();
    }
    if (name == "DlgUseOldCalibration") {
      auto& prompt = static_cast<TDlgUseOldCalibration&>(dialog);
      for (int i = 0; i < 30; ++i) prompt.tick();
      return dialog.result();
    }
    if (name == "PanelManagerDlg" && session) {
      auto work = std::move(session);
      session = nullptr;
      return work(static_cast<TPanelManagerDlg&>(dialog));
    }
    return int(QDialog::Rejected);
  }
  // In the panel editor: only the named samples shown, the adjustments, the answer to the
  // question on leaving; returns the question asked.
  std::string Adjust(TPanelManagerDlg& dlg, const std::vector<std::string>& shown, bool major, bool minor, int answer) {
    dlg.mnUnselAllSamplesClick();
    for (const std::string& file : shown) {
      QTreeWidgetItem* node = ChildNamed(dlg.treeSamples->topLevelItem(0), file);
      EXPECT_NE(node, nullptr) << file;
      if (node) dlg.treeSamplesDblClick(node);
    }
    EXPECT_EQ(dlg.ShownSamples().size(), shown.size());
    if (major) QTest::mouseClick(dlg.PanelEditor->tbMatchPanel, Qt::LeftButton);
    if (minor) QTest::mouseClick(dlg.PanelEditor->tbAdjustPanel, Qt::LeftButton);
    fakes.messages.answer(answer);
    const size_t before = fakes.messages.calls.size();
    dlg.reject();
    return fakes.messages.calls.size() > before ? fakes.messages.calls[before].text : std::string();
  }
  void Command(TFrmMain& window, En_MainAction id) {
    QAction* action = window.Action(id);
    ASSERT_TRUE(action->isEnabled());
    action->trigger();
  }
  void Start(const std::function<void(TFrmMain&)>& body) {
    shelltest::Arguments args({"allotrace", kLaunch});
    StartOptions options = Options([&](TFrmMain& window) {
      body(window);
      if (ClProjectNavigator* navigator = window.CurrentNavigator()) navigator->Project.IsModified = false;
    });
    options.forms.panelManager = [] { return MakePanelManager(); };
    AllotraceMain(args.argc(), args.argv(), options);
  }

  std::vector<std::string> files;
  std::vector<std::string> seen;
  std::function<int(TPanelManagerDlg&)> session;
};

// The whole road on the raw identifiler-3100 files through the main window: Open Data names the
// plate's first ladder run; the panel adjusted on Identifiler_LADDER.fsa (Major, Minor, Yes)
// makes that run the ladder and calls the control as 9947A; Run, Save, Open and Run again keep
// the adjusted panel, the ladder and its calls.
TEST_F(RawPlateRoadTest, OpenRunAdjustRunSaveReopenAndRunKeepTheLadderAndTheControl) {
  files = shelltest::IdentifilerFiles();
  const testsupport::Genotypes kit = testsupport::LadderAllelesOfKit("osiris/definitions/Identifiler_LadderInfo.xml");
  int kitAlleles = 0;
  for (const auto& [marker, alleles] : kit) kitAlleles += static_cast<int>(alleles.size());
  const std::string saved = home.Home() + "/plate.KVF";
  Start([&](TFrmMain& window) {
    AnswerDialogs(40);
    ASSERT_NO_FATAL_FAILURE(Command(window, A::OpenData));
    ASSERT_NE(window.CurrentNavigator(), nullptr);
    ClProject* project = &window.CurrentNavigator()->Project;
    ASSERT_EQ(project->Samples.GetCount(), 11);
    EXPECT_EQ(LadderName(*project), "A01_LADDER_Run_3100_1465_027_2002-12-24_382_01.fsa") << "named from the plate";

    ASSERT_NO_FATAL_FAILURE(Command(window, A::Run));
    ASSERT_EQ(project->GetCurrentStep(), 1);
    const int shipped = ControlLoci(*project);

    session = [&](TPanelManagerDlg& dlg) {
      const std::string question = Adjust(dlg, {"Identifiler_LADDER.fsa"}, true, true, MsgBox::kIdYes);
      EXPECT_EQ(question.rfind("The markers(", 0), 0u) << question;
      return int(QDialog::Rejected);
    };
    ASSERT_NO_FATAL_FAILURE(Command(window, A::PanelEditor));
    EXPECT_EQ(session, nullptr) << "the panel editor was shown";
    EXPECT_EQ(LadderName(*project), "Identifiler_LADDER.fsa") << "the run adjusted on is the ladder";
    EXPECT_NE(project->Panel.FindSubPanel("Identifiler_LADDER.fsa"), nullptr);

    struct Stage {
      const char* what;
      int ladderAlleles = 0;
      int control = 0;
    };
    std::vector<Stage> stages;
    auto check = [&](const char* what, bool opened = true) {
      SCOPED_TRACE(what);
      ClSample* ladder = SampleNamed(*project, "Identifiler_LADDER.fsa");
      ASSERT_NE(ladder, nullptr);
      if (opened) {
        // The allele page opens the ladder's chart first, a sample's after it.
        std::vector<ClSample*> charts;
        ClSampleViewer* viewer = window.CurrentNavigator()->GetViewer(1);
        ASSERT_NE(viewer, nullptr);
        viewer->GetChartSamples(charts);
        ASSERT_GE(charts.size(), 2u);
        EXPECT_EQ(charts[0], ladder);
        EXPECT_NE(charts[1], ladder);
      }
      EXPECT_EQ(LadderName(*project), "Identifiler_LADDER.fsa");
      EXPECT_EQ(ladder->LadderSample, ladder);
      Stage stage{what};
      EXPECT_EQ(LadderMisses(*ladder, kit, &stage.ladderAlleles), std::vector<std::string>{});
      stage.control = ControlLoci(*project);
      EXPECT_EQ(stage.control, 16);
      EXPECT_EQ(project->Panel.Loci.GetCount(), 16);
      stages.push_back(stage);
    };
    check("adjusted, Yes", false);

    ASSERT_NO_FATAL_FAILURE(Command(window, A::Run));
    check("run again");

    fakes.files.answerSave(saved);
    ASSERT_NO_FATAL_FAILURE(Command(window, A::SaveProject));
    ASSERT_TRUE(std::filesystem::exists(saved));
    fakes.files.answerOpen({saved});
    ASSERT_NO_FATAL_FAILURE(Command(window, A::OpenProject));
    ASSERT_NE(window.CurrentNavigator(), nullptr);
    project = &window.CurrentNavigator()->Project;
    EXPECT_EQ(project->FilePath, saved);
    check("saved and reopened");

    ASSERT_NO_FATAL_FAILURE(Command(window, A::Run));
    check("reopened and run");

    std::cout << "kit alleles of the ladder: " << kitAlleles << "; 9947A loci with the shipped panel: " << shipped << "/16\n";
    for (const Stage& stage : stages)
      std::cout << stage.what << ": ladder holds " << stage.ladderAlleles << "/" << kitAlleles << " kit alleles, 9947A "
                << stage.control << "/16\n";
  });
  EXPECT_NE(std::find(seen.begin(), seen.end(), "DlgWizard"), seen.end());
}

// On the seqinr plate, whose names lack LADDER, no ladder is named on Open Data; "Major
// Adjustment of Panel" over the ladder run alone names it once the adjustment is kept, never
// over two runs or when the user answers No.
TEST_F(RawPlateRoadTest, MajorAdjustmentOverOneRunMakesItTheLadder) {
  const std::string ladderRun = "1_0000206138_C01_005.fsa";
  files = {testsupport::DataPath("seqinr-abif/" + ladderRun), testsupport::DataPath("seqinr-abif/1_FAC321_0000205983_B02_004.fsa")};
  Start([&](TFrmMain& window) {
    AnswerDialogs(20);
    ASSERT_NO_FATAL_FAILURE(Command(window, A::OpenData));
    ASSERT_NE(window.CurrentNavigator(), nullptr);
    ClProject& project = window.CurrentNavigator()->Project;
    EXPECT_EQ(project.LadderSampleIndex, -1);
    ASSERT_NO_FATAL_FAILURE(Command(window, A::Run));
    ASSERT_EQ(project.GetCurrentStep(), 1);
    for (const ClSample* sample : project.Samples.GetVector()) ASSERT_GT(sample->SizingState.Quality, 0) << sample->GetFileName();
    const struct {
      const char* what;
      std::vector<std::string> shown;
      bool major;
      int answer;
      std::string ladder;
    } rows[] = {
        {"Major over the ladder run, No", {ladderRun}, true, MsgBox::kIdNo, ""},
        {"Major over both runs, Yes", {ladderRun, "1_FAC321_0000205983_B02_004.fsa"}, true, MsgBox::kIdYes, ""},
        {"Major over the ladder run, Yes", {ladderRun}, true, MsgBox::kIdYes, ladderRun},
    };
    for (const auto& row : rows) {
      SCOPED_TRACE(row.what);
      session = [&](TPanelManagerDlg& dlg) {
        Adjust(dlg, row.shown, row.major, true, row.answer);
        return int(QDialog::Rejected);
      };
      ASSERT_NO_FATAL_FAILURE(Command(window, A::PanelEditor));
      EXPECT_EQ(session, nullptr);
      EXPECT_EQ(LadderName(project), row.ladder);
      const ClSample* ladder = SampleNamed(project, ladderRun);
      ASSERT_NE(ladder, nullptr);
      EXPECT_EQ(ladder->LadderSample == ladder, !row.ladder.empty());
      EXPECT_EQ(ladder->SizingState.AllelicLadder, row.ladder.empty() ? 0 : 1);
    }
    EXPECT_NE(project.Panel.FindSubPanel(ladderRun), nullptr) << "the ladder is called against its own bins";
  });
}

// "Intensity Settings" after the adjustments: Yes calls the changed markers again with the new
// minimum (the changed-marker records kept the old one).
TEST_F(RawPlateRoadTest, IntensityChangedAfterTheAdjustmentsReachesTheRecall) {
  const std::string plate = home.Home() + "/identifiler.KVF";
  ASSERT_NO_FATAL_FAILURE(shelltest::WriteIdentifilerProject(plate, "Identifiler_LADDER.fsa"));
  static constexpr int kMinimum = 1500;
  shelltest::Arguments args({"allotrace", kLaunch, plate});
  StartOptions options = Options([&](TFrmMain& window) {
    ASSERT_NE(window.CurrentNavigator(), nullptr);
    ClProject& project = window.CurrentNavigator()->Project;
    // Called peaks below the new minimum on the profiles (the ladder runs, called as samples,
    // are left out: their crowded markers are another matter).
    auto weakCalls = [&] {
      int weak = 0;
      for (const ClSample* sample : project.Samples.GetVector()) {
        if (IsLadderRunName(*sample)) continue;
        for (const St_AllelePeak* peak : sample->AlleleData.AllelePeaks.GetVector())
          if (peak->IsCalled() && !peak->Deleted && peak->Dye != sample->SizingState.StandardDye && peak->Height < kMinimum)
            ++weak;
      }
      return weak;
    };
    std::vector<int> recorded;
    runner.script([&](QDialog& d) {
      auto& dlg = static_cast<TPanelManagerDlg&>(d);
      dlg.mnUnselAllSamplesClick();
      dlg.treeSamplesDblClick(ChildNamed(dlg.treeSamples->topLevelItem(0), "Identifiler_LADDER.fsa"));
      QTest::mouseClick(dlg.PanelEditor->tbMatchPanel, Qt::LeftButton);
      QTest::mouseClick(dlg.PanelEditor->tbAdjustPanel, Qt::LeftButton);
      EXPECT_GT(dlg.PanelEditor->Editor.ChangedMarkers.GetCount(), 0);
      runner.script([](QDialog& form) {
        auto* minimum = form.findChild<QSpinBox*>("cseMinIntensity");
        EXPECT_NE(minimum, nullptr);
        if (minimum) minimum->setValue(kMinimum);
        QTest::mouseClick(form.findChild<QPushButton*>("btnOk"), Qt::LeftButton);
        return form.result();
      });
      dlg.mniIntensitySettings->trigger();
      for (const ClLocus* record : dlg.PanelEditor->Editor.ChangedMarkers.GetVector()) recorded.push_back(record->MinIntensity);
      fakes.messages.answer(MsgBox::kIdYes);
      dlg.reject();
      return int(QDialog::Rejected);
    });
    const int before = weakCalls();
    window.Action(A::PanelEditor)->trigger();
    EXPECT_GT(before, 0) << "the plate has calls below the new minimum";
    ASSERT_FALSE(recorded.empty());
    for (int minimum : recorded) EXPECT_EQ(minimum, kMinimum);
    for (const ClLocus* marker : project.Panel.Loci.GetVector()) EXPECT_EQ(marker->MinIntensity, kMinimum) << marker->MarkerTitle;
    EXPECT_EQ(weakCalls(), 0) << "the recall applied the new minimum";
    window.CurrentNavigator()->Project.IsModified = false;
  });
  options.forms.panelManager = [] { return MakePanelManager(); };
  AllotraceMain(args.argc(), args.argv(), options);
}

// On a plate whose project names Identifiler_LADDER.fsa as its allelic ladder, Yes calls the
// ladder bin by bin against its own bins moved with the panel: every kit allele with its own
// label and no other; the positive control shows 9947A at every marker; a saved copy holds both.
TEST_F(PanelEditorLadderTest, LadderCallsHoldEveryKitAllele) { RunLadderRoad(true); }

}  // namespace
