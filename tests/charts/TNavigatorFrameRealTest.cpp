// TNavigatorFrameRealTest.cpp: the navigator tree bound to a real project: the 11 Identifiler
// 3100 runs imported, sized, called and laid onto their own ladder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "charts/RealNavigatorProject.h"
#include "charts/TNavigatorFrame.h"
#include "charts/TSearchFileDialog.h"
#include "charts/headless/NavigatorImageIndex.h"
#include "charts/headless/NavigatorNodeStyle.h"
#include "charts/headless/SearchFileForm.h"
#include "testsupport/ui/fake_dialog_runner.h"
#include "testsupport/ui/headless/fake_services.h"

namespace {

using navtest::RealNavigatorProject;

// One project serves the whole suite, while each test gets its own frame, fakes and runner. A
// change made to the project outlives the test, so a test that marks a sample or opens its chart
// has to undo it.
class NavigatorFrameRealTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { project = new RealNavigatorProject; }
  static void TearDownTestSuite() {
    delete project;
    project = nullptr;
  }
  NavigatorFrameRealTest() : scope(fakes.services(&runner)) {}
  void SetUp() override {
    // A failed assertion here skips the test body, so no test walks a tree without its runs;
    // TearDown still runs.
    ASSERT_TRUE(project->imported);
    ASSERT_TRUE(project->run);
    frame.SetNavigator(&project->nav);
  }
  // The project outlives the frame, so the frame is unbound before it is destroyed.
  void TearDown() override { frame.SetNavigator(nullptr); }

  QTreeWidgetItem* Root() const { return frame.TreeView->topLevelItem(0); }
  QTreeWidgetItem* Step(int step) const { return Root()->child(step); }
  // Finds the node by the sample's file name, not by the node's text, because a label can precede
  // the name, as in "LD: Identifiler_LADDER.fsa". Returns null when the step has no such file.
  QTreeWidgetItem* NodeOf(int step, const std::string& fileName) const {
    for (int i = 0; i < Step(step)->childCount(); ++i) {
      QTreeWidgetItem* node = Step(step)->child(i);
      const ClTreeItem* item = frame.ItemOf(node);
      if (item && static_cast<ClSample*>(item->Data)->GetFileName() == fileName) return node;
    }
    return nullptr;
  }

  static RealNavigatorProject* project;
  ui::testing::FakeServices fakes;
  ui::testing::FakeDialogRunner runner;
  // Built from fakes and runner, so it comes after both; the frame comes after it and is therefore
  // created and destroyed while the fake services are in place.
  ui::ScopedServices scope;
  TNavigatorFrame frame;
};

RealNavigatorProject* NavigatorFrameRealTest::project = nullptr;

TEST_F(NavigatorFrameRealTest, ShowsBothStepsWithEverySample) {
  ASSERT_EQ(frame.TreeView->topLevelItemCount(), 1);
  EXPECT_EQ(Root()->text(0), "Untitled");  // never saved
  ASSERT_EQ(Root()->childCount(), 2);
  EXPECT_EQ(Step(0)->text(0), "Raw Data");
  EXPECT_EQ(Step(1)->text(0), "Allele Call");
  // Binding in SetUp already selects the last step; the test itself makes no selection.
  EXPECT_EQ(frame.SelectedNode(), Step(1));
  EXPECT_EQ(project->nav.CurrentStep, 1);
  for (int step = 0; step < 2; ++step) {
    SCOPED_TRACE(step);
    ASSERT_EQ(Step(step)->childCount(), 11);
    for (int i = 0; i < 11; ++i) {
      const ClTreeItem* item = frame.ItemOf(Step(step)->child(i));
      ASSERT_NE(item, nullptr);
      EXPECT_EQ(item->Caption, static_cast<ClSample*>(item->Data)->GetFileName());
    }
  }
}

