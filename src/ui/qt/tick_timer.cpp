// tick_timer.cpp: a form timer that calls one function.
#include "ui/qt/tick_timer.h"

namespace ui {

TickTimer::TickTimer(std::function<void()> onTick, int intervalMs, bool enabled)
    : onTick_(std::move(onTick)), interval_(intervalMs), enabled_(enabled) {
  QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
  update();
}

void TickTimer::setInterval(int ms) {
  interval_ = ms;
  update();
}

void TickTimer::setEnabled(bool enabled) {
  enabled_ = enabled;
  update();
}

void TickTimer::tick() {
  if (onTick_) onTick_();
}

void TickTimer::update() {
  timer_.stop();
  if (enabled_ && interval_ > 0) timer_.start(interval_);
}

}  // namespace ui
