// AlleleEditorFormTest.cpp: the "Edit Allele" label list, its drop-down, the size check and
// what OK writes into the peak.
#include <gtest/gtest.h>

#include <cstring>

#include "alleles/headless/AlleleEditorForm.h"
#include "alleles/headless/EditorPanelFixture.h"
#include "core/UserMessages.h"
#include "panels/ClPanel.h"

namespace {

using editorfixture::AddMarker;
using editorfixture::Peak;

// Loads the form for peaks at different places among the bins and compares the whole label list
// with two indices into it. Both indices count positions in the finished list, so an own label put
// in before a bin shifts that bin by one: with "140.0" first, the nearest bin 150 is at 1 and no
// longer at 0.
TEST(AlleleEditorForm, TheLabelListPutsThePeakAmongItsMarkersBins) {
  ClPanel panel;
  AddMarker(panel, "M", 0, {150, 152, 154});
  ClLocus* lower = AddMarker(panel, "L", 1, {10, 12});
  // Renaming the second bin to lower case lets the "X12" case show two things: names are compared
  // without regard to case, and the list keeps the bin's own spelling.
  std::strcpy(lower->GetAt(1)->Label, "x12");
  struct Case {
    const char* name;
    St_AllelePeak peak;
    ClPanel* panel;
    std::vector<std::string> labels;
    // The nearest index is -1 where the list holds nothing but the peak's own label. A caller must
    // test for that before using it as an index.
    int selected, nearest;
  };
  const Case cases[] = {
      // 151.3 lies between 150 (1.3 bp) and 152 (0.7 bp): listed between them, 152 nearest.
      {"151.3 without an allele", Peak("M", "", 151.3f), &panel, {"150", "151.3", "152", "154"}, 1, 2},
      {"a peak above every bin comes last", Peak("M", "", 160.0f), &panel, {"150", "152", "154", "160.0"}, 3, 2},
      {"a peak below every bin comes first", Peak("M", "", 140.0f), &panel, {"140.0", "150", "152", "154"}, 0, 1},
      {"the allele name picks its bin, whatever its case", Peak("L", "X12", 11.2f), &panel, {"10", "x12"}, 1, 1},
      {"the marker is found whatever its case", Peak("m", "152", 152.2f), &panel, {"150", "152", "154"}, 1, 1},
      {"no panel: the own label alone", Peak("M", "152", 152.2f), nullptr, {"152"}, 0, -1},
      {"a marker the panel lacks", Peak("Q", "7", 152.2f), &panel, {"7"}, 0, -1},
      {"no marker", Peak("", "", 99.96f), &panel, {"100.0"}, 0, -1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const AlleleEditorForm f = AlleleEditorForm::load(k.peak, k.panel, false);
    EXPECT_EQ(f.labels, k.labels);
    EXPECT_EQ(f.selected, k.selected);
    // The label text and the selected index are separate fields, so they are checked against each
    // other here.
    EXPECT_EQ(f.label, k.labels[size_t(k.selected)]);
    EXPECT_EQ(f.nearest, k.nearest);
    // The marker keeps the peak's spelling: "m" stays "m" although the panel calls it "M".
    EXPECT_EQ(f.marker, k.peak.MarkerName);
  }
  // Dropping the list down selects the nearest bin.
  AlleleEditorForm f = AlleleEditorForm::load(Peak("M", "", 151.3f), &panel, false);
  EXPECT_EQ(f.size, "151.3");
  f.dropDown();
  EXPECT_EQ(f.selected, 2);
  EXPECT_EQ(f.label, "152");
  // Without bins nothing is nearest and the drop-down changes nothing.
  AlleleEditorForm alone = AlleleEditorForm::load(Peak("", "", 99.0f), nullptr, false);
  alone.dropDown();
  EXPECT_EQ(alone.label, "99.0");
}

// The box is checked for an insertion or for a peak with a marker, but the user can change it only
// when there is a marker and nothing is being inserted. A null panel will do, since only the
// marker name and the insert flag decide.
TEST(AlleleEditorForm, TheConfirmBox) {
  struct Case {
    const char* name;
    const char* marker;
    bool insert, checked, enabled;
  } cases[] = {
      {"a called peak", "M", false, true, true},
      {"a peak without marker", "", false, false, false},
      {"an insertion", "M", true, true, false},
      {"an insertion without marker", "", true, true, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const AlleleEditorForm f = AlleleEditorForm::load(Peak(k.marker, "", 151.3f), nullptr, k.insert);
    EXPECT_EQ(f.confirm, k.checked);
    EXPECT_EQ(f.confirmEnabled, k.enabled);
  }
}

// The text has to read as a number from end to end. Blanks around it and a minus sign pass; an
// empty text, a letter among the digits and a decimal comma do not.
TEST(AlleleEditorForm, TheSizeMustBeANumber) {
  struct Case {
    const char* size;
    bool ok;
  } cases[] = {{"151.3", true}, {" 152 ", true}, {"-3", true}, {"", false}, {"15l.3", false}, {"151,3", false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.size);
    AlleleEditorForm f;
    f.size = k.size;
    const auto error = AlleleEditorForm::validate(f);
    // An empty result means the form is valid, hence the negation.
    ASSERT_EQ(!error, k.ok);
    if (error) {
      EXPECT_EQ(error->text, "Please input a float number for 'Size'");
      EXPECT_EQ(error->caption, "Error");
      EXPECT_EQ(error->flags, MsgBox::kOk | MsgBox::kIconWarning);
      EXPECT_EQ(error->field, AlleleEditorForm::FieldSize);
    }
  }
}

TEST(AlleleEditorForm, StoreSetsLabelSizeTenthsAndOnlyEverConfirms) {
  struct Case {
    const char* name;
    const char* label;
    const char* size;
    bool confirm, wasConfirmed;
    float wantSize;
    // Size times ten, rounded to a whole number: 152.04 becomes 1520, while 152.05 becomes 1521.
    int wantTenths;
    bool wantConfirmed;
  } cases[] = {
      // The tenths follow a new size: sorting and bin matching read them.
      {"a size edit moves the tenths", "152", "152.04", false, false, 152.04f, 1520, false},
      {"halves round up", "152", "152.05", false, false, 152.05f, 1521, false},
      {"confirmed on OK", "150", "151.3", true, false, 151.3f, 1513, true},
      {"an unchecked box keeps a confirmation", "150", "151.3", false, true, 151.3f, 1513, true},
      {"a long label is cut to its field", "abcdefghijklmnopqrstuvwxyz0123456789", "151.3", false, false, 151.3f, 1513,
       false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    St_AllelePeak p = Peak("M", "", 151.3f);
    // Confirmed through the method and not by the bare flag, because the last check also wants the
    // "<Confirmed>" mark in the comment.
    if (k.wasConfirmed) p.SetConfirmed(true);
    AlleleEditorForm f;
    f.label = k.label;
    f.size = k.size;
    f.confirm = k.confirm;
    AlleleEditorForm::store(f, p);
    // At most 31 characters are kept, so the label of 36 ends in "z01234".
    EXPECT_EQ(std::string(p.AlleleName), std::string(k.label).substr(0, 31));
    EXPECT_FLOAT_EQ(p.Size, k.wantSize);
    EXPECT_EQ(p.SizeTenths, k.wantTenths);
    EXPECT_EQ(p.Confirmed, k.wantConfirmed);
    // The flag and the mark in the comment must agree, whichever way the peak was confirmed.
    EXPECT_EQ(std::strstr(p.Comment, "<Confirmed>") != nullptr, k.wantConfirmed);
  }
}

}  // namespace
