// PeakResidentMemory.h: how far the process's resident memory rose during a span, from the
// kernel's high-water mark: for code that allocates through a C library's own malloc calls,
// which the counting operator new (AllocationCounter.h) does not see.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace testsupport {

class PeakResidentBytes {
 public:
  // Lowers the high-water mark to the resident memory of now ("5" to clear_refs, Linux 4.0 on).
  PeakResidentBytes() {
    std::ofstream("/proc/self/clear_refs") << "5";
    start_ = StatusBytes("VmRSS:");
    reset_ = StatusBytes("VmHWM:") - start_ < (1 << 20);
  }
  // False when the mark could not be lowered: Bytes() then says nothing.
  bool Valid() const { return reset_ && start_ > 0; }
  long long Bytes() const { return StatusBytes("VmHWM:") - start_; }

 private:
  // A "<key> <n> kB" line of /proc/self/status in bytes; 0 when missing.
  static long long StatusBytes(const std::string& key) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
      if (line.rfind(key, 0) == 0) {
        long long kb = 0;
        std::istringstream(line.substr(key.size())) >> kb;
        return kb * 1024;
      }
    return 0;
  }

  long long start_ = 0;
  bool reset_ = false;
};

}  // namespace testsupport