// The allele step's pages follow each sample's sizing score; the raw step shows white pages.
// Nothing is tuned to make a file fail: whatever the engine gives is what the tree must show.
TEST_F(NavigatorFrameRealTest, SampleImagesFollowTheSizingScores) {
  for (int i = 0; i < 11; ++i) {
    // The checks pair the steps by position: the disabled flag read from the step 1 sample is also
    // applied to child i of step 0.
    const ClTreeItem* raw = frame.ItemOf(Step(0)->child(i));
    const ClTreeItem* called = frame.ItemOf(Step(1)->child(i));
    const ClSample* sample = static_cast<ClSample*>(called->Data);
    SCOPED_TRACE(sample->GetFileName() + " score " + std::to_string(sample->SizingState.Quality));
    const int quality = sample->SizingState.Quality;
    // The lower bounds are inclusive: a score of 92 gives 5, 91 and 85 give 7, 84 gives 9. A
    // disabled sample gives 12 whatever its score.
    const int expected = sample->IsDisabled() ? 12 : quality >= 92 ? 5 : quality >= 85 ? 7 : 9;
    // The ticked image follows its plain one, so a shown sample scoring 92 has 5 + 1 = 6. A
    // disabled sample gets no tick and stays at 12.
    const int tick = called->Shown && !sample->IsDisabled() ? 1 : 0;
    EXPECT_EQ(TNavigatorFrame::ImageIndexOf(Step(1)->child(i)), expected + tick);
    EXPECT_EQ(TNavigatorFrame::ImageIndexOf(Step(0)->child(i)), sample->IsDisabled() ? 12 : raw->Shown ? 4 : 3);
  }
  // A sample marked failed turns red in both steps, and back when enabled again.
  ClSample* failed = project->Sample("artifact_mixture_G01_ESM7.fsa");
  ASSERT_NE(failed, nullptr);
  failed->SetFailure("poor injection", false);
  // The item states are brought up to date from the samples first, then the null item refreshes
  // the nodes; the images are read after both steps.
  project->nav.UpdateItemStates();
  frame.ItemChanged(nullptr);
  EXPECT_EQ(TNavigatorFrame::ImageIndexOf(NodeOf(0, "artifact_mixture_G01_ESM7.fsa")), NavigatorImage::Disabled);
  EXPECT_EQ(TNavigatorFrame::ImageIndexOf(NodeOf(1, "artifact_mixture_G01_ESM7.fsa")), NavigatorImage::Disabled);
  // The checks above are EXPECTs, which do not end the test when they fail, so the shared sample
  // is still enabled again for the tests that follow.
  failed->ClearFailure();
  project->nav.UpdateItemStates();
  frame.ItemChanged(nullptr);
  // The page it returns to depends on its score, so the test asks just for an image other than the
  // disabled one.
  EXPECT_NE(TNavigatorFrame::ImageIndexOf(NodeOf(1, "artifact_mixture_G01_ESM7.fsa")), NavigatorImage::Disabled);
}

TEST_F(NavigatorFrameRealTest, TheProjectsLadderIsBoldWithItsLabel) {
  for (int step = 0; step < 2; ++step) {
    SCOPED_TRACE(step);
    QTreeWidgetItem* node = NodeOf(step, "Identifiler_LADDER.fsa");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->text(0), "LD: Identifiler_LADDER.fsa");
    const St_NavigatorNodeStyle style = NavigatorNodeStyle(*frame.ItemOf(node), false, false);
    EXPECT_TRUE(style.Bold);
    EXPECT_EQ(style.TextColor, ui::tc::clBlue);
    // The other files keep their plain names.
    QTreeWidgetItem* positive = NodeOf(step, "Positive_Control.fsa");
    ASSERT_NE(positive, nullptr);
    EXPECT_EQ(positive->text(0), "Positive_Control.fsa");
    EXPECT_FALSE(NavigatorNodeStyle(*frame.ItemOf(positive), false, false).Bold);
  }
}

