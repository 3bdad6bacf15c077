// test_main.cpp: main of the widget and screenshot test programs: an offscreen QApplication in a
// private per-run home, so no test reads or writes the user's settings.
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

namespace {

std::string makeRunHome() {
  std::string base = std::filesystem::temp_directory_path().string() + "/allotrace-test-XXXXXX";
  if (!mkdtemp(base.data())) return {};
  return base;
}

void removeRunHome(const std::string& home) {
  std::error_code ec;
  if (!home.empty()) std::filesystem::remove_all(home, ec);
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Offscreen gives 96 logical dpi at pixel ratio 1; font dpi and scale are left alone on purpose.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("LANG", "C.UTF-8", 1);
  const std::string home = std::getenv("ALLOTRACE_KEEP_HOME") ? std::string() : makeRunHome();
  if (!home.empty()) {
    for (const char* sub : {"/config", "/data", "/runtime"}) mkdir((home + sub).c_str(), 0700);
    setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (home + "/runtime").c_str(), 1);
  }
  int result = 0;
  {
    // The program's own application object, so an exception escaping a handler reaches the
    // error dialog in tests as it does in the program.
    ui::GuardedApplication app(argc, argv);
    // As the program does: Qt set the user's locale, numbers keep the "." whatever it is.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    // No test runs an event loop: the progress window's event processing stays off.
    ui::ProgressPump::setEnabled(false);
    result = RUN_ALL_TESTS();
  }
  removeRunHome(home);
  return result;
}
