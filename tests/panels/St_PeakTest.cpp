// St_PeakTest.cpp: peak blocks of the project file, quality under thresholds, name fields.
#include "panels/St_Peak.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

#include "core/ClByteReader.h"
#include "core/ClByteWriter.h"
#include "core/ClFragConfig.h"

namespace {

// Puts the display settings the texts read back after a test.
struct PeakDisplayGuard {
  // Copied at construction, so the guard has to stand ahead of the first change to FragConfig in a
  // test.
  int decimals = FragConfig.DecimalPrecision;
  bool useSize = FragConfig.IsUseSizeForAllele;
  bool markOL = FragConfig.IsMarkOffAlleleOL;
  ~PeakDisplayGuard() {
    FragConfig.DecimalPrecision = decimals;
    FragConfig.IsUseSizeForAllele = useSize;
    FragConfig.IsMarkOffAlleleOL = markOL;
  }
};

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Thresholds of a pretend current project; empty = no project current.
std::optional<std::pair<float, float>> gProject;

// Returning false means no project is current, and both outputs are then left unwritten.
bool FakeThresholds(float& reject, float& confirm) {
  if (!gProject) return false;
  reject = gProject->first;
  confirm = gProject->second;
  return true;
}

class PeakWithProject : public ::testing::Test {
 protected:
  // The source is shared by the whole test program, so TearDown takes it out again and empties
  // gProject; otherwise later tests would judge peaks by leftover thresholds.
  void SetUp() override { SetPeakScoreThresholdsSource(&FakeThresholds); }
  void TearDown() override {
    SetPeakScoreThresholdsSource(nullptr);
    gProject.reset();
  }
};

St_AllelePeak SamplePeak(int seed) {
  St_AllelePeak p;
  p.Dye = 2;
  p.SizeTenths = 1234 + seed;
  p.Height = 5000 + seed;
  p.Start = 1200;
  p.End = 1260;
  p.Area = -77;
  p.Size = 123.4f + seed;
  p.Deleted = true;
  // These 14 characters fix the offset checked in the size peak test.
  std::strcpy(p.Comment, "[<Edited>]note");
  p.SetMarkerName("D8S1179");
  p.SetAlleleName("13");
  p.Difference = -0.25f;
  p.Score = 8.5f;
  p.Quality = PeakCheck;
  p.Confirmed = true;
  // The reasons and RefPeak are set so that the list round trip can show that neither is carried
  // by the block: both come back empty.
  p.QualityReasons = {1, 6};
  p.RefPeak = &p;
  return p;
}

// Compares the fields the block stores. Floats are compared exactly, because they must come back
// unchanged from the bytes, without rounding.
void ExpectSameBlock(const St_AllelePeak& a, const St_AllelePeak& b) {
  EXPECT_EQ(a.Dye, b.Dye);
  EXPECT_EQ(a.SizeTenths, b.SizeTenths);
  EXPECT_EQ(a.Height, b.Height);
  EXPECT_EQ(a.Start, b.Start);
  EXPECT_EQ(a.End, b.End);
  EXPECT_EQ(a.Area, b.Area);
  EXPECT_EQ(a.Size, b.Size);
  EXPECT_EQ(a.Deleted, b.Deleted);
  EXPECT_STREQ(a.Comment, b.Comment);
  EXPECT_STREQ(a.MarkerName, b.MarkerName);
  EXPECT_STREQ(a.AlleleName, b.AlleleName);
  EXPECT_EQ(a.Difference, b.Difference);
  EXPECT_EQ(a.Score, b.Score);
  EXPECT_EQ(a.Quality, b.Quality);
  EXPECT_EQ(a.Confirmed, b.Confirmed);
}

TEST(PeakBlocks, AllelePeakListRoundTripsAt172BytesPerPeak) {
  St_AllelePeakTable table;
  *table.AddNew() = SamplePeak(0);
  *table.AddNew() = SamplePeak(1);
  ClByteWriter out(En_ByteOrder::Little);
  WriteAllelePeaks(out, table);
  const auto& bytes = out.Bytes();
  // A block is 28 bytes of numbers, the deleted flag at 28, the comment at 29 to 95, two names of
  // 32 bytes up to 160, the difference and score up to 168, then quality, confirmed and two
  // reserved bytes: 172. With the count, two peaks take 348 bytes.
  ASSERT_EQ(bytes.size(), 4u + 2 * 172u);

  // Spot checks of the layout in the first block (after the 4-byte count).
  ClByteReader view(bytes.data(), bytes.size(), En_ByteOrder::Little);
  EXPECT_EQ(view.I32(), 2);
  view.Seek(4 + 24);
  EXPECT_EQ(view.F32(), 123.4f);
  EXPECT_EQ(view.U8(), 1);  // deleted
  // Each read goes on where the last one stopped: 29 + 67 = 96 is where the marker name begins.
  EXPECT_EQ(view.FixedString(67), "[<Edited>]note");
  EXPECT_EQ(view.FixedString(32), "D8S1179");
  view.Seek(4 + 168);
  EXPECT_EQ(view.U8(), PeakCheck);
  EXPECT_EQ(view.U8(), 1);  // confirmed
  EXPECT_EQ(view.U16(), 0);  // reserved

  St_AllelePeakTable back;
  back.AddNew();  // the reader clears what was there
  ClByteReader in(bytes.data(), bytes.size(), En_ByteOrder::Little);
  ReadAllelePeaks(in, back);
  ASSERT_TRUE(in.Ok());
  // Nothing may be left over, so the reader consumes exactly what the writer produced.
  EXPECT_EQ(in.Remaining(), 0u);
  ASSERT_EQ(back.GetCount(), 2);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    ExpectSameBlock(*table.GetAt(i), *back.GetAt(i));
    EXPECT_TRUE(back.GetAt(i)->QualityReasons.empty());
    EXPECT_EQ(back.GetAt(i)->RefPeak, nullptr);
  }
}

