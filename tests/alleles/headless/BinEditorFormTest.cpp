// BinEditorFormTest.cpp: the "Allele Editor": which markers an edit and an insertion offer, the
// limits, the seven OK checks in order, and what OK does to the panel.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "alleles/headless/BinEditorForm.h"
#include "alleles/headless/EditorPanelFixture.h"
#include "core/UserMessages.h"

namespace {

using editorfixture::EditorPanel;

// Runs the bin form without a dialog, against a panel where markers A and B share dye 0 and C is
// alone in its dye. load, forEdit and forInsert fill a form with texts, offered markers and size
// limits; validate checks it against the panel; applyEdit or applyInsert then changes the panel.
// The tests that apply a form first require validate to pass, which is the order the form is meant
// to be used in. A limit of -1 means there is none on that side.
TEST(BinEditorForm, LoadOffersTheGivenMarkers) {
  struct Case {
    const char* name;
    const char *m1, *m2;
    bool m1Enabled, m2Enabled, newEnabled, newNameEnabled;
    int choice;
  } cases[] = {
      {"two markers", "A", "B", true, true, true, false, BinEditorForm::ChoiceMarker1},
      {"one marker twice: that marker only", "A", "A", true, false, false, false, BinEditorForm::ChoiceMarker1},
      {"marker 2 only", nullptr, "B", false, true, true, false, BinEditorForm::ChoiceMarker2},
      {"marker 1 only", "A", nullptr, true, false, true, false, BinEditorForm::ChoiceMarker1},
      {"none: a new marker", nullptr, nullptr, false, false, true, true, BinEditorForm::ChoiceNew},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    BinEditorForm f;
    f.load(104.25f, 0.5f, 0.75f, -1, -1, k.m1, k.m2, "104", "c");
    // 104.25 is exact in binary, so this is a true tie and it must go up. Plain printf formatting
    // with one decimal usually rounds such a tie to the even digit and would give 104.2.
    EXPECT_EQ(f.size, "104.3");
    EXPECT_EQ(f.left, "0.5");
    EXPECT_EQ(f.right, "0.8");
    EXPECT_EQ(f.allele, "104");
    EXPECT_EQ(f.comments, "c");
    EXPECT_EQ(f.newMarker, "NONAME");
    EXPECT_EQ(f.marker1Enabled, k.m1Enabled);
    EXPECT_EQ(f.marker2Enabled, k.m2Enabled);
    EXPECT_EQ(f.newEnabled, k.newEnabled);
    EXPECT_EQ(f.newMarkerEnabled, k.newNameEnabled);
    EXPECT_EQ(f.choice, k.choice);
    // No control was chosen, which has to read as 0.
    EXPECT_EQ(f.controlValue(), 0);
  }
  // The new marker's name is editable exactly while "New" is checked.
  BinEditorForm f;
  // The allele and the comments may be null, as may either marker name in the table above.
  f.load(104, 0.5f, 0.5f, -1, -1, "A", "B", nullptr, nullptr);
  // Going through choose matters, because it also switches the name field on or off; chosenMarker
  // then returns the typed name instead of an offered one.
  f.choose(BinEditorForm::ChoiceNew);
  EXPECT_TRUE(f.newMarkerEnabled);
  EXPECT_EQ(f.chosenMarker(), "NONAME");
  f.choose(BinEditorForm::ChoiceMarker2);
  EXPECT_FALSE(f.newMarkerEnabled);
  EXPECT_EQ(f.chosenMarker(), "B");
}

TEST(BinEditorForm, AnEditOffersTheNeighbourMarkerAtTheEndsOfItsMarker) {
  EditorPanel p;
  // Set before any form is made, so that the last check of this test can see the value carried
  // over from the bin.
  p.A->GetAt(1)->Control = -1;
  // A second marker equal to the first means there is no neighbour to offer, and "New" is then
  // disabled too. In this table -1 leaves a limit out of the check against a fixed number; it is
  // still compared with the panel's own answer. The middle bin shows the rule: the previous bin
  // ends at 100.5 and the next one begins at 107.5.
  struct Case {
    const char* name;
    St_Allele* bin;
    const char* marker2;  // marker 1 is always the bin's own
    bool newEnabled;
    float lower, upper;
  } cases[] = {
      {"a middle bin: its own marker only", p.A->GetAt(1), "A", false, 100.5f, 107.5f},
      {"the first bin of the second marker: also the first", p.B->GetAt(0), "A", true, -1, 123.5f},
      {"the last bin of the first marker: also the second", p.A->GetAt(2), "B", true, 104.5f, -1},
      {"the first bin of the first marker", p.A->GetAt(0), "A", false, -1, 103.5f},
      {"the last bin of the last marker", p.B->GetAt(2), "B", false, 124.5f, -1},
      {"the only marker of its dye", p.C->GetAt(0), "C", false, -1, -1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const BinEditorForm f = BinEditorForm::forEdit(p.panel, *k.bin);
    EXPECT_EQ(f.marker1, k.bin->owner->MarkerTitle);
    EXPECT_EQ(f.marker2, k.marker2);
    EXPECT_EQ(f.newEnabled, k.newEnabled);
    EXPECT_EQ(f.choice, BinEditorForm::ChoiceMarker1);
    EXPECT_EQ(f.allele, k.bin->Label);
    // Limits reach the neighbouring bins' edges; at a marker's end the neighbouring marker
    // (the panel's rule), checked loosely here as it depends on the boundary margin.
    float lower = 0, upper = 0;
    p.panel.GetAlleleNeighborLimits(k.bin, lower, upper);
    EXPECT_FLOAT_EQ(f.lowerLimit, lower);
    EXPECT_FLOAT_EQ(f.upperLimit, upper);
    if (k.lower > 0) {
      EXPECT_FLOAT_EQ(f.lowerLimit, k.lower);
    }
    if (k.upper > 0) {
      EXPECT_FLOAT_EQ(f.upperLimit, k.upper);
    }
  }
  EXPECT_EQ(BinEditorForm::forEdit(p.panel, *p.A->GetAt(1)).controlValue(), -1);
}

TEST(BinEditorForm, AnInsertionOffersTheMarkersAroundTheSize) {
  EditorPanel p;
  float aLow = 0, aUp = 0, bLow = 0, bUp = 0;
  p.A->GetBoundaries(aLow, aUp);
  p.B->GetBoundaries(bLow, bUp);
  // The rows between the markers use sizes just past aUp and just before bLow, which makes sense
  // only with a gap between the two.
  ASSERT_LT(aUp, bLow);
  // Inside a marker both offers are that marker and the limits are its boundaries. Between two
  // markers the limits are the boundaries that face each other, and the nearer marker is
  // preselected. Beyond the last marker on a side, that side has an empty name and no limit. A
  // null label is not checked, since the size then depends on the computed boundaries.
  struct Case {
    const char* name;
    float size;
    int dye;
    const char *m1, *m2;
    int choice;
    float lower, upper;
    const char* label;
  } cases[] = {
      {"inside a marker", 105.0f, 0, "A", "A", BinEditorForm::ChoiceMarker1, aLow, aUp, "105"},
      {"between, nearer the first", aUp + 1, 0, "A", "B", BinEditorForm::ChoiceMarker1, aUp, bLow, nullptr},
      {"between, nearer the second", bLow - 1, 0, "A", "B", BinEditorForm::ChoiceMarker2, aUp, bLow, nullptr},
      {"below every marker", 90.0f, 0, "", "A", BinEditorForm::ChoiceMarker2, -1, aLow, "90"},
      {"above every marker", 150.4f, 0, "B", "", BinEditorForm::ChoiceMarker1, bUp, -1, "150"},
      {"a half rounds the label up", 150.5f, 0, "B", "", BinEditorForm::ChoiceMarker1, bUp, -1, "151"},
      {"a dye without markers", 150.0f, 3, "", "", BinEditorForm::ChoiceNew, -1, -1, "150"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const BinEditorForm f = BinEditorForm::forInsert(p.panel, k.size, 0.5f, 0.5f, k.dye);
    EXPECT_EQ(f.marker1, k.m1);
    EXPECT_EQ(f.marker2, k.m2);
    // An empty name stands for "no marker on this side". The table uses "" and not null because
    // the first character is read here.
    EXPECT_EQ(f.marker1Enabled, *k.m1 != 0);
    EXPECT_EQ(f.choice, k.choice);
    EXPECT_FLOAT_EQ(f.lowerLimit, k.lower);
    EXPECT_FLOAT_EQ(f.upperLimit, k.upper);
    if (k.label) {
      EXPECT_EQ(f.allele, k.label);
    }
    EXPECT_EQ(f.comments, "");
  }
}

TEST(BinEditorForm, TheSevenChecksInTheirOrder) {
  EditorPanel p;
  // A bin at 104 between neighbours whose edges are 100.5 and 107.5.
  auto form = [] {
    BinEditorForm f;
    // With these numbers the bin covers 103.5 to 104.5, well inside its limits, so a row fails
    // only through its own change.
    f.load(104, 0.5f, 0.5f, 100.5f, 107.5f, "A", "B", "104", nullptr);
    return f;
  };
  // Many rows break a later field as well, so that the reported one proves the order: the new
  // marker's name, then size, left and right as numbers, the size within its limits, negative
  // left, negative right, the left border, and last the right border. "Negative right", for
  // example, also has a left width of 9 that would run over the previous bin, yet the sign is
  // reported.
  struct Case {
    const char* name;
    std::function<void(BinEditorForm&)> change;
    const char* text;  // null: passes
    int field;
  };
  // The border rows work from size 104: a left width of 3.6 reaches 100.4, below 100.5, and a
  // right width of 3.6 reaches 107.6, above 107.5. A width of 3.5 just touches both edges and is
  // allowed. With both limits at -1, size 1 and a right width of 99 pass.
  const Case cases[] = {
      {"a good bin", [](BinEditorForm&) {}, nullptr, 0},
      {"a new marker named like one of the panel", [](BinEditorForm& f) { f.choose(2), f.newMarker = "B"; },
       "Marker 'B' already exists!", BinEditorForm::FieldNewMarker},
      // Names are unique without regard to case in a panel, so a case-only difference is refused.
      {"a new marker differing in case only", [](BinEditorForm& f) { f.choose(2), f.newMarker = "c"; },
       "Marker 'c' already exists!", BinEditorForm::FieldNewMarker},
      {"a new marker of a new name", [](BinEditorForm& f) { f.choose(2), f.newMarker = "D"; }, nullptr, 0},
      {"the name is checked before the numbers", [](BinEditorForm& f) { f.choose(2), f.newMarker = "A", f.size = "x"; },
       "Marker 'A' already exists!", BinEditorForm::FieldNewMarker},
      {"size no number", [](BinEditorForm& f) { f.size = "10q", f.left = "x"; }, "Please input a float number",
       BinEditorForm::FieldSize},
      {"left no number", [](BinEditorForm& f) { f.left = "", f.right = "x"; }, "Please input a float number",
       BinEditorForm::FieldLeft},
      {"right no number", [](BinEditorForm& f) { f.right = "0,5"; }, "Please input a float number",
       BinEditorForm::FieldRight},
      {"size below the lower limit", [](BinEditorForm& f) { f.size = "100.4", f.left = "-1"; },
       "The allele size should be within its neighbor alleles!", BinEditorForm::FieldSize},
      {"size above the upper limit", [](BinEditorForm& f) { f.size = "107.6"; },
       "The allele size should be within its neighbor alleles!", BinEditorForm::FieldSize},
      {"negative left", [](BinEditorForm& f) { f.left = "-0.1", f.right = "-1"; },
       "Please input a positive float number!", BinEditorForm::FieldLeft},
      {"negative right", [](BinEditorForm& f) { f.right = "-0.1", f.left = "9"; },
       "Please input a positive float number!", BinEditorForm::FieldRight},
      {"left over the previous bin", [](BinEditorForm& f) { f.left = "3.6", f.right = "9"; },
       "The left border is conflicted with the neighboring bin!", BinEditorForm::FieldLeft},
      {"right over the next bin", [](BinEditorForm& f) { f.right = "3.6"; },
       "The right border is conflicted with the neighboring bin!", BinEditorForm::FieldRight},
      {"right up to the next bin's edge", [](BinEditorForm& f) { f.right = "3.5", f.left = "3.5"; }, nullptr, 0},
      {"no limits", [](BinEditorForm& f) { f.lowerLimit = f.upperLimit = -1, f.size = "1", f.right = "99"; },
       nullptr, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Each row gets a new form, so one row's change cannot leak into the next.
    BinEditorForm f = form();
    k.change(f);
    const auto error = f.validate(&p.panel);
    ASSERT_EQ(error.has_value(), k.text != nullptr);
    if (!error) continue;
    EXPECT_EQ(error->text, k.text);
    EXPECT_EQ(error->caption, "Error");
    EXPECT_EQ(error->flags, MsgBox::kOk | MsgBox::kIconWarning);
    EXPECT_EQ(error->field, k.field);
  }
}

TEST(BinEditorForm, OkOfAnEditFillsAndMovesTheBin) {
  // The bin starts as the first of B's three. Moving it to A turns the counts 3 and 3 into 4 and
  // 2; moving it to a new marker leaves A at 3, takes one from B and raises the number of markers
  // from 3 to 4.
  struct Case {
    const char* name;
    int choice;
    const char* newName;
    const char* wantMarker;
    int aCount, bCount, markers;
  } cases[] = {
      {"stays in its marker", BinEditorForm::ChoiceMarker1, nullptr, "B", 3, 3, 3},
      {"moves to the previous marker", BinEditorForm::ChoiceMarker2, nullptr, "A", 4, 2, 3},
      {"moves to a new marker of its dye", BinEditorForm::ChoiceNew, "NEW", "NEW", 3, 2, 4},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // applyEdit changes the panel, so each row needs its own for the counts to hold.
    EditorPanel p;
    St_Allele* bin = p.B->GetAt(0);
    BinEditorForm f = BinEditorForm::forEdit(p.panel, *bin);
    // 19 characters, more than a label keeps: the first 15 are expected back, up to "e".
    f.allele = "0123456789abcdefXYZ";
    f.size = "119.9";
    f.left = "0.3";
    f.right = "0.4";
    f.comments = "a comment";
    // This is a position in a list of choices, not the stored value: position 2 has to arrive in
    // the bin as Control 1.
    f.controlIndex = 2;
    f.choose(k.choice);
    if (k.newName) f.newMarker = k.newName;
    // validate returns the error if there is one, so false means the form passed. The assertion
    // stops the row before a refused form could be applied.
    ASSERT_FALSE(f.validate(&p.panel));
    // The checks go on with the returned pointer and do not assume that it is the bin passed in.
    St_Allele* after = f.applyEdit(p.panel, bin);
    ASSERT_NE(after, nullptr);
    ASSERT_NE(after->owner, nullptr);
    EXPECT_STREQ(after->owner->MarkerTitle, k.wantMarker);
    EXPECT_EQ(after->owner->DyeIndex, 0);
    EXPECT_STREQ(after->Label, "0123456789abcde");
    EXPECT_FLOAT_EQ(after->Size, 119.9f);
    EXPECT_FLOAT_EQ(after->DefSize, 119.9f);
    EXPECT_FLOAT_EQ(after->Left_Binning, 0.3f);
    EXPECT_FLOAT_EQ(after->Right_Binning, 0.4f);
    EXPECT_STREQ(after->Comments, "a comment");
    EXPECT_EQ(after->Control, 1);
    EXPECT_EQ(p.panel.Loci.GetCount(), k.markers);
    EXPECT_EQ(p.panel.FindLocus("A", 0)->GetCount(), k.aCount);
    EXPECT_EQ(p.panel.FindLocus("B", 0)->GetCount(), k.bCount);
    // Sorted in: the moved bin is the last of "A".
    ClLocus* owner = after->owner;
    // Compares neighbours, so a new marker with a single bin passes without a comparison.
    for (int i = 1; i < owner->GetCount(); ++i) EXPECT_LE(owner->GetAt(i - 1)->Size, owner->GetAt(i)->Size);
  }
}

TEST(BinEditorForm, OkOfAnInsertionAddsABin) {
  // The wanted index shows that the bin is sorted in, not appended: 106 goes between A's bins at
  // 104 and 108, at index 2, and 115 goes in front of all of B's bins, at index 0.
  struct Case {
    const char* name;
    float size;
    int dye, choice;
    const char* newName;
    const char* wantMarker;
    int wantIndex, markers;
  } cases[] = {
      {"into the marker holding the size", 106.0f, 0, BinEditorForm::ChoiceMarker1, nullptr, "A", 2, 3},
      {"into the next marker", 115.0f, 0, BinEditorForm::ChoiceMarker2, nullptr, "B", 0, 3},
      {"into a new marker of an empty dye", 300.0f, 3, BinEditorForm::ChoiceNew, "Z", "Z", 0, 4},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    EditorPanel p;
    BinEditorForm f = BinEditorForm::forInsert(p.panel, k.size, 0.5f, 0.5f, k.dye);
    // Sets the marker explicitly, whatever forInsert preselected for the size.
    f.choose(k.choice);
    if (k.newName) f.newMarker = k.newName;
    ASSERT_FALSE(f.validate(&p.panel));
    // The dye is given again here, and the owner's dye is checked below because a new marker has
    // to be created in it; for dye 3 there is no marker yet to take it from.
    St_Allele* bin = f.applyInsert(p.panel, k.dye);
    ASSERT_NE(bin, nullptr);
    ClLocus* owner = bin->owner;
    ASSERT_NE(owner, nullptr);
    EXPECT_STREQ(owner->MarkerTitle, k.wantMarker);
    EXPECT_EQ(owner->DyeIndex, k.dye);
    // Matters most for the new marker, which must come out switched on.
    EXPECT_TRUE(owner->Enabled);
    // Compares pointers, so the inserted bin itself must stand at that place, not merely one of
    // the same size.
    EXPECT_EQ(owner->GetAt(k.wantIndex), bin);
    EXPECT_FLOAT_EQ(bin->Size, k.size);
    EXPECT_EQ(p.panel.Loci.GetCount(), k.markers);
  }
}

}  // namespace
