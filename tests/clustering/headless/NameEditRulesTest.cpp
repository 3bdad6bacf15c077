// NameEditRulesTest.cpp: the group name editor's keys and the names it returns.
#include <gtest/gtest.h>

#include "clustering/headless/NameEditRules.h"

// Runs typed names through the key and result rules, with and without the suffix. In suffix mode
// one known ending is dropped before the full suffix is added, so Pine, Pine.fsa and Pine.fsa $
// give the same result. An ending that is the whole name is not cut away to nothing.
TEST(NameEditRules, SuffixModeNames) {
  struct Row {
    const char* name;
    const char* typed;
    const char* result;
  } rows[] = {
      {"nothing typed keeps the key", "", "S1.fsa $ "},
      {"a plain name gets the suffix", "Pine", "Pine.fsa $ "},
      {"with .fsa", "Pine.fsa", "Pine.fsa $ "},
      {"with the dollar", "Pine $ ", "Pine.fsa $ "},
      {"with the whole suffix", "Pine.fsa $ ", "Pine.fsa $ "},
      {"only one ending goes", "Pine.fsa.fsa", "Pine.fsa.fsa $ "},
      {"exactly .fsa is not shortened", ".fsa", ".fsa.fsa $ "},
      {"exactly the suffix loses its dollar only", ".fsa $ ", ".fsa.fsa $ "},
  };
  const std::vector<std::string> keys = NameEditKeys({"S1"}, true);
  ASSERT_EQ(keys, (std::vector<std::string>{"S1.fsa $ "}));
  // The trailing space counts: four characters of .fsa, then space, dollar, space.
  EXPECT_EQ(GroupNameSuffix.size(), 7u);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(NameEditResult(keys, {r.typed}, true), (std::vector<std::string>{r.result}));
  }
}

TEST(NameEditRules, PlainModeAndEmptyLists) {
  const std::vector<std::string> keys = NameEditKeys({"a", "b"}, false);
  EXPECT_EQ(keys, (std::vector<std::string>{"a", "b"}));
  // Plain mode returns x.fsa as typed, and the empty second value falls back to its key b.
  EXPECT_EQ(NameEditResult(keys, {"x.fsa", ""}, false), (std::vector<std::string>{"x.fsa", "b"}));
  // No names still give one empty row, so OK returns one empty name.
  const std::vector<std::string> none = NameEditKeys({}, true);
  EXPECT_EQ(none, (std::vector<std::string>{""}));
  // The value list is shorter than the key list here, and the key without a value still yields a
  // name.
  EXPECT_EQ(NameEditResult(none, {}, true), (std::vector<std::string>{""}));
}
