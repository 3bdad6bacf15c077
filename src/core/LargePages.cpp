// LargePages.cpp: transparent huge pages through madvise; a no-op where they are switched off.
#include "core/LargePages.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

void AdviseLargePages(void* data, size_t bytes) {
  if (!data || bytes < kLargePageMinBytes) return;
  constexpr uintptr_t kHuge = uintptr_t(2) << 20;
  const uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + kHuge - 1) & ~(kHuge - 1);
  const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + bytes) & ~(kHuge - 1);
  if (end <= begin) return;
  // Only a hint: a kernel without transparent huge pages answers EINVAL and 4 KB pages are used.
  (void)::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

void AdviseHeapLargePages(size_t bytes) {
#if defined(__SANITIZE_ADDRESS__)
  (void)bytes;
#else
  constexpr size_t kHuge = size_t(2) << 20;
  // glibc's largest mmap threshold: blocks below it come from the heap, whose hinted part then
  // serves them, where each mmapped block would be faulted in page by page and unmapped again.
  constexpr int kHeapBlockLimit = 32 << 20;
  if (bytes < kHuge || bytes > size_t(512) << 20 || mallopt(M_MMAP_THRESHOLD, kHeapBlockLimit) == 0) return;
  // The freed top of the heap stays mapped, hint and all, up to twice the hinted size.
  mallopt(M_TRIM_THRESHOLD, int(2 * bytes));
  // One growth of the heap by the whole size, hinted before anything touches it.
  mallopt(M_TOP_PAD, int(bytes));
  void* block = malloc(kHuge);
  char* const end = static_cast<char*>(sbrk(0));
  char* const begin = static_cast<char*>(block);
  // Only when the block lies in the brk heap just grown (not in an mmapped arena), and from the
  // block's own page on: the kernel forms huge pages in the aligned 2 MB blocks of the range.
  if (block && end != reinterpret_cast<char*>(-1) && begin < end && size_t(end - begin) <= 2 * bytes + kHuge) {
    const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    const uintptr_t from = reinterpret_cast<uintptr_t>(begin) & ~(page - 1);
    (void)::madvise(reinterpret_cast<void*>(from), reinterpret_cast<uintptr_t>(end) - from, MADV_HUGEPAGE);
  }
  free(block);
  mallopt(M_TOP_PAD, 128 << 10);
#endif
}
