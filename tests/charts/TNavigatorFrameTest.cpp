// TNavigatorFrameTest.cpp: the navigator tree's wiring over a fake navigator: building, node
// refresh and selection, right press before the popup, the page links, Ctrl+F, images on
// expanding, sorting, and nodes whose items the navigator has dropped.
#include "charts/TNavigatorFrame.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QTreeWidget>

#include "charts/FakeNavigator.h"
#include "charts/headless/NavigatorImageIndex.h"
#include "core/ClFragConfig.h"
#include "ui/core/app_message.h"
#include "testsupport/ui/fake_dialog_runner.h"
#include "testsupport/ui/headless/fake_services.h"

namespace {

using navtest::FakeNavigator;

class NavigatorFrameTest : public ::testing::Test {
 protected:
  NavigatorFrameTest() : scope(fakes.services(&runner)) {
    std::copy(std::begin(FragConfig.ChartLayoutFlags), std::end(FragConfig.ChartLayoutFlags), saved_);
  }
  ~NavigatorFrameTest() override {
    std::copy(std::begin(saved_), std::end(saved_), std::begin(FragConfig.ChartLayoutFlags));
  }

  QTreeWidgetItem* Root() const { return frame.TreeView->topLevelItem(0); }
  QTreeWidgetItem* Branch() const { return Root()->child(0); }
  QTreeWidgetItem* SampleNode(int i) const { return Branch()->child(i); }
  void Show() {
    frame.resize(260, 400);
    frame.show();
    QApplication::setActiveWindow(&frame);
    frame.TreeView->setFocus();
  }
  QPoint CentreOf(QTreeWidgetItem* node) const { return frame.TreeView->visualItemRect(node).center(); }

  ui::testing::FakeServices fakes;
  ui::testing::FakeDialogRunner runner;
  ui::ScopedServices scope;
  // Declared before the frame: the frame goes first.
  FakeNavigator nav{{0, 1, 2, -1, 3, 0}};
  TNavigatorFrame frame;

 private:
  bool saved_[7];
};

TEST_F(NavigatorFrameTest, WithoutAProjectTheTreeIsUntitledAndPagingDoesNothing) {
  ASSERT_EQ(frame.TreeView->topLevelItemCount(), 1);
  QTreeWidgetItem* only = frame.TreeView->topLevelItem(0);
  EXPECT_EQ(only->text(0), "Untitled");
  EXPECT_EQ(only->childCount(), 0);
  EXPECT_EQ(TNavigatorFrame::ImageIndexOf(only), NavigatorImage::Root);
  EXPECT_EQ(frame.ItemOf(only), nullptr);
  frame.TreeView->setCurrentItem(only);
  EXPECT_EQ(frame.GetSelectedData(), nullptr);
  EXPECT_EQ(frame.GetShownItems(nullptr), 0);
  for (int pressed : {ui::Vk::Prior, ui::Vk::Next, ui::Vk::End, ui::Vk::Home}) {
    int key = pressed;
    frame.TreeViewKeyDown(nullptr, key, ui::Mod::Ctrl);
    EXPECT_EQ(key, 0);
  }
  // Binding null again after a project gives the same single node.
  frame.SetNavigator(&nav);
  frame.SetNavigator(nullptr);
  ASSERT_EQ(frame.TreeView->topLevelItemCount(), 1);
  EXPECT_EQ(frame.TreeView->topLevelItem(0)->text(0), "Untitled");
}

TEST_F(NavigatorFrameTest, RebuildShowsTheTreeAndSelectsTheLastStep) {
  nav.samples[1]->Label = "LD: ";
  nav.samples[2]->Shown = true;
  frame.SetNavigator(&nav);
  ASSERT_EQ(frame.TreeView->topLevelItemCount(), 1);
  EXPECT_EQ(Root()->text(0), "Plate");
  EXPECT_EQ(Branch()->text(0), "Raw Data");
  ASSERT_EQ(Branch()->childCount(), 6);
  EXPECT_EQ(SampleNode(1)->text(0), "LD: s1");
  EXPECT_EQ(frame.ItemOf(SampleNode(3)), nav.samples[3]);
  EXPECT_TRUE(Root()->isExpanded());
  EXPECT_TRUE(Branch()->isExpanded());
  EXPECT_EQ(frame.SelectedNode(), Branch());
  // Without a current item the root took the selection on its refresh, then the last step.
  ASSERT_EQ(nav.selects.size(), 2u);
  EXPECT_EQ(nav.selects[0].item, nav.root);
  EXPECT_EQ(nav.selects[1].item, nav.branch);
  EXPECT_EQ(nav.selects[1].mode, 0);

  const int images[] = {3, 5, 8, 9, 12, 3};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(TNavigatorFrame::ImageIndexOf(SampleNode(i)), images[i]);
  }
  EXPECT_EQ(TNavigatorFrame::ImageIndexOf(Root()), NavigatorImage::Root);
  EXPECT_EQ(TNavigatorFrame::ImageIndexOf(Branch()), NavigatorImage::OpenFolder);
  EXPECT_EQ(frame.GetShownItems(nullptr), 1);
  EXPECT_EQ(frame.GetSelectedData(), nullptr);
  frame.TreeView->setCurrentItem(SampleNode(4));
  EXPECT_EQ(frame.GetSelectedData(), nav.samples[4]->Data);
}

