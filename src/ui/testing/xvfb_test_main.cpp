// xvfb_test_main.cpp: main of the test programs that need a real window system (where a window
// lands on the screen): the X platform on the display the run gives it (xvfb-run), in a private
// per-run home like the offscreen test main. Without a display it runs offscreen and the tests
// skip themselves (ui::testing::HasWindowSystem).
#include <gtest/gtest.h>

#include <QApplication>
#include <QStyleFactory>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "ui/qt/guarded_application.h"
#include "ui/qt/progress_pump.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const char* display = std::getenv("DISPLAY");
  setenv("QT_QPA_PLATFORM", display && *display ? "xcb" : "offscreen", 1);
  setenv("LANG", "C.UTF-8", 1);
  std::string home = std::filesystem::temp_directory_path().string() + "/allotrace-xtest-XXXXXX";
  if (!mkdtemp(home.data())) home.clear();
  if (!home.empty()) {
    for (const char* sub : {"/config", "/data", "/runtime"}) mkdir((home + sub).c_str(), 0700);
    setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (home + "/runtime").c_str(), 1);
  }
  int result = 0;
  {
    ui::GuardedApplication app(argc, argv);
    // As the program does: Qt set the user's locale, numbers keep the "." whatever it is.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    ui::ProgressPump::setEnabled(false);
    result = RUN_ALL_TESTS();
  }
  std::error_code ec;
  if (!home.empty()) std::filesystem::remove_all(home, ec);
  return result;
}
