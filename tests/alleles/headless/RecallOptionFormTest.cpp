// RecallOptionFormTest.cpp: the recall options dialog's rules without widgets: caption, lists,
// enabling per mode and scope, loading and storing the call and marker options.
#include <gtest/gtest.h>

#include <string>

#include "AlleleSceneFixture.h"
#include "alleles/headless/RecallOptionForm.h"
#include "core/TextUtils.h"
#include "model/St_ProjectSettings.h"
#include "panels/ClPanelManager.h"

using alleletest::AddMarker;

namespace {

// The settings copy holds panel "Kit A" (D1 blue, D2 green); the standard library holds
// "Kit B" and "Kit A" (in that order).
class RecallForm : public ::testing::Test {
 protected:
  void SetUp() override {
    // Kit B goes in before Kit A, and the panel list tests depend on that order. The library's Kit
    // A has one marker while the settings copy has two, so a test can tell from the count which of
    // them it sees.
    kitB_ = StandardPanelLibrary.panels.AddNew();
    kitB_->PanelName = "Kit B";
    AddMarker(*kitB_, "B1", 0, {200.0f});
    kitA_ = StandardPanelLibrary.panels.AddNew();
    kitA_->PanelName = "Kit A";
    AddMarker(*kitA_, "D1", 0, {100.0f, 104.0f});
    settings.Panel.PanelName = "Kit A";
    // Both pointers lead to markers of the settings copy, not of the library. They are what the
    // form is expected to put into the option and to write to on OK.
    d1 = AddMarker(settings.Panel, "D1", 0, {100.0f, 104.0f});
    d2 = AddMarker(settings.Panel, "D2", 1, {150.0f});
  }
  // The standard library is shared by all tests in the program, so both kits must come out again
  // or they would show up in the next test's panel list.
  void TearDown() override {
    StandardPanelLibrary.panels.Remove(kitB_);
    StandardPanelLibrary.panels.Remove(kitA_);
  }
  // Writes scope and mode into the option before the form is built, because Init sets up the form
  // from them. Arrange settings and the other option fields before calling this. The form stores
  // into the fixture's own settings and option, so a test reads the results there after StoreOnOk.
  RecallOptionForm Make(int scope, int mode, int dyes = 4) {
    option.scope = uint8_t(scope);
    option.callMode = uint8_t(mode);
    RecallOptionForm f(settings, option, dyes);
    f.Init();
    return f;
  }

  St_ProjectSettings settings;
  St_RecallOption option;
  ClLocus* d1 = nullptr;
  ClLocus* d2 = nullptr;
  ClPanel* kitA_ = nullptr;
  ClPanel* kitB_ = nullptr;
  alleletest::ConfigGuard config_;
};

}  // namespace

TEST_F(RecallForm, RecordDefaults) {
  // A fresh record therefore means all samples, by panel, with no marker preset and every dye on.
  const St_RecallOption o;
  EXPECT_EQ(o.scope, 0);
  EXPECT_EQ(o.callMode, 0);
  EXPECT_EQ(o.marker, nullptr);
  for (bool on : o.dyeOn) EXPECT_TRUE(on);
}

TEST_F(RecallForm, CaptionPerScope) {
  const char* captions[] = {"Recall Allele - All Samples", "Recall Allele - Opened Samples", "Recall Allele - Current Sample"};
  for (int scope = 0; scope < 3; ++scope) EXPECT_EQ(Make(scope, 0).caption, captions[scope]);
}

TEST_F(RecallForm, PanelAndMarkerLists) {
  const RecallOptionForm f = Make(0, 0);
  // Kit A is both the copy's panel and a library panel. It is listed once, directly after NONE,
  // and the rest of the library follows.
  EXPECT_EQ(f.panels, (std::vector<std::string>{"NONE", "Kit A", "Kit B"})) << "the copy's panel once, then the library's others";
  EXPECT_EQ(f.panelIndex, 1);
  EXPECT_EQ(f.markers, (std::vector<std::string>{"D1", "D2"}));
  EXPECT_EQ(f.markerIndex, 0);
  option.marker = d2;
  EXPECT_EQ(Make(0, 0).markerIndex, 1) << "the tool bar's marker is preselected";
  // Without a panel of its own the copy adds no entry, so the library shows in its own order, Kit
  // B before Kit A, and there are no markers to choose from.
  settings.Panel = ClPanel();
  const RecallOptionForm empty = Make(0, 0);
  EXPECT_EQ(empty.panels, (std::vector<std::string>{"NONE", "Kit B", "Kit A"}));
  EXPECT_EQ(empty.panelIndex, 0) << "no panel: NONE";
  EXPECT_TRUE(empty.markers.empty());
  EXPECT_EQ(empty.GetSelectedMarker(), nullptr);
}

