// PreferenceFormTest.cpp: the preferences over the settings object: every control to its
// setting and back, the date format, the remembered page, the enabling, and the fitting numbers
// checked before anything is written.
#include <gtest/gtest.h>

#include <functional>

#include "core/ClFragConfig.h"
#include "shell/headless/PreferenceForm.h"
#include "testsupport/TestSupport.h"

namespace {

// The settings object is global; each test starts from its defaults and puts them back.
class PreferenceFormTest : public ::testing::Test {
 protected:
  PreferenceFormTest() { Reset(); }
  ~PreferenceFormTest() override { Reset(); }
  static void Reset() {
    ClFragConfig defaults;
    FragConfig.IsClassicMode = defaults.IsClassicMode;
    FragConfig.PreferenceDialogPage = 0;
    FragConfig.SizeMax = defaults.SizeMax;
    FragConfig.Parabolic = defaults.Parabolic;
    FragConfig.Cubic = defaults.Cubic;
    FragConfig.isUseLargeSizeFitPara = defaults.isUseLargeSizeFitPara;
    FragConfig.MaxOpenChart = defaults.MaxOpenChart;
    FragConfig.PeakLabelPosition = defaults.PeakLabelPosition;
  }
  testsupport::ScopedHome home;
};

TEST_F(PreferenceFormTest, EveryControlReachesItsSetting) {
  struct Row {
    const char* name;
    std::function<void(PreferenceForm&)> edit;
    std::function<bool(const ClFragConfig&)> stored;
  } rows[] = {
      {"Run Method Wizard", [](PreferenceForm& f) { f.RunMethod = kRunMethodWizard; },
       [](const ClFragConfig& c) { return !c.IsClassicMode; }},
      {"Show Navigator", [](PreferenceForm& f) { f.ShowNavigator = !f.ShowNavigator; },
       [](const ClFragConfig& c) { return c.IsShowNavigator != ClFragConfig().IsShowNavigator; }},
      {"Max # of Open Charts", [](PreferenceForm& f) { f.MaxOpenChartLimited = true, f.MaxOpenChart = 12; },
       [](const ClFragConfig& c) { return c.IsMaxOpenChartLimited && c.MaxOpenChart == 12; }},
      {"Max Chart # in Page", [](PreferenceForm& f) { f.MaxChartInPage = 6; },
       [](const ClFragConfig& c) { return c.MaxChartInPage == 6; }},
      {"Max Allele Label Layers", [](PreferenceForm& f) { f.UseMaxLabelLayer = true, f.MaxLabelLayer = 3; },
       [](const ClFragConfig& c) { return c.IsUseMaxLabelLayer && c.MaxAlleleLabelLayer == 3; }},
      {"Decimal Precision", [](PreferenceForm& f) { f.DecimalPrecision = 2; },
       [](const ClFragConfig& c) { return c.DecimalPrecision == 2; }},
      {"peak label parts", [](PreferenceForm& f) { f.PeakLabelSize = f.PeakLabelArea = true; },
       [](const ClFragConfig& c) { return c.IsShowPeakLabelSize && c.IsShowPeakLabelArea && !c.IsShowPeakLabelHeight; }},
      {"Position: Allele Label", [](PreferenceForm& f) { f.PeakLabelPosition = 2; },
       [](const ClFragConfig& c) { return c.PeakLabelPosition == 2; }},
      {"gel colours", [](PreferenceForm& f) { f.GelGray = f.GelBackWhite = true; },
       [](const ClFragConfig& c) { return c.IsShowSingelColorInGray && c.IsGrayBackWhite; }},
      {"report switches", [](PreferenceForm& f) { f.AutoSortReport = f.ShowDisabledSamples = true; },
       [](const ClFragConfig& c) { return c.AutoSort && c.ShowDiabledSamples && !c.AutoGotoSize; }},
      {"the fitting numbers", [](PreferenceForm& f) { f.SizeMax = "480", f.Parabolic = "0.4", f.Cubic = "-0.3"; },
       [](const ClFragConfig& c) { return c.SizeMax == 480 && c.Parabolic == 0.4 && c.Cubic == -0.3; }},
      {"the others", [](PreferenceForm& f) { f.SampleGrouping = f.SaveRunWizard = f.ExportPeakFilter = true; },
       [](const ClFragConfig& c) { return c.DoSampleGrouping && c.SaveRunWizardToIniFile && c.ExportPeakFilter; }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Reset();
    PreferenceForm form = PreferenceForm::load(FragConfig, 0);
    row.edit(form);
    ASSERT_FALSE(PreferenceForm::validate(form));
    int8_t style = 0;
    PreferenceForm::store(form, FragConfig, style);
    EXPECT_TRUE(row.stored(FragConfig));
  }
}

TEST_F(PreferenceFormTest, InternationalDateFormatOnlyForStyleOne) {
  struct Row {
    int stored;
    bool checked;
    int8_t written;
  } rows[] = {{0, false, 0}, {1, true, 1}, {2, false, 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.stored);
    const PreferenceForm form = PreferenceForm::load(FragConfig, row.stored);
    EXPECT_EQ(form.EuroDateFormat, row.checked);
    int8_t style = 9;
    PreferenceForm::store(form, FragConfig, style);
    EXPECT_EQ(style, row.written);
  }
}

TEST_F(PreferenceFormTest, RememberedPageOutsideTheFourOpensTheFirst) {
  struct Row {
    int stored;
    int shown;
    int after;
  } rows[] = {{0, 0, 0}, {3, 3, 3}, {4, 0, 0}, {7, 0, 0}, {-1, 0, 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.stored);
    FragConfig.PreferenceDialogPage = row.stored;
    EXPECT_EQ(PreferenceForm::load(FragConfig, 0).Page, row.shown);
    EXPECT_EQ(FragConfig.PreferenceDialogPage, row.after);
  }
}

TEST_F(PreferenceFormTest, ShownValuesAndSpinsClamped) {
  FragConfig.SizeMax = 470;
  FragConfig.Parabolic = 0.33;
  FragConfig.Cubic = -0.25;
  FragConfig.MaxOpenChart = 500;
  FragConfig.PeakLabelPosition = 5;
  PreferenceForm form = PreferenceForm::load(FragConfig, 0);
  EXPECT_EQ(form.SizeMax, "470");
  EXPECT_EQ(form.Parabolic, "0.33");
  EXPECT_EQ(form.Cubic, "-0.25");
  EXPECT_EQ(form.MaxOpenChart, 96);
  EXPECT_EQ(form.PeakLabelPosition, -1) << "no item for a stored 5";
  int8_t style = 0;
  PreferenceForm::store(form, FragConfig, style);
  EXPECT_EQ(FragConfig.MaxOpenChart, 96);
  EXPECT_EQ(FragConfig.PeakLabelPosition, 5) << "a list left without a choice keeps the stored position";
}

TEST_F(PreferenceFormTest, EnablingFollowsTheGoverningBoxes) {
  PreferenceForm form;
  PreferenceForm::enabling(form);
  EXPECT_FALSE(form.MaxOpenChartEnabled);
  EXPECT_FALSE(form.MaxLabelLayerEnabled);
  EXPECT_FALSE(form.GelBackWhiteEnabled);
  EXPECT_FALSE(form.FitEditsEnabled);
  form.MaxOpenChartLimited = form.UseMaxLabelLayer = form.GelGray = form.LargeSizeFit = true;
  PreferenceForm::enabling(form);
  EXPECT_TRUE(form.MaxOpenChartEnabled);
  EXPECT_TRUE(form.MaxLabelLayerEnabled);
  EXPECT_TRUE(form.GelBackWhiteEnabled);
  EXPECT_TRUE(form.FitEditsEnabled);
}

TEST_F(PreferenceFormTest, DisabledFittingEditsAreStillWritten) {
  PreferenceForm form = PreferenceForm::load(FragConfig, 0);
  form.LargeSizeFit = false;
  form.SizeMax = "500";
  form.Parabolic = "0.5";
  PreferenceForm::enabling(form);
  ASSERT_FALSE(form.FitEditsEnabled);
  int8_t style = 0;
  PreferenceForm::store(form, FragConfig, style);
  EXPECT_EQ(FragConfig.SizeMax, 500);
  EXPECT_EQ(FragConfig.Parabolic, 0.5);
}

TEST_F(PreferenceFormTest, BadFittingNumbersAreNamedBeforeAnythingIsWritten) {
  struct Row {
    const char* name;
    const char* sizeMax;
    const char* parabolic;
    const char* cubic;
    int field;
    const char* message;
  } rows[] = {
      {"size letters", "abc", "0.3", "0.2", pfSizeMax, "\"abc\" is not a valid integer string!"},
      {"size with a fraction", "470.5", "0.3", "0.2", pfSizeMax, "\"470.5\" is not a valid integer string!"},
      {"parabolic empty", "470", "", "0.2", pfParabolic, "\"\" is not a valid float string!"},
      {"cubic letters", "470", "0.3", "x", pfCubic, "\"x\" is not a valid float string!"},
      {"cubic not a number", "470", "0.3", "nan", pfCubic, "\"nan\" is not a valid float string!"},
      {"the first of two", "470", "q", "x", pfParabolic, "\"q\" is not a valid float string!"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PreferenceForm form = PreferenceForm::load(FragConfig, 0);
    form.RunMethod = kRunMethodWizard;
    form.SizeMax = row.sizeMax;
    form.Parabolic = row.parabolic;
    form.Cubic = row.cubic;
    const auto error = PreferenceForm::validate(form);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->field, row.field);
    EXPECT_EQ(error->text, row.message);
    EXPECT_EQ(error->caption, "Error");
  }
}

TEST(LargeSizeHelpText, NamesTheProgramsSizeStandardFolder) {
  EXPECT_EQ(LargeSizeHelpText("/usr/local/share/allotrace"),
            "Please go to /usr/local/share/allotrace/SizeStd and open excel file worksheet "
            "\"LargeSizeStd_Fitting_Parameters.xlsx\"");
}

}  // namespace
