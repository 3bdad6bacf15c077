// ClByteReaderTest.cpp: checked reads, sticky failure, slices and the writer's byte order.
#include <gtest/gtest.h>

#include <cmath>

#include "core/ClByteReader.h"
#include "core/ClByteWriter.h"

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
  EXPECT_EQ(r.U32(), 0u);
  EXPECT_EQ(r.Offset(), 1u);
  EXPECT_TRUE(r.Failed());
  EXPECT_EQ(r.U16(), 0xFEFD);  // later reads that fit still work, the flag stays
  EXPECT_TRUE(r.Failed());
}

TEST(ClByteReader, GuardsCountsAndOffsets) {
  std::vector<uint8_t> bytes(16);
  ClByteReader r(bytes.data(), bytes.size(), En_ByteOrder::Big);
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
  ClByteReader sub = ClByteReader(bytes.data(), bytes.size(), En_ByteOrder::Big).Sub(10, 7);
  EXPECT_TRUE(sub.Failed());
  EXPECT_EQ(sub.Size(), 0u);
}

TEST(ClByteReader, FixedTextsStopAtTheFirstNulAndNeverRunOver) {
  const char bytes[] = {'L', 'I', 'Z', '\0', 'x', 'A', 'B'};
  ClByteReader r(bytes, 7, En_ByteOrder::Big);
  EXPECT_EQ(r.FixedString(5), "LIZ");
  EXPECT_EQ(r.FixedString(2), "AB");  // unterminated field
  EXPECT_EQ(r.FixedString(1), "");
  EXPECT_TRUE(r.Failed());
}

TEST(ClByteWriter, RoundTripsThroughTheReader) {
  for (En_ByteOrder order : {En_ByteOrder::Big, En_ByteOrder::Little}) {
    ClByteWriter w(order);
    w.I16(-2);
    w.U32(0xDEADBEEF);
    w.F32(0.87f);
    w.F64(-1.5e300);
    w.FixedString("GS500LIZ-too-long", 8);
    w.FixedString("ab", 4);
    ASSERT_TRUE(w.U16At(0, 0x1234));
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
  EXPECT_EQ(piecewise.Size(), whole.Size());
  EXPECT_FALSE(piecewise.U32At(0, 7));  // already handed on
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(received, std::vector<uint8_t>(whole.Bytes().begin(), whole.Bytes().begin() + 24));
  EXPECT_FALSE(piecewise.Spill(true));  // a failed sink stays failed
  EXPECT_EQ(calls, 3);
}
