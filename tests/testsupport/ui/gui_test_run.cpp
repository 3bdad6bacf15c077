// gui_test_run.cpp: the shared body of the offscreen and X test mains.
#include "testsupport/ui/gui_test_run.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QStyleFactory>

#include <clocale>
#include <cstdlib>
#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

#include "ui/qt/guarded_application.h"
#include "ui/qt/progress_pump.h"

namespace ui::testing {

std::string TemporaryHomeTemplate(const char* stem) {
  std::string pattern = std::filesystem::temp_directory_path().string();
  pattern += '/';
  pattern += stem;
  return pattern + "-XXXXXX";
}

int RunGuiTests(int argc, char** argv, const GuiTestRun& run) {
  // The locale is pinned already, with the home, before any static of the program.
  setenv("QT_QPA_PLATFORM", run.platform, 1);
  std::string home = run.homeTemplate;
  if (!home.empty() && !mkdtemp(home.data())) home.clear();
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
  std::error_code ec;
  if (!home.empty()) std::filesystem::remove_all(home, ec);
  return result;
}

}  // namespace ui::testing
