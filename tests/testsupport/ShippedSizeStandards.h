// ShippedSizeStandards.h: the size-standard libraries loaded from the build's program folder, as
// the program loads them at start, for tests that go the program's road.
#pragma once

#include <string>

#include "panels/ClSizeManager.h"
#include "testsupport/TestSupport.h"

namespace testsupport {

// Loads the shipped standards (and an empty customised library in home) for its lifetime; both
// libraries are empty again afterwards, as before the first load.
class ScopedShippedSizeStandards {
 public:
  explicit ScopedShippedSizeStandards(const ScopedHome& home) : home_(home) {
    ClSizeManager::LoadLibraries(ALLOTRACE_PROGRAM_DIR, home.DataHome());
  }
  ~ScopedShippedSizeStandards() { ClSizeManager::LoadLibraries(home_.DataHome() + "/no-program", home_.DataHome()); }
  ScopedShippedSizeStandards(const ScopedShippedSizeStandards&) = delete;
  ScopedShippedSizeStandards& operator=(const ScopedShippedSizeStandards&) = delete;

 private:
  const ScopedHome& home_;
};

}  // namespace testsupport
