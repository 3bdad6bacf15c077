// NavigatorNodeStyleTest.cpp: node texts, bold ladders and own sub-panels, the ladder colour,
// group numbers and the sort comparison of the navigator tree.
#include "charts/headless/NavigatorNodeStyle.h"

#include <gtest/gtest.h>

#include <functional>

#include "model/ClSample.h"
#include "model/ClTreeItem.h"
#include "panels/ClPanel.h"
#include "ui/core/color.h"

namespace {

// Checks how a tree item becomes a node's look: bold, text colour and group text from its sample,
// the node text from label and caption, and the order of two texts. The sample table builds one
// sample and one item per row, lets the row's setup change the sample, and compares all three
// style parts, so a setup that touches a part it should not is caught too. Bold and colour come
// from separate facts and can appear together or alone. The remaining tests need no sample.
TEST(NavigatorNodeStyle, SampleNodes) {
  ClPanel ownPanel;
  // This key equals the file name at the end of the path given to each sample below,
  // /runs/ladder.fsa, and that makes the node bold. The other panel's key differs, so being on a
  // sub-panel is not enough.
  ownPanel.SubPanelKey = "ladder.fsa";
  ClPanel otherPanel;
  otherPanel.SubPanelKey = "other.fsa";
  struct Row {
    const char* name;
    std::function<void(ClSample&)> setup;
    bool selected;
    bool grouping;
    bool bold;
    std::optional<uint32_t> color;
    const char* groupText;
  } rows[] = {
      {"a plain sample", [](ClSample&) {}, false, false, false, std::nullopt, ""},
      {"the project's ladder", [](ClSample& s) { s.LadderSample = &s; }, false, false, true, std::nullopt, ""},
      {"a sample of a project with a ladder", [](ClSample& s) { s.LadderSample = GetBlankSample(); }, false, false, false,
       std::nullopt, ""},
      {"on its own sub-panel", [&](ClSample& s) { s.Panel = &ownPanel; }, false, false, true, std::nullopt, ""},
      {"on another sample's sub-panel", [&](ClSample& s) { s.Panel = &otherPanel; }, false, false, false, std::nullopt,
       ""},
      {"an allelic ladder", [](ClSample& s) { s.SizingState.AllelicLadder = 1; }, false, false, false, ui::tc::clBlue,
       ""},
      {"an allelic ladder selected", [](ClSample& s) { s.SizingState.AllelicLadder = 1; }, true, false, false,
       ui::tc::clYellow, ""},
      {"the project's ladder selected",
       [](ClSample& s) {
         // A sample whose ladder pointer leads to itself is the project's ladder and is bold. The
         // allelic flag alone decides the colour, blue normally and yellow when selected, so this
         // row expects both effects at once.
         s.LadderSample = &s;
         s.SizingState.AllelicLadder = 1;
       },
       true, false, true, ui::tc::clYellow, ""},
      {"a group number", [](ClSample& s) { s.GroupInfo.group = 2; }, false, true, false, std::nullopt, " 3"},
      {"a two-digit group number", [](ClSample& s) { s.GroupInfo.group = 11; }, false, true, false, std::nullopt, "12"},
      {"group 0 is shown as 1", [](ClSample& s) { s.GroupInfo.group = 0; }, false, true, false, std::nullopt, " 1"},
      {"no group", [](ClSample&) {}, false, true, false, std::nullopt, ""},
      {"a group without grouping", [](ClSample& s) { s.GroupInfo.group = 2; }, false, false, false, std::nullopt, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ClSample sample;
    sample.FilePath = "/runs/ladder.fsa";
    // Setup runs on the very object the item will point to, since some rows store the sample's own
    // address in it and a copy made afterwards would no longer point to itself.
    row.setup(sample);
    ClTreeItem item;
    item.Level = 2;
    item.Data = &sample;
    // Group texts are the stored number plus one, padded to two characters: 2 gives " 3" and 11
    // gives "12". An untouched sample gives no text, so its initial group is not 0, which would
    // read " 1".
    const St_NavigatorNodeStyle style = NavigatorNodeStyle(item, row.selected, row.grouping);
    EXPECT_EQ(style.Bold, row.bold);
    EXPECT_EQ(style.TextColor, row.color);
    EXPECT_EQ(style.GroupText, row.groupText);
  }
  // Only sample nodes are styled.
  ClTreeItem branch;
  // Selection and grouping are both switched on here, so it is the level alone that keeps the
  // branch plain.
  branch.Level = 1;
  EXPECT_FALSE(NavigatorNodeStyle(branch, true, true).Bold);
  EXPECT_EQ(NavigatorNodeStyle(branch, true, true).GroupText, "");
}

TEST(NavigatorNodeStyle, NodeTextIsLabelThenCaption) {
  ClTreeItem item;
  item.Caption = "Identifiler_LADDER.fsa";
  EXPECT_EQ(NavigatorNodeText(item), "Identifiler_LADDER.fsa");
  // The label goes in front exactly as it stands; the space after the colon belongs to the label
  // and is not added when joining.
  item.Label = "LD: ";
  EXPECT_EQ(NavigatorNodeText(item), "LD: Identifiler_LADDER.fsa");
}

TEST(NavigatorNodeStyle, SortComparison) {
  struct Row {
    const char* name;
    const char* a;
    const char* b;
    int ascending;  // sign of the ascending result
  } rows[] = {
      {"alphabetical", "apple.fsa", "banana.fsa", -1},
      {"case does not come first", "B01.fsa", "a02.fsa", 1},
      {"lower case first on a tie", "a01.fsa", "A01.fsa", -1},
      {"a prefix first", "A01", "A01.fsa", -1},
      {"equal", "A01.fsa", "A01.fsa", 0},
      {"digits before letters", "1.fsa", "a.fsa", -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Reduces a result to -1, 0 or 1, so that the test depends on the sign only and not on the
    // size of the number returned.
    auto sign = [](int v) { return (v > 0) - (v < 0); };
    // Case is ignored first and only breaks ties: B01 comes after a02 although a plain byte
    // comparison would put capitals first, and a01 comes before A01.
    EXPECT_EQ(sign(CompareNodeTexts(row.a, row.b, true)), row.ascending);
    EXPECT_EQ(sign(CompareNodeTexts(row.a, row.b, false)), -row.ascending);
    // Swapping the texts must flip the sign just as descending order does; a sort needs this to
    // get a consistent order. For equal texts all three results are 0.
    EXPECT_EQ(sign(CompareNodeTexts(row.b, row.a, true)), -row.ascending);
  }
}

}  // namespace
