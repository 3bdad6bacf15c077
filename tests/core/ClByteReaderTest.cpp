// ClByteReaderTest.cpp: checked reads, sticky failure, slices and the writer's byte order.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/ClByteReader.h"
#include "core/ClByteWriter.h"
#include "testsupport/MemorySource.h"

// Tests the byte reader and writer against each other and against fixed bytes, in both byte
// orders. The reader works on memory or on a source seen through a window, and both must behave
// alike: a failed read returns zeros, leaves the offset where it was and sets a flag that stays.
// The writer keeps its bytes, or passes them on to a sink in pieces. Walk runs one fixed script of
// reads and logs it, so that two readers can be compared by their logs.
TEST(ClByteReader, ReadsBothByteOrders) {
  const uint8_t bytes[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08};
  ClByteReader big(bytes, sizeof bytes, En_ByteOrder::Big);
  EXPECT_EQ(big.U16(), 0x0102);
  EXPECT_EQ(big.U32(), 0x03040506u);
  ClByteReader little(bytes, sizeof bytes, En_ByteOrder::Little);
  EXPECT_EQ(little.U64(), 0x0807060504030201ull);
  EXPECT_TRUE(little.Ok());
}

TEST(ClByteReader, AFailedReadReturnsZeroDoesNotMoveAndSticks) {
  const uint8_t bytes[] = {0xFF, 0xFE, 0xFD};
  ClByteReader r(bytes, sizeof bytes, En_ByteOrder::Big);
  EXPECT_EQ(r.U8(), 0xFF);
  // Two bytes are left and four are needed; the read must not take the two that are there.
  EXPECT_EQ(r.U32(), 0u);
  EXPECT_EQ(r.Offset(), 1u);
  EXPECT_TRUE(r.Failed());
  EXPECT_EQ(r.U16(), 0xFEFD);  // later reads that fit still work, the flag stays
  EXPECT_TRUE(r.Failed());
}