TEST_F(RecallForm, EnablingPerModeAndScope) {
  struct Case {
    const char* name;
    int scope, mode;
    // The panel choice is open only for all samples by panel. The dyes follow mode 1 and the
    // marker box mode 2, and the scope changes neither of these in the cases below.
    bool callVisible, markerVisible, panel, dyes, markerBox;
  } cases[] = {
      {"all samples by panel", 0, 0, true, false, true, false, false},
      {"opened samples by panel: no panel choice", 1, 0, true, false, false, false, false},
      {"current sample by panel: no panel choice", 2, 0, true, false, false, false, false},
      {"by dye", 0, 1, true, false, false, true, false},
      {"by marker", 0, 2, false, true, false, false, true},
      {"opened samples by marker", 1, 2, false, true, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RecallOptionForm f = Make(c.scope, c.mode);
    EXPECT_EQ(f.mode, c.mode);
    EXPECT_EQ(f.callOptionsVisible, c.callVisible);
    EXPECT_EQ(f.markerOptionsVisible, c.markerVisible);
    EXPECT_EQ(f.panelEnabled, c.panel);
    EXPECT_EQ(f.dyesEnabled, c.dyes);
    EXPECT_EQ(f.markerBoxEnabled, c.markerBox);
  }
}

TEST_F(RecallForm, CallOptionsLoadClampedAndStore) {
  // Each of these three values lies outside its edit's range: 6000 is above 2000, 1500 above 999
  // and 10 below 50. Loading pulls them to the nearest limit.
  settings.Options.CallAlleleEnd = 6000;
  settings.Options.CallAlleleStart = 1500;
  settings.Options.MinIntensity = 10;
  settings.Options.AutoCallAlleleRange = 0;
  settings.Options.RejectScore = 1.5f;
  settings.Options.ConfirmScore = 7.0f;
  RecallOptionForm f = Make(0, 0);
  EXPECT_EQ(f.alleleEnd, 2000) << "a stored end above 2000 shows 2000";
  EXPECT_EQ(f.alleleStart, 999);
  EXPECT_EQ(f.minIntensity, 50);
  EXPECT_FALSE(f.autoRange);
  EXPECT_TRUE(f.alleleRangeEnabled) << "edits open without the auto range";
  EXPECT_EQ(f.rejectScore, "1.50");
  EXPECT_EQ(f.confirmScore, "7.00");
  // Nothing was edited, yet OK writes back what the form shows, so the clamped values replace the
  // stored ones.
  f.StoreOnOk();
  EXPECT_EQ(settings.Options.CallAlleleEnd, 2000) << "and is stored as 2000";
  EXPECT_EQ(settings.Options.CallAlleleStart, 999);
  EXPECT_EQ(option.callMode, 0);
}

TEST_F(RecallForm, ScoreTextsThatAreNoNumbers) {
  struct Case {
    const char* name;
    const char* reject;
    const char* confirm;
    // The texts are stored in order, reject before confirm, and the first one that is no number
    // ends the storing. With "x" the valid 8 is never reached and confirm stays 7; with "3" and
    // "y" reject is already 3 when confirm fails.
    float rejectAfter, confirmAfter;
  } cases[] = {
      {"both numbers", "2.5", "8", 2.5f, 8.0f},
      {"reject no number: neither stored", "x", "8", 1.0f, 7.0f},
      {"confirm no number: reject stored", "3", "y", 3.0f, 7.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set again for every case, since the OK of the case before has changed them.
    settings.Options.RejectScore = 1.0f;
    settings.Options.ConfirmScore = 7.0f;
    settings.Options.MinIntensity = 500;
    RecallOptionForm f = Make(0, 1);
    f.minIntensity = 600;
    f.rejectScore = c.reject;
    f.confirmScore = c.confirm;
    // A bad score ends the storing quietly, unlike a bad marker text, whose EConvertError leaves
    // StoreOnOk.
    EXPECT_NO_THROW(f.StoreOnOk());
    EXPECT_FLOAT_EQ(settings.Options.RejectScore, c.rejectAfter);
    EXPECT_FLOAT_EQ(settings.Options.ConfirmScore, c.confirmAfter);
    EXPECT_EQ(settings.Options.MinIntensity, 600) << "the spin values before them are stored";
  }
}

TEST_F(RecallForm, SwitchingModesDropsUnsavedEdits) {
  settings.Options.MinIntensity = 500;
  RecallOptionForm f = Make(0, 0);
  f.minIntensity = 900;
  f.rejectScore = "4";
  // Both modes show the same call options, but a mode change loads them from the settings again,
  // so 900 falls back to 500. Only StoreOnOk makes an edit last.
  f.SetMode(St_RecallOption::ByDye);
  f.SetMode(St_RecallOption::ByPanel);
  EXPECT_EQ(f.minIntensity, 500);
  // The test never sets the reject score, so this also relies on the settings' default of 1.
  EXPECT_EQ(f.rejectScore, "1.00");
}

TEST_F(RecallForm, PanelChoiceOnOk) {
  struct Case {
    const char* name;
    std::string entry;
    const char* panelAfter;
    // The count tells the two Kit A panels apart: 2 markers mean the copy was kept, 1 would mean
    // the library's panel had replaced it.
    int markersAfter;
  } cases[] = {
      {"NONE gives an empty panel", "NONE", "", 0},
      {"another library panel", "Kit B", "Kit B", 1},
      {"the copy's own panel stays as it is", "Kit A", "Kit A", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The OK of the case before may have emptied or replaced the panel, so it is built anew each
    // time.
    settings.Panel.Loci.Clear();
    settings.Panel.PanelName = "Kit A";
    AddMarker(settings.Panel, "D1", 0, {100.0f, 104.0f});
    AddMarker(settings.Panel, "D2", 1, {150.0f});
    RecallOptionForm f = Make(0, 0);
    f.SelectPanel(c.entry);
    f.StoreOnOk();
    EXPECT_EQ(settings.Panel.PanelName, c.panelAfter);
    EXPECT_EQ(settings.Panel.Loci.GetCount(), c.markersAfter);
  }
}

TEST_F(RecallForm, DyeButtons) {
  option.dyeOn[1] = false;
  option.dyeOn[3] = false;
  // With three dyes, buttons 0 to 2 are enabled. Buttons 3 and 4 are disabled but still show their
  // stored flags, one off and one on.
  RecallOptionForm f = Make(0, 1, 3);
  const bool enabled[] = {true, true, true, false, false};
  const bool down[] = {true, false, true, false, true};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(f.dyeEnabled[i], enabled[i]);
    EXPECT_EQ(f.dyeDown[i], down[i]);
  }
  // All five buttons are flipped, the disabled ones too. Only 0 to 2 are stored, as off, on, off;
  // flags 3 and 4 keep off and on although their buttons now say the opposite.
  for (bool& d : f.dyeDown) d = !d;
  f.StoreOnOk();
  const bool after[] = {false, true, false, false, true};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(option.dyeOn[i], after[i]) << "dye " << i << ": beyond the count the flags stay";
  EXPECT_EQ(option.callMode, 1);
}

// The form works on D1, the first marker, with bins at 100 and 104. A size in a bin gives that
// bin's label, the right edge included, and a size between bins such as 102 gives dashes. Text
// that is no number, or a negative one, leaves the label alone.
TEST_F(RecallForm, RefLabelOfTheSeriesPeakSize) {
  struct Case {
    const char* name;
    const char* text;
    const char* before;
    const char* after;
  } cases[] = {
      {"inside the first bin", "100.3", "x", "Ref Label: 100"},
      {"on the second bin's right edge", "104.5", "x", "Ref Label: 104"},
      {"outside every bin", "102", "Ref Label: 100", "------"},
      {"no number keeps the text", "abc", "Ref Label: 100", "Ref Label: 100"},
      {"negative keeps the text", "-3", "Ref Label: 100", "Ref Label: 100"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecallOptionForm f = Make(0, 2);
    // The starting label differs from the expected one wherever a change is due, so a handler that
    // did nothing would be noticed.
    f.refLabel = c.before;
    f.peakRecoverSize = c.text;
    f.edtPeakRecoverExit();
    EXPECT_EQ(f.refLabel, c.after);
  }
}

TEST_F(RecallForm, RepeatRule) {
  // The list shows repeats 1 to 6 as entries 0 to 5, so picking entry 1 stores 2. A stored value
  // outside that range has no entry, and OK must leave it as it is instead of writing a number
  // made from an empty selection.
  struct Case {
    const char* name;
    int stored;
    int picked;  // -2: leave the selection as loaded
    int after;
  } cases[] = {
      {"1 shows entry 0 and stays", 1, -2, 1},
      {"6 shows entry 5 and stays", 6, -2, 6},
      {"another entry picked", 4, 1, 2},
      {"7 outside 1..6 kept with nothing selected", 7, -2, 7},
      {"0 outside 1..6 kept with nothing selected", 0, -2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    d1->n_NucleotideRepeats = c.stored;
    RecallOptionForm f = Make(0, 2);
    // For 0 and 7 only the outcome after OK is checked, not the index itself.
    if (c.stored >= 1 && c.stored <= 6) {
      EXPECT_EQ(f.repeatIndex, c.stored - 1);
    }
    if (c.picked != -2) f.repeatIndex = c.picked;
    f.StoreOnOk();
    // The option names no marker when the first case starts, so it is the OK that enters the
    // selected one.
    EXPECT_EQ(option.marker, d1);
    EXPECT_EQ(d1->n_NucleotideRepeats, c.after);
  }
}

TEST_F(RecallForm, MarkerOptionsLoadAndStore) {
  // Two decimals let the loaded size show as 150.25. Storing does not follow this setting and
  // rounds to one decimal.
  FragConfig.DecimalPrecision = 2;
  d2->AdjustPeakHeight = 1;
  d2->AdjustBegin = 150.25f;
  d2->SeriesPeakPercentage = 0.875f;  // 87.5 rounds to even: 88
  d2->DoPlusA = 1;
  // Method 1 is the right peak, so only the right ratio can be edited.
  d2->PlusAMethod = 1;
  d2->PlusALeftRatio = 0.7f;
  d2->PlusARightRatio = 0.65f;
  d2->MinIntensity = 20;
  d2->TwoBpFilter = 0;
  option.marker = d2;
  RecallOptionForm f = Make(0, 2);
  EXPECT_EQ(f.seriesPeakPercent, "88");
  EXPECT_EQ(f.peakRecoverSize, "150.25");
  EXPECT_TRUE(f.peakRecoverEnabled);
  EXPECT_TRUE(f.plusARadioEnabled);
  EXPECT_FALSE(f.leftRatioEnabled);
  EXPECT_TRUE(f.rightRatioEnabled) << "Call Right Peak";
  EXPECT_EQ(f.rightRatio, 65);
  EXPECT_EQ(f.markerMinIntensity, 50) << "clamped as the spin edit does";
  EXPECT_FALSE(f.twoBpEnabled);
  f.peakRecoverSize = "150.25";
  // Percentages are whole numbers in the form and fractions in the marker: 90 is stored as 0.9,
  // and a ratio of 55 as 0.55.
  f.seriesPeakPercent = "90";
  // The left ratio edit is disabled under this method, but its value is stored all the same.
  f.leftRatio = 55;
  f.StoreOnOk();
  EXPECT_EQ(option.marker, d2);
  // 150.25 has an exact binary form, so this is a true tie and the even digit 2 wins over 3.
  EXPECT_FLOAT_EQ(d2->AdjustBegin, 150.2f) << "one decimal, half to even";
  EXPECT_FLOAT_EQ(d2->SeriesPeakPercentage, 0.9f);
  EXPECT_FLOAT_EQ(d2->PlusALeftRatio, 0.55f);
  EXPECT_EQ(d2->MinIntensity, 50);
}

TEST_F(RecallForm, SubOptionEnabling) {
  struct Case {
    const char* name;
    bool plusA;
    // Methods 0 and 1 each open their own ratio, while 2, the highest peak, opens neither. With
    // the filter off everything is closed.
    int method;
    bool radio, left, right;
  } cases[] = {
      {"N+1 off", false, 0, false, false, false},
      {"left peak", true, 0, true, true, false},
      {"right peak", true, 1, true, false, true},
      {"highest peak", true, 2, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecallOptionForm f = Make(0, 2);
    f.plusA = c.plusA;
    f.plusAMethod = c.method;
    // Setting the fields alone does not refresh the enabled flags; the click handler works them
    // out.
    f.chbPlusAFilterClick();
    EXPECT_EQ(f.plusARadioEnabled, c.radio);
    EXPECT_EQ(f.leftRatioEnabled, c.left);
    EXPECT_EQ(f.rightRatioEnabled, c.right);
  }
}

TEST_F(RecallForm, MarkerTextThatIsNoNumberStopsTheOk) {
  RecallOptionForm f = Make(0, 2);
  // Repeat, recover size and ratio are stored in that order. Entry 3 is already in the marker as 4
  // when "abc" throws, and the 10 that would become 0.1 is never reached. Nothing is rolled back,
  // so a caller that catches the error has a partly changed marker.
  f.repeatIndex = 3;
  f.peakRecoverSize = "abc";
  f.leftRatio = 10;
  EXPECT_THROW(f.StoreOnOk(), EConvertError);
  EXPECT_EQ(d1->n_NucleotideRepeats, 4) << "the fields before the failing one are stored";
  EXPECT_NE(d1->PlusALeftRatio, 0.1f) << "the fields after it are not";
}

TEST_F(RecallForm, MarkerModeWithoutMarkers) {
  // With no marker to store into, OK must skip the marker fields but still record the mode.
  settings.Panel = ClPanel();
  RecallOptionForm f = Make(0, 2);
  EXPECT_NO_THROW(f.StoreOnOk());
  EXPECT_EQ(option.callMode, 2);
  EXPECT_EQ(option.marker, nullptr);
}
