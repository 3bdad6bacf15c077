// TraceArenaTest.cpp: the arena for long matrix rows hands out separate blocks, reuses and joins
// what is freed, and gives its mappings back.
#include "core/TraceArena.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "core/ClMatrix.h"

namespace {

constexpr size_t kMB = size_t(1) << 20;

// The arena on for one test (sanitizer builds keep it off), and nothing of it in use before.
class TraceArenaTest : public testing::Test {
 protected:
  void SetUp() override {
    was_ = TraceArenaEnabled();
    SetTraceArenaEnabled(true);
    ASSERT_EQ(TraceArenaBytesInUse(), 0u);
  }
  void TearDown() override { SetTraceArenaEnabled(was_); }

 private:
  bool was_ = false;
};

struct Block {
  uint8_t* data;
  size_t bytes;
};

}  // namespace

TEST_F(TraceArenaTest, BlocksAreSeparateAlignedAndCounted) {
  std::vector<Block> blocks;
  size_t expected = 0;
  for (size_t bytes : {kTraceArenaMinBytes, kTraceArenaMinBytes + 1, size_t(59800), size_t(27988), 3 * kMB, size_t(100)}) {
    SCOPED_TRACE(bytes);
    auto* data = static_cast<uint8_t*>(TraceArenaAllocate(bytes));
    if (bytes >= kTraceArenaMinBytes) {
      EXPECT_EQ(reinterpret_cast<uintptr_t>(data) % 64, 0u);
      expected += (bytes + 63) / 64 * 64;
    }
    // Shorter blocks come from the heap and are not counted.
    EXPECT_EQ(TraceArenaBytesInUse(), expected);
    blocks.push_back({data, bytes});
  }
  for (size_t i = 0; i < blocks.size(); ++i) std::memset(blocks[i].data, int(i + 1), blocks[i].bytes);
  for (size_t i = 0; i < blocks.size(); ++i) {
    SCOPED_TRACE(i);
    for (size_t k = 0; k < blocks[i].bytes; ++k)
      if (blocks[i].data[k] != uint8_t(i + 1)) FAIL() << "byte " << k << " overwritten by another block";
  }
  for (const Block& b : blocks) TraceArenaFree(b.data, b.bytes);
  EXPECT_EQ(TraceArenaBytesInUse(), 0u);
}

TEST_F(TraceArenaTest, FreedBlocksAreJoinedAndReusedAndMappingsGoBack) {
  // A plate's worth of rows freed and taken again (a project closed, another opened) needs no
  // new mapping: the freed rows are joined into room for one block of nearly all of it.
  std::vector<Block> rows;
  for (int i = 0; i < 60; ++i) rows.push_back({static_cast<uint8_t*>(TraceArenaAllocate(kMB)), kMB});
  const size_t mapped = TraceArenaBytesMapped();
  for (size_t i = 0; i < rows.size(); i += 2) TraceArenaFree(rows[i].data, kMB);
  for (size_t i = 1; i < rows.size(); i += 2) TraceArenaFree(rows[i].data, kMB);
  EXPECT_EQ(TraceArenaBytesInUse(), 0u);
  void* whole = TraceArenaAllocate(60 * kMB);
  EXPECT_EQ(TraceArenaBytesMapped(), mapped);
  TraceArenaFree(whole, 60 * kMB);
  for (int i = 0; i < 1000; ++i) TraceArenaFree(TraceArenaAllocate(200000), 200000);
  EXPECT_EQ(TraceArenaBytesMapped(), mapped);

  // Beyond one spare mapping, an emptied one is unmapped.
  void* large = TraceArenaAllocate(100 * kMB);
  void* row = TraceArenaAllocate(kMB);
  EXPECT_GT(TraceArenaBytesMapped(), mapped);
  TraceArenaFree(large, 100 * kMB);
  TraceArenaFree(row, kMB);
  EXPECT_LE(TraceArenaBytesMapped(), 100 * kMB + 2 * kMB);
  EXPECT_EQ(TraceArenaBytesInUse(), 0u);
}

TEST_F(TraceArenaTest, SwitchedOffItUsesTheHeapAndStillFreesItsOwnBlocks) {
  void* before = TraceArenaAllocate(kMB);
  SetTraceArenaEnabled(false);
  void* heap = TraceArenaAllocate(kMB);
  EXPECT_EQ(TraceArenaBytesInUse(), kMB);
  TraceArenaFree(before, kMB);
  TraceArenaFree(heap, kMB);
  EXPECT_EQ(TraceArenaBytesInUse(), 0u);
}

TEST_F(TraceArenaTest, MatrixRowsOfTracesComeFromIt) {
  const size_t row15000 = (15000 * sizeof(float) + 63) / 64 * 64, row20000 = 20000 * sizeof(float);
  {
    ClMatrix<float> trace(5, 15000, 1.5f);
    ClMatrix<float> copy(trace);
    ClMatrix<float> small(5, 100, 0.0f);
    EXPECT_EQ(TraceArenaBytesInUse(), 2 * 5 * row15000);
    EXPECT_EQ(copy.At(4, 14999), 1.5f);
    trace.Resize(2, 20000);
    EXPECT_EQ(TraceArenaBytesInUse(), 5 * row15000 + 2 * row20000);
  }
  EXPECT_EQ(TraceArenaBytesInUse(), 0u);
}
