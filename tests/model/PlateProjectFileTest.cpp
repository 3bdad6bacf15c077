// PlateProjectFileTest.cpp: the saved project of a processed and called 96-sample plate stays the same file.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/ProgressBase.h"
#include "model/ClProject.h"
#include "panels/ClPanel.h"
#include "panels/ClSizeStandard.h"
#include "testsupport/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// The plate the speed benchmark processes: the 11 Identifiler runs in name order, repeated.
std::vector<std::string> ProjectPlateFiles() {
  std::vector<std::string> runs;
  for (auto& e : fs::directory_iterator(testsupport::DataPath("osiris/identifiler-3100"))) runs.push_back(e.path());
  std::sort(runs.begin(), runs.end());
  std::vector<std::string> plate;
  for (size_t i = 0; i < 96 && !runs.empty(); ++i) plate.push_back(runs[i % runs.size()]);
  return plate;
}

}  // namespace

// Every trace, peak, size, call and setting of the plate ends up in the project file, so one
// checksum of the file guards the whole pipeline's results: loading, raw correction, sizing,
// the panel moved onto the ladder and calling. Work on the pipeline's speed must keep it; a new
// value is only taken on a deliberate change of results.
TEST(PlateProjectFile, TheProcessedPlateSavesTheSameBytes) {
  testsupport::ScopedHome home;
  testsupport::TempDir dir;
  ClSizeStandard standard;
  ASSERT_EQ(standard.LoadFromFile(std::string(ALLOTRACE_PROGRAM_DIR) + "/SizeStd/GS500_LIZ_75-500.xml"), 1);
  ClPanel panel;
  ASSERT_TRUE(panel.LoadFromFile((std::string(ALLOTRACE_PROGRAM_DIR) + "/Panel/Identifiler_v1.xml").c_str()));

  ClProject project;
  SetCurrentProject(&project);
  NullProgress progress;
  std::vector<int> status;
  const std::vector<std::string> files = ProjectPlateFiles();
  ASSERT_EQ(files.size(), 96u);
  ASSERT_TRUE(project.ImportSampleFiles(files, status, &progress));
  ASSERT_EQ(project.Samples.GetCount(), 96);
  project.SetSizeStandard(&standard);
  project.SetPanel(&panel);
  ASSERT_EQ(project.Samples.GetAt(1)->GetFileName(), "Identifiler_LADDER.fsa");
  project.SetLadderIndex(1);
  ASSERT_TRUE(project.RunStep(0, 1, &progress));
  std::string message;
  ASSERT_TRUE(project.AdjustPanelToLadder(&progress, message)) << message;

  // The file keeps each run's path; the data folder's place differs between checkouts.
  const std::string folder = testsupport::DataPath("");
  for (ClSample* s : project.Samples.GetVector()) {
    ASSERT_EQ(s->FilePath.rfind(folder, 0), 0u) << s->FilePath;
    s->FilePath = "data/" + s->FilePath.substr(folder.size());
  }
  const std::string path = dir / "plate.KFP";
  ASSERT_TRUE(project.SaveToFile(path, nullptr));
  SetCurrentProject(nullptr);

  // ALLOTRACE_KEEP_PLATE_FILE=<path> keeps the file, to find the first differing byte with cmp.
  if (const char* keep = std::getenv("ALLOTRACE_KEEP_PLATE_FILE")) fs::copy_file(path, keep, fs::copy_options::overwrite_existing);
  const std::vector<uint8_t> bytes = testsupport::ReadBytes(path);
  const unsigned long crc = crc32(crc32(0L, Z_NULL, 0), bytes.data(), static_cast<uInt>(bytes.size()));
  std::printf("plate.KFP: %zu bytes, crc32 %08lx\n", bytes.size(), crc);
  EXPECT_EQ(bytes.size(), 41544444u);
  EXPECT_EQ(crc, 0x9244de7eul) << "the pipeline's results changed";
}
