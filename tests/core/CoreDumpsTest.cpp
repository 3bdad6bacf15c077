// CoreDumpsTest.cpp: after DisableCoreDumps no core can be written, also not by raising the
// limit again, and the process still reads its own /proc files (the program keeps working). It
// runs in this test program's own process, so the rest of the run (and a leak check at its end)
// meets the same state.
#include <gtest/gtest.h>

#include <sys/prctl.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>

#include "core/CoreDumps.h"
#include "testsupport/TestSupport.h"

TEST(CoreDumps, NoCoreAfterwardsAndTheProcessStillReadsItself) {
  ASSERT_TRUE(DisableCoreDumps());
  rlimit core{};
  ASSERT_EQ(::getrlimit(RLIMIT_CORE, &core), 0);
  EXPECT_EQ(core.rlim_cur, 0u);
  EXPECT_EQ(core.rlim_max, 0u);
  const rlimit raised{RLIM_INFINITY, RLIM_INFINITY};
  EXPECT_NE(::setrlimit(RLIMIT_CORE, &raised), 0) << "the hard limit is 0 as well";
  EXPECT_EQ(::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0), 0);
  EXPECT_NE(testsupport::ReadText("/proc/self/status").find("VmRSS:"), std::string::npos);
  std::error_code ec;
  EXPECT_NE(std::filesystem::directory_iterator("/proc/self/fd", ec), std::filesystem::directory_iterator())
      << ec.message();
  EXPECT_FALSE(std::filesystem::read_symlink("/proc/self/exe", ec).empty()) << ec.message();
}
