// OptionsFormsTest.cpp: the "Data Process" and "Additional" pages' values over the edited
// settings: clamped spins, the size-call method, the switches that enable others, the score
// texts, and what the pages leave alone.
#include <gtest/gtest.h>

#include <functional>

#include "core/TextUtils.h"
#include "model/St_ProjectSettings.h"
#include "shell/headless/AlleleCallForm.h"
#include "shell/headless/DataProcessForm.h"

namespace {

// Loads the two option pages from project settings, changes their values and stores them back,
// with no window involved. load fits each setting to what its control can show, enabling works out
// which controls depend on which switches, and store writes the form into the same settings
// object. Storing therefore changes a setting that was out of range even if the user touched
// nothing. The score page works on texts, so its store can fail, while the data page holds numbers
// and switches.
TEST(DataProcessForm, SpinsClampWhatTheyShowAndStore) {
  struct Row {
    const char* name;
    // Each row brings its own setter and readers, so one loop can test fields of different names
    // and types; the readers turn the stored values into int for the comparison.
    std::function<void(St_ProjectSettings&)> set;
    std::function<int(const DataProcessForm&)> shown;
    int expectShown;
    std::function<int(const St_ProjectSettings&)> stored;
  } rows[] = {
      {"the default allele end 6000 shows and stores 2000", [](St_ProjectSettings&) {},
       [](const DataProcessForm& f) { return f.AlleleEnd; }, 2000,
       [](const St_ProjectSettings& s) { return int(s.Options.CallAlleleEnd); }},
      {"allele end 0 rises to 1", [](St_ProjectSettings& s) { s.Options.CallAlleleEnd = 0; },
       [](const DataProcessForm& f) { return f.AlleleEnd; }, 1,
       [](const St_ProjectSettings& s) { return int(s.Options.CallAlleleEnd); }},
      {"allele start 1500 falls to 999", [](St_ProjectSettings& s) { s.Options.CallAlleleStart = 1500; },
       [](const DataProcessForm& f) { return f.AlleleStart; }, 999,
       [](const St_ProjectSettings& s) { return int(s.Options.CallAlleleStart); }},
      {"min intensity 10 rises to 50", [](St_ProjectSettings& s) { s.Options.MinIntensity = 10; },
       [](const DataProcessForm& f) { return f.MinIntensity; }, 50,
       [](const St_ProjectSettings& s) { return int(s.Options.MinIntensity); }},
      {"max intensity keeps 32760", [](St_ProjectSettings&) {}, [](const DataProcessForm& f) { return f.MaxIntensity; },
       32760, [](const St_ProjectSettings& s) { return int(s.Options.MaxIntensity); }},
      {"a negative high-low filter rises to 0", [](St_ProjectSettings& s) { s.Options.nNeighborPercentage = -5; },
       [](const DataProcessForm& f) { return f.NeighborPercent; }, 0,
       [](const St_ProjectSettings& s) { return int(s.Options.nNeighborPercentage); }},
      {"frame end 70000 falls to 60000", [](St_ProjectSettings& s) { s.Options.ValidDataEnd = 70000; },
       [](const DataProcessForm& f) { return f.End; }, 60000,
       [](const St_ProjectSettings& s) { return int(s.Options.ValidDataEnd); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Starts from the default settings, which the rows with an empty setter rely on: an allele end
    // of 6000 and a maximum intensity of 32760.
    St_ProjectSettings settings;
    row.set(settings);
    const DataProcessForm form = DataProcessForm::load(settings);
    EXPECT_EQ(row.shown(form), row.expectShown);
    DataProcessForm::store(form, settings);
    // The clamped value, not the original, ends up in the settings: an allele start of 1500 is
    // shown as 999 and stored as 999.
    EXPECT_EQ(row.stored(settings), row.expectShown);
  }
}

TEST(DataProcessForm, SizeCallMethodShowsCubicForAnyNonZero) {
  // 2 and -1 stand for values the page itself does not write; they must be read without trouble,
  // whatever their sign.
  for (int method : {0, 1, 2, -1}) {
    SCOPED_TRACE(method);
    St_ProjectSettings settings;
    settings.Options.SizeAlignMethod = static_cast<int8_t>(method);
    DataProcessForm form = DataProcessForm::load(settings);
    EXPECT_EQ(form.SizeCall, method == 0 ? kSizeCallLocalSouthern : kSizeCallCubicSpline);
    DataProcessForm::store(form, settings);
    // Any non-zero method is stored as 1, so 2 and -1 do not survive a load and store.
    EXPECT_EQ(settings.Options.SizeAlignMethod, method == 0 ? 0 : 1);
  }
}

TEST(DataProcessForm, SwitchesEnableTheirDependents) {
  struct Row {
    const char* name;
    std::function<void(DataProcessForm&)> set;
    std::function<bool(const DataProcessForm&)> enabled;
    bool expected;
  } rows[] = {
      {"auto frame range disables start and end", [](DataProcessForm& f) { f.AutoStartEnd = true; },
       [](const DataProcessForm& f) { return f.StartEndEnabled; }, false},
      {"manual frame range enables them", [](DataProcessForm& f) { f.AutoStartEnd = false; },
       [](const DataProcessForm& f) { return f.StartEndEnabled; }, true},
      {"auto bp range disables the bp spins", [](DataProcessForm& f) { f.AutoAlleleRange = true; },
       [](const DataProcessForm& f) { return f.AlleleRangeEnabled; }, false},
      {"no smoothing disables enhanced smoothing", [](DataProcessForm& f) { f.DoSmooth = false; },
       [](const DataProcessForm& f) { return f.EnhancedSmoothEnabled; }, false},
      {"no baseline disables enhanced baseline", [](DataProcessForm& f) { f.DoBaseline = false; },
       [](const DataProcessForm& f) { return f.EnhancedBaselineEnabled; }, false},
      {"pull-up enables enhanced pull-up", [](DataProcessForm& f) { f.DoPullup = true; },
       [](const DataProcessForm& f) { return f.EnhancedPullupEnabled; }, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    DataProcessForm form;
    row.set(form);
    // The enabled flags are plain fields that do not follow the switches by themselves, so
    // enabling has to run again after a switch changes.
    DataProcessForm::enabling(form);
    EXPECT_EQ(row.enabled(form), row.expected);
  }
}

TEST(DataProcessForm, StoresEverySwitchAndKeepsTheIntensityCorrection) {
  St_ProjectSettings settings;
  // Set before loading so that the checks at the end can tell whether storing the page leaves the
  // correction alone.
  settings.DoRawDataCorrect = 1;
  settings.RawDataCoef[2] = 1.2f;
  DataProcessForm form = DataProcessForm::load(settings);
  form.AutoStartEnd = false;
  form.Start = 120;
  form.End = 9000;
  form.DoSmooth = false;
  // Switched on although smoothing itself is off. A dependent switch keeps its own value while
  // disabled, so store must write 1 for it and 0 for DoSmooth.
  form.EnhancedSmooth = true;
  form.EnhancedBaseline = true;
  form.EnhancedPullup = false;
  form.SpikeRemoval = false;
  form.SaturatePeak = false;
  form.LargeSize = true;
  form.AutoAlleleRange = false;
  form.DiploidFilter = false;
  DataProcessForm::store(form, settings);
  EXPECT_EQ(settings.Options.AutoRawDataRange, 0);
  EXPECT_EQ(settings.Options.ValidDataStart, 120);
  EXPECT_EQ(settings.Options.ValidDataEnd, 9000);
  EXPECT_EQ(settings.Options.DoSmooth, 0);
  EXPECT_EQ(settings.Options.EnhancedSmooth, 1);
  // The page's values are spread over three places: most go to Options, this one and
  // DoLargeSizeModify sit directly in the settings, and the enhanced pull-up and the diploid
  // switch belong to DiploidFilter.
  EXPECT_EQ(settings.DoEnhancedSubtract, 1);
  EXPECT_EQ(settings.DiploidFilter.EnhancedPullup, 0);
  EXPECT_EQ(settings.Options.DoSpikeRemoval, 0);
  EXPECT_EQ(settings.Options.DoSaturateCorrect, 0);
  EXPECT_EQ(settings.DoLargeSizeModify, 1);
  EXPECT_EQ(settings.Options.AutoCallAlleleRange, 0);
  EXPECT_EQ(settings.DiploidFilter.DoDiploidFilter, 0);
  EXPECT_EQ(settings.DoRawDataCorrect, 1) << "the page must not drop the user's correction";
  EXPECT_FLOAT_EQ(settings.RawDataCoef[2], 1.2f);
}

TEST(DataProcessForm, TitlesNameTheAnalysisType) {
  // The type number selects the words in the title: 4 gives the plant analysis and 0 the animal
  // one.
  EXPECT_EQ(DataProcessPageTitle(4), "Data Process - Fragment (Plant) Analysis");
  EXPECT_EQ(AdditionalPageTitle(0), "Additional Settings - Fragment (Animal) Analysis");
}

TEST(AlleleCallForm, ScoresWithTwoDecimalsAndBack) {
  St_ProjectSettings settings;
  // The nearest float lies slightly above 2.345, so two decimals round it up to "2.35". Storing
  // that text again would give 2.35, since the form keeps no further digits.
  settings.Options.RejectScore = 2.345f;
  const AlleleCallForm form = AlleleCallForm::load(settings);
  EXPECT_EQ(form.RejectScore, "2.35");
  // Comes from the default confirm score of 7, padded to two decimals.
  EXPECT_EQ(form.ConfirmScore, "7.00");
  // The reject text comes first and the confirm text second; the leading blank is accepted.
  AlleleCallForm::store({" 3.5", "8"}, settings);
  EXPECT_FLOAT_EQ(settings.Options.RejectScore, 3.5f);
  EXPECT_FLOAT_EQ(settings.Options.ConfirmScore, 8.0f);
}

TEST(AlleleCallForm, ATextThatIsNoNumberThrowsTheConversionError) {
  struct Row {
    const char* name;
    AlleleCallForm form;
    float reject;  // stored before the error
  } rows[] = {
      {"reject letters: nothing stored", {"abc", "8"}, 1.0f},
      {"confirm empty: the reject score stored", {"2", ""}, 2.0f},
      {"beyond a float", {"1e40", "8"}, 1.0f},
      {"not a number", {"nan", "8"}, 1.0f},
  };
  // store converts and writes the reject score before it looks at the confirm text. With {"2", ""}
  // the reject score is already 2 when the empty text throws, so a failed store can leave the
  // settings half changed.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    St_ProjectSettings settings;
    // "1e40" does not fit a float and "nan" is no usable score, so both raise the same error as
    // letters do.
    EXPECT_THROW(AlleleCallForm::store(row.form, settings), EStringToFloatConvertError);
    EXPECT_FLOAT_EQ(settings.Options.RejectScore, row.reject);
    // The default 7 remains in every row: the confirm text either fails itself or is never
    // reached.
    EXPECT_FLOAT_EQ(settings.Options.ConfirmScore, 7.0f);
  }
}

}  // namespace
