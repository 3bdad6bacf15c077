// MergeWindowRulesTest.cpp: the merge window's tree pictures, dye choice and cycle, and the path
// of a renamed sample.
#include <gtest/gtest.h>

#include "compare/CompareModel.h"
#include "compare/headless/MergeWindowRules.h"

using namespace cmptest;

// The cases sit on the edges of the quality bands: 92 and up gives 11, 85 to 91 gives 13, below 85
// gives 15, and -1, meaning no score, gives 9. A shown sample takes the next number, so 85 shown
// is 14. Disabling overrides both inputs: quality 95 gives 7, shown or not.
TEST(MergeWindowRules, TreeImageBySizingQuality) {
  struct Case {
    const char* what;
    int quality;
    bool disabled, shown;
    int image;
  };
  const std::vector<Case> cases = {
      {"no score", -1, false, false, 9},   {"no score, shown", -1, false, true, 10},
      {"92", 92, false, false, 11},        {"92, shown", 92, false, true, 12},
      {"91", 91, false, false, 13},        {"85, shown", 85, false, true, 14},
      {"84", 84, false, false, 15},        {"0, shown", 0, false, true, 16},
      {"disabled", 95, true, false, 7},    {"disabled, shown", 95, true, true, 7},
  };
  for (const Case& k : cases) {
    // A new sample for each case keeps one case's Disable from reaching the next.
    ClSample s;
    s.SizingState.Quality = k.quality;
    if (k.disabled) Disable(s);
    EXPECT_EQ(MergeTreeImage(s, k.shown), k.image) << k.what;
  }
}

// A project node is recognised by its ending alone, kvf or kfp in either letter case, but there
// must be a name before the dot: ".kvf" and "kvf" are both refused.
TEST(MergeWindowRules, ProjectNodeTexts) {
  struct Case {
    std::string text;
    bool project;
  };
  for (const Case& k : std::vector<Case>{{"run1.KVF", true},
                                         {"run1.kvf", true},
                                         {"run1.Kfp", true},
                                         {".kvf", false},
                                         {"A01.fsa", false},
                                         {"kvf", false}})
    EXPECT_EQ(IsMergeProjectNodeText(k.text), k.project) << k.text;
}

// A single chosen dye d gives image 18 + d, so dye 3 gives 21. None or several give 17. The cycle
// moves a single dye to the next and wraps after the last of n; from none or several it starts
// again at dye 0 alone.
TEST(MergeWindowRules, DyeChoiceImageAndCycle) {
  struct Case {
    const char* what;
    std::vector<bool> chosen;
    int image;
    std::vector<bool> afterCycle;
  };
  const std::vector<Case> cases = {
      {"none chosen", {false, false, false, false, false}, 17, {true, false, false, false, false}},
      {"dye 1 alone goes to 2", {false, true, false, false, false}, 19, {false, false, true, false, false}},
      {"the last dye alone goes back to 0", {false, false, false, false, true}, 22, {true, false, false, false, false}},
      {"several chosen", {true, false, true, false, false}, 17, {true, false, false, false, false}},
      {"four dyes, dye 3 alone", {false, false, false, true}, 21, {true, false, false, false}},
  };
  for (const Case& k : cases) {
    bool flags[kMergeDyeFlags] = {};
    const int n = static_cast<int>(k.chosen.size());
    // Copied one by one because std::vector<bool> packs its values and offers no bool array to
    // pass on. n must not exceed kMergeDyeFlags.
    for (int d = 0; d < n; ++d) flags[d] = k.chosen[d];
    // The image is checked first, because CycleDyeChoice changes the flags in place.
    EXPECT_EQ(DyeButtonImage(flags, n), k.image) << k.what;
    CycleDyeChoice(flags, n);
    for (int d = 0; d < n; ++d) EXPECT_EQ(flags[d], k.afterCycle[d]) << k.what << ", dye " << d;
  }
  // A full turn over five dyes.
  bool flags[kMergeDyeFlags] = {};
  std::vector<int> seen;
  // Six steps for five dyes: the first goes from no choice to dye 0, and the other five make the
  // full turn back to it.
  for (int k = 0; k < 6; ++k) {
    CycleDyeChoice(flags, 5);
    seen.push_back(SoleChosenDye(flags, 5));
  }
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4, 0}));
}

// The matrix's first dimension is the dye count. Samples that disagree give no value, and so does
// an empty list, so a caller has to handle nullopt rather than expect 0.
TEST(MergeWindowRules, CommonDyeCount) {
  ClSample four, fourToo, five;
  four.RawData.Data.GetMatrix()->Resize(4, 10);
  fourToo.RawData.Data.GetMatrix()->Resize(4, 10);
  five.RawData.Data.GetMatrix()->Resize(5, 10);
  EXPECT_EQ(CommonDyeCount({&four, &fourToo}), 4);
  EXPECT_EQ(CommonDyeCount({&four, &five}), std::nullopt);
  EXPECT_EQ(CommonDyeCount({}), std::nullopt);
}

// The result is the new name plus the old extension, with no folder. Only the last extension
// survives, so "b.v2.ab1" gives "S2.ab1", and the dot in "/runs.d/noext" is not taken for one.
TEST(MergeWindowRules, RenamedSamplePath) {
  struct Case {
    std::string oldPath, name, path;
  };
  for (const Case& k : std::vector<Case>{{"/runs/plate1/a.fsa", "S1", "S1.fsa"},
                                         {"C:\\runs\\b.v2.ab1", "S2", "S2.ab1"},
                                         {"D:c.hid", "S3", "S3.hid"},
                                         {"/runs/noext", "S4", "S4"},
                                         {"/runs.d/noext", "S5", "S5"}})
    EXPECT_EQ(RenamedSamplePath(k.oldPath, k.name), k.path) << k.oldPath;
}
