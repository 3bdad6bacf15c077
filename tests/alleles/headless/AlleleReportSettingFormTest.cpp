// AlleleReportSettingFormTest.cpp: the allele report settings dialog's form: loading, what each
// style and orientation enables, the OK check of the size range and storing back.
#include <gtest/gtest.h>

#include "alleles/headless/AlleleReportSettingForm.h"
#include "alleles/headless/St_AlleleReportSettings.h"
#include "core/ClFragConfig.h"
#include "core/UserMessages.h"

namespace {

// Checks the steps between the stored settings and the dialog's form, each called directly without
// a dialog. load fills a form from a record and the configuration behind it, enabling works out
// the visible and enabled flags from the style, the orientation and the size range flag, validate
// looks at the two size texts, and store writes the form back into both record and configuration.
// Sizes are numbers in the configuration but text in the form, so load and store also convert
// them.
TEST(AlleleReportSettingForm, LoadsTheRecordAndWhatItPointsTo) {
  ClFragConfig config;
  config.ShowSampleFileName = false;
  config.FragmentOptions.Fragment_IsShowAlleleArea = true;
  config.PeakTableOptions.PeakTable_SizeStart = 60;
  config.PeakTableOptions.PeakTable_SizeEnd = 400;
  config.SymbolForBlankMarker = "--";
  config.PeakTableColumn = {10, 0};
  // load gets the record alone, so the values set in the configuration above reach the form
  // through this link.
  St_AlleleReportSettings record(config);
  record.style = StylePeakTable;
  record.IsVertical = true;
  const AlleleReportSettingForm form = AlleleReportSettingForm::load(record);
  EXPECT_EQ(form.style, StylePeakTable);
  EXPECT_TRUE(form.vertical);
  EXPECT_FALSE(form.showFileName);
  // Not set above, so this pins a default, as do the grouped columns and possiblyTrue below.
  EXPECT_TRUE(form.extendDiploid);
  EXPECT_TRUE(form.showAlleleArea);
  EXPECT_EQ(form.sizeFrom, "60");
  EXPECT_EQ(form.sizeTo, "400");
  EXPECT_EQ(form.symbol, "--");
  EXPECT_EQ(form.plainColumns, (std::vector<int>{10, 0}));
  EXPECT_EQ(form.groupedColumns, (std::vector<int>{7, 1, 2, 4}));
  EXPECT_TRUE(form.possiblyTrue);
  // A style the list does not hold selects its first item.
  record.style = 6;
  EXPECT_EQ(AlleleReportSettingForm::load(record).style, StyleAlleleList);
}

TEST(AlleleReportSettingForm, EnablingByStyleAndOrientation) {
  struct Case {
    const char* name;
    int style;
    bool vertical;
    bool frag, peak, symbol, uncertain, orientation, alleleFields;
  };
  // The allele fields follow the vertical flag in every row, even for the Peak Table, where the
  // orientation itself cannot be changed. The symbol belongs to the Marker Table and the Peak
  // Table, and the uncertain option is off for the Allele Count alone.
  const Case cases[] = {
      {"Allele List", StyleAlleleList, false, false, false, false, true, false, false},
      {"Marker Table, horizontal", StyleMarkerTable, false, true, false, true, true, true, false},
      {"Marker Table, vertical", StyleMarkerTable, true, true, false, true, true, true, true},
      {"Peak Table", StylePeakTable, false, false, true, true, true, false, false},
      {"Peak Table, vertical flag kept", StylePeakTable, true, false, true, true, true, false, true},
      {"Allele Count, horizontal", StyleAlleleCount, false, false, false, false, false, true, false},
      {"Allele Count, vertical", StyleAlleleCount, true, false, false, false, false, true, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    AlleleReportSettingForm form;
    form.style = k.style;
    form.vertical = k.vertical;
    AlleleReportSettingForm::enabling(form);
    EXPECT_EQ(form.fragOptionsVisible, k.frag);
    EXPECT_EQ(form.peakOptionsVisible, k.peak);
    EXPECT_EQ(form.symbolEnabled, k.symbol);
    EXPECT_EQ(form.uncertainEnabled, k.uncertain);
    EXPECT_EQ(form.orientationEnabled, k.orientation);
    EXPECT_EQ(form.alleleFieldsEnabled, k.alleleFields);
  }
  AlleleReportSettingForm form;
  // One form goes through both values, so enabling must set the flag afresh on each call and not
  // just switch it one way.
  for (bool range : {false, true}) {
    form.sizeRange = range;
    AlleleReportSettingForm::enabling(form);
    EXPECT_EQ(form.sizeFieldsEnabled, range);
  }
}

TEST(AlleleReportSettingForm, TheSizeRangeMustHoldIntegers) {
  struct Case {
    const char* name;
    std::string from, to;
    bool error;
    AlleleReportSettingForm::Field field;
  };
  // Blanks on either side of the number and a 0x prefix are accepted, while an empty text and a
  // decimal point are refused. From is looked at before To, so with "x" and "y" the error names
  // From. The field of a passing row is a filler that is not compared.
  const Case cases[] = {
      {"both integers", "0", "500", false, {}},
      {"blanks after a number", "60 ", " 400", false, {}},
      {"hexadecimal", "0x10", "500", false, {}},
      {"a letter in From", "12a", "500", true, AlleleReportSettingForm::Field::SizeFrom},
      {"an empty To", "0", "", true, AlleleReportSettingForm::Field::SizeTo},
      {"a decimal point", "0", "500.5", true, AlleleReportSettingForm::Field::SizeTo},
      {"both bad: From first", "x", "y", true, AlleleReportSettingForm::Field::SizeFrom},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    AlleleReportSettingForm form;
    form.sizeFrom = k.from;
    form.sizeTo = k.to;
    const auto error = AlleleReportSettingForm::validate(form);
    ASSERT_EQ(error.has_value(), k.error);
    // A passing row has no error to read, so the checks below must be skipped.
    if (!error) continue;
    EXPECT_EQ(error->text, "Please input an integer");
    EXPECT_EQ(error->caption, "Value Error");
    EXPECT_EQ(error->flags, MsgBox::kOk | MsgBox::kIconWarning);
    EXPECT_EQ(error->field, k.field);
  }
}

TEST(AlleleReportSettingForm, StoreWritesEveryFieldAndTheStoredOrientation) {
  ClFragConfig config;
  St_AlleleReportSettings record(config);
  // Starting from a loaded form gives the fields this test leaves alone the values of the record,
  // so store has a complete form to write.
  AlleleReportSettingForm form = AlleleReportSettingForm::load(record);
  form.style = StyleAlleleCount;
  form.vertical = true;
  form.showFileName = false;
  form.extendDiploid = false;
  form.showAlleleScore = true;
  form.sizeRange = true;
  form.sizeFrom = "75";
  // Hexadecimal must survive the conversion as well: 0x1F4 is 256 + 240 + 4 = 500, the end size
  // expected below.
  form.sizeTo = "0x1F4";
  form.abideByPanel = false;
  form.groupByMarker = true;
  // An empty column list is a valid choice and must replace the stored list, not be taken as
  // "unchanged".
  form.plainColumns = {};
  form.groupedColumns = {1, 2};
  form.showSymbol = false;
  form.symbol = "-";
  form.showUncertainOnly = true;
  form.possiblyTrue = false;
  form.hideExtra = true;
  AlleleReportSettingForm::store(form, record, config);
  EXPECT_EQ(record.style, StyleAlleleCount);
  // The orientation is kept in two places, the record and the configuration, and store has to set
  // both so that they agree.
  EXPECT_TRUE(record.IsVertical);
  EXPECT_TRUE(config.IsVertical);
  EXPECT_FALSE(config.ShowSampleFileName);
  EXPECT_FALSE(config.FragmentOptions.Fragment_IsAutoExtendDiploid);
  EXPECT_TRUE(config.FragmentOptions.Fragment_isShowAlleleScore);
  EXPECT_TRUE(config.PeakTableOptions.PeakTable_IsInSizeRange);
  EXPECT_EQ(config.PeakTableOptions.PeakTable_SizeStart, 75);
  EXPECT_EQ(config.PeakTableOptions.PeakTable_SizeEnd, 500);
  EXPECT_FALSE(config.PeakTableOptions.PeakTable_IsAbideByPanel);
  EXPECT_TRUE(config.PeakTableOptions.PeakTable_IsGroupedByMarker);
  EXPECT_TRUE(config.PeakTableColumn.empty());
  EXPECT_EQ(config.MarkerGroupedPeakTableColumn, (std::vector<int>{1, 2}));
  EXPECT_FALSE(config.ShowSymbolForBlankMarker);
  EXPECT_EQ(config.SymbolForBlankMarker, "-");
  EXPECT_TRUE(config.ShowUncertainOnly);
  EXPECT_FALSE(config.ShowPossiblyTrueAlleles);
  EXPECT_TRUE(config.HideExtraSampleName);
}

}  // namespace
