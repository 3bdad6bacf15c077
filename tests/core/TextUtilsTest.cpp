// TextUtilsTest.cpp: strict conversions, fixed decimals, short strings, split/join and escaping.
#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <fstream>

#include "core/TextUtils.h"
#include "testsupport/TestSupport.h"

namespace {

// The prefix picks the base: "0x1A" is 26 and "010" is octal 8, which is why "09" is refused.
// Numbers too large for an int are clamped to its limits and not refused. A tab may come before
// the number but not after it.
TEST(TextUtils, StringToIntegerAcceptsOnlyANumberWithTrailingBlanks) {
  struct Row {
    const char* text;
    bool ok;
    int value;
  } rows[] = {
      {"  42  ", true, 42},      {"-17", true, -17},      {"+5", true, 5},
      {"0x1A", true, 26},        {"0X1a", true, 26},      {"010", true, 8},
      {"-0x10", true, -16},      {"\t7", true, 7},        {"0", true, 0},
      {"99999999999", true, 2147483647},                  {"-99999999999", true, -2147483647 - 1},
      {"42a", false, 0},         {"", false, 0},          {"   ", false, 0},
      {"42\t", false, 0},        {"09", false, 0},        {"0x", false, 0},
      {"1.5", false, 0},         {"4 2", false, 0},
  };
  for (const Row& row : rows) {
    // The quotes make blanks visible in the trace.
    SCOPED_TRACE(std::string("\"") + row.text + "\"");
    if (row.ok) {
      EXPECT_EQ(StringToInteger(row.text), row.value);
    } else {
      EXPECT_THROW(StringToInteger(row.text), EStringToIntegerConvertError);
    }
  }
  try {
    StringToInteger(std::string("12x"));
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "\"12x\" is not a valid integer string!");
  }
  // A null pointer is reported as a conversion error. The cast selects the overload that takes a C
  // string.
  EXPECT_THROW(StringToInteger(static_cast<const char*>(nullptr)), EStringToIntegerConvertError);
}

TEST(TextUtils, StringToFloatIgnoresTheProcessLocale) {
  // A decimal-comma locale must neither accept "1,5" nor refuse "1.5".
  const std::string old = std::setlocale(LC_ALL, nullptr);
  // The second locale is tried only when the first is not installed. Without either, the rows
  // below still run under the old locale.
  const bool haveComma = std::setlocale(LC_ALL, "de_DE.UTF-8") || std::setlocale(LC_ALL, "fr_FR.UTF-8");
  struct Row {
    const char* text;
    bool ok;
    double value;
  } rows[] = {{"1e3", true, 1000.0}, {" 2.5 ", true, 2.5},  {"-0.125", true, -0.125},
              {"1,5", false, 0},     {"", false, 0},        {"3.0f", false, 0},
              {".5", true, 0.5}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    if (row.ok) {
      EXPECT_DOUBLE_EQ(StringToFloat(row.text), row.value);
    } else {
      EXPECT_THROW(StringToFloat(row.text), EStringToFloatConvertError);
    }
  }
  // Writing must ignore the locale as well: a decimal comma here would be refused when read back.
  EXPECT_EQ(FormatFloatFixed(2.5, 1), "2.5");
  // The name was copied into a string because a later setlocale call may overwrite the text it
  // returned. The locale applies to the whole process, so it must be put back.
  std::setlocale(LC_ALL, old.c_str());
  if (!haveComma) GTEST_LOG_(INFO) << "no decimal-comma locale installed; checked in C only";
  try {
    StringToFloat("x");
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "\"x\" is not a valid float string!");
  }
}

TEST(TextUtils, FormatFloatFixedRoundsAWrittenFiveUpAndClampsDecimals) {
  struct Row {
    double value;
    int decimals;
    const char* text;
  } rows[] = {{2.345, 2, "2.35"},     {1.0, 9, "1.0000000"}, {12.6, -3, "13"},
              {0.0, 0, "0"},          {100.05, 1, "100.1"},  {1234.5678, 3, "1234.568"},
              {-1.5, 0, "-1"}};  // the addend pulls negatives toward zero
  // 100.05 is stored slightly below its written value and would print as 100.0 without the small
  // addend. Decimals are clamped to the range 0 to 7, so 9 gives seven places and -3 gives none.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(FormatFloatFixed(row.value, row.decimals), row.text);
  }
}