TEST(ClByteReader, GuardsCountsAndOffsets) {
  std::vector<uint8_t> bytes(16);
  ClByteReader r(bytes.data(), bytes.size(), En_ByteOrder::Big);
  // The check has to survive overflow: UINT64_MAX / 2 + 1 is 2^63, and times 4 it wraps to 0,
  // which would seem to fit. Zero elements exactly at the end are fine, but an offset past the end
  // is not, even for none.
  struct Row {
    const char* name;
    uint64_t offset, count, elem;
    bool fits;
  } rows[] = {
      {"whole buffer", 0, 8, 2, true},
      {"one past", 0, 17, 1, false},
      {"offset past end", 17, 0, 1, false},
      {"zero at end", 16, 0, 4, true},
      {"product overflows", 0, UINT64_MAX / 2 + 1, 4, false},
      {"huge count", 8, 0xFFFFFFFFu, 2, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(r.CanReadAt(row.offset, row.count, row.elem), row.fits);
  }
  EXPECT_FALSE(r.Seek(17));
  EXPECT_TRUE(r.Failed());
  // Made from a fresh reader, as r has already failed; this way the failure surely comes from 10 +
  // 7 exceeding 16.
  ClByteReader sub = ClByteReader(bytes.data(), bytes.size(), En_ByteOrder::Big).Sub(10, 7);
  EXPECT_TRUE(sub.Failed());
  EXPECT_EQ(sub.Size(), 0u);
}

TEST(ClByteReader, FixedTextsStopAtTheFirstNulAndNeverRunOver) {
  const char bytes[] = {'L', 'I', 'Z', '\0', 'x', 'A', 'B'};
  ClByteReader r(bytes, 7, En_ByteOrder::Big);
  // The field takes its full five bytes although the text ends at the NUL, so the 'x' is skipped
  // and the next field starts at 'A'.
  EXPECT_EQ(r.FixedString(5), "LIZ");
  EXPECT_EQ(r.FixedString(2), "AB");  // unterminated field
  EXPECT_EQ(r.FixedString(1), "");
  EXPECT_TRUE(r.Failed());
}

TEST(ClByteWriter, RoundTripsThroughTheReader) {
  for (En_ByteOrder order : {En_ByteOrder::Big, En_ByteOrder::Little}) {
    ClByteWriter w(order);
    // A placeholder that U16At overwrites below, the way a length or offset is filled in once it
    // is known.
    w.I16(-2);
    w.U32(0xDEADBEEF);
    w.F32(0.87f);
    w.F64(-1.5e300);
    // Longer text is cut to the field width without a closing NUL; shorter text, as in the next
    // line, is filled up with zeros.
    w.FixedString("GS500LIZ-too-long", 8);
    w.FixedString("ab", 4);
    ASSERT_TRUE(w.U16At(0, 0x1234));
    // Only two bytes remain behind this position, so the patch is refused; the reads below show
    // that the last field was left intact.
    EXPECT_FALSE(w.U32At(w.Size() - 2, 1));
    ClByteReader r(w.Bytes(), order);
    EXPECT_EQ(r.U16(), 0x1234);
    EXPECT_EQ(r.U32(), 0xDEADBEEFu);
    EXPECT_EQ(r.F32(), 0.87f);
    EXPECT_EQ(r.F64(), -1.5e300);
    EXPECT_EQ(r.FixedString(8), "GS500LIZ");
    EXPECT_EQ(r.RawString(4), std::string("ab\0\0", 4));
    EXPECT_TRUE(r.Ok());
    EXPECT_EQ(r.Remaining(), 0u);
  }
  ClByteWriter big(En_ByteOrder::Big);
  big.U16(0x0102);
  EXPECT_EQ(big.Bytes(), (std::vector<uint8_t>{1, 2}));
}

TEST(ClByteWriter, FloatArraysMatchSingleFloatsInBothOrders) {
  const float values[] = {0.0f, -1.5f, 32760.0f, 1e-30f};
  for (En_ByteOrder order : {En_ByteOrder::Big, En_ByteOrder::Little}) {
    ClByteWriter one(order), many(order);
    for (float v : values) one.F32(v);
    many.F32Array(values, 4);
    EXPECT_EQ(one.Bytes(), many.Bytes());
    ClByteReader r(many.Bytes(), order);
    float back[4] = {};
    ASSERT_TRUE(r.F32Array(back, 4));
    EXPECT_EQ(back[1], -1.5f);
    EXPECT_EQ(back[3], 1e-30f);
    // Starts at 9 to show that a failed array read zeroes its destination instead of leaving old
    // values.
    float more[1] = {9.0f};
    EXPECT_FALSE(r.F32Array(more, 1));  // nothing left
    EXPECT_EQ(more[0], 0.0f);
    EXPECT_TRUE(r.Failed());
  }
}

TEST(ClByteWriter, ASinkReceivesTheSameBytesInPieces) {
  ClByteWriter whole(En_ByteOrder::Little);
  ClByteWriter piecewise(En_ByteOrder::Little);
  std::vector<uint8_t> received;
  int calls = 0;
  // With a limit of 8 and 4 bytes per round, a hand-over happens in every second round: at i = 1,
  // 3 and 5. The third one reports failure, so Spill returns false from i = 5 on and the sink is
  // not called again.
  piecewise.SetSink(
      [&](std::span<const uint8_t> bytes) {
        received.insert(received.end(), bytes.begin(), bytes.end());
        return ++calls < 3;  // the third hand-over fails, like a full disk
      },
      8);
  for (uint32_t i = 0; i < 10; ++i) {
    for (ClByteWriter* w : {&whole, &piecewise}) w->U32(i);
    const bool kept = piecewise.Spill();
    EXPECT_EQ(kept, calls < 3) << i;
  }
  // Size counts what was written, 40 bytes, including those handed on and those written after the
  // failure.
  EXPECT_EQ(piecewise.Size(), whole.Size());
  EXPECT_FALSE(piecewise.U32At(0, 7));  // already handed on
  EXPECT_EQ(calls, 3);
  // Three pieces of 8 bytes; the sink stored the third before it reported failure.
  EXPECT_EQ(received, std::vector<uint8_t>(whole.Bytes().begin(), whole.Bytes().begin() + 24));
  EXPECT_FALSE(piecewise.Spill(true));  // a failed sink stays failed
  EXPECT_EQ(calls, 3);
}

namespace clbytereadertest {

std::vector<uint8_t> Pattern(size_t size) {
  std::vector<uint8_t> bytes(size);
  // i * 7 alone repeats after 256 bytes. The added i / 251 shifts the pattern, so a read that is
  // off by 256 shows: byte 0 is 0, byte 256 is 1.
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + i / 251);
  return bytes;
}

template <class T>
uint64_t BitSum(const std::vector<T>& values) {
  uint64_t sum = 0;
  for (const T& v : values) {
    uint32_t bits = 0;
    // Narrow types fill part of the word, and the rest stays 0 from the line above.
    std::memcpy(&bits, &v, sizeof v < 4 ? sizeof v : 4);
    sum = sum * 31 + bits;
  }
  return sum;
}

// Every read type, seeks back and forth, and reads past the end, each noted with the offset
// and the failure flag after it. One read per statement: the order of operands is unspecified.
std::vector<std::string> Walk(ClByteReader& r) {
  std::vector<std::string> log;
  // The argument is evaluated first, so the read is done before the offset and the flag are
  // logged.
  auto note = [&](const std::string& what) {
    log.push_back(what + " @" + std::to_string(r.Offset()) + (r.Ok() ? "" : " failed"));
  };
  note("u8 " + std::to_string(r.U8()));
  note("u16 " + std::to_string(r.U16()));
  note("u32 " + std::to_string(r.U32()));
  note("u64 " + std::to_string(r.U64()));
  note("f32 " + std::to_string(BitSum(std::vector<float>{r.F32()})));
  note("f64 " + std::to_string(r.F64()));
  note("fixed " + r.FixedString(13));
  note("raw " + r.RawString(9));
  const std::span<const uint8_t> slice = r.Slice(5);
  note("slice " + std::string(slice.begin(), slice.end()));
  std::vector<float> floats(3000);  // 12,000 bytes
  bool ok = r.F32Array(floats.data(), floats.size());
  note("floats " + std::to_string(ok) + " " + std::to_string(BitSum(floats)));
  std::vector<uint8_t> bytes(700);
  ok = r.Bytes(bytes.data(), bytes.size());
  note("bytes " + std::to_string(ok) + " " + std::to_string(BitSum(bytes)));
  std::vector<uint8_t> large(9000);
  ok = r.Bytes(large.data(), large.size());
  note("large " + std::to_string(ok) + " " + std::to_string(BitSum(large)));
  // Goes back from offset 21754 to 3, which a small window has long left behind.
  note("seek back " + std::to_string(r.Seek(3)));
  note("u32 " + std::to_string(r.U32()));
  note("seek on " + std::to_string(r.Seek(15000)));
  note("u16 " + std::to_string(r.U16()));
  // Leaves exactly 6 bytes: with 24000 in total and the offset at 15002, it skips 8992. The skip
  // of 2 and the U32 then end precisely at the end, so the next U8 is the first read to fail.
  note("skip " + std::to_string(r.Skip(r.Remaining() - 6)));
  note("skip " + std::to_string(r.Skip(2)));
  note("u32 " + std::to_string(r.U32()));
  note("u8 past the end " + std::to_string(r.U8()));
  // Four bytes remain and two floats need eight, so nothing may be delivered, not even the first
  // float.
  r.Seek(r.Size() - 4);
  std::vector<float> tail(2, 9.0f);
  ok = r.F32Array(tail.data(), tail.size());
  note("floats past the end " + std::to_string(ok) + " " + std::to_string(tail[0]));
  note("u16 after a failure " + std::to_string(r.U16()));
  note("seek past the end " + std::to_string(r.Seek(r.Size() + 1)));
  r.Seek(100);
  // As large as the whole data but read from offset 100, so it cannot fit; the sum of the zeroed
  // buffer is 0.
  std::vector<uint8_t> all(r.Size());
  ok = r.Bytes(all.data(), all.size());
  note("bytes past the end " + std::to_string(ok) + " " + std::to_string(BitSum(all)));
  return log;
}

}  // namespace clbytereadertest

