// ClSizeStandardTest.cpp: size-standard XML file (exact bytes, lenient reading) and project-file block.
#include "panels/ClSizeStandard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "FakeLibraryPrompt.h"
#include "testsupport/TestSupport.h"

namespace {

// The values are chosen to strain the writer: the texts need XML escapes, 97.46 does not fit into
// one decimal, and the second size is disabled. The comments, heights and widths stay empty so
// that saving has to supply them.
ClSizeStandard SmallStandard() {
  ClSizeStandard s;
  s.name = "GS & <LIZ>";
  s.comment = "lab's";
  s.dyeIndex = 4;
  s.sizes = {35.0f, 97.46f};
  s.flags = {1, 0};
  return s;
}

// Wraps the body in a root with exactly three children, the shape the reader accepts, so that a
// case built with it can fail only because of its body.
std::string Xml(const std::string& body) {
  return "<?xml version=\"1.0\"?>\n<SizeStandardContainer><appVersion>x</appVersion>"
         "<fileVersion>2</fileVersion><xmlSizeStandard>" + body +
         "</xmlSizeStandard></SizeStandardContainer>";
}

}  // namespace

TEST(ClSizeStandard, WritesTheTemplateByteForByte) {
  ClSizeStandard s = SmallStandard();
  // The blanks before the line ends belong to the format: the declaration and the container lines
  // have one, the value lines do not. The lists are written one kind after another and not size by
  // size, and 97.46 is rounded to 97.5.
  const std::string expected =
      "<?xml version=\"1.0\"?> \r\n"
      "<SizeStandardContainer> \r\n"
      "    <appVersion>Allotrace</appVersion> \r\n"
      "    <fileVersion>2</fileVersion> \r\n"
      "    <xmlSizeStandard> \r\n"
      "        <sizeStandardName>GS &amp; &lt;LIZ&gt;</sizeStandardName>\r\n"
      "        <modifiedDate></modifiedDate>\r\n"
      "        <creationDate></creationDate>\r\n"
      "        <userName></userName>\r\n"
      "        <comments>lab&apos;s</comments>\r\n"
      "        <dyeIndex>4</dyeIndex>\r\n"
      "        <type>1</type>\r\n"
      "        <sizeStdDefinition>35.0</sizeStdDefinition>\r\n"
      "        <sizeStdDefinition>97.5</sizeStdDefinition>\r\n"
      "        <scanDefinition>0.0</scanDefinition>\r\n"
      "        <scanDefinition>0.0</scanDefinition>\r\n"
      "        <sizeStdFlag>1</sizeStdFlag>\r\n"
      "        <sizeStdFlag>0</sizeStdFlag>\r\n"
      "        <sizeStdComments>0</sizeStdComments>\r\n"
      "        <sizeStdComments>0</sizeStdComments>\r\n"
      "        <sizeStdHeight>1000</sizeStdHeight>\r\n"
      "        <sizeStdHeight>1000</sizeStdHeight>\r\n"
      "        <sizeStdWidth>0</sizeStdWidth>\r\n"
      "        <sizeStdWidth>0</sizeStdWidth>\r\n"
      "    </xmlSizeStandard> \r\n"
      "</SizeStandardContainer> \r\n";
  testsupport::TempDir dir;
  ASSERT_TRUE(s.SaveToFile(dir / "s.xml"));
  EXPECT_EQ(testsupport::ReadText(dir / "s.xml"), expected);
  // Saving fills the empty per-size lists in memory too.
  EXPECT_EQ(s.comments, (std::vector<std::string>{"0", "0"}));
  // The defaults are a comment of "0", a height of 1000 and a width of 0, one entry for each size.
  EXPECT_EQ(s.heights, (std::vector<int32_t>{1000, 1000}));
  EXPECT_EQ(s.widths, (std::vector<int32_t>{0, 0}));
}

TEST(ClSizeStandard, ReadsBackWhatItWrote) {
  ClSizeStandard s = SmallStandard();
  // The file keeps one decimal, so 97.46 would come back as 97.5 and the comparison below would
  // fail.
  s.sizes = {35.0f, 97.5f};
  s.comments = {"a&b", "<c>"};
  s.heights = {900, 800};
  s.widths = {3, 4};
  testsupport::TempDir dir;
  ASSERT_TRUE(s.SaveToFile(dir / "s.xml"));
  ClSizeStandard back;
  MessageCapture messages;
  ASSERT_EQ(back.LoadFromFile(dir / "s.xml"), 1);
  // Loading derives the list of disabled sizes from the flags. The standard built by hand has to
  // do the same first, or the two would differ: flags 1 and 0 give index 1.
  s.CollectUnflaggedIndices();
  EXPECT_EQ(back, s);
  EXPECT_EQ(back.disabledIndices, (std::vector<int32_t>{1}));
  // All lists in the file have the same length, so nothing needed correcting and no notice is
  // sent.
  EXPECT_TRUE(messages.texts.empty());
}

