// TextEncodingTest.cpp: byte order marks and UTF-16 turned into the readers' 8-bit text.
#include "core/TextEncoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A char such as \xE9 may be negative, and its conversion to uint8_t brings back the byte 0xE9.
std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

}  // namespace

TEST(TextEncoding, MarksAndUtf16BecomeTheTextTheReadersTake) {
  struct Case {
    const char* name;
    // Inputs holding NUL bytes are built with an explicit length, since a plain literal would end
    // at the first NUL.
    std::string in;
    // The surrogates D83D and DE00 combine to 1F600, which takes four UTF-8 bytes. The lone half
    // is reported at byte 4, counted from the start of the file: two bytes of mark and two for K
    // come before it. The UTF-32 mark begins with the UTF-16 one, so it has to be told apart
    // first.
    std::string out;  // the text, or the reason when refused
    bool ok;
  } cases[] = {
      {"8-bit text stays, a Latin-1 byte too", "Kit\tM\xE9\n", "Kit\tM\xE9\n", true},
      {"empty", "", "", true},
      {"a UTF-8 mark is dropped", "\xEF\xBB\xBFKit\n", "Kit\n", true},
      {"only a UTF-8 mark", "\xEF\xBB\xBF", "", true},
      {"UTF-16 little-endian with its mark", std::string("\xFF\xFEK\0i\0t\0\n\0", 10), "Kit\n", true},
      {"UTF-16 big-endian with its mark", std::string("\xFE\xFF\0K\0i\0t", 8), "Kit", true},
      {"UTF-16 without a mark", std::string("<\0P\0a\0n\0e\0l\0>\0", 14), "<Panel>", true},
      {"big-endian without a mark", std::string("\0<\0P\0>", 6), "<P>", true},
      {"e acute, a euro sign and a pair of surrogates",
       std::string("\xFF\xFE\xE9\0\xAC\x20\x3D\xD8\x00\xDE", 10), "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", true},
      {"a NUL in 8-bit text is no UTF-16", std::string("Kit\0\0M\n", 7), std::string("Kit\0\0M\n", 7), true},
      {"UTF-32 is refused", std::string("\xFF\xFE\0\0K\0\0\0", 8), "in UTF-32, which is not read (save it as UTF-8 or UTF-16)",
       false},
      {"UTF-16 cut in a character", std::string("\xFF\xFEK\0i", 5),
       "UTF-16 text cut in the middle of a character (an odd number of bytes)", false},
      {"half a surrogate pair", std::string("\xFF\xFEK\0\x3D\xD8i\0", 8),
       "UTF-16 text holding half a surrogate pair alone at byte 4", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bytes = Bytes(c.in);
    std::string why;
    // The text is decoded in place, so the same vector is input and result.
    ASSERT_EQ(DecodeTextBytes(bytes, why), c.ok);
    if (c.ok) {
      EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.out);
      EXPECT_EQ(why, "");
    } else {
      EXPECT_EQ(why, c.out);
      // A refusal must leave the input unchanged, with the reason in why.
      EXPECT_EQ(bytes, Bytes(c.in)) << "the bytes as they were";
    }
  }
}