// A streamed reader reads as the reader over memory does, whatever its window: reads that cross
// the window's end, are longer than it, or go straight to their destination, seeks out of the
// window and back, and failures past the end that stick and do not move.
TEST(ClByteReader, AStreamedReaderReadsAsTheBufferDoesAcrossWindowEdges) {
  using namespace clbytereadertest;
  const std::vector<uint8_t> bytes = Pattern(24000);
  for (En_ByteOrder order : {En_ByteOrder::Little, En_ByteOrder::Big}) {
    ClByteReader memory(bytes, order);
    const std::vector<std::string> expected = Walk(memory);
    // Pins the last entry of the memory reader's log, so that two readers with the same fault
    // there could not agree unnoticed.
    ASSERT_EQ(expected.back().find("bytes past the end 0 0 @100 failed"), 0u) << expected.back();
    // Windows of 0, 1 and 3 bytes are shorter than a single U32, 64 and 5000 are shorter than the
    // long arrays, and 64 KB holds the whole data.
    for (size_t window : {size_t(0), size_t(1), size_t(3), size_t(64), size_t(5000), size_t(64) << 10}) {
      SCOPED_TRACE(window);
      testsupport::MemorySource source(bytes, window);
      ClByteReader streamed(source, order);
      EXPECT_EQ(streamed.Data(), nullptr);
      EXPECT_EQ(Walk(streamed), expected);
    }
  }
}

