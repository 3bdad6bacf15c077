// IntensityCorrectionFormTest.cpp: the coefficients dialog shows what is stored, refuses bad
// coefficients edit by edit (disabled ones too) and stores all six.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "shell/headless/IntensityCorrectionForm.h"

namespace {

// Takes plain form values through load, validate and store without opening a window. load turns
// six stored floats into edit texts and marks the dyes in use, validate gives nothing or the
// message for the first bad edit, and store writes the switch and the coefficients to the caller's
// variables. The texts are what a user would edit, so a value has to survive float to text and
// back.
TEST(IntensityCorrectionForm, ShowsTheStoredSwitchAndCoefficients) {
  const float stored[kCorrectionDyes] = {1.2f, 1.0f, 0.85f, 2.0f, 1.0f, 0.5f};
  // The last argument is the dye count: with 4, index 3 is enabled and indexes 4 and 5 are not,
  // though a disabled edit still gets its stored text.
  const IntensityCorrectionForm form = IntensityCorrectionForm::load(1, stored, 4);
  EXPECT_TRUE(form.DoCorrection);
  EXPECT_EQ(form.Coefficients[0], "1.2");
  EXPECT_EQ(form.Coefficients[1], "1");
  EXPECT_EQ(form.Coefficients[2], "0.85");
  EXPECT_EQ(form.Enabled[3], true);
  EXPECT_EQ(form.Enabled[4], false) << "a dye the four-dye samples lack";
  EXPECT_EQ(form.Coefficients[5], "0.5");
  EXPECT_EQ(form.Enabled[5], false);

  // Reopened and closed with OK, nothing changes.
  uint8_t flag = 0;
  float back[kCorrectionDyes] = {};
  IntensityCorrectionForm::store(form, flag, back);
  EXPECT_EQ(flag, 1);
  // The comparison is exact, so "0.85" must read back as the very float it came from, for the
  // disabled dyes too.
  for (int i = 0; i < kCorrectionDyes; ++i) EXPECT_EQ(back[i], stored[i]) << i;
}

TEST(IntensityCorrectionForm, AStoredValueNoEditWouldAcceptShowsOne) {
  const float stored[kCorrectionDyes] = {0.0f, -2.0f, std::numeric_limits<float>::quiet_NaN(),
                                         std::numeric_limits<float>::infinity(), 3.0f, 1.0f};
  const IntensityCorrectionForm form = IntensityCorrectionForm::load(0, stored, 5);
  // The first four values would each be refused by validate, so load shows "1" for them and keeps
  // the 3. Without that, a disabled edit could block OK with a value the user cannot change.
  EXPECT_EQ(form.Coefficients, (std::array<std::string, kCorrectionDyes>{"1", "1", "1", "1", "3", "1"}));
  EXPECT_FALSE(IntensityCorrectionForm::validate(form));
}

TEST(IntensityCorrectionForm, RefusesTheFirstBadEditInDyeOrder) {
  struct Row {
    const char* name;
    std::array<std::string, kCorrectionDyes> texts;
    int field;
    const char* message;
  } rows[] = {
      {"letters", {"1", "abc", "1", "1", "1", "1"}, 1, "Please input a float number"},
      {"empty", {"", "1", "1", "1", "1", "1"}, 0, "Please input a float number"},
      {"zero", {"1", "1", "0", "1", "1", "1"}, 2, "Please input a float number larger than 0"},
      {"negative", {"1", "1", "1", "-0.5", "1", "1"}, 3, "Please input a float number larger than 0"},
      {"the disabled fifth edit is checked too", {"1", "1", "1", "1", "x", "1"}, 4, "Please input a float number"},
      {"zero in the disabled fifth edit", {"1", "1", "1", "1", "0", "1"}, 4, "Please input a float number larger than 0"},
      {"the sixth dye's edit", {"1", "1", "1", "1", "1", "-1"}, 5, "Please input a float number larger than 0"},
      {"beyond a float", {"1e40", "1", "1", "1", "1", "1"}, 0, "Please input a float number"},
      {"the first of two bad edits", {"1", "-1", "q", "1", "1", "1"}, 1, "Please input a float number larger than 0"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    IntensityCorrectionForm form;
    form.Coefficients = row.texts;
    // "1e40" is a well-formed number but above the largest float, about 3.4e38, so it gets the
    // message for text that is no number, not the one about 0.
    const auto error = IntensityCorrectionForm::validate(form);
    // Stops the test here if nothing was refused, since the lines below dereference the result.
    ASSERT_TRUE(error);
    EXPECT_EQ(error->text, row.message);
    EXPECT_EQ(error->caption, "Error");
    EXPECT_EQ(error->flags, MsgBox::kOk | MsgBox::kIconWarning);
    EXPECT_EQ(error->field, row.field);
  }
  IntensityCorrectionForm good;
  // A leading blank and an exponent are both accepted.
  good.Coefficients = {"1", "1.5", " 2", "0.001", "1e3", "1"};
  EXPECT_FALSE(IntensityCorrectionForm::validate(good));
}

}  // namespace
