// qt_clock.cpp: the local date and time.
#include "ui/qt/qt_clock.h"

#include <QDateTime>

namespace ui {

LocalDateTime QtClock::now() const {
  const QDateTime t = QDateTime::currentDateTime();
  const QDate d = t.date();
  const QTime h = t.time();
  return LocalDateTime{d.year(), d.month(), d.day(), h.hour(), h.minute(), h.second(), h.msec()};
}

}  // namespace ui
