// CompareSettingsFormTest.cpp: the comparison settings dialog's rules and the record's trip
// through the settings file.
#include <gtest/gtest.h>

#include <fstream>

#include "compare/headless/CompareSettingsForm.h"
#include "core/ClFragConfig.h"
#include "core/UserMessages.h"
#include "testsupport/TestSupport.h"

TEST(CompareSettingsForm, LoadsTheRecord) {
  St_PeakCompareSetting s;
  CompareSettingsForm f = LoadCompareSettingsForm(s);
  EXPECT_TRUE(f.size && f.quality && f.deleted);
  EXPECT_FALSE(f.marker || f.dye || f.allele || f.height || f.area || f.score || f.confirmed || f.comments);
  EXPECT_EQ(f.matchType, 2);
  EXPECT_EQ(f.sizeText, "0.2");
  EXPECT_EQ(f.heightText, "10");
  EXPECT_EQ(f.areaText, "10");
  EXPECT_EQ(f.scoreText, "10");
  EXPECT_TRUE(f.sizeEnabled);
  EXPECT_FALSE(f.heightEnabled || f.areaEnabled || f.scoreEnabled);
  // 0.256 is 25.6 percent and reads 26, so the percent is rounded, not cut. 0.25 is exact in
  // binary and a tie at one decimal; the form takes it up to 0.3, where round-half-to-even
  // formatting would give 0.2.
  s.MaxAreaDiff = 0.256f;
  s.MaxSizeDiff = 0.25f;
  f = LoadCompareSettingsForm(s);
  EXPECT_EQ(f.areaText, "26");
  EXPECT_EQ(f.sizeText, "0.3");
}