TEST(TextUtils, ShortStringsRoundTripAndLongOnesStayInStep) {
  // 6400 is the first length whose text is not stored; 6399 is still written in full.
  const std::string long6400(6400, 'x');
  const std::string huge(65537, 'y');  // cut to 16 bits this would claim length 1
  ClByteWriter w(En_ByteOrder::Little);
  EXPECT_EQ(WriteShortString(w, "abc"), 3);
  EXPECT_EQ(WriteShortString(w, ""), 0);
  EXPECT_EQ(WriteShortString(w, std::string(6399, 'z')), 6399);
  EXPECT_EQ(WriteShortString(w, long6400), 6400);
  EXPECT_EQ(WriteShortString(w, huge), 32767);
  EXPECT_EQ(WriteShortString(w, "end"), 3);
  // Each string takes two bytes of length plus its text. The two overlong ones add only their
  // lengths, the huge one clamped to 32767.
  EXPECT_EQ(w.Size(), 2 + 3 + 2 + 2 + 6399 + 2 + 2 + 2 + 3u);
  // The length is stored with its low byte first.
  EXPECT_EQ(w.Bytes()[0], 3);
  EXPECT_EQ(w.Bytes()[1], 0);

  ClByteReader r(w.Bytes().data(), w.Size(), En_ByteOrder::Little);
  std::string s = "old";
  EXPECT_EQ(ReadShortString(r, s), 3);
  EXPECT_EQ(s, "abc");
  EXPECT_EQ(ReadShortString(r, s), 0);
  EXPECT_EQ(s, "abc");  // length 0 leaves the target as it was
  ReadShortString(r, s);
  EXPECT_EQ(s.size(), 6399u);
  s = "kept";
  // The reader applies the same limit: it returns the length, expects no text after it and leaves
  // the target alone. If only one side changed the limit, the following strings would be read from
  // the wrong place.
  EXPECT_EQ(ReadShortString(r, s), 6400);
  EXPECT_EQ(ReadShortString(r, s), 32767);
  EXPECT_EQ(s, "kept");
  EXPECT_EQ(ReadShortString(r, s), 3);
  EXPECT_EQ(s, "end");
  EXPECT_TRUE(r.Ok());

  // The length promises five characters but only two follow. The target keeps its value and the
  // reader is marked as failed.
  const uint8_t truncated[] = {5, 0, 'a', 'b'};
  ClByteReader t(truncated, sizeof truncated, En_ByteOrder::Little);
  s = "kept";
  ReadShortString(t, s);
  EXPECT_EQ(s, "kept");
  EXPECT_TRUE(t.Failed());
}