TEST_F(NavigatorFrameRealTest, DoubleClickTogglesTheChartAndTheTick) {
  frame.resize(300, 600);
  frame.show();
  QTreeWidgetItem* node = NodeOf(1, "Positive_Control.fsa");
  ASSERT_NE(node, nullptr);
  ClSample* sample = project->Sample("Positive_Control.fsa");
  const int page = TNavigatorFrame::ImageIndexOf(node);
  // Unticked pages are odd (5, 7, 9) and their ticked forms even. The disabled image, 12, is even
  // too, so this also rules out a disabled sample.
  ASSERT_EQ(page % 2, 1);  // an unticked page
  // A reference, not a copy, so the searches below see the viewer's list as it stands after each
  // double click.
  std::vector<ClSample*>& open = project->frames.alleleViewer->open;
  const QPoint at = frame.TreeView->visualItemRect(node).center();
  QTest::mouseClick(frame.TreeView->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseDClick(frame.TreeView->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  EXPECT_NE(std::find(open.begin(), open.end(), sample), open.end());
  EXPECT_TRUE(frame.ItemOf(node)->Shown);
  EXPECT_EQ(TNavigatorFrame::ImageIndexOf(node), page + 1);
  EXPECT_EQ(frame.GetSelectedData(), sample);
  // The second double click closes the chart and takes the tick away, which also leaves the shared
  // project as the test found it.
  QTest::mouseClick(frame.TreeView->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseDClick(frame.TreeView->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  EXPECT_EQ(std::find(open.begin(), open.end(), sample), open.end());
  EXPECT_EQ(TNavigatorFrame::ImageIndexOf(node), page);
}

TEST_F(NavigatorFrameRealTest, SearchFileOffersTheLadderFiles) {
  // The remembered pattern is shared beyond this dialog, so it is emptied before the search and
  // again at the end.
  LastSearchPattern().clear();
  std::vector<std::string> offered;
  // The script runs when the menu action below opens the dialog, not here. The cast to a reference
  // throws if some other dialog turns up.
  runner.script([&](QDialog& d) {
    auto& dialog = dynamic_cast<TSearchFileDialog&>(d);
    dialog.edMatchString->setText("*LADDER");
    QTest::mouseClick(dialog.btnSearch, Qt::LeftButton);
    // The names are copied while the dialog is still open, before its files are chosen and it
    // closes.
    for (const SearchFileForm::Row& row : dialog.Form().Rows) offered.push_back(row.Name);
    dialog.miSelectAll->trigger();
    QTest::mouseClick(dialog.btnOpen, Qt::LeftButton);
    return dialog.result();
  });
  frame.TreeView->setCurrentItem(NodeOf(1, "Positive_Control.fsa"));
  frame.miSearchFile->trigger();
  // Two of the three names have text after LADDER, so "*LADDER" need not match up to the end of a
  // name.
  EXPECT_EQ(offered, (std::vector<std::string>{"A01_LADDER_Run_3100_1465_027_2002-12-24_382_01.fsa",
                                               "Identifiler_LADDER.fsa", "artifact_spike_D2_FGA_B12_ID_LADDER2.fsa"}));
  // The viewer shows its fixed ladder first, then the chosen files.
  std::vector<std::string> shown;
  for (const ClSample* s : project->frames.alleleViewer->open) shown.push_back(s->GetFileName());
  // One fixed ladder plus three chosen files make four entries; Identifiler_LADDER.fsa is both, so
  // it appears twice.
  EXPECT_EQ(shown, (std::vector<std::string>{"Identifiler_LADDER.fsa",
                                             "A01_LADDER_Run_3100_1465_027_2002-12-24_382_01.fsa",
                                             "Identifiler_LADDER.fsa", "artifact_spike_D2_FGA_B12_ID_LADDER2.fsa"}));
  LastSearchPattern().clear();
}

}  // namespace
