// AllocationCounter.h: the peak of live heap bytes during a call, for tests that bound what a
// reader may allocate. Exactly one source of a test program defines
// ALLOTRACE_COUNT_ALLOCATIONS before including this header: that source then holds the
// program's global operator new and delete, which allocate as usual and only count.
// Guarded in two parts, not once: in a unity build another source of the same batch may
// include it first, and the counting source's operators must still be defined.
#ifndef ALLOTRACE_ALLOCATION_COUNTER_H
#define ALLOTRACE_ALLOCATION_COUNTER_H

#include <malloc.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace testsupport {

inline std::atomic<long long> g_liveHeapBytes{0};
inline std::atomic<long long> g_peakHeapBytes{0};

// malloc and free that count; also for libraries with allocation hooks of their own (pugixml).
inline void* CountedMalloc(std::size_t n) {
  void* p = std::malloc(n ? n : 1);
  if (!p) return nullptr;
  const long long live = g_liveHeapBytes.fetch_add(static_cast<long long>(malloc_usable_size(p))) +
                         static_cast<long long>(malloc_usable_size(p));
  long long peak = g_peakHeapBytes.load();
  while (live > peak && !g_peakHeapBytes.compare_exchange_weak(peak, live)) {
  }
  return p;
}

inline void CountedFree(void* p) {
  if (!p) return;
  g_liveHeapBytes.fetch_sub(static_cast<long long>(malloc_usable_size(p)));
  // The counting operator delete inlines this: free is right for what its operator new took.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
  std::free(p);
#pragma GCC diagnostic pop
}

// The most bytes live at once since construction, above those live at construction.
class PeakHeapBytes {
 public:
  PeakHeapBytes() : start_(g_liveHeapBytes.load()) { g_peakHeapBytes.store(start_); }
  long long Bytes() const { return g_peakHeapBytes.load() - start_; }

 private:
  long long start_;
};

}  // namespace testsupport

#endif  // ALLOTRACE_ALLOCATION_COUNTER_H

#if defined(ALLOTRACE_COUNT_ALLOCATIONS) && !defined(ALLOTRACE_ALLOCATIONS_COUNTED)
#define ALLOTRACE_ALLOCATIONS_COUNTED
#include "core/TraceArena.h"

// Long matrix rows come from the trace arena, which operator new does not see: here they come
// from the heap, so the counter sees them.
namespace testsupport {
inline const bool g_traceArenaOff = (SetTraceArenaEnabled(false), true);
}  // namespace testsupport

// Every unaligned form, so that none falls to another definition (the sanitizer runtime has its
// own) and a block is always freed by the family that allocated it.
void* operator new(std::size_t n) {
  void* p = testsupport::CountedMalloc(n);
  if (!p) throw std::bad_alloc();
  return p;
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return testsupport::CountedMalloc(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return testsupport::CountedMalloc(n); }
void operator delete(void* p) noexcept { testsupport::CountedFree(p); }
void operator delete[](void* p) noexcept { testsupport::CountedFree(p); }
void operator delete(void* p, std::size_t) noexcept { testsupport::CountedFree(p); }
void operator delete[](void* p, std::size_t) noexcept { testsupport::CountedFree(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { testsupport::CountedFree(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { testsupport::CountedFree(p); }
#endif
