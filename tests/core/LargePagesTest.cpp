// LargePagesTest.cpp: after the start's heap hint, the blocks that windows and readers take from
// the heap lie in memory hinted for huge pages, and the heap still works as before.
#include "core/LargePages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "testsupport/MemoryMaps.h"

namespace {

constexpr size_t kMB = size_t(1) << 20;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

}  // namespace

TEST(LargePages, BlocksOfTheHintedHeapLieInHintedMemory) {
  if (kSanitized) GTEST_SKIP() << "the sanitizer's allocator keeps its own heap";
  if (!testsupport::KernelTakesHugePageHints()) GTEST_SKIP() << "this kernel has no transparent huge pages";
  AdviseHeapLargePages(64 * kMB);
  // Sizes of a chart's points, a gel picture and a trace file image: all below 32 MB, so all
  // from the heap rather than mappings of their own.
  std::vector<void*> blocks;
  for (size_t bytes : {160 * size_t(1024), 2 * kMB, 8 * kMB}) {
    void* block = std::malloc(bytes);
    ASSERT_NE(block, nullptr);
    std::memset(block, 1, bytes);
    EXPECT_TRUE(testsupport::HintedForHugePages(block)) << bytes << " bytes: " << testsupport::VmFlagsOf(block);
    blocks.push_back(block);
  }
  for (void* block : blocks) std::free(block);
  // Freed, the hinted top stays: the next block is served from it again.
  void* again = std::malloc(8 * kMB);
  EXPECT_TRUE(testsupport::HintedForHugePages(again));
  std::free(again);
}
