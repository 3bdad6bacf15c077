// TickTimerTest.cpp: the form timer runs while enabled with an interval, and tick() does its work.
#include <gtest/gtest.h>

#include "ui/qt/tick_timer.h"

namespace ui {
namespace {

TEST(TickTimer, RunsOnlyWhileEnabledWithAnInterval) {
  int ticks = 0;
  TickTimer timer([&] { ++ticks; }, 500);
  struct Step {
    const char* name;
    std::function<void()> change;
    bool running;
  } steps[] = {
      {"made disabled", [] {}, false},
      {"enabled", [&] { timer.setEnabled(true); }, true},
      {"interval 0 stops it", [&] { timer.setInterval(0); }, false},
      {"an interval again", [&] { timer.setInterval(250); }, true},
      {"disabled", [&] { timer.setEnabled(false); }, false},
      {"interval while disabled", [&] { timer.setInterval(100); }, false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    s.change();
    EXPECT_EQ(timer.running(), s.running);
  }
  EXPECT_EQ(timer.interval(), 100);
  EXPECT_EQ(ticks, 0);  // no event loop ran
  timer.tick();
  timer.tick();
  EXPECT_EQ(ticks, 2);
}

}  // namespace
}  // namespace ui