TEST(PeakBlocks, SizePeakListRoundTripsAt96BytesPerPeak) {
  St_SizePeakTable table;
  St_SizePeak* p = table.AddNew();
  // Assigning an allele peak to a size peak copies just the part they share, so names, score and
  // quality are dropped. That shared part is the first 96 bytes of the allele block.
  static_cast<St_SizePeak&>(*p) = SamplePeak(3);
  ClByteWriter out(En_ByteOrder::Little);
  WriteSizePeaks(out, table);
  ASSERT_EQ(out.Size(), 4u + 96u);
  // The comment's unused bytes are written as zero.
  EXPECT_EQ(out.Bytes()[4 + 29 + 14], 0);
  EXPECT_EQ(out.Bytes()[4 + 95], 0);

  St_SizePeakTable back;
  ClByteReader in(out.Bytes().data(), out.Size(), En_ByteOrder::Little);
  ReadSizePeaks(in, back);
  ASSERT_TRUE(in.Ok());
  ASSERT_EQ(back.GetCount(), 1);
  EXPECT_EQ(back.GetAt(0)->SizeTenths, p->SizeTenths);
  EXPECT_EQ(back.GetAt(0)->Size, p->Size);
  EXPECT_STREQ(back.GetAt(0)->Comment, p->Comment);
  EXPECT_TRUE(back.GetAt(0)->Deleted);
}

