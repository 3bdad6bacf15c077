// Utf8TextTest.cpp: which texts pass as UTF-8 and how the others are read as Windows-1252.
#include <gtest/gtest.h>

#include "core/Utf8Text.h"

// The fallback covers the whole text and is not made byte by byte: in "\xC3\xBC\xFF" the first two
// bytes are a valid pair, but the bad third one makes all three read singly, so C3 BC comes out as
// C3 83 C2 BC. The last check holds for the invalid rows too: whatever goes in, the result must be
// valid UTF-8.
TEST(Utf8Text, ValidTextIsKeptAndOtherBytesReadAsWindows1252) {
  struct Row {
    const char* name;
    std::string in;
    bool valid;
    std::string out;
  } rows[] = {
      {"empty", "", true, ""},
      {"ASCII with controls", std::string("S01\t\x01", 5), true, std::string("S01\t\x01", 5)},
      {"two-byte UTF-8", "M\xC3\xBCller", true, "M\xC3\xBCller"},
      {"four-byte UTF-8", "\xF0\x9F\x98\x80", true, "\xF0\x9F\x98\x80"},
      {"Latin letter in 1252", "caf\xE9", false, "caf\xC3\xA9"},
      {"1252 euro and quotes", "\x80\x93\x94", false, "\xE2\x82\xAC\xE2\x80\x9C\xE2\x80\x9D"},
      {"unassigned 1252 bytes stay as C1 controls", "\x81\x8D\x8F\x90\x9D", false,
       "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},
      {"one bad byte turns the whole text to 1252", "\xC3\xBC\xFF", false, "\xC3\x83\xC2\xBC\xC3\xBF"},
      {"lead byte at the end", "ab\xC3", false, "ab\xC3\x83"},
      {"overlong slash", "\xC0\xAF", false, "\xC3\x80\xC2\xAF"},
      {"surrogate", "\xED\xA0\x80", false, "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", false, "\xC3\xB4\xC2\x90\xE2\x82\xAC\xE2\x82\xAC"},
      {"continuation without lead", "\x9C", false, "\xC5\x93"},
  };
  for (const Row& row : rows) {
    // Puts the row's name in a failure message, as all rows share the same three checks.
    SCOPED_TRACE(row.name);
    EXPECT_EQ(IsValidUtf8(row.in), row.valid);
    EXPECT_EQ(ToUtf8(row.in), row.out);
    EXPECT_TRUE(IsValidUtf8(ToUtf8(row.in)));
  }
}