TEST(ClSizeStandard, ReadingEdgeCases) {
  // The sizes are compared after failures too, since a load that fails halfway keeps what it has
  // read. The flags are compared only after a success.
  struct Case {
    const char* name;
    std::string file;
    int result;
    std::vector<float> sizes;
    std::vector<int32_t> flags;
    const char* message;  // notice expected, or null for none
  };
  // The root has only three elements. The XML comment between them counts as a child as well and
  // makes it four, which is enough for the reader to reject the file.
  const std::string root4 =
      "<R><appVersion/><!-- note --><fileVersion>2</fileVersion><xmlSizeStandard>"
      "<sizeStdDefinition>50</sizeStdDefinition></xmlSizeStandard></R>";
  // In the first case the flags 0, 0 are extended to 0, 0, 1, 1, so a size without a flag counts
  // as enabled. In the second the entry at index 0 is taken out of the sizes and the flags
  // together, leaving 75 with its own flag 1. The case with names in capitals has one entry in
  // each list, where an empty comment counts as an entry, and so it sends no notice.
  const Case cases[] = {
      {"four sizes, two flags: flags filled with 1",
       Xml("<sizeStdDefinition>50</sizeStdDefinition><sizeStdDefinition>75</sizeStdDefinition>"
           "<sizeStdDefinition>100</sizeStdDefinition><sizeStdDefinition>139</sizeStdDefinition>"
           "<sizeStdFlag>0</sizeStdFlag><sizeStdFlag>0</sizeStdFlag>"),
       1, {50, 75, 100, 139}, {0, 0, 1, 1}, "The data in this file are not integrated, auto corrected."},
      {"negative size dropped with its flag",
       Xml("<sizeStdDefinition>-5</sizeStdDefinition><sizeStdDefinition>75</sizeStdDefinition>"
           "<sizeStdFlag>0</sizeStdFlag><sizeStdFlag>1</sizeStdFlag>"
           "<sizeStdComments>a</sizeStdComments><sizeStdComments>b</sizeStdComments>"
           "<sizeStdHeight>1</sizeStdHeight><sizeStdHeight>2</sizeStdHeight>"
           "<sizeStdWidth>1</sizeStdWidth><sizeStdWidth>2</sizeStdWidth>"),
       1, {75}, {1}, "The data in this file are not integrated, auto corrected."},
      {"a fourth child of the root fails", root4, 0, {}, {}, nullptr},
      {"file version 0 fails",
       "<R><a/><fileVersion>0</fileVersion><xmlSizeStandard/></R>", 0, {}, {}, nullptr},
      {"bad number keeps what was read",
       Xml("<sizeStdDefinition>50</sizeStdDefinition><sizeStdDefinition>5x</sizeStdDefinition>"),
       0, {50}, {}, nullptr},
      {"names in any case", "<R><A/><FILEVERSION>1</FILEVERSION><XMLSIZESTANDARD>"
       "<SIZESTDDEFINITION>60</SIZESTDDEFINITION><sizestdflag>1</sizestdflag>"
       "<sizestdcomments/><SizeStdHeight>7</SizeStdHeight><SizeStdWidth>0</SizeStdWidth></XMLSIZESTANDARD></R>",
       1, {60}, {1}, nullptr},
      // The message names the file and the parser's reason after the text.
      {"not XML", "this is not a size standard", 0, {}, {}, "Fail to open XML file! "},
  };
  testsupport::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::WriteText(dir / "c.xml", c.file);
    // A new capture for each case means that the notices counted below come from this file alone.
    MessageCapture messages;
    ClSizeStandard s;
    EXPECT_EQ(s.LoadFromFile(dir / "c.xml"), c.result);
    EXPECT_EQ(s.sizes, c.sizes);
    if (c.result == 1) {
      EXPECT_EQ(s.flags, c.flags);
      // After a successful load each of the lists is as long as the sizes, whatever the file
      // contained, so callers can use one index for all of them.
      EXPECT_EQ(s.comments.size(), s.sizes.size());
      EXPECT_EQ(s.heights.size(), s.sizes.size());
      EXPECT_EQ(s.widths.size(), s.sizes.size());
    }
    if (c.message) {
      // The assertion must stop the test here if no notice came, because the next line reads the
      // first one.
      ASSERT_EQ(messages.texts.size(), 1u);
      // Only the beginning is compared, since the text for a file that is not XML goes on with the
      // path and the parser's reason.
      EXPECT_EQ(messages.texts[0].substr(0, std::strlen(c.message)), c.message);
      if (std::string(c.message).rfind("Fail", 0) == 0) {
        EXPECT_NE(messages.texts[0].find("c.xml: line 1: "), std::string::npos);
      }
    }
    else
      EXPECT_TRUE(messages.texts.empty());
  }
}

