// SecretMaskTest.cpp: every occurrence of the launch credential becomes "***".
#include <gtest/gtest.h>

#include "core/SecretMask.h"

namespace {

TEST(SecretMask, ReplacesEveryOccurrenceOfTheSecret) {
  struct Row {
    const char* name;
    const char* secret;
    const char* text;
    const char* expected;
  } rows[] = {
      {"no secret set", "", "x:alice:pw:addr", "x:alice:pw:addr"},
      {"absent", "pw", "nothing here", "nothing here"},
      {"once", "pw", "x:alice:pw:addr", "x:alice:***:addr"},
      {"twice, adjacent", "pw", "pwpw", "******"},
      {"overlapping candidates", "aa", "aaa", "***a"},
      {"text shorter than secret", "longsecret", "long", "long"},
      {"whole text", "s3cr3t", "s3cr3t", "***"},
      {"empty text", "s3cr3t", "", ""},
  };
  // The text is searched from left to right and a match is consumed whole: in "aaa" the first two
  // letters become the mask and the last one stays.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SetMaskedSecret(row.secret);
    EXPECT_EQ(MaskSecret(row.text), row.expected);
  }
  // The secret outlives the call that set it, so it is cleared to keep it out of later tests.
  SetMaskedSecret("");
}

TEST(SecretMask, ANewSecretReplacesTheOld) {
  SetMaskedSecret("first");
  SetMaskedSecret("second");
  // Only one secret is held at a time, so the earlier one shows again.
  EXPECT_EQ(MaskSecret("first second"), "first ***");
  SetMaskedSecret("");
  EXPECT_EQ(MaskSecret("second"), "second");
}

}  // namespace
