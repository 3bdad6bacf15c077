// ClTreeItemTest.cpp: tree items, their two kinds of copy and the navigator interface's defaults.
#include "model/ClTreeItem.h"

#include <gtest/gtest.h>

namespace {

// root -> two steps -> samples a, b under each step (the shape the navigator builds).
class MinimalNavigator : public ClNavigatable {
 public:
  void BuildTree() override {
    Tree.Clear();
    ClTreeItem* root = AddTreeItem(nullptr, 0, "Untitled", nullptr);
    for (const char* step : {"Raw Data", "Allele Call"}) {
      ClTreeItem* branch = AddTreeItem(root, 1, step, nullptr);
      AddTreeItem(branch, 2, "a.fsa", &a);
      AddTreeItem(branch, 2, "b.fsa", &b);
    }
  }
  void UpdateItemStates() override {}
  bool SelectItem(ClTreeItem*, int) override { return false; }
  bool ShowItems(const std::vector<ClTreeItem*>&) override { return false; }
  bool HideItems(const std::vector<ClTreeItem*>&) override { return false; }
  int GetMaxChartNumber() override { return 0; }
  void GetFixedItems(std::vector<ClTreeItem*>&) override {}
  int a = 0, b = 0;
};

ClTreeItem* Root(ClNavigatable& nav) { return nav.Tree.GetAt(0); }

TEST(TreeItem, FindByDataSearchesParentBeforeChildren) {
  MinimalNavigator nav;
  nav.BuildTree();
  ClTreeItem* root = Root(nav);
  // Two leaves hold &b: the one under the first step comes first.
  ClTreeItem* firstB = root->Children.GetAt(0)->Children.GetAt(1);
  EXPECT_EQ(root->FindByData(&nav.b), firstB);
  EXPECT_EQ(root->FindByData(&nav), nullptr);
  root->Data = &nav.b;
  EXPECT_EQ(root->FindByData(&nav.b), root);
}

TEST(TreeItem, AddTreeItemLinksParentAndLevel) {
  MinimalNavigator nav;
  nav.BuildTree();
  ClTreeItem* step = Root(nav)->Children.GetAt(1);
  EXPECT_EQ(step->Parent, Root(nav));
  EXPECT_EQ(step->Level, 1);
  EXPECT_EQ(step->Caption, "Allele Call");
  EXPECT_EQ(step->Children.GetAt(0)->Parent, step);
  EXPECT_EQ(step->Children.GetAt(0)->Data, &nav.a);
  EXPECT_EQ(Root(nav)->Parent, nullptr);
}

TEST(TreeItem, CopyToMakesAViewWhoseDataAreTheSourceItems) {
  MinimalNavigator nav;
  nav.BuildTree();
  ClTreeItem* root = Root(nav);
  ClTreeItem* sample = root->Children.GetAt(0)->Children.GetAt(0);
  sample->Shown = true;
  sample->State = 2;
  sample->Label = "LD: ";
  sample->LadderMark = 1;

  ClTreeItem view;
  view.Children.AddNew()->Caption = "stale";
  root->CopyTo(&view);
  ASSERT_EQ(view.Children.GetCount(), 2);
  EXPECT_EQ(view.Data, root);
  EXPECT_EQ(view.Caption, "Untitled");
  for (int s = 0; s < 2; ++s) {
    ClTreeItem* stepCopy = view.Children.GetAt(s);
    EXPECT_EQ(stepCopy->Data, root->Children.GetAt(s));
    EXPECT_EQ(stepCopy->Parent, root);  // points into the source tree
    ASSERT_EQ(stepCopy->Children.GetCount(), 2);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(stepCopy->Children.GetAt(i)->Data, root->Children.GetAt(s)->Children.GetAt(i));
  }
  ClTreeItem* sampleCopy = view.Children.GetAt(0)->Children.GetAt(0);
  EXPECT_TRUE(sampleCopy->Shown);
  EXPECT_EQ(sampleCopy->Level, 2);
  EXPECT_EQ(sampleCopy->State, 0);
  EXPECT_EQ(sampleCopy->LadderMark, 0);
  EXPECT_EQ(sampleCopy->Label, "");
  root->CopyTo(nullptr);
}

TEST(TreeItem, DeepCopyKeepsFieldsAndParentsOfTheSource) {
  MinimalNavigator nav;
  nav.BuildTree();
  ClTreeItem* step = Root(nav)->Children.GetAt(0);
  step->Children.GetAt(1)->State = 3;
  ClTreeItemList list;
  ClTreeItem* copy = list.AddCopy(*step);
  ASSERT_NE(copy, step);
  EXPECT_EQ(copy->Parent, Root(nav));
  ASSERT_EQ(copy->Children.GetCount(), 2);
  EXPECT_NE(copy->Children.GetAt(1), step->Children.GetAt(1));
  EXPECT_EQ(copy->Children.GetAt(1)->Parent, step);
  EXPECT_EQ(copy->Children.GetAt(1)->State, 3);
  EXPECT_EQ(copy->Children.GetAt(1)->Data, &nav.b);
}

TEST(TreeItem, RemovingAnItemNotInTheListChangesNothing) {
  MinimalNavigator nav;
  nav.BuildTree();
  ClTreeItem stranger;
  Root(nav)->Children.Remove(&stranger);
  EXPECT_EQ(Root(nav)->Children.GetCount(), 2);
}

TEST(Navigatable, BaseDefaultsCopyTheWholeTreeAndShowNoGroup) {
  MinimalNavigator nav;
  nav.BuildTree();
  ClTreeItemList copy;
  copy.AddNew();
  ASSERT_TRUE(nav.ClNavigatable::GetTree(copy));
  ASSERT_EQ(copy.GetCount(), 1);
  EXPECT_NE(copy.GetAt(0), Root(nav));
  EXPECT_EQ(copy.GetAt(0)->Children.GetAt(1)->Children.GetAt(0)->Data, &nav.a);
  EXPECT_FALSE(nav.IsSampleGrouping());
  EXPECT_EQ(nav.ShowItemGroup(Root(nav)->Children.GetAt(0)->Children.GetAt(0)), 0);
  EXPECT_TRUE(nav.NotifyEnabled);
  EXPECT_EQ(nav.CurrentItem, nullptr);
}

}  // namespace
