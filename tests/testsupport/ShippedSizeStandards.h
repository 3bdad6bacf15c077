// ShippedSizeStandards.h: the size-standard libraries loaded from the build's program folder, as
// the program loads them at start, for tests that go the program's road.
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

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

// Every file of a folder of the shared data, in name order.
inline std::vector<std::string> PlateFiles(const std::string& folder) {
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(DataPath(folder))) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

// The five multiplex runs of the fraggler plate (GS600 LIZ), in name order.
inline std::vector<std::string> FragglerMultiplexRuns() {
  std::vector<std::string> runs;
  for (const std::string& path : PlateFiles("fraggler"))
    if (std::filesystem::path(path).filename().string().rfind("Multi_K", 0) == 0) runs.push_back(path);
  return runs;
}

}  // namespace testsupport
