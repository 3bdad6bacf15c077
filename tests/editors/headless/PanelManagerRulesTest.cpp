// PanelManagerRulesTest.cpp: the panel manager's node texts, sample images and order, the leave
// questions, the marker rename check, the panel popup, the add-marker plan, the intensity
// command and the help entries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editors/headless/PanelManagerRules.h"
#include "panels/ClPanel.h"
#include "panels/ClPanelManager.h"
#include "ui/forms/HelpPages.h"

namespace {

// Pins the panel manager's rules by calling them directly and comparing the texts, image indexes,
// orders and plans they return. Many tests walk a local table and print the inputs with a failure,
// so a broken row can be told from its neighbours. Tests that need markers build their panels in
// memory through RuleMarker and compare the marker pointers they get back. The help test replaces
// the shared help presenter with a recorder, and has to put the earlier one back.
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
  // The prefix is cut only at the very start of a name and only in the customized and project
  // branches: "Customized_ABC" becomes "ABC" or "ABC_Project", but "XCustomized_A" stays whole.
  for (const Case& c : cases) EXPECT_EQ(PanelNodeText(c.name, c.branch), c.text) << c.name << " " << c.branch;
}

// The rows sit on both sides of the two score limits: 84 gives image 13, 85 and 91 give 11, 92
// gives 9. The disabled row scores 99, so its image 15 shows that being disabled outranks a good
// score.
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
    // For samples that cannot be shown, the shownImage column only repeats image and is not
    // checked.
    if (c.canShow) {
      EXPECT_EQ(SampleImageIndex(c.disabled, c.hasScore, c.score, true), c.shownImage) << c.score;
    }
    // Turns the score into the level CanShowSample takes: 84 gives 0, 85 gives 1, 92 gives 2, no
    // score gives -1. The disabled row reaches level 2, so only its flag can cause the refusal.
    const int level = !c.hasScore ? -1 : c.score < 85 ? 0 : c.score < 92 ? 1 : 2;
    EXPECT_EQ(CanShowSample(c.disabled, level, true), c.canShow) << c.score;
  }
  EXPECT_FALSE(CanShowSample(false, 2, false)) << "no called traces";
}

