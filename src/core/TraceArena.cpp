// TraceArena.cpp: best-fit blocks inside 2 MB-aligned mappings with the huge-page hint.
#include "core/TraceArena.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <map>
#include <mutex>
#include <new>
#include <set>
#include <utility>

namespace {

constexpr size_t kGrain = 64;
constexpr size_t kHugePage = size_t(2) << 20;
// Address space per mapping; only the pages touched take memory. A processed 96-sample plate
// keeps about 50 MB of rows, so it fits one.
constexpr size_t kChunkBytes = size_t(64) << 20;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kOnByDefault = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kOnByDefault = false;
#else
constexpr bool kOnByDefault = true;
#endif
#else
constexpr bool kOnByDefault = true;
#endif

size_t RoundUp(size_t n, size_t to) { return (n + to - 1) / to * to; }

class Arena {
 public:
  void* Allocate(size_t bytes) {
    const size_t n = RoundUp(bytes, kGrain);
    std::lock_guard<std::mutex> lock(mutex_);
    auto fit = bySize_.lower_bound({n, 0});
    if (fit == bySize_.end()) {
      AddChunk(n);
      fit = bySize_.lower_bound({n, 0});
    }
    const auto [size, at] = *fit;
    bySize_.erase(fit);
    byAddress_.erase(at);
    if (size > n) AddFree(at + n, size - n);
    Chunk& chunk = ChunkOf(at)->second;
    if (chunk.used == 0) --emptyChunks_;
    chunk.used += n;
    inUse_ += n;
    return reinterpret_cast<void*>(at);
  }

  // False for a block that no mapping holds (it came from the heap).
  bool Free(void* block, size_t bytes) noexcept {
    const uintptr_t at = reinterpret_cast<uintptr_t>(block);
    const size_t n = RoundUp(bytes, kGrain);
    std::lock_guard<std::mutex> lock(mutex_);
    auto chunk = ChunkOf(at);
    if (chunk == chunks_.end()) return false;
    const uintptr_t begin = chunk->first, end = begin + chunk->second.size;
    uintptr_t start = at;
    size_t size = n;
    // Joined with free neighbours of the same mapping, so later rows find room.
    auto next = byAddress_.lower_bound(at);
    if (next != byAddress_.end() && next->first == at + n && next->first < end) {
      size += next->second;
      bySize_.erase({next->second, next->first});
      next = byAddress_.erase(next);
    }
    if (next != byAddress_.begin()) {
      auto previous = std::prev(next);
      if (previous->first >= begin && previous->first + previous->second == at) {
        start = previous->first;
        size += previous->second;
        bySize_.erase({previous->second, previous->first});
        byAddress_.erase(previous);
      }
    }
    AddFree(start, size);
    chunk->second.used -= n;
    inUse_ -= n;
    if (chunk->second.used == 0) {
      // One empty mapping is kept for the next plate; a second one goes back to the kernel.
      if (emptyChunks_ > 0) {
        bySize_.erase({chunk->second.size, begin});
        byAddress_.erase(begin);
        ::munmap(reinterpret_cast<void*>(begin), chunk->second.size);
        mapped_ -= chunk->second.size;
        chunks_.erase(chunk);
      } else {
        ++emptyChunks_;
      }
    }
    return true;
  }

  void SetEnabled(bool on) {
    std::lock_guard<std::mutex> lock(mutex_);
    enabled_ = on;
  }
  bool Enabled() {
    std::lock_guard<std::mutex> lock(mutex_);
    return enabled_;
  }
  size_t InUse() {
    std::lock_guard<std::mutex> lock(mutex_);
    return inUse_;
  }
  size_t Mapped() {
    std::lock_guard<std::mutex> lock(mutex_);
    return mapped_;
  }

 private:
  struct Chunk {
    size_t size = 0;
    size_t used = 0;
  };

  std::map<uintptr_t, Chunk>::iterator ChunkOf(uintptr_t at) {
    auto it = chunks_.upper_bound(at);
    if (it == chunks_.begin()) return chunks_.end();
    --it;
    return at < it->first + it->second.size ? it : chunks_.end();
  }

  void AddFree(uintptr_t at, size_t size) {
    byAddress_.emplace(at, size);
    bySize_.emplace(size, at);
  }

  // A mapping of at least n bytes starting on a huge page, so that every 2 MB of it can be one.
  void AddChunk(size_t n) {
    const size_t size = RoundUp(std::max(n, kChunkBytes), kHugePage);
    void* raw = ::mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                       -1, 0);
    if (raw == MAP_FAILED) throw std::bad_alloc();
    const uintptr_t first = reinterpret_cast<uintptr_t>(raw);
    const uintptr_t begin = RoundUp(first, kHugePage);
    if (begin > first) ::munmap(raw, begin - first);
    if (first + kHugePage > begin) ::munmap(reinterpret_cast<void*>(begin + size), first + kHugePage - begin);
    // Only a hint: without transparent huge pages the mapping takes 4 KB pages as the heap does.
    (void)::madvise(reinterpret_cast<void*>(begin), size, MADV_HUGEPAGE);
    chunks_.emplace(begin, Chunk{size, 0});
    AddFree(begin, size);
    mapped_ += size;
    ++emptyChunks_;
  }

  std::mutex mutex_;
  bool enabled_ = kOnByDefault;
  std::map<uintptr_t, Chunk> chunks_;
  std::map<uintptr_t, size_t> byAddress_;
  std::set<std::pair<size_t, uintptr_t>> bySize_;
  size_t inUse_ = 0;
  size_t mapped_ = 0;
  int emptyChunks_ = 0;
};

// Never destroyed: matrices of static objects are freed after every other static has gone.
Arena& TheArena() {
  static Arena* arena = new Arena;
  return *arena;
}

}  // namespace

void* TraceArenaAllocate(size_t bytes) {
  if (bytes < kTraceArenaMinBytes || !TheArena().Enabled()) return ::operator new[](bytes);
  return TheArena().Allocate(bytes);
}

void TraceArenaFree(void* block, size_t bytes) noexcept {
  if (!block) return;
  if (bytes < kTraceArenaMinBytes || !TheArena().Free(block, bytes)) ::operator delete[](block);
}

void SetTraceArenaEnabled(bool enabled) { TheArena().SetEnabled(enabled); }
bool TraceArenaEnabled() { return TheArena().Enabled(); }
size_t TraceArenaBytesInUse() { return TheArena().InUse(); }
size_t TraceArenaBytesMapped() { return TheArena().Mapped(); }
