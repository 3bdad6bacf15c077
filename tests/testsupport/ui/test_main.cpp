// test_main.cpp: main of the widget and screenshot test programs: an offscreen QApplication in a
// private per-run home (ALLOTRACE_KEEP_HOME keeps the caller's).
#include <gtest/gtest.h>

#include <cstdlib>

#include "testsupport/ui/gui_test_run.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Offscreen gives 96 logical dpi at pixel ratio 1; font dpi and scale are left alone on purpose.
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  ui::testing::GuiTestRun run{platform ? platform : "offscreen",
                              std::getenv("ALLOTRACE_KEEP_HOME")
                                  ? std::string()
                                  : ui::testing::TemporaryHomeTemplate("allotrace-test")};
  return ui::testing::RunGuiTests(argc, argv, run);
}
