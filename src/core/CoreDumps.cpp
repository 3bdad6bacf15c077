// CoreDumps.cpp: RLIMIT_CORE 0 and PR_SET_DUMPABLE 0 for the whole process.
#include "core/CoreDumps.h"

#include <sys/prctl.h>
#include <sys/resource.h>

bool DisableCoreDumps() {
  const rlimit none{0, 0};
  const bool limited = ::setrlimit(RLIMIT_CORE, &none) == 0;
  // A core handler behind a pipe ignores the limit; a process that is not dumpable gets none.
  const bool undumpable = ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0;
  return limited && undumpable;
}