TEST(TextUtils, SplitByDelimiters) {
  using V = std::vector<std::string>;
  struct Row {
    const char* name;
    const char* text;
    const char* delims;
    bool keepEmpty;
    V parts;
  } rows[] = {
      {"empty runs dropped", "a,,b", ",", false, {"a", "b"}},
      {"empty runs kept", "a,,b", ",", true, {"a", "", "b"}},
      {"leading and trailing kept", ",a,", ",", true, {"", "a", ""}},
      {"empty text kept", "", ",", true, {""}},
      {"empty text dropped", "", ",", false, {}},
      {"line feed ends the scan", "a,b\nc,d", ",", false, {"a", "b"}},
      {"parts trimmed", " a ;\tb\r", ";", false, {"a", "b"}},
      {"blank part still a part", "a, ,b", ",", false, {"a", "", "b"}},
      {"several delimiters", "a;b,c", ",;", false, {"a", "b", "c"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Starts with a stale entry to show that the old contents are cleared.
    V parts{"stale"};
    // Empty runs are dropped before trimming, so "a, ,b" keeps its middle part, which only becomes
    // empty once its blank is trimmed away.
    EXPECT_EQ(SplitByDelimiters(row.text, row.delims, parts, row.keepEmpty),
              static_cast<int>(row.parts.size()));
    EXPECT_EQ(parts, row.parts);
  }
  V parts{"stale"};
  // Null text gives no parts even when empty ones are kept, unlike the empty text, which gives
  // one.
  EXPECT_EQ(SplitByDelimiters(nullptr, ",", parts, true), 0);
  EXPECT_TRUE(parts.empty());
}

TEST(TextUtils, JoinWithSeparatorAlwaysTerminatesAndSplitsBack) {
  // Three bytes more than the size passed below, so that a write past the end can be noticed.
  char field[67];
  std::memset(field, '#', sizeof field);
  const std::string left40(40, 'L'), right40(40, 'R');
  JoinWithSeparator(field, 64, "L&Q", left40, right40);
  const std::string joined(field);
  ASSERT_LT(joined.size(), 64u);  // a terminator inside the 64 bytes
  // The left part is cut to half the field: 32 characters, then 3 for the separator, 28 of the
  // right part and the terminator make 64.
  EXPECT_EQ(joined.substr(0, 35), std::string(32, 'L') + "L&Q");
  EXPECT_EQ(field[66], '#');  // nothing written past size

  std::string before, after;
  SplitAtSeparator(field, "L&Q", before, after);
  EXPECT_EQ(before, std::string(32, 'L'));
  EXPECT_EQ(after, std::string(28, 'R'));

  JoinWithSeparator(field, 64, "L&Q", "", "");
  // Two empty parts give a zeroed field, not a lone separator. An empty right part alone does keep
  // the separator, as the next call shows.
  for (int i = 0; i < 64; ++i) ASSERT_EQ(field[i], 0) << i;

  JoinWithSeparator(field, 64, "L&Q", "left", "");
  EXPECT_STREQ(field, "leftL&Q");
  SplitAtSeparator(field, "L&Q", before, after);
  EXPECT_EQ(before, "left");
  EXPECT_EQ(after, "");
  SplitAtSeparator("no separator", "L&Q", before, after);
  EXPECT_EQ(before, "no separator");
  EXPECT_EQ(after, "");

  char tiny[4];
  JoinWithSeparator(tiny, 4, "L&Q", "ab", "cd");
  // Half of 4 leaves room for "ab", then one character of the separator and the terminator.
  EXPECT_STREQ(tiny, "abL");  // cut to fit, still terminated
}

TEST(TextUtils, ReplacingAndEscaping) {
  EXPECT_EQ(ReplaceAllText("aaa", "aa", "b"), "ba");  // no overlap
  EXPECT_EQ(ReplaceAllText("xax", "a", "aa"), "xaax");  // replacement not rescanned
  EXPECT_EQ(ReplaceAllText("abc", "", "z"), "abc");
  EXPECT_EQ(EscapeXmlText("a<b & \"c\" 'd'>"), "a&lt;b &amp; &quot;c&quot; &apos;d&apos;&gt;");
  // An ampersand is escaped even where it already begins an entity, so escaping the same text
  // twice changes it again.
  EXPECT_EQ(EscapeXmlText("&lt;"), "&amp;lt;");

  // A writable array, because the replacement is made in place. The hyphen, the blank and the byte
  // \xE9 each become one underscore.
  char word[] = "D8S1179-a b\xE9_1";
  ReplaceNonWordChars(word, '_');
  EXPECT_STREQ(word, "D8S1179_a_b__1");
  char file[] = "a\\b/c:d*e?f\"g<h>i|j.txt";
  ReplaceInvalidFileNameChars(file, '-');
  EXPECT_STREQ(file, "a-b-c-d-e-f-g-h-i-j.txt");

  std::string name = "S-12_a.fsa";
  StripCharacters(name, "-_.");
  EXPECT_EQ(name, "S12afsa");
  std::string letters = "x", digits = "9";
  // Letters and digits are appended to what the targets hold, and other characters are dropped.
  // The literal is split so that the 3 is not read as part of the hex escape.
  SplitLettersAndDigits("A1b2-\xC4" "3", letters, digits);
  EXPECT_EQ(letters, "xAb");
  EXPECT_EQ(digits, "9123");
}

TEST(TextUtils, MakeUniqueFileNameCountsUpBeforeTheExtension) {
  testsupport::TempDir dir;
  const std::string panel = dir / "panel.xml";
  EXPECT_EQ(MakeUniqueFileName(panel), panel);
  testsupport::WriteText(panel, "x");
  EXPECT_EQ(MakeUniqueFileName(panel), dir / "panel_1.xml");
  testsupport::WriteText(dir / "panel_1.xml", "x");
  // The count restarts from the given name, so the result is panel_2 and not panel_1_1.
  EXPECT_EQ(MakeUniqueFileName(panel), dir / "panel_2.xml");

  // The dot of a folder name is not the extension.
  testsupport::WriteText(dir / "noext", "x");
  EXPECT_EQ(MakeUniqueFileName(dir / "noext"), dir / "noext_1");
}

}  // namespace
