// CommentFlagsTest.cpp: adding, removing and reading flags in a peak's 67-byte comment field.
#include <gtest/gtest.h>

#include <cstring>

#include "core/CommentFlags.h"

namespace {

// Runs the comment functions on a fixed-size field holding an optional flag block, such as
// [<Edited><Deleted>], and free text. Field zeroes its bytes before copying in at most
// kCommentCapacity characters, and the add, remove and set functions then edit those bytes in
// place. Str reads up to the first zero, so bytes behind the text need a check of their own.
struct Field {
  char bytes[kCommentFieldSize] = {};
  explicit Field(const char* text) { std::strncpy(bytes, text, kCommentCapacity); }
  std::string Str() const { return bytes; }
};

TEST(CommentFlags, AddKeepsOrderAndRefusesWhatIsPresent) {
  struct Row {
    const char* name;
    const char* before;
    const char* flag;
    bool ok;
    const char* after;
  } rows[] = {
      {"first flag", "", "Edited", true, "[<Edited>]"},
      {"second flag after text", "[<Deleted>]my note", "Confirmed", true,
       "[<Deleted><Confirmed>]my note"},
      {"plain text gets a block", "note", "Inserted", true, "[<Inserted>]note"},
      {"already present", "[<Edited>]x", "Edited", false, "[<Edited>]x"},
      {"occurs in the text", "was Edited by me", "Edited", false, "was Edited by me"},
      {"null flag", "x", nullptr, false, "x"},
      {"too long for the field", "[<Deleted>]" "0123456789012345678901234567890123456789012345",
       "Confirmed", false, "[<Deleted>]" "0123456789012345678901234567890123456789012345"},
  };
  // A refused add leaves the field as it was. Presence is looked for in the whole comment, so
  // "Edited" in plain text blocks the flag too. In the last row 57 characters plus the 11 of
  // <Confirmed> make 68, more than the field holds.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Field f(row.before);
    EXPECT_EQ(AddCommentFlag(f.bytes, row.flag), row.ok);
    EXPECT_EQ(f.Str(), row.after);
  }
}

TEST(CommentFlags, RemoveKeepsTheOthersInOrder) {
  struct Row {
    const char* name;
    const char* flag;
    const char* after;
  } rows[] = {
      {"first", "Deleted", "[<Edited><Inserted>]text"},
      {"middle", "Edited", "[<Deleted><Inserted>]text"},
      {"last", "Inserted", "[<Deleted><Edited>]text"},
      {"ignoring case", "eDiTeD", "[<Deleted><Inserted>]text"},
      {"not present", "Confirmed", "[<Deleted><Edited><Inserted>]text"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Built anew for each row, since the removal changes it.
    Field f("[<Deleted><Edited><Inserted>]text");
    RemoveCommentFlag(f.bytes, row.flag);
    EXPECT_EQ(f.Str(), row.after);
  }
  // Removing the last flag takes the square brackets along, leaving no empty [] before the text.
  Field only("[<Ladder>]kept");
  RemoveCommentFlag(only.bytes, "Ladder");
  EXPECT_EQ(only.Str(), "kept");
}

TEST(CommentFlags, ReadingTheBlockAndText) {
  struct Row {
    const char* comment;
    const char* flags;
    const char* text;
  } rows[] = {
      {"[<A><B>]note", "<A><B>", "note"},
      {"plain", "", "plain"},
      {"pre[<A>]post", "<A>", "prepost"},
      {"[<A>]typed [x] here", "<A>]typed [x", " here"},  // brackets in the text join the block
      {"open [ only", "", "open [ only"},
      {"close ] only", "", "close ] only"},
      {"a]b[c", "", "a]b[c"},
  };
  // The block runs from the first [ to the last ], and the text is what stands on both sides,
  // joined. With a bracket missing, or the last ] before the first [, everything is text.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.comment);
    EXPECT_EQ(GetCommentFlags(row.comment), row.flags);
    EXPECT_EQ(GetCommentText(row.comment), row.text);
  }
}

TEST(CommentFlags, SetTextKeepsTheBlockAndTheFieldIsZeroFilled) {
  Field f("[<Edited>]old text that is long");
  EXPECT_TRUE(SetCommentText(f.bytes, "new"));
  EXPECT_EQ(f.Str(), "[<Edited>]new");
  // The block's 10 characters and "new" end at index 12; from 13 on, the longer old text must be
  // gone.
  for (int i = 13; i < kCommentFieldSize; ++i) ASSERT_EQ(f.bytes[i], 0) << i;
  EXPECT_FALSE(SetCommentText(f.bytes, nullptr));
  // 10 + 60 characters exceed the field, so the call is refused and the earlier text stays.
  EXPECT_FALSE(SetCommentText(f.bytes, std::string(60, 'x').c_str()));
  EXPECT_EQ(f.Str(), "[<Edited>]new");

  // A field read from a file may be full without a terminator.
  char full[kCommentFieldSize];
  // No zero anywhere, so finding the old text's end must stop at the field size.
  std::memset(full, 'z', sizeof full);
  EXPECT_TRUE(SetCommentText(full, "ok"));
  EXPECT_STREQ(full, "ok");
}

TEST(CommentFlags, SplitByStringTakesAtMostMaxMinusOneSeparators) {
  std::string pieces[3];
  // Returns the separators used, not the pieces: 2 splits fill 3 strings, and the last keeps the
  // rest unsplit.
  EXPECT_EQ(SplitByString("a><b><c><d", "><", pieces, 3), 2);
  EXPECT_EQ(pieces[0], "a");
  EXPECT_EQ(pieces[1], "b");
  EXPECT_EQ(pieces[2], "c><d");
  EXPECT_EQ(SplitByString("plain", "><", pieces, 3), 0);
  EXPECT_EQ(pieces[0], "plain");
  EXPECT_EQ(RemoveCharacter("<a<b>", "<"), "ab>");
}

}  // namespace