TEST(ClSizeStandard, MissingFileIsReportedAndKeepsTheName) {
  MessageCapture messages;
  ClSizeStandard s;
  s.name = "kept";
  s.sizes = {1.0f};
  EXPECT_EQ(s.LoadFromFile("/nonexistent/none.xml"), 0);
  EXPECT_EQ(s.name, "kept");
  // The old sizes are dropped even though no file was opened, while the name stays. After a failed
  // load the standard is thus not the one held before.
  EXPECT_TRUE(s.sizes.empty());
  EXPECT_EQ(messages.texts, (std::vector<std::string>{"File not exists! /nonexistent/none.xml"}));
}

TEST(ClSizeStandardBlock, RoundTripsNameDyeSizesAndFlags) {
  ClSizeStandard s = SmallStandard();
  // The name field has 64 bytes and keeps one for the terminator, so of these 70 characters 63
  // come back.
  s.name = std::string(70, 'n');
  s.reserved = 7;
  ClByteWriter out(En_ByteOrder::Little);
  WriteSizeStandard(out, s);
  // The fixed part has 4 bytes of version, 64 of name and 4 each for the dye, the reserved value
  // and the count, 80 in total. Each of the two sizes adds 4 bytes for itself and 4 for its flag.
  ASSERT_EQ(out.Size(), 80u + 2 * 8);
  ClByteReader in(out.Bytes(), En_ByteOrder::Little);
  ClSizeStandard back;
  ReadSizeStandard(in, back);
  ASSERT_TRUE(in.Ok());
  // The reader must consume exactly what the writer produced, or whatever follows the block in a
  // project file would be read from the wrong place.
  EXPECT_EQ(in.Remaining(), 0u);
  EXPECT_EQ(back.name, std::string(63, 'n'));
  EXPECT_EQ(back.dyeIndex, 4);
  EXPECT_EQ(back.reserved, 7);
  // The block stores the sizes as floats, so 97.46 comes back unrounded, unlike in the XML file.
  EXPECT_EQ(back.sizes, s.sizes);
  EXPECT_EQ(back.flags, s.flags);
  EXPECT_EQ(back.disabledIndices, (std::vector<int32_t>{1}));
}

