// LargePages.cpp: transparent huge pages through madvise; a no-op where they are switched off.
#include "core/LargePages.h"

#include <sys/mman.h>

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
