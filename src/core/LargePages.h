// LargePages.h: asks the kernel to back a large buffer with huge pages before it is first touched.
#pragma once

#include <cstddef>

// Buffers below this are left alone: they are few pages and often share the heap with others.
inline constexpr size_t kLargePageMinBytes = size_t(4) << 20;

// A hint for the whole 2 MB blocks inside [data, data + bytes) of memory the caller owns, so a
// file image of tens of megabytes costs a few dozen page faults instead of thousands (on a
// virtual machine each one is dear). Call it before the memory is written; pages already
// touched stay as they are. Nothing happens for small buffers or where the kernel refuses.
void AdviseLargePages(void* data, size_t bytes);

// Hints the next `bytes` of the heap for huge pages and keeps blocks below 32 MB on the heap, so
// the charts, pictures and traces a window builds the first time are served by a few dozen faults
// instead of thousands. Call once, at the program's start; a no-op in sanitizer builds, whose
// allocator is not the C library's.
void AdviseHeapLargePages(size_t bytes);