// Match types 1 and 2 use the size, so its edit stays enabled whatever the box says; with type 0
// it follows the box. The height edit follows its own box under each type tried.
TEST(CompareSettingsForm, EnablingRules) {
  struct Row {
    const char* name;
    int type;
    bool size, height;
    bool sizeEnabled, heightEnabled;
  };
  const Row rows[] = {
      {"allele match, size unchecked", 0, false, false, false, false},
      {"allele match, size checked", 0, true, true, true, true},
      {"dye + size whatever the box", 2, false, false, true, false},
      {"marker + size whatever the box", 1, false, true, true, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CompareSettingsForm f;
    f.matchType = row.type;
    f.size = row.size;
    f.height = row.height;
    ApplyCompareSettingsEnabling(f);
    EXPECT_EQ(f.sizeEnabled, row.sizeEnabled);
    EXPECT_EQ(f.heightEnabled, row.heightEnabled);
  }
}

TEST(CompareSettingsForm, ValidationInOrder) {
  struct Row {
    const char* name;
    const char *size, *height, *area, *score;
    const char* text;  // null: valid
    CompareSettingsField field;
  };
  // The order of the checks is size, area, height, score. Rows with two wrong texts prove it:
  // "1.5" in the area is reported before "x" in the height, and "1.5" in the height before "x" in
  // the score. The field of a valid row is not compared.
  const Row rows[] = {
      {"all valid", "0.2", "10", "10", "10", nullptr, CompareSettingsField::Size},
      {"letters in the size", "abc", "10", "x", "10", "Invalid float number!", CompareSettingsField::Size},
      {"decimal point in the area", "0.2", "x", "1.5", "10", "Invalid integer number!", CompareSettingsField::Area},
      {"height after area", "0.2", "1.5", "10", "x", "Invalid integer number!", CompareSettingsField::Height},
      {"score last", "0.2", "10", "10", "", "Invalid integer number!", CompareSettingsField::Score},
      {"hexadecimal is an integer", "1e-1", "0x10", "010", "10", nullptr, CompareSettingsField::Size},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CompareSettingsForm f = LoadCompareSettingsForm(St_PeakCompareSetting());
    f.sizeText = row.size;
    f.heightText = row.height;
    f.areaText = row.area;
    f.scoreText = row.score;
    ASSERT_FALSE(f.areaEnabled);  // disabled edits are checked too
    const auto error = ValidateCompareSettings(f);
    if (!row.text) {
      EXPECT_FALSE(error);
      continue;
    }
    ASSERT_TRUE(error);
    EXPECT_EQ(error->text, row.text);
    EXPECT_EQ(error->caption, "Error");
    EXPECT_EQ(error->flags, MsgBox::kIconWarning);
    EXPECT_EQ(error->field, row.field);
  }
}

TEST(CompareSettingsForm, StoresAndKeepsUnboxedBits) {
  St_PeakCompareSetting s;
  // Difference and bit 20 have no box on the form, so the store has to merge the boxes into the
  // old mask instead of building a new one. The size bit does have a box and must go when it is
  // unchecked.
  s.CompareItems = PeakCmpBit(PeakCmpDifference) | PeakCmpBit(20) | PeakCmpBit(PeakCmpSize);
  CompareSettingsForm f = LoadCompareSettingsForm(s);
  f.size = false;
  f.height = f.comments = f.marker = true;
  f.matchType = 0;
  f.heightText = "10";
  f.areaText = "0";
  f.scoreText = "25";
  f.sizeText = "0.35";
  ASSERT_FALSE(ValidateCompareSettings(f));
  StoreCompareSettings(f, s);
  EXPECT_EQ(s.CompareItems, PeakCmpBit(PeakCmpDifference) | PeakCmpBit(20) | PeakCmpBit(PeakCmpHeight) |
                                PeakCmpBit(PeakCmpComments) | PeakCmpBit(PeakCmpMarker));
  EXPECT_EQ(s.PeakIdenticalType, 0);
  EXPECT_FLOAT_EQ(s.MaxHeightDiff, 0.1f);
  EXPECT_FLOAT_EQ(s.MaxAreaDiff, 0.0f);
  EXPECT_FLOAT_EQ(s.MaxScoreDiff, 0.25f);
  EXPECT_FLOAT_EQ(s.MaxSizeDiff, 0.35f);
}

// A fresh settings file keeps the record's defaults; the first window closed writes them, so
// the next start reads match type 2. A stored mask with bit 5 keeps it.
TEST(CompareSettingsPersistence, ThroughTheSettingsFile) {
  // Declared ahead of the three configs, so they open the same settings file one after another.
  testsupport::ScopedHome home;
  {
    ClFragConfig config;
    config.OpenIniFile();
    config.LoadSettings();
    // -1 stands for a file without a stored record. The load then leaves the caller's record
    // alone, which is why 0.5 survives below.
    EXPECT_EQ(config.PeakIdenticalType, -1);
    St_PeakCompareSetting s;
    s.MaxSizeDiff = 0.5f;  // as the window holds it before loading
    LoadCompareSettings(config, s);
    EXPECT_FLOAT_EQ(s.MaxSizeDiff, 0.5f);
    St_PeakCompareSetting fresh;
    LoadCompareSettings(config, fresh);
    SaveCompareSettings(fresh, config);
    config.SaveSettings();
  }
  {
    ClFragConfig config;
    config.OpenIniFile();
    config.LoadSettings();
    EXPECT_EQ(config.PeakIdenticalType, 2);
    EXPECT_EQ(config.PeakCompareParaData, 0x288);
    St_PeakCompareSetting s;
    // A value unlike the stored 0.2, to show that this time the load does overwrite the record.
    s.MaxSizeDiff = 0.5f;
    LoadCompareSettings(config, s);
    EXPECT_EQ(s.PeakIdenticalType, 2);
    EXPECT_FLOAT_EQ(s.MaxSizeDiff, 0.2f);
    EXPECT_EQ(s.CompareItems, 0x288u);
    // 0x288 has bits 3, 7 and 9 set; the difference bit is bit 5, 0x20, and makes it 0x2A8.
    s.CompareItems |= PeakCmpBit(PeakCmpDifference);
    s.PeakIdenticalType = 1;
    SaveCompareSettings(s, config);
    config.SaveSettings();
  }
  ClFragConfig config;
  config.OpenIniFile();
  config.LoadSettings();
  St_PeakCompareSetting s;
  LoadCompareSettings(config, s);
  EXPECT_EQ(s.PeakIdenticalType, 1);
  // A trip through the form with no edits must give back 0x2A8, including the bit that has no box.
  CompareSettingsForm f = LoadCompareSettingsForm(s);
  StoreCompareSettings(f, s);
  EXPECT_EQ(s.CompareItems, 0x2A8u);
}
