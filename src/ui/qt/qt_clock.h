// qt_clock.h: the local date and time, and a monotonic millisecond count.
#pragma once

#include <QElapsedTimer>

#include "ui/core/services.h"

namespace ui {

class QtClock : public Clock {
 public:
  QtClock() { started_.start(); }
  LocalDateTime now() const override;
  // Counted from the clock's construction; never goes back when the wall clock is set.
  int64_t monotonicMs() const override { return started_.elapsed(); }

 private:
  QElapsedTimer started_;
};

}  // namespace ui