TEST(ClSizeStandardBlock, ReadsOlderAndOddBlocks) {
  // Builds a block by hand so that versions and counts the writer does not produce can be tried.
  // The cut removes bytes from the end. The flags alternate from 0, which makes the entry at index
  // 0 a disabled one.
  auto block = [](int32_t version, int32_t count, bool intSizes, size_t cut = 0) {
    ClByteWriter w(En_ByteOrder::Little);
    w.I32(version);
    w.FixedString("std", 64);
    w.I32(3);
    w.I32(-1);
    w.I32(count);
    for (int i = 0; i < count; ++i) intSizes ? w.I32(100 + i) : w.F32(100.5f + float(i));
    for (int i = 0; i < count; ++i) w.I32(i % 2);
    std::vector<uint8_t> bytes = w.Take();
    bytes.resize(bytes.size() - cut);
    return bytes;
  };
  // Each block below starts from a copy of this filled standard, so that untouched members can be
  // told from ones that were read.
  ClSizeStandard before;
  before.name = "old";
  before.sizes = {1.0f, 2.0f};
  before.flags = {1, 1};

  {
    SCOPED_TRACE("version 1 holds whole-bp integers");
    ClSizeStandard s = before;
    auto bytes = block(1, 2, true);
    ClByteReader in(bytes, En_ByteOrder::Little);
    ReadSizeStandard(in, s);
    EXPECT_TRUE(in.Ok());
    EXPECT_EQ(s.sizes, (std::vector<float>{100.0f, 101.0f}));
    EXPECT_EQ(s.disabledIndices, (std::vector<int32_t>{0}));
  }
  {
    SCOPED_TRACE("count 0 keeps the sizes and flags held before");
    ClSizeStandard s = before;
    auto bytes = block(2, 0, false);
    ClByteReader in(bytes, En_ByteOrder::Little);
    ReadSizeStandard(in, s);
    EXPECT_TRUE(in.Ok());
    // The name is taken from the block although the sizes are not, so the result mixes new and old
    // values.
    EXPECT_EQ(s.name, "std");
    EXPECT_EQ(s.sizes, before.sizes);
  }
  {
    SCOPED_TRACE("version 0: nothing more is read");
    ClSizeStandard s = before;
    auto bytes = block(0, 2, false);
    ClByteReader in(bytes, En_ByteOrder::Little);
    ReadSizeStandard(in, s);
    // Only the 4 bytes of the version are consumed. The rest of the block stays in the stream for
    // the caller.
    EXPECT_EQ(in.Offset(), 4u);
    EXPECT_EQ(s.name, "old");
  }
  {
    SCOPED_TRACE("a truncated block fails the stream and changes nothing");
    ClSizeStandard s = before;
    // Three entries make 80 + 24 = 104 bytes, and cutting 2 leaves the last flag incomplete. Name
    // and sizes are readable by then, so the reader must not store anything before the whole block
    // has been read.
    auto bytes = block(2, 3, false, 2);
    ClByteReader in(bytes, En_ByteOrder::Little);
    ReadSizeStandard(in, s);
    EXPECT_FALSE(in.Ok());
    EXPECT_EQ(s.name, "old");
    EXPECT_EQ(s.sizes, before.sizes);
  }
  {
    SCOPED_TRACE("a count far beyond the bytes allocates nothing");
    ClSizeStandard s = before;
    ClByteWriter w(En_ByteOrder::Little);
    w.I32(2);
    w.FixedString("x", 64);
    w.I32(0);
    w.I32(0);
    // The block ends right after this count, so it has to be checked against the bytes that remain
    // before any list is resized to it.
    w.I32(0x7fffffff);
    ClByteReader in(w.Bytes(), En_ByteOrder::Little);
    ReadSizeStandard(in, s);
    EXPECT_FALSE(in.Ok());
    EXPECT_EQ(s.sizes, before.sizes);
  }
}

TEST(ClSizeStandard, ResolvesNoExternalEntity) {
  testsupport::TempDir dir;
  testsupport::WriteText(dir / "secret.txt", "SECRET");
  testsupport::WriteText(dir / "x.xml",
                         "<?xml version=\"1.0\"?>\n<!DOCTYPE r [<!ENTITY xxe SYSTEM \"file://" + (dir / "secret.txt") +
                             "\">]>\n<r><a/><fileVersion>2</fileVersion><xmlSizeStandard>"
                             "<sizeStandardName>&xxe;</sizeStandardName></xmlSizeStandard></r>");
  MessageCapture quiet;
  ClSizeStandard s;
  // The result is deliberately not checked. The load may fail or leave the name without the
  // entity; what counts is that the text of the other file does not end up in the name.
  s.LoadFromFile(dir / "x.xml");
  EXPECT_EQ(s.name.find("SECRET"), std::string::npos);
}

TEST(ClSizeStandard, KnowsThePointsOfItsOwnSizing) {
  ClSizeStandard s;
  s.name = "S";
  s.sizes = {50.0f, 75.0f, 100.5f};
  s.flags = {1, 0, 1};
  // Each copy differs from the original in one respect, the name or one flag, and either is enough
  // for SizesAs to say no.
  ClSizeStandard renamed = s, other = s;
  renamed.name = "T";
  other.flags = {1, 1, 1};
  EXPECT_TRUE(s.SizesAs(s));
  EXPECT_FALSE(s.SizesAs(renamed));
  EXPECT_FALSE(s.SizesAs(other));
  // The second value of a point is the size in tenths of a bp: 500 stands for 50.0 and 1005 for
  // 100.5. So 750 meets the disabled 75.0, and 1000 means 100.0, which is not in the list. Without
  // points there is nothing to contradict the standard, and the answer is yes.
  const struct {
    const char* name;
    std::vector<St_Point> points;
    bool held;
  } rows[] = {
      {"no points", {}, true},
      {"enabled sizes", {{100, 500}, {300, 1005}}, true},
      {"a disabled size", {{100, 500}, {200, 750}}, false},
      {"a size the standard lacks", {{100, 500}, {300, 1000}}, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(s.HoldsSizingPoints(row.points), row.held);
  }
}
