// gui_test_run.h: what the two GUI test mains share: a private per-run home (so no test reads or
// writes the user's settings) and the program's own application object, then every test.
#pragma once

#include <string>

namespace ui::testing {

struct GuiTestRun {
  const char* platform;      // the Qt platform plugin the tests run on
  std::string homeTemplate;  // mkdtemp pattern of the run's home; empty keeps the caller's home
};

// After ::testing::InitGoogleTest; returns RUN_ALL_TESTS()'s result.
int RunGuiTests(int argc, char** argv, const GuiTestRun& run);

// The pattern of a fresh home under the temporary folder.
std::string TemporaryHomeTemplate(const char* stem);

}  // namespace ui::testing