// The calibration text needs both a score and traces. The same score of 78 gets the "No sized
// data" text once its traces are gone.
TEST(PanelManagerRules, ARefusedSampleSaysWhy) {
  const struct {
    const char* name;
    bool hasScore;
    int score;
    bool hasTraces;
    const char* text;
  } rows[] = {
      {"sized below 85", true, 78, true,
       "The size score of sample 'L.fsa' is 78, below 85: please check its size calibration first!"},
      {"just below", true, 84, true,
       "The size score of sample 'L.fsa' is 84, below 85: please check its size calibration first!"},
      {"never sized", false, 0, false, "No sized data found in sample 'L.fsa' , please do size calling first!"},
      {"failed size call", false, -1, true, "No sized data found in sample 'L.fsa' , please do size calling first!"},
      {"scored, traces gone", true, 78, false, "No sized data found in sample 'L.fsa' , please do size calling first!"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(SampleRefusalMessage("L.fsa", row.hasScore, row.score, row.hasTraces), row.text);
  }
}

TEST(PanelManagerRules, SampleOrder) {
  // Name order and score order disagree for the first two samples, so the expectations can tell
  // the sort modes apart.
  const St_SampleSortKey confirmed80{"b.fsa", true, 80}, open99{"a.fsa", false, 99}, open90{"c.fsa", false, 90};
  EXPECT_TRUE(SampleSortsBefore(confirmed80, open99, 1));
  // The swapped pair must give false, because a comparison that is true both ways is no valid
  // order for a standard sort.
  EXPECT_FALSE(SampleSortsBefore(open99, confirmed80, 1));
  EXPECT_TRUE(SampleSortsBefore(open99, open90, 1));
  EXPECT_TRUE(SampleSortsBefore(open99, confirmed80, 0));
  EXPECT_FALSE(SampleSortsBefore(confirmed80, open99, 0));
  EXPECT_FALSE(SampleSortsBefore({"A.fsa"}, {"A.fsa"}, 0)) << "equal names keep their order";
  EXPECT_TRUE(SampleSortsBefore({"B.fsa"}, {"a.fsa"}, 0)) << "case-sensitive";
  // a.fsa with 99 comes ahead of c.fsa with 90 by name and by score alike, so false here means
  // that column -1 sorts by neither.
  EXPECT_FALSE(SampleSortsBefore(open99, open90, -1));
}

TEST(PanelManagerRules, LeaveQuestions) {
  // An empty marker list still leaves its brackets in the project text.
  EXPECT_EQ(LeavePanelQuestion(true, {}, "Identifiler"),
            "The markers() of Project Panel 'Identifiler' has been changed, save the changes to Current and call allele again ?");
  EXPECT_EQ(LeavePanelQuestion(true, {"D8S1179", "vWA"}, "Identifiler"),
            "The markers(D8S1179,vWA) of Project Panel 'Identifiler' has been changed, save the changes to Current and call "
            "allele again ?");
  // For a panel outside the project the marker list is ignored, and the name loses its prefix.
  EXPECT_EQ(LeavePanelQuestion(false, {"X"}, "Customized_ABC"), "Panel 'ABC' has been changed, save the changes to file ?");
}

TEST(PanelManagerRules, MarkerRename) {
  // The list includes the marker being renamed. An identical name counts as no change, but "VWA"
  // for "vWA" matches the marker's own entry without regard to case and is taken.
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

TEST(PanelManagerRules, PopupItemsPerNode) {
  using P = St_PanelPopupItems;
  // rename, edit, delete, export, add marker, intensity
  struct Case {
    En_PanelNodeKind kind;
    En_PanelBranch branch;
    P items;
  } cases[] = {
      {PanelNodePanel, PanelBranchCustomized, P{true, false, true, true, true, true}},
      {PanelNodeMarker, PanelBranchCustomized, P{true, true, true, false, false, false}},
      {PanelNodePanel, PanelBranchProject, P{false, false, false, true, false, true}},
      {PanelNodeMarker, PanelBranchProject, P{false, true, false, false, false, false}},
      {PanelNodePanel, PanelBranchTemplate, P{false, false, false, true, false, false}},
      {PanelNodeMarker, PanelBranchTemplate, P{}},
      {PanelNodeOther, PanelBranchNone, P{}},
  };
  for (const Case& c : cases) EXPECT_EQ(PanelPopupItems(c.kind, c.branch), c.items) << c.kind << " " << c.branch;
}

TEST(PanelManagerRules, NamesAndMessages) {
  EXPECT_EQ(WithCustomizedPrefix("ABC"), "Customized_ABC");
  EXPECT_EQ(WithCustomizedPrefix("Customized_ABC"), "Customized_ABC");
  EXPECT_EQ(WithCustomizedPrefix("X_Customized_ABC"), "Customized_X_Customized_ABC");
  // The slash, colon, asterisk and question mark each become an underscore, while spaces stay.
  EXPECT_EQ(PanelExportFileName("Kit 1/2: a*b?"), "Kit 1_2_ a_b_");
  EXPECT_EQ(PanelExistsMessage("Customized_ABC"), "Panel 'ABC' already exists!");
  EXPECT_EQ(OverlapMessage({"D8S1179"}), "Cannot insert the locus (D8S1179) because of overlap!");
  EXPECT_EQ(OverlapMessage({"D8S1179", "vWA"}), "Cannot insert the locus (D8S1179,vWA) because of overlap!");
}

// Hands the new marker to the panel's list and returns it, so that a test can set more fields or
// compare by identity; the tests do not delete it.
ClLocus* RuleMarker(ClPanel& panel, const char* name, int dye, float lower, float upper) {
  auto* m = new ClLocus(name, dye, 1);
  m->LowerBoundary = lower;
  m->UpperBoundary = upper;
  panel.Loci.Add(m);
  return m;
}

TEST(PanelManagerRules, AddMarkerPreselectionAndPlan) {
  ClPanelManager templates;
  ClPanel* first = templates.panels.AddNew();
  ClPanel* second = templates.panels.AddNew();
  ClLocus* firstVwa = RuleMarker(*first, "VWA", 0, 150, 200);
  ClLocus* secondVwa = RuleMarker(*second, "vWA", 2, 150, 200);
  ClLocus* th01 = RuleMarker(*second, "TH01", 1, 160, 200);
  ClLocus* fga = RuleMarker(*second, "FGA", 3, 210, 280);
  (void)secondVwa;
  ClPanel own;
  RuleMarker(own, "TH01", 0, 160, 200);
  RuleMarker(own, "vwa", 1, 150, 200);
  RuleMarker(own, "Private", 1, 300, 320);
  // Walks the panel's own markers: TH01 finds its template despite another dye, "vwa" takes the
  // first template's "VWA" over the second's "vWA", and "Private" has no template and adds
  // nothing.
  const std::vector<ClLocus*> pre = TemplatePreselection(own, templates);
  EXPECT_EQ(pre, (std::vector<ClLocus*>{th01, firstVwa})) << "panel order, first template in library order, any dye";

  // TH01 was preselected but is no longer chosen, so it is removed; FGA is newly chosen, so it is
  // inserted; VWA is in both lists and stays untouched.
  const St_AddMarkerPlan plan = PlanAddMarkers(pre, {firstVwa, fga});
  EXPECT_EQ(plan.remove, std::vector<ClLocus*>{th01});
  EXPECT_EQ(plan.insert, std::vector<ClLocus*>{fga});
  // secondVwa is a different object from the preselected firstVwa, so comparing pointers would
  // wrongly plan one removal and one insertion.
  const St_AddMarkerPlan same = PlanAddMarkers(pre, {secondVwa, th01});
  EXPECT_TRUE(same.remove.empty()) << "names compared upper-cased";
  EXPECT_TRUE(same.insert.empty());
}

TEST(PanelManagerRules, IntensityReachesEveryMarkerAndReportsTheChanged) {
  ClPanel panel;
  ClLocus* a = RuleMarker(panel, "A", 0, 100, 120);
  ClLocus* b = RuleMarker(panel, "B", 0, 130, 150);
  // B already holds the values about to be applied, so only A may be reported as changed.
  b->MinIntensity = 200;
  b->MaxIntensity = 30000;
  a->MinIntensity = 100;
  a->MaxIntensity = 32760;
  EXPECT_EQ(ApplyMarkerIntensity(panel, 200, 30000), std::vector<ClLocus*>{a});
  EXPECT_EQ(a->MinIntensity, 200);
  EXPECT_EQ(a->MaxIntensity, 30000);
  EXPECT_TRUE(ApplyMarkerIntensity(panel, 200, 30000).empty());
}

// Keeps each caption and page instead of displaying them, so the test can count and search them.
class RecordingHelp : public ClHelpPresenter {
 public:
  void ShowPage(const std::string& caption, const std::string& page) override { pages.push_back({caption, page}); }
  std::vector<std::pair<std::string, std::string>> pages;
};

TEST(PanelManagerRules, HelpEntries) {
  const auto& entries = PanelEditorHelpEntries();
  std::vector<int> separators;
  for (int i = 0; i < kPanelEditorHelpCount; ++i)
    if (!*entries[size_t(i)].title) separators.push_back(i);
  EXPECT_EQ(separators, (std::vector<int>{3, 7, 10, 15, 19}));
  EXPECT_STREQ(entries[0].title, "Zoom In");
  EXPECT_STREQ(entries[13].title, "Edit a Marker");
  EXPECT_STREQ(entries[21].title, "Multiple Select Samples");

  RecordingHelp help;
  // The recorder is a local object, so the previous presenter is kept to replace it before the
  // recorder goes out of scope.
  ClHelpPresenter* before = SetHelpPresenter(&help);
  ShowPanelEditorHelp(3);
  ShowPanelEditorHelp(22);
  ShowPanelEditorHelp(-1);
  EXPECT_TRUE(help.pages.empty()) << "separators and tags out of range show nothing";
  ShowPanelEditorHelp(20);
  ASSERT_EQ(help.pages.size(), 1u);
  EXPECT_EQ(help.pages[0].first, "Panel Editor Action Help");
  EXPECT_NE(help.pages[0].second.find("Browse Sample"), std::string::npos);
  EXPECT_NE(help.pages[0].second.find("<font color='red'>Up/Down arrow keys</font>"), std::string::npos) << "markup as it stands";
  ShowAllPanelEditorHelp();
  // One more page, not one per entry: all the help arrives together.
  ASSERT_EQ(help.pages.size(), 2u);
  // Separators are skipped because searching for an empty title succeeds in any text and would
  // prove nothing.
  for (const auto& e : entries)
    if (*e.title) {
      EXPECT_NE(help.pages[1].second.find(e.title), std::string::npos) << e.title;
    }
  SetHelpPresenter(before);
}

}  // namespace
