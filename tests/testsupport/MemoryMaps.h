// MemoryMaps.h: what the kernel says of the mapping that holds an address of this process.
#pragma once

#include <sys/mman.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

namespace testsupport {

// The "VmFlags:" line of the mapping in /proc/self/smaps that holds `address` ("hg" is the
// huge-page hint); empty when no mapping holds it.
inline std::string VmFlagsOf(const void* address) {
  const uintptr_t at = reinterpret_cast<uintptr_t>(address);
  std::ifstream maps("/proc/self/smaps");
  bool inside = false;
  for (std::string line; std::getline(maps, line);) {
    unsigned long long begin = 0, end = 0;
    if (std::sscanf(line.c_str(), "%llx-%llx ", &begin, &end) == 2) {
      inside = at >= begin && at < end;
    } else if (inside && line.rfind("VmFlags:", 0) == 0) {
      return line;
    }
  }
  return {};
}

// False where the kernel has no transparent huge pages (the hint is then refused and ignored).
inline bool KernelTakesHugePageHints() {
  constexpr size_t kBytes = size_t(4) << 20;
  void* probe = ::mmap(nullptr, kBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (probe == MAP_FAILED) return false;
  const bool took = ::madvise(probe, kBytes, MADV_HUGEPAGE) == 0;
  ::munmap(probe, kBytes);
  return took;
}

inline bool HintedForHugePages(const void* address) { return VmFlagsOf(address).find(" hg") != std::string::npos; }

}  // namespace testsupport
