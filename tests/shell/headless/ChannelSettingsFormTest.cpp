// ChannelSettingsFormTest.cpp: the channel dialog's load, enabling, presets, duplicate check and
// store, and the texts of the dye-count question.
#include <gtest/gtest.h>

#include "core/ClFragConfig.h"
#include "core/UserMessages.h"
#include "shell/headless/ChannelSettingsForm.h"
#include "shell/headless/ColorWarnForm.h"

namespace {

ChannelSettingsForm AbiForm() {
  ChannelSettingsForm form;
  ChannelSettingsForm::applyPreset(form, En_ChannelPreset::ABI);
  return form;
}

TEST(ChannelSettingsForm, AColourTwiceOnOnePageRefusesOk) {
  struct Row {
    const char* name;
    std::array<int, 4> colors4;
    std::array<int, 5> colors5;
    const char* field;  // null: accepted
  } rows[] = {
      {"distinct colours", {3, 0, 2, 1}, {4, 3, 2, 1, 0}, nullptr},
      {"four-colour page, channels 1 and 3", {0, 1, 0, 3}, {0, 1, 2, 3, 4}, "cbCh4Color3"},
      {"five-colour page, channel 5 repeats channel 1", {0, 1, 2, 3}, {0, 1, 2, 3, 0}, "cbCh5Color5"},
      {"five-colour page, channels 2 and 5", {0, 1, 2, 3}, {0, 4, 2, 3, 4}, "cbCh5Color5"},
      {"both pages: the four-colour page is named first", {1, 1, 2, 3}, {0, 0, 2, 3, 4}, "cbCh4Color2"},
      // Orange is only on the five-colour page, so the same index there is no clash with page 4.
      {"the same order on both pages", {0, 1, 2, 3}, {0, 1, 2, 3, 4}, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ChannelSettingsForm form = AbiForm();
    form.Colors4 = row.colors4;
    form.Colors5 = row.colors5;
    const std::optional<St_FormError> error = ChannelSettingsForm::validate(form);
    if (!row.field) {
      EXPECT_FALSE(error);
      continue;
    }
    ASSERT_TRUE(error);
    EXPECT_EQ(error->text, "Cannot assign a color to more than one channels!");
    EXPECT_EQ(error->caption, "Error");
    EXPECT_EQ(error->flags, MsgBox::kOk | MsgBox::kIconWarning);
    EXPECT_EQ(ChannelSettingsForm::fieldName(error->field), row.field);
  }
}

TEST(ChannelSettingsForm, AutoSetChannelsDisablesThePagesButStillValidatesAndStores) {
  ClFragConfig config;
  ChannelSettingsForm form = AbiForm();
  form.AutoAdjust = true;
  ChannelSettingsForm::enabling(form);
  EXPECT_FALSE(form.PagesEnabled);
  form.Colors5 = {0, 0, 2, 3, 4};
  EXPECT_TRUE(ChannelSettingsForm::validate(form)) << "disabled colours are checked too";
  form.Colors5 = {4, 3, 2, 1, 0};
  form.Names5[0] = "Dye A";
  ASSERT_FALSE(ChannelSettingsForm::validate(form));
  ChannelSettingsForm::store(form, config);
  EXPECT_TRUE(config.IsAutoAdjustChannel);
  EXPECT_EQ(std::vector<int>(config.ChannelOrder5, config.ChannelOrder5 + 5), (std::vector<int>{4, 3, 2, 1, 0}));
  EXPECT_EQ(config.ChannelName5[0], "Dye A");
  form.AutoAdjust = false;
  ChannelSettingsForm::enabling(form);
  EXPECT_TRUE(form.PagesEnabled);
}

TEST(ChannelSettingsForm, PresetsFillThePagesTheyCover) {
  using Names4 = std::array<std::string, 4>;
  struct Row {
    const char* name;
    En_ChannelPreset preset;
    std::array<int, 4> colors4;
    Names4 names4;
    bool fivePageChanged;
  } rows[] = {
      {"ABI: both pages", En_ChannelPreset::ABI, {0, 1, 2, 3}, {"FAM", "HEX", "NED", "ROX"}, true},
      {"MegaBACE: the four-colour page only", En_ChannelPreset::MegaBACE, {3, 0, 2, 1}, {"ROX", "FAM", "NED", "HEX"},
       false},
      {"Beckman: the four-colour page only", En_ChannelPreset::Beckman, {3, 2, 1, 0}, {"D1", "D2", "D3", "D4"}, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ChannelSettingsForm form;
    form.Colors4 = {1, 0, 3, 2};
    form.Colors5 = {4, 3, 2, 1, 0};
    form.Names5 = {"a", "b", "c", "d", "e"};
    ChannelSettingsForm::applyPreset(form, row.preset);
    EXPECT_EQ(form.Colors4, row.colors4);
    EXPECT_EQ(form.Names4, row.names4);
    if (row.fivePageChanged) {
      EXPECT_EQ(form.Colors5, (std::array<int, 5>{0, 1, 2, 3, 4}));
      EXPECT_EQ(form.Names5, (std::array<std::string, 5>{"FAM", "VIC", "NED", "PET", "LIZ"}));
    } else {
      EXPECT_EQ(form.Colors5, (std::array<int, 5>{4, 3, 2, 1, 0}));
      EXPECT_EQ(form.Names5, (std::array<std::string, 5>{"a", "b", "c", "d", "e"}));
    }
  }
}

TEST(ChannelSettingsForm, LoadShowsOutOfRangeColoursAsTheChannelsOwn) {
  ClFragConfig config;
  const int order4[4] = {3, 9, -1, 0};
  const int order5[5] = {4, 3, 5, 1, 0};
  std::copy(order4, order4 + 4, config.ChannelOrder4);
  std::copy(order5, order5 + 5, config.ChannelOrder5);
  config.ChannelName4[2] = "NED";
  config.IsAutoAdjustChannel = false;
  const ChannelSettingsForm form = ChannelSettingsForm::load(config);
  EXPECT_EQ(form.Colors4, (std::array<int, 4>{3, 1, 2, 0}));
  EXPECT_EQ(form.Colors5, (std::array<int, 5>{4, 3, 2, 1, 0}));
  EXPECT_EQ(form.Names4[2], "NED");
  EXPECT_TRUE(form.PagesEnabled);
}

TEST(ColorWarnForm, TextsAndTheKeptCount) {
  struct Row {
    const char* name;
    int established, found;
    bool keepEstablished;
    const char* line;
    int kept;
  } rows[] = {
      {"a five-dye sample among four-dye ones, left as it is", 4, 5, true,
       "A 5-color sample has been found when loading 4-color samples.", 4},
      {"the new kind chosen", 4, 5, false, "A 5-color sample has been found when loading 4-color samples.", 5},
      {"a four-dye sample among five-dye ones", 5, 4, true,
       "A 4-color sample has been found when loading 5-color samples.", 5},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ColorWarnForm form{row.established, row.found, row.keepEstablished};
    EXPECT_EQ(form.InformationLine(), row.line);
    EXPECT_EQ(form.KeptCount(), row.kept);
  }
  const ColorWarnForm form{4, 5};
  EXPECT_EQ(form.EstablishedCaption(), "4-Color");
  EXPECT_EQ(form.NewCaption(), "5-color");
}

}  // namespace
