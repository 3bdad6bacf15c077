// TraceArena.h: memory for the long rows of trace matrices, taken from a few large mappings that
// the kernel backs with huge pages.
#pragma once

#include <cstddef>

// Rows shorter than this stay on the heap: a trace row of a few thousand scans and more is what a
// sample keeps (five dyes x 7,000-15,000 scans of floats, about 300 KB per stage).
inline constexpr size_t kTraceArenaMinBytes = size_t(16) << 10;

// Each sample of a plate keeps half a megabyte of rows, and every 4 KB page of it that the heap
// hands out fresh costs one page fault; on a virtual machine one costs 5-20 us, a fifth of a
// sample's processing. The arena's mappings carry the huge-page hint (see AdviseLargePages), so
// a 2 MB page serves four samples for one fault, and freed rows are reused by later ones.
//
// A block of at least bytes, on a 64-byte boundary; std::bad_alloc when no memory is left. With
// the arena switched off, or for fewer than kTraceArenaMinBytes, it comes from operator new[].
void* TraceArenaAllocate(size_t bytes);
// Frees what TraceArenaAllocate gave for the same bytes, whether the arena was on then or not.
void TraceArenaFree(void* block, size_t bytes) noexcept;

// On by default; off in sanitizer builds, whose checks only see the heap. Programs that count
// their heap (tests bounding what a reader allocates) switch it off so rows are counted too.
void SetTraceArenaEnabled(bool enabled);
bool TraceArenaEnabled();

// Bytes of blocks handed out and not yet freed; the mappings' size, of which only the pages
// touched take memory. For tests.
size_t TraceArenaBytesInUse();
size_t TraceArenaBytesMapped();
