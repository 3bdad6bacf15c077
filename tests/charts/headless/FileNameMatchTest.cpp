// FileNameMatchTest.cpp: the file search's wildcard patterns, parsed and matched.
#include "charts/headless/FileNameMatch.h"

#include <gtest/gtest.h>

namespace {

TEST(FileNameMatch, PatternsAgainstNames) {
  // After a star, the rest is tried at successive places. "*ab?c" on "abxabyc" fails at index 0,
  // where c meets a, and succeeds at index 3. In "aaab" the occurrence of "aab" at index 1
  // overlaps the failed try at index 0 and is not found; a change to the search must keep or
  // knowingly drop this result.
  struct Row {
    const char* name;
    const char* pattern;
    const char* file;
    bool caseSensitive;
    bool matches;
  } rows[] = {
      {"star matches a name", "*", "abc.fsa", false, true},
      {"star matches the empty name", "*", "", false, true},
      {"question mark matches a name", "?", "abc.fsa", false, true},
      {"question mark matches the empty name", "?", "", false, true},
      {"trailing skip on a full name", "ab?", "abc", false, true},
      {"trailing skip past the end", "ab?", "ab", false, true},
      {"skips at the end never fail", "??", "a", false, true},
      {"inner skip past the end", "a?c", "a", false, false},
      {"inner skip demands its characters", "a??b", "axb", false, false},
      {"inner skip", "a?c", "abcdef", false, true},
      {"upper-cased without case sensitivity", "abc", "ABC01.fsa", false, true},
      {"case sensitive", "abc", "ABC01.fsa", true, false},
      {"case sensitive, same case", "ABC", "ABC01.fsa", true, true},
      {"a star's question mark demands nothing", "a*?b", "ab", false, true},
      {"a*?b as a*b on a longer name", "a*?b", "axxb", false, true},
      {"a*?b as a*b without b", "a*?b", "axx", false, false},
      {"a*b without b", "a*b", "axx", false, false},
      {"an overlapping occurrence is missed", "*aab", "aaab", false, false},
      {"a separate occurrence is found", "*aab", "xaab", false, true},
      {"every pattern is a prefix pattern", "abc", "abcdef.fsa", false, true},
      {"no match in the middle without a star", "bcd", "abcdef.fsa", false, false},
      {"a star finds the text anywhere", "*abc", "xxabcyy.fsa", false, true},
      {"a star searches on after a failed rest", "*ab?c", "abxabyc", false, true},
      {"two stars", "a*b*c", "axbyc", false, true},
      {"two stars, wrong order", "a*b*c", "axcyb", false, false},
      {"the LADDER files", "*LADDER", "A01_LADDER_Run_3100_1465_027_2002-12-24_382_01.fsa", false, true},
      {"ladder in lower case", "*ladder", "Identifiler_LADDER.fsa", false, true},
      {"ladder in lower case, case sensitive", "*ladder", "Identifiler_LADDER.fsa", true, false},
      {"not a ladder", "*LADDER", "Positive_Control.fsa", false, false},
      {"an empty pattern matches nothing", "", "abc", false, false},
      {"an empty pattern matches no empty name", "", "", false, false},
      // Only ASCII letters fold: "é" (C3 A9) and "É" (C3 89) stay different.
      {"non-ASCII letters keep their case", "\xC3\xA9", "\xC3\x89t\xC3\xA9.fsa", false, false},
      {"non-ASCII bytes compare as they are", "\xC3\xA9", "\xC3\xA9t\xC3\xA9.fsa", false, true},
      {"a literal longer than the name", "abcdef", "abc", false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(MatchFileName(row.pattern, row.file, row.caseSensitive), row.matches);
  }
}

// Neighbouring wildcards become one piece whose length is the whole run, and one star anywhere in
// the run makes it a star. The pieces cover the pattern without gaps: "a*?b" gives lengths 1 + 2 +
// 1 = 4.
TEST(FileNameMatch, ParsingFoldsWildcardRuns) {
  using K = St_StrMatchSector;
  // An expected piece holds an offset, since the address of its text is known only once the loop
  // has made the pattern string.
  struct Piece {
    uint16_t kind;
    int16_t length;
    int offset;
  };
  struct Row {
    const char* name;
    const char* pattern;
    std::vector<Piece> pieces;
  } rows[] = {
      {"empty", "", {}},
      {"a literal", "abc", {{K::kLiteral, 3, 0}}},
      {"a star", "*", {{K::kStar, 1, 0}}},
      {"skips add up", "??", {{K::kSkip, 2, 0}}},
      {"a star in a run of skips", "?*?", {{K::kStar, 3, 0}}},
      {"stars add up", "**x", {{K::kStar, 2, 0}, {K::kLiteral, 1, 2}}},
      {"star, skip and literals", "a*?b", {{K::kLiteral, 1, 0}, {K::kStar, 2, 1}, {K::kLiteral, 1, 3}}},
      {"a skip between literals", "ab?c", {{K::kLiteral, 2, 0}, {K::kSkip, 1, 2}, {K::kLiteral, 1, 3}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The pieces point into this string instead of owning text, so it must outlive them; a
    // temporary passed to ParseMatchPattern would leave Text dangling.
    const std::string pattern = row.pattern;
    const std::vector<St_StrMatchSector> pieces = ParseMatchPattern(pattern);
    ASSERT_EQ(pieces.size(), row.pieces.size());
    for (size_t i = 0; i < pieces.size(); ++i) {
      EXPECT_EQ(pieces[i].Kind, row.pieces[i].kind) << i;
      EXPECT_EQ(pieces[i].Length, row.pieces[i].length) << i;
      EXPECT_EQ(pieces[i].Text, pattern.data() + row.pieces[i].offset) << i;
    }
  }
}

// A pattern beyond a 16-bit length still parses into pieces that add up to it.
TEST(FileNameMatch, VeryLongPatterns) {
  // A signed 16-bit length ends at 32767, so 70000 letters need at least three pieces.
  const std::string letters(70000, 'a');
  const std::vector<St_StrMatchSector> literal = ParseMatchPattern(letters);
  ASSERT_EQ(literal.size(), 3u);
  EXPECT_EQ(literal[0].Length + literal[1].Length + literal[2].Length, 70000);
  EXPECT_TRUE(MatchFileName(letters, letters + ".fsa", true));
  // The name is one letter short, so the match must fail in the last piece, after the earlier ones
  // have matched.
  EXPECT_FALSE(MatchFileName(letters, letters.substr(1), true));
  // Three pieces of skips and one for the "b".
  const std::vector<St_StrMatchSector> skips = ParseMatchPattern(std::string(70000, '?') + "b");
  ASSERT_EQ(skips.size(), 4u);
  EXPECT_TRUE(MatchFileName(std::string(70000, '?') + "b", std::string(70000, 'x') + "b", true));
  // The 70000 skips use up all 69999 x's and the "b", leaving nothing for the literal.
  EXPECT_FALSE(MatchFileName(std::string(70000, '?') + "b", std::string(69999, 'x') + "b", true));
  // A run of stars stays one piece even beyond the 16-bit range, unlike the letters and skips
  // above.
  EXPECT_EQ(ParseMatchPattern(std::string(70000, '*')).size(), 1u);
}

}  // namespace
