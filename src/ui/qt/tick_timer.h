// tick_timer.h: a form timer that calls one function, so frames put their timer work in tick()
// and tests call that directly instead of waiting for the timer.
#pragma once

#include <QTimer>
#include <functional>

namespace ui {

// Follows the class library's timer: it runs while enabled with an interval above 0, and
// setting the interval or enabling it again restarts the count. Nothing fires while no event
// loop runs, as under the test main.
class TickTimer {
 public:
  explicit TickTimer(std::function<void()> onTick, int intervalMs = 1000, bool enabled = false);
  TickTimer(const TickTimer&) = delete;
  TickTimer& operator=(const TickTimer&) = delete;

  void setInterval(int ms);
  int interval() const { return interval_; }
  void setEnabled(bool enabled);
  bool enabled() const { return enabled_; }
  // Whether the Qt timer is counting (enabled with an interval above 0).
  bool running() const { return timer_.isActive(); }
  // What a timeout does.
  void tick();

 private:
  void update();
  QTimer timer_;
  std::function<void()> onTick_;
  int interval_;
  bool enabled_;
};

}  // namespace ui