TEST(PeakBlocks, PositionOfZeroOrLessIsRebuiltFromTheSize) {
  struct Row {
    const char* name;
    int32_t stored;
    float size;
    int32_t expected;
  };
  // 123.46 gives 1234.6 tenths, rounded to 1235. A positive position wins even where it disagrees
  // with the size, as 57 does. NaN has no integer value, so that row must end at 0.
  const Row rows[] = {
      {"zero position, 123.46 bp", 0, 123.46f, 1235},
      {"negative position", -3, 10.0f, 100},
      {"positive position kept", 57, 123.46f, 57},
      {"NaN size", 0, kNaN, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    St_AllelePeak peak;
    peak.SizeTenths = row.stored;
    peak.Size = row.size;
    ClByteWriter out(En_ByteOrder::Little);
    WriteAllelePeakData(out, peak);
    St_AllelePeak back;
    ClByteReader in(out.Bytes().data(), out.Size(), En_ByteOrder::Little);
    ReadAllelePeakData(in, back);
    EXPECT_TRUE(in.Ok());
    EXPECT_EQ(back.SizeTenths, row.expected);
  }
}

// Damaged lists and blocks: each must fail or empty cleanly, never read past the bytes.
TEST(PeakBlocks, DamagedListsFailWithoutPartialRecords) {
  St_AllelePeakTable two;
  two.AddNew();
  two.AddNew();
  ClByteWriter good(En_ByteOrder::Little);
  WriteAllelePeaks(good, two);

  struct Row {
    const char* name;
    std::vector<uint8_t> bytes;
    bool ok;
  };
  // Keeps the first bytes of the good list and overwrites its count. keep must be at least 4, or
  // the copy of the count would run past the vector.
  auto withCount = [&](int32_t count, size_t keep) {
    std::vector<uint8_t> b(good.Bytes().begin(), good.Bytes().begin() + keep);
    ClByteWriter c(En_ByteOrder::Little);
    c.I32(count);
    std::copy(c.Bytes().begin(), c.Bytes().end(), b.begin());
    return b;
  };
  // Two peaks make 348 bytes, while a count of 3 needs 4 + 3 * 172 = 520. 0x7FFFFFFF * 172 does
  // not fit in 32 bits, so a size check in that width could wrap round. A negative count is read
  // as an empty list and is no failure. When the last block is one byte short, the complete first
  // one is not kept either.
  const Row rows[] = {
      {"count larger than the blocks", withCount(3, good.Size()), false},
      {"count 0x7FFFFFFF", withCount(0x7FFFFFFF, good.Size()), false},
      {"negative count", withCount(-1, 4), true},
      {"last block cut short", withCount(2, good.Size() - 1), false},
      {"no count at all", {1, 0}, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    St_AllelePeakTable back;
    // The old record shows that the table is emptied even when reading fails.
    back.AddNew();
    ClByteReader in(row.bytes.data(), row.bytes.size(), En_ByteOrder::Little);
    ReadAllelePeaks(in, back);
    EXPECT_EQ(in.Ok(), row.ok);
    EXPECT_EQ(back.GetCount(), 0);
  }

  // A single block that does not fit leaves the record as it was.
  St_AllelePeak keep = SamplePeak(0);
  // Starts after the count and offers 171 bytes, one too few for a block. The height from
  // SamplePeak must survive, so the length has to be checked before the first field is stored.
  ClByteReader shortIn(good.Bytes().data() + 4, 171, En_ByteOrder::Little);
  ReadAllelePeakData(shortIn, keep);
  EXPECT_TRUE(shortIn.Failed());
  EXPECT_EQ(keep.Height, 5000);
}

TEST(PeakBlocks, UnterminatedTextsAreCutToTheirFields) {
  // With 'x' in every text byte no terminator is found, so the reader must supply one: the 67-byte
  // comment keeps 66 characters and the 32-byte names keep 31.
  std::vector<uint8_t> block(172, 'x');
  block[28] = 0;  // deleted flag
  ClByteReader in(block.data(), block.size(), En_ByteOrder::Little);
  St_AllelePeak peak;
  ReadAllelePeakData(in, peak);
  ASSERT_TRUE(in.Ok());
  EXPECT_EQ(std::strlen(peak.Comment), 66u);
  EXPECT_EQ(std::strlen(peak.MarkerName), 31u);
  EXPECT_EQ(std::strlen(peak.AlleleName), 31u);
}

TEST(PeakNames, SettersCutToThirtyOneCharactersAndNullEmpties) {
  St_AllelePeak peak;
  // 40 characters against a 32-byte field leave 31 and the terminator.
  const std::string longName(40, 'M');
  peak.SetMarkerName(longName.c_str());
  EXPECT_EQ(std::string(peak.MarkerName), longName.substr(0, 31));
  peak.SetAlleleName("OL");
  // Called means that an allele name is present; "OL" counts as one too.
  EXPECT_TRUE(peak.IsCalled());
  peak.SetAlleleName(nullptr);
  EXPECT_STREQ(peak.AlleleName, "");
  EXPECT_FALSE(peak.IsCalled());
}

TEST_F(PeakWithProject, QualityUnderProjectAndGivenThresholds) {
  struct Row {
    const char* name;
    bool project;  // project thresholds 1.0 / 7.0 current
    // Stored codes in the rows: 0 pass, 2 undetermined, 3 unknown, 4 non-real peak.
    uint8_t stored;
    float score;
    bool confirmed;
    // Takes its thresholds from the installed source; with no project it falls back on the stored
    // code, except that a confirmed peak passes first.
    En_PeakQuality quality;     // GetQuality
    // Uses the thresholds passed in, so it gives a judged result without a project as well.
    En_PeakQuality qualityFor;  // GetQualityFor(1, 7)
    // True for a score below the confirm threshold, and for NaN.
    bool low;                   // IsLowScore
  };
  // With reject 1 and confirm 7, a score of 0 is undetermined, 1 and 5 are check, and 7 is pass,
  // so both limits belong to the better side. Confirmed comes before everything else. A stored
  // undetermined is not raised to check by a score of 5. Stored 4 stands in GetQuality whatever
  // the score, but GetQualityFor lets a score of 0.5, below reject, turn it into undetermined.
  // Without a project, stored 0 stays pass even for NaN.
  const Row rows[] = {
      {"new record with project", true, 3, 0.0f, false, PeakUndetermined, PeakUndetermined, true},
      {"new record without project", false, 3, 0.0f, false, PeakUnknown, PeakUndetermined, true},
      {"confirmed beats score and stored 4", true, 4, 0.0f, true, PeakPass, PeakPass, true},
      {"stored 4, low score", true, 4, 0.5f, false, PeakNonRealPeak, PeakUndetermined, true},
      {"stored 4 without project", false, 4, 9.0f, false, PeakNonRealPeak, PeakNonRealPeak, false},
      {"stored pass, score 5", true, 0, 5.0f, false, PeakCheck, PeakCheck, true},
      {"stored undetermined, score 5", true, 2, 5.0f, false, PeakUndetermined, PeakUndetermined,
       true},
      {"score equal to confirm", true, 0, 7.0f, false, PeakPass, PeakPass, false},
      {"score equal to reject", true, 0, 1.0f, false, PeakCheck, PeakCheck, true},
      {"NaN score", true, 0, kNaN, false, PeakUndetermined, PeakUndetermined, true},
      {"NaN score without project", false, 0, kNaN, false, PeakPass, PeakUndetermined, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Set or cleared for each row, because the thresholds would otherwise carry over from the row
    // before.
    if (row.project)
      gProject = std::make_pair(1.0f, 7.0f);
    else
      gProject.reset();
    St_AllelePeak peak;
    peak.Quality = row.stored;
    peak.Score = row.score;
    peak.Confirmed = row.confirmed;
    EXPECT_EQ(peak.GetQuality(), row.quality);
    EXPECT_EQ(peak.GetQualityFor(1.0f, 7.0f), row.qualityFor);
    EXPECT_EQ(peak.IsLowScore(), row.low);
  }
}

TEST_F(PeakWithProject, LowScoreAddsReasonWithoutChangingTheRecord) {
  gProject = std::make_pair(1.0f, 7.0f);
  St_AllelePeak peak;
  // These two are codes 1 and 6; the low score reason is code 0 and goes behind them.
  peak.QualityReasons = {ReasonOffLadder, ReasonBinConflict};
  peak.Score = 3.0f;
  // The score 3 is below confirm 7, so 0 is appended to the returned list. The record keeps its
  // two reasons, so repeated calls cannot pile up low score entries.
  EXPECT_EQ(peak.GetQualityReasons(), (std::vector<uint16_t>{1, 6, 0}));
  EXPECT_EQ(peak.QualityReasons.size(), 2u);
  peak.Score = 7.0f;
  EXPECT_EQ(peak.GetQualityReasons(), (std::vector<uint16_t>{1, 6}));
  // A stricter project threshold makes the same score low.
  gProject = std::make_pair(1.0f, 8.0f);
  EXPECT_EQ(peak.GetQualityReasons(), (std::vector<uint16_t>{1, 6, 0}));
}

TEST(PeakCodeNames, OutOfRangeCodesHaveNoName) {
  EXPECT_STREQ(PeakQualityName(4), "Non-RealPeak");
  // An unknown code gives an empty string rather than null, so callers can print the result
  // unchecked. The checks sit on both sides of each limit: 4 and 5 here, 13 and 14 for the
  // reasons.
  EXPECT_STREQ(PeakQualityName(5), "");
  EXPECT_STREQ(QualityReasonAbbreviation(12), "LO");
  EXPECT_STREQ(QualityReasonAbbreviation(13), "PU");
  EXPECT_STREQ(QualityReasonAbbreviation(14), "");
  EXPECT_STREQ(DyeColorName(4), "Orange");
  EXPECT_STREQ(DyeColorName(-1), "");
}

// Each row runs a sequence of flag operations on a fresh peak.
TEST(PeakFlags, FlagBlockMirrorsDeletedAndConfirmed) {
  enum Op { Del, Undel, Conf, Unconf, Inserted, Edited };
  struct Row {
    const char* name;
    const char* start;
    std::vector<Op> ops;
    const char* comment;
    bool deleted;
    bool confirmed;
  };
  // Flags live in one bracketed block ahead of the user's text. In the fourth row the comment goes
  // from "abc" to a block with Deleted, then gains Confirmed, then loses Deleted alone. Removing
  // the last flag takes the brackets away too. In the fifth row the text says Deleted while the
  // field is false, so SetDeleted(false) sees no change and leaves the text as it is.
  const Row rows[] = {
      {"deleted twice adds one flag", "", {Del, Del}, "[<Deleted>]", true, false},
      {"deleted then undeleted", "", {Del, Undel}, "", false, false},
      {"confirmed keeps the text", "abc", {Conf}, "[<Confirmed>]abc", false, true},
      {"undelete keeps the other flag", "abc", {Del, Conf, Undel}, "[<Confirmed>]abc", false,
       true},
      {"unchanged value touches nothing", "[<Deleted>]x", {Undel, Unconf}, "[<Deleted>]x", false,
       false},
      {"edit notes only added", "", {Inserted, Edited, Edited}, "[<Inserted><Edited>]", false,
       false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    St_AllelePeak peak;
    // Written directly, not through the setters, so that a row can start with text and fields that
    // disagree.
    std::strcpy(peak.Comment, row.start);
    for (Op op : row.ops) {
      switch (op) {
        case Del: peak.SetDeleted(true); break;
        case Undel: peak.SetDeleted(false); break;
        case Conf: peak.SetConfirmed(true); break;
        case Unconf: peak.SetConfirmed(false); break;
        case Inserted: peak.AddEditNote(true); break;
        case Edited: peak.AddEditNote(false); break;
      }
    }
    EXPECT_STREQ(peak.Comment, row.comment);
    EXPECT_EQ(peak.Deleted, row.deleted);
    EXPECT_EQ(peak.Confirmed, row.confirmed);
  }
  St_AllelePeak peak;
  // The result tells whether a note was added; the second call finds Edited already there.
  EXPECT_TRUE(peak.AddEditNote(false));
  EXPECT_FALSE(peak.AddEditNote(false));
}

TEST(PeakLabels, AlleleNameOrSizeByDisplaySettings) {
  PeakDisplayGuard guard;
  struct Row {
    const char* name;
    const char* allele;
    bool useSize;
    bool markOL;
    int decimals;
    const char* label;
  };
  // The size replaces the allele name when there is none, when sizes are wanted for every peak, or
  // when the name is "OL" and marking is off. "OLD" keeps its name, so the match is on the whole
  // name and not its start. 123.456 prints as 123.46, 123.5 or 123 by the decimals.
  const Row rows[] = {
      {"allele shown", "13", false, true, 1, "13"},
      {"no allele shows size", "", false, true, 2, "123.46"},
      {"size wanted for every peak", "13", true, true, 1, "123.5"},
      {"OL marked", "OL", false, true, 1, "OL"},
      {"OL not marked shows size", "OL", false, false, 0, "123"},
      {"other allele with OL off", "OLD", false, false, 1, "OLD"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    FragConfig.IsUseSizeForAllele = row.useSize;
    FragConfig.IsMarkOffAlleleOL = row.markOL;
    FragConfig.DecimalPrecision = row.decimals;
    St_AllelePeak peak;
    peak.Size = 123.456f;
    peak.SetAlleleName(row.allele);
    EXPECT_EQ(peak.GetLabel(), row.label);
  }
}

}  // namespace
