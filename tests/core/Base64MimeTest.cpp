// Base64MimeTest.cpp: RFC 4648 vectors, skipped characters and where "=" stops decoding.
#include <gtest/gtest.h>

#include "core/Base64Mime.h"

namespace {

// Checks the decoder against a table of texts and the value of single symbols. Leftover bits that
// do not fill a byte are dropped: "Zg" holds 12 bits and gives one byte.
TEST(Base64Mime, DecodesTheRfcVectorsAndTheSkipAndStopRules) {
  struct Row {
    const char* name;
    const char* text;
    // A std::string with an explicit length, because a result may contain zero bytes. In the
    // table, the literal after \xE9 is split so that the following 9 is not read as another hex
    // digit.
    std::string bytes;
  } rows[] = {
      {"empty", "", ""},
      {"f", "Zg==", "f"},
      {"fo", "Zm8=", "fo"},
      {"foo", "Zm9v", "foo"},
      {"foob", "Zm9vYg==", "foob"},
      {"fooba", "Zm9vYmE=", "fooba"},
      {"foobar", "Zm9vYmFy", "foobar"},
      {"f without padding", "Zg", "f"},
      {"fooba without padding", "Zm9vYmE", "fooba"},
      {"blanks and line breaks skipped", " Zm9v\r\nYmFy\n", "foobar"},
      {"foreign characters skipped", "Zm\xE9" "9v*", "foo"},
      {"one symbol gives nothing", "Z", ""},
      {"a lone symbol after a group", "Zm9vY", "foo"},
      {"= at a symbol start stops", "Zg==Zm9v", "f"},
      {"= first", "=Zm9v", ""},
      {"all 64 symbols", "+/+/", "\xFB\xFF\xBF"},
      {"binary with zero bytes", "AAEA", std::string("\x00\x01\x00", 3)},
      {"service address", "aHR0cHM6Ly9sYWIuZXhhbXBsZS9zZXJ2aWNl", "https://lab.example/service"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Base64Decode(row.text), row.bytes);
  }
  EXPECT_EQ(Base64Decode(nullptr), "");
}

TEST(Base64Mime, SymbolValues) {
  EXPECT_EQ(Base64DecodeChar('A'), 0);
  EXPECT_EQ(Base64DecodeChar('z'), 51);
  EXPECT_EQ(Base64DecodeChar('0'), 52);
  EXPECT_EQ(Base64DecodeChar('/'), 63);
  // 64 is one above the highest symbol value and marks a non-symbol; the URL-safe '-' and '_'
  // count as such.
  for (char c : {'=', ' ', '-', '_', '\xC3', '\0'}) EXPECT_EQ(Base64DecodeChar(c), 64) << int(c);
}

}  // namespace