TEST(ClByteReader, LongArraysGoStraightToTheirDestination) {
  const std::vector<uint8_t> bytes = clbytereadertest::Pattern(40000);
  testsupport::MemorySource source(bytes, 256);
  ClByteReader r(source, En_ByteOrder::Little);
  // Fills the window and uses 4 of its 256 bytes. The 36000 bytes of floats then take the
  // remaining 252 from it and 35748 directly from the source.
  r.U32();
  std::vector<float> floats(9000);
  ASSERT_TRUE(r.F32Array(floats.data(), floats.size()));
  EXPECT_EQ(std::memcmp(floats.data(), bytes.data() + 4, floats.size() * 4), 0);
  EXPECT_EQ(source.reads, 2);  // the window, then the rest in one read
  // A long read must not enlarge the window, or memory use would grow with the data.
  EXPECT_EQ(source.Window().size(), 256u);
  EXPECT_TRUE(r.Sub(0, 4).Failed());  // no buffer to view
}

// A source that delivers less than it promised (a file cut after it was opened) fails the read
// as if the bytes were not there: nothing moves, the destination is zeroed, the flag sticks.
TEST(ClByteReader, ASourceCutShortFailsTheReadWhereItStands) {
  const std::vector<uint8_t> bytes = clbytereadertest::Pattern(30000);
  struct Row {
    const char* name;
    size_t at;
    size_t count;
  } rows[] = {
      {"a field across the cut", 9998, 4},
      {"a short array across the cut", 9000, 2000},
      {"a long array across the cut", 0, 20000},
      {"a long array beyond the cut", 12000, 8000},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    testsupport::MemorySource source(bytes, 64);
    // The source still promises 30000 bytes but delivers none from 10000 on. Seek checks the
    // promise, so going to 12000 succeeds and the failure appears at the read.
    source.deliverBelow = 10000;
    ClByteReader r(source, En_ByteOrder::Little);
    ASSERT_TRUE(r.Seek(row.at));
    // Filled with 0xAA so that bytes delivered before the cut, or left untouched, would be
    // noticed: at 9998 two of the four bytes exist, and the result must still be zeros.
    std::vector<uint8_t> dst(row.count, 0xAA);
    EXPECT_FALSE(r.Bytes(dst.data(), dst.size()));
    EXPECT_EQ(dst, std::vector<uint8_t>(row.count, 0));
    EXPECT_EQ(r.Offset(), row.at);
    EXPECT_TRUE(r.Failed());
    // Seeking back makes reads work again but does not clear the failure.
    r.Seek(8);
    EXPECT_EQ(r.U8(), bytes[8]);  // bytes before the cut still read
    EXPECT_TRUE(r.Failed());
  }
}
