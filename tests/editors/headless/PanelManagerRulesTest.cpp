// PanelManagerRulesTest.cpp: the panel manager's node texts, sample images and order, the leave
// questions and the marker rename check.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editors/headless/PanelManagerRules.h"

namespace {

TEST(PanelManagerRules, PanelNodeTextPerBranch) {
  struct Case {
    std::string name;
    En_PanelBranch branch;
    std::string text;
  } cases[] = {
      {"Customized_ABC", PanelBranchCustomized, "ABC"},
      {"Customized_ABC", PanelBranchProject, "ABC_Project"},
      {"Customized_ABC", PanelBranchTemplate, "Customized_ABC"},
      {"Identifiler", PanelBranchProject, "Identifiler_Project"},
      {"Identifiler", PanelBranchTemplate, "Identifiler"},
      {"XCustomized_A", PanelBranchCustomized, "XCustomized_A"},
  };
  for (const Case& c : cases) EXPECT_EQ(PanelNodeText(c.name, c.branch), c.text) << c.name << " " << c.branch;
}

TEST(PanelManagerRules, SampleImagesAndWhoCanBeShown) {
  struct Case {
    bool disabled, hasScore;
    int score;
    int image, shownImage;
    bool canShow;
  } cases[] = {
      {true, true, 99, 15, 15, false}, {false, true, 92, 9, 10, true}, {false, true, 91, 11, 12, true},
      {false, true, 85, 11, 12, true}, {false, true, 84, 13, 13, false}, {false, false, 0, 2, 2, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SampleImageIndex(c.disabled, c.hasScore, c.score, false), c.image) << c.score;
    if (c.canShow) {
      EXPECT_EQ(SampleImageIndex(c.disabled, c.hasScore, c.score, true), c.shownImage) << c.score;
    }
    const int level = !c.hasScore ? -1 : c.score < 85 ? 0 : c.score < 92 ? 1 : 2;
    EXPECT_EQ(CanShowSample(c.disabled, level, true), c.canShow) << c.score;
  }
  EXPECT_FALSE(CanShowSample(false, 2, false)) << "no called traces";
}

TEST(PanelManagerRules, SampleOrder) {
  const St_SampleSortKey confirmed80{"b.fsa", true, 80}, open99{"a.fsa", false, 99}, open90{"c.fsa", false, 90};
  EXPECT_TRUE(SampleSortsBefore(confirmed80, open99, 1));
  EXPECT_FALSE(SampleSortsBefore(open99, confirmed80, 1));
  EXPECT_TRUE(SampleSortsBefore(open99, open90, 1));
  EXPECT_TRUE(SampleSortsBefore(open99, confirmed80, 0));
  EXPECT_FALSE(SampleSortsBefore(confirmed80, open99, 0));
  EXPECT_FALSE(SampleSortsBefore({"A.fsa"}, {"A.fsa"}, 0)) << "equal names keep their order";
  EXPECT_TRUE(SampleSortsBefore({"B.fsa"}, {"a.fsa"}, 0)) << "case-sensitive";
  EXPECT_FALSE(SampleSortsBefore(open99, open90, -1));
}

TEST(PanelManagerRules, LeaveQuestions) {
  EXPECT_EQ(LeavePanelQuestion(true, {}, "Identifiler"),
            "The markers() of Project Panel 'Identifiler' has been changed, save the changes to Current and call allele again ?");
  EXPECT_EQ(LeavePanelQuestion(true, {"D8S1179", "vWA"}, "Identifiler"),
            "The markers(D8S1179,vWA) of Project Panel 'Identifiler' has been changed, save the changes to Current and call "
            "allele again ?");
  EXPECT_EQ(LeavePanelQuestion(false, {"X"}, "Customized_ABC"), "Panel 'ABC' has been changed, save the changes to file ?");
}

TEST(PanelManagerRules, MarkerRename) {
  const std::vector<std::string> markers{"D8S1179", "vWA", "AMEL"};
  struct Case {
    std::string from, to;
    En_RenameResult result;
  } cases[] = {
      {"vWA", "vWA", RenameNothing}, {"vWA", "", RenameNothing}, {"vWA", "d8s1179", RenameTaken},
      {"vWA", "AMEL", RenameTaken},  {"vWA", "VWA", RenameTaken}, {"vWA", "TH01", RenameFree},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckMarkerRename(c.from, c.to, markers), c.result) << c.from << "->" << c.to;
  EXPECT_EQ(MarkerExistsMessage("AMEL"), "Marker 'AMEL' already exists!");
}

}  // namespace