TEST_F(NavigatorFrameTest, StepImagesFollowExpandingAlsoAfterARefresh) {
  frame.SetNavigator(&nav);
  ASSERT_TRUE(Branch()->isExpanded());
  // A refresh of all items keeps the open folder of the expanded branch...
  nav.Notify(nullptr);
  EXPECT_EQ(TNavigatorFrame::ImageIndexOf(Branch()), NavigatorImage::OpenFolder);
  // ...so collapsing gives the closed folder, not the root's globe.
  Branch()->setExpanded(false);
  EXPECT_EQ(TNavigatorFrame::ImageIndexOf(Branch()), NavigatorImage::ClosedFolder);
  EXPECT_EQ(TNavigatorFrame::SelectedImageIndexOf(Branch()), NavigatorImage::ClosedFolder);
  Branch()->setExpanded(true);
  EXPECT_EQ(TNavigatorFrame::ImageIndexOf(Branch()), NavigatorImage::OpenFolder);
  Root()->setExpanded(false);
  Root()->setExpanded(true);
  EXPECT_EQ(TNavigatorFrame::ImageIndexOf(Root()), NavigatorImage::Root);
}

TEST_F(NavigatorFrameTest, ChangedItemsRefreshTheirNodeAndTakeTheSelectionByTheFlags) {
  frame.SetNavigator(&nav);
  struct Row {
    const char* name;
    bool treeUpdate;
    bool shown;
    bool selected;
  } rows[] = {
      {"a shown sample takes the selection", true, true, true},
      {"a hidden sample takes the selection", true, false, true},
      {"no selection while tree updates are off, shown", false, true, false},
      {"no selection while tree updates are off, hidden", false, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    frame.TreeView->setCurrentItem(Branch());
    frame.EnableTreeUpdate(row.treeUpdate);
    nav.samples[1]->Shown = row.shown;
    nav.samples[1]->Label = row.shown ? "LD: " : "";
    nav.Notify(nav.samples[1]);
    EXPECT_EQ(SampleNode(1)->text(0), row.shown ? "LD: s1" : "s1");
    EXPECT_EQ(TNavigatorFrame::ImageIndexOf(SampleNode(1)), row.shown ? 6 : 5);
    EXPECT_EQ(frame.SelectedNode() == SampleNode(1), row.selected);
  }
  frame.EnableTreeUpdate(true);
  // A changed step always takes the selection.
  frame.TreeView->setCurrentItem(SampleNode(0));
  nav.Notify(nav.branch);
  EXPECT_EQ(frame.SelectedNode(), Branch());
  // An item without a node only repaints.
  ClTreeItem stranger;
  nav.Notify(&stranger);
  EXPECT_EQ(frame.SelectedNode(), Branch());
}

// During paging the charts that close report their items as they go: their nodes must not take
// the selection, the opened ones do.
TEST_F(NavigatorFrameTest, PagingLeavesTheSelectionOnAnOpenedSample) {
  FakeNavigator plain{{0, 0, 0, 0, 0, 0, 0, 0}};
  plain.maxCharts = 3;
  for (int i : {0, 1, 2}) plain.samples[i]->Shown = true;
  plain.onShow = [&plain](const std::vector<ClTreeItem*>& items) {
    for (ClTreeItem* item : plain.samples) {
      const bool now = std::find(items.begin(), items.end(), item) != items.end();
      if (item->Shown == now) continue;
      item->Shown = now;
      plain.Notify(item);
    }
  };
  frame.SetNavigator(&plain);
  frame.TreeView->setCurrentItem(Branch()->child(1));
  int key = ui::Vk::Next;
  frame.TreeViewKeyDown(nullptr, key, 0);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(frame.SelectedNode(), Branch()->child(5));
  for (int i = 0; i < 8; ++i) EXPECT_EQ(plain.samples[i]->Shown, i >= 3 && i <= 5) << i;
  // The same through Select Page from sample 6.
  frame.TreeView->setCurrentItem(Branch()->child(6));
  frame.miSelectPageClick(frame.miSelectPage);
  EXPECT_EQ(frame.SelectedNode(), Branch()->child(7));
}

TEST_F(NavigatorFrameTest, RightPressSelectsTheNodeBeforeThePopup) {
  frame.SetNavigator(&nav);
  Show();
  QTreeWidgetItem* target = SampleNode(3);
  QTreeWidgetItem* atPopup = nullptr;
  bool selectPageEnabled = false;
  QObject::connect(frame.PopupMenu1, &QMenu::aboutToShow, [&] {
    atPopup = frame.SelectedNode();
    selectPageEnabled = frame.miSelectPage->isEnabled();
  });
  const size_t before = nav.selects.size();
  const QPoint at = CentreOf(target);
  QTest::mousePress(frame.TreeView->viewport(), Qt::RightButton, Qt::NoModifier, at);
  EXPECT_EQ(frame.SelectedNode(), target);
  ASSERT_GT(nav.selects.size(), before);
  EXPECT_EQ(nav.selects.back().item, nav.samples[3]);
  EXPECT_EQ(nav.selects.back().mode, 0);
  QContextMenuEvent menu(QContextMenuEvent::Mouse, at, frame.TreeView->viewport()->mapToGlobal(at));
  QApplication::sendEvent(frame.TreeView->viewport(), &menu);
  QTest::mouseRelease(frame.TreeView->viewport(), Qt::RightButton, Qt::NoModifier, at);
  EXPECT_EQ(atPopup, target);
  EXPECT_TRUE(selectPageEnabled);
  frame.PopupMenu1->hide();

  // On the root the branch commands are off; the hidden entries stay hidden.
  frame.TreeView->setCurrentItem(Root());
  frame.PopupMenu1Popup(frame.PopupMenu1);
  EXPECT_FALSE(frame.miSelectPage->isEnabled());
  EXPECT_FALSE(frame.miSelectAll->isEnabled());
  EXPECT_FALSE(frame.miUnselectAll->isEnabled());
  EXPECT_FALSE(frame.miSort->isEnabled());
  EXPECT_TRUE(frame.miSearchFile->isEnabled());
  std::vector<std::string> visible;
  for (QAction* action : frame.PopupMenu1->actions())
    if (action->isVisible()) visible.push_back(action->text().toStdString());
  EXPECT_EQ(visible, (std::vector<std::string>{"Select &Page", "Select Next Group", "Select &Max", "&De-select All",
                                               "Search File"}));
}

TEST_F(NavigatorFrameTest, PageLinksCallTheKeyHandler) {
  nav.grouping = true;
  frame.SetNavigator(&nav);
  Show();
  frame.TreeView->setCurrentItem(SampleNode(0));
  QTest::mouseClick(frame.lbPageDown, Qt::LeftButton);
  ASSERT_EQ(nav.shows.size(), 1u);
  // The first page of the candidates: the disabled sample 4 is no candidate.
  EXPECT_EQ(nav.shows[0], (std::vector<ClTreeItem*>{nav.samples[0], nav.samples[1], nav.samples[2], nav.samples[3]}));
  // With Control held the link pages by group.
  QTest::mouseClick(frame.lbPageDown, Qt::LeftButton, Qt::ControlModifier);
  ASSERT_EQ(nav.groups.size(), 1u);
  EXPECT_EQ(nav.groups[0], nav.samples[0]);
  for (ClTreeItem* item : nav.samples) item->Shown = false;
  nav.samples[5]->Shown = true;
  QTest::mouseClick(frame.lbPageUp, Qt::LeftButton);
  ASSERT_EQ(nav.shows.size(), 2u);
  EXPECT_EQ(nav.shows[1].front(), nav.samples[0]);
  // The tree's own keys reach the same handler.
  QTest::keyClick(frame.TreeView, Qt::Key_End);
  ASSERT_EQ(nav.shows.size(), 3u);
  EXPECT_EQ(nav.shows[2], (std::vector<ClTreeItem*>{nav.samples[1], nav.samples[2], nav.samples[3], nav.samples[5]}));
  EXPECT_EQ(frame.SelectedNode(), SampleNode(0));
}

TEST_F(NavigatorFrameTest, CtrlFOpensTheSearchThroughTheDialogRunner) {
  frame.SetNavigator(&nav);
  Show();
  frame.TreeView->setCurrentItem(SampleNode(2));
  runner.reject();
  QTest::keyClick(frame.TreeView, Qt::Key_F, Qt::ControlModifier);
  ASSERT_EQ(runner.calls.size(), 1u);
  EXPECT_EQ(runner.calls[0].title, "File Search");
  EXPECT_TRUE(nav.shows.empty());
}

TEST_F(NavigatorFrameTest, DoubleClickAndEnterToggleThroughTheNavigator) {
  frame.SetNavigator(&nav);
  Show();
  // A double click arrives after the press and release of its first click.
  QTest::mouseClick(frame.TreeView->viewport(), Qt::LeftButton, Qt::NoModifier, CentreOf(SampleNode(2)));
  QTest::mouseDClick(frame.TreeView->viewport(), Qt::LeftButton, Qt::NoModifier, CentreOf(SampleNode(2)));
  ASSERT_FALSE(nav.selects.empty());
  EXPECT_EQ(nav.selects.back().item, nav.samples[2]);
  EXPECT_EQ(nav.selects.back().mode, 1);
  QTest::keyClick(frame.TreeView, Qt::Key_Return);
  EXPECT_EQ(nav.selects.back().mode, 1);
  EXPECT_EQ(nav.selects.back().item, nav.samples[2]);
}

TEST_F(NavigatorFrameTest, SortReordersOnlyTheTree) {
  FakeNavigator named({0, 0, 0, 0}, {"b02.fsa", "A01.fsa", "a01.fsa", "C03.fsa"});
  frame.SetNavigator(&named);
  frame.TreeView->setCurrentItem(Branch()->child(0));
  auto texts = [this] {
    std::vector<std::string> out;
    for (int i = 0; i < Branch()->childCount(); ++i) out.push_back(Branch()->child(i)->text(0).toStdString());
    return out;
  };
  const size_t selects = named.selects.size();
  frame.miSortAscendClick(frame.miSortAscend);
  EXPECT_EQ(texts(), (std::vector<std::string>{"a01.fsa", "A01.fsa", "b02.fsa", "C03.fsa"}));
  frame.miSortAscendClick(frame.miSortDescend);
  EXPECT_EQ(texts(), (std::vector<std::string>{"C03.fsa", "b02.fsa", "A01.fsa", "a01.fsa"}));
  // The selected node stays selected without a new selection call; the navigator's order stays.
  EXPECT_EQ(frame.SelectedNode()->text(0), "b02.fsa");
  EXPECT_EQ(named.selects.size(), selects);
  EXPECT_EQ(named.branch->Children.GetAt(0), named.samples[0]);
}

// A navigator that rebuilt its tree leaves the nodes pointing at freed items until the next
// RebuildTree: a refresh, a paint or a command in between must not read them.
TEST_F(NavigatorFrameTest, NodesOfDroppedItemsAreNeverRead) {
  frame.SetNavigator(&nav);
  Show();
  frame.TreeView->setCurrentItem(SampleNode(1));
  // The new tree is built before the old one is freed, so no new item takes a freed address.
  nav.AddTreeItem(nullptr, 0, "Rebuilt", nullptr);
  nav.Tree.RemoveAt(0);
  nav.Notify(nullptr);
  EXPECT_EQ(SampleNode(1)->text(0), "s1");
  EXPECT_FALSE(frame.grab().isNull());
  EXPECT_EQ(frame.GetSelectedData(), nullptr);
  EXPECT_EQ(frame.ItemOf(SampleNode(1)), nullptr);
  int key = ui::Vk::Next;
  frame.TreeViewKeyDown(nullptr, key, 0);
  frame.miSelectAllClick(frame.miSelectAll);
  EXPECT_TRUE(nav.shows.empty());
  frame.RebuildTree();
  EXPECT_EQ(Root()->text(0), "Rebuilt");
}

}  // namespace
