// OpenDataTest.cpp: the Open Data road end to end through the program's entry function and its
// real main window, with fake choosers, messages and dialog runner: the 11 Identifiler runs,
// grouping by the grouping library, Add Samples, Apply Sample Grouping, disabling through the
// navigator's popup, and the real "Data Type Conflict" when four- and five-dye runs are mixed.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <filesystem>

#include "charts/TNavigatorFrame.h"
#include "core/ClFragConfig.h"
#include "model/ClSample.h"
#include "model/ClTreeItem.h"
#include "shell/AllotraceMain.h"
#include "shell/ShellTestSupport.h"
#include "shell/TColorWarnDlg.h"
#include "shell/TDlgDataImport.h"
#include "shell/TFrmMain.h"
#include "shell/headless/MainCommandTargets.h"

namespace {

using A = En_MainAction;

// A project without a file is named by its first run's Plate ID; these 3100 runs carry none.
const char kPlateCaption[] = "Untitled";

std::vector<std::string> FileNames(const std::vector<std::string>& paths) {
  std::vector<std::string> names;
  for (const std::string& p : paths) names.push_back(std::filesystem::path(p).filename().string());
  return names;
}

class OpenDataTest : public shelltest::ShellFixture {
 protected:
  // Runs the program; inside, the window uses the built grouping library.
  void Run(const std::function<void(TFrmMain&)>& body) {
    shelltest::Arguments args({"allotrace", kLaunch});
    AllotraceMain(args.argc(), args.argv(), Options([&](TFrmMain& window) {
                    window.SetGroupingLibrary(QUILLGATHER_LIBRARY);
                    body(window);
                    if (ClProjectNavigator* navigator = window.CurrentNavigator()) navigator->Project.IsModified = false;
                  }));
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
  static QTreeWidgetItem* SampleNode(TFrmMain& window, int index) {
    QTreeWidgetItem* root = window.NavigatorFrame1->TreeView->topLevelItem(0);
    return root && root->childCount() > 0 ? root->child(0)->child(index) : nullptr;
  }
  static const void* SampleOfNode(TFrmMain& window, int index) {
    const ClTreeItem* item = window.NavigatorFrame1->ItemOf(SampleNode(window, index));
    return item ? item->Data : nullptr;
  }
  static int SampleNodeCount(TFrmMain& window) {
    QTreeWidgetItem* root = window.NavigatorFrame1->TreeView->topLevelItem(0);
    return root && root->childCount() > 0 ? root->child(0)->childCount() : 0;
  }
};

TEST_F(OpenDataTest, ElevenRunsBecomeAProjectThatTakesMoreSamplesAndDisablesThroughThePopup) {
  St_MainCommandTargets targets;
  targets.inputDisableReason = [](std::string& reason) { return reason = "weak ladder", true; };
  ClScopedCommandTargets scope(std::move(targets));
  const std::string added = testsupport::DataPath("seqinr-abif/1_0000206138_C01_005.fsa");
  Run([&](TFrmMain& window) {
    AnswerImport(shelltest::IdentifilerFiles());
    window.Action(A::OpenData)->trigger();
    ASSERT_NE(window.CurrentNavigator(), nullptr);
    ClProject& project = window.CurrentNavigator()->Project;
    EXPECT_EQ(project.Samples.GetCount(), 11);
    EXPECT_EQ(window.ViewState(), 0);
    EXPECT_EQ(window.windowTitle().toStdString(), "Allotrace V1.2.6 - alice - " + std::string(kPlateCaption));
    EXPECT_EQ(SampleNodeCount(window), 11);
    EXPECT_TRUE(window.Action(A::Run)->isEnabled());
    EXPECT_FALSE(window.Action(A::PrintReport)->isEnabled());

    // Add Samples: the dialog opens empty, and afterwards lists the project's files.
    runner.script([&](QDialog& d) {
      auto& dialog = static_cast<TDlgDataImport&>(d);
      EXPECT_EQ(dialog.lstFile->count(), 0);
      fakes.files.answerOpen({added});
      dialog.btnAdd->click();
      dialog.btnOk->click();
      return d.result();
    });
    window.Action(A::AddSamples)->trigger();
    EXPECT_EQ(project.Samples.GetCount(), 12);
    EXPECT_EQ(project.Samples.GetAt(11)->FilePath, added);
    EXPECT_EQ(SampleNodeCount(window), 12);
    EXPECT_EQ(window.DataImportDialog().ResultList().size(), 12u);
    EXPECT_EQ(window.DataImportDialog().ResultList().back(), added);

    // "Disable", then "Enable", on the third sample through the popup.
    QTreeWidgetItem* node = SampleNode(window, 2);
    ASSERT_NE(node, nullptr);
    window.NavigatorFrame1->TreeView->setCurrentItem(node);
    ClSample* sample = window.NavigatorFrame1->GetSelectedData();
    ASSERT_NE(sample, nullptr);
    const int enabledImage = TNavigatorFrame::ImageIndexOf(node);
    emit window.NavigatorFrame1->PopupMenu1->aboutToShow();
    ASSERT_EQ(window.miDisable->text(), "Disable");
    window.miDisable->trigger();
    EXPECT_TRUE(sample->IsDisabled());
    EXPECT_EQ(sample->StatusMessage, "weak ladder");
    node = SampleNode(window, 2);
    EXPECT_NE(TNavigatorFrame::ImageIndexOf(node), enabledImage) << "the tree shows the sample disabled";
    window.NavigatorFrame1->TreeView->setCurrentItem(node);
    emit window.NavigatorFrame1->PopupMenu1->aboutToShow();
    ASSERT_EQ(window.miDisable->text(), "Enable");
    window.miDisable->trigger();
    EXPECT_FALSE(sample->IsDisabled());
    EXPECT_EQ(TNavigatorFrame::ImageIndexOf(SampleNode(window, 2)), enabledImage);
  });
}

// The grouping library's order of these files: groups by first appearance in the sorted list
// (the ladders, MIX05case2, the controls with the blank, the other artifacts), then the place
// within each group.
const std::vector<std::string> kGroupedOrder = {
    "A01_LADDER_Run_3100_1465_027_2002-12-24_382_01.fsa",
    "Identifiler_LADDER.fsa",
    "artifact_spike_D2_FGA_B12_ID_LADDER2.fsa",
    "MIX05case2_victim.fsa",
    "Negative_Control.fsa",
    "Positive_Control.fsa",
    "artifact_peaks_in_negative_E12_BLANK.fsa",
    "artifact_Amel_imbalance_F04_C2_01-0801.fsa",
    "artifact_ILS_too_low_A06_OT05897.fsa",
    "artifact_mixture_G01_ESM7.fsa",
    "artifact_pullup_offscale_D3_D21_vWA_B08_UT57312.fsa",
};

TEST_F(OpenDataTest, WithGroupingTheListFollowsTheGroupingLibrary) {
  Run([&](TFrmMain& window) {
    FragConfig.DoSampleGrouping = true;
    AnswerImport(shelltest::IdentifilerFiles());
    window.Action(A::OpenData)->trigger();
    ASSERT_NE(window.CurrentNavigator(), nullptr);
    EXPECT_EQ(FileNames(window.DataImportDialog().ResultList()), kGroupedOrder);
    ClSampleArray& samples = window.CurrentNavigator()->Project.Samples;
    ASSERT_EQ(samples.GetCount(), 11);
    // The project orders its samples by group, its tree with them.
    std::vector<int> groups;
    for (ClSample* sample : samples.GetVector()) groups.push_back(sample->GroupInfo.group);
    EXPECT_EQ(groups, (std::vector<int>{0, 0, 0, 1, 2, 2, 2, 3, 3, 3, 3}));
    for (int i = 0; i < samples.GetCount(); ++i)
      EXPECT_EQ(SampleOfNode(window, i), samples.GetAt(i)) << "tree row " << i;
  });
}

TEST_F(OpenDataTest, ApplySampleGroupingGroupsAnUngroupedProject) {
  Run([&](TFrmMain& window) {
    AnswerImport(shelltest::IdentifilerFiles());
    window.Action(A::OpenData)->trigger();
    ASSERT_NE(window.CurrentNavigator(), nullptr);
    ClSampleArray& samples = window.CurrentNavigator()->Project.Samples;
    EXPECT_EQ(samples.GetAt(0)->GroupInfo.group, -1);
    EXPECT_FALSE(FragConfig.DoSampleGrouping);
    window.Action(A::ApplySampleGrouping)->trigger();
    EXPECT_TRUE(FragConfig.DoSampleGrouping);
    std::vector<int> groups;
    for (ClSample* sample : samples.GetVector()) groups.push_back(sample->GroupInfo.group);
    EXPECT_EQ(groups, (std::vector<int>{0, 0, 0, 1, 2, 2, 2, 3, 3, 3, 3}));
    EXPECT_EQ(window.ViewState(), 0);

    // Without the library the user is told.
    window.SetGroupingLibrary("/nonexistent/libQuillgather.so");
    fakes.messages.calls.clear();
    window.Action(A::ApplySampleGrouping)->trigger();
    ASSERT_EQ(fakes.messages.calls.size(), 1u);
    EXPECT_EQ(fakes.messages.calls[0].text, "Failed to load DLL file '/nonexistent/libQuillgather.so'.");
  });
}

TEST_F(OpenDataTest, FourAndFiveDyeRunsAskOnceWhichKindToKeep) {
  const std::vector<std::string> files = {testsupport::DataPath("biopython-abi/test.fsa"),
                                          testsupport::DataPath("seqinr-abif/1_0000206138_C01_005.fsa"),
                                          testsupport::DataPath("seqinr-abif/1_FAC321_0000205983_B02_004.fsa")};
  struct Row {
    const char* name;
    bool chooseNew;
    int dyes;
    std::vector<std::string> kept;
  } rows[] = {
      {"the four-dye run kept", false, 4, {"test.fsa"}},
      {"the five-dye runs chosen", true, 5, {"1_0000206138_C01_005.fsa", "1_FAC321_0000205983_B02_004.fsa"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    runner.calls.clear();
    Run([&](TFrmMain& window) {
      AnswerImport(files);
      std::string info;
      runner.script([&](QDialog& d) {
        auto& warning = static_cast<TColorWarnDlg&>(d);
        info = warning.lbInfo->text().toStdString();
        if (row.chooseNew) warning.rbNewColor->setChecked(true);
        warning.btnOk->click();
        return d.result();
      });
      window.Action(A::OpenData)->trigger();
      EXPECT_EQ(info, "A 5-color sample has been found when loading 4-color samples.");
      ASSERT_NE(window.CurrentNavigator(), nullptr);
      ClSampleArray& samples = window.CurrentNavigator()->Project.Samples;
      EXPECT_EQ(samples.DyeCount, row.dyes);
      std::vector<std::string> kept;
      for (ClSample* sample : samples.GetVector()) kept.push_back(sample->GetFileName());
      EXPECT_EQ(kept, row.kept);
    });
    std::vector<std::string> dialogs;
    for (const auto& call : runner.calls) dialogs.push_back(call.objectName);
    // The load's events are shown afterwards, as for any load that left files out.
    EXPECT_EQ(dialogs, (std::vector<std::string>{"DlgDataImport", "ColorWarnDlg", "ProgressDlg"}));
  }
}

}  // namespace
