// xvfb_test_main.cpp: main of the test programs that need a real window system (where a window
// lands on the screen): the X platform on the display the run gives it (xvfb-run), in a private
// per-run home like the offscreen test main. Without a display it runs offscreen and the tests
// skip themselves (ui::testing::HasWindowSystem).
#include <gtest/gtest.h>

#include <cstdlib>

#include "testsupport/ui/gui_test_run.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const char* display = std::getenv("DISPLAY");
  ui::testing::GuiTestRun run{display && *display ? "xcb" : "offscreen",
                              ui::testing::TemporaryHomeTemplate("allotrace-xtest")};
  return ui::testing::RunGuiTests(argc, argv, run);
}
