// QtServicesTest.cpp: the program's service set is installed once and reached through the
// shorthands and the wait-cursor guard.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCursor>
#include <QDate>
#include <QGuiApplication>

#include "core/RunCursorSetup.h"
#include "ui/qt/qt_services.h"

namespace ui {
namespace {

// Installs the Qt services and reaches them as the program does: through services(), the post
// shorthand and the __RunCursorSetup guard. Each test starts from an empty set, so what it finds
// was put there by installQtServices. A posted call waits until Qt delivers its posted events,
// which the test triggers by hand.
TEST(QtServices, OneSetForTheProcess) {
  ScopedServices restore(Services{});
  installQtServices();
  const Services first = services();
  EXPECT_TRUE(first.messages && first.files && first.clipboard && first.clock && first.post && first.dialogs &&
              first.printers && first.cursor);
  // A second install must keep the objects of the first; replacing them would part callers from
  // the queue and the cursor already in use.
  installQtServices();
  EXPECT_EQ(services().post, first.post);
  EXPECT_EQ(services().cursor, first.cursor);
}

TEST(QtServices, PostedCallsAndTheWaitCursorGoThroughTheSet) {
  ScopedServices restore(Services{});
  installQtServices();

  Lifetime owner;
  bool ran = false;
  post(owner, [&] { ran = true; });
  EXPECT_FALSE(ran);
  QCoreApplication::sendPostedEvents();
  EXPECT_TRUE(ran);

  {
    __RunCursorSetup outer;
    {
      __RunCursorSetup inner;
      ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
      EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    // The inner guard has ended, but the hour-glass must stay until the outer one ends as well.
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  }
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(QtServices, TheClockTellsTodayAndNeverGoesBack) {
  ScopedServices restore(Services{});
  installQtServices();
  const LocalDateTime now = services().clock->now();
  const QDate today = QDate::currentDate();
  // Around midnight the two reads may straddle the change of day.
  EXPECT_LE(std::abs(QDate(now.year, now.month, now.day).daysTo(today)), 1);
  EXPECT_GE(now.hour, 0);
  EXPECT_LT(now.hour, 24);
  const int64_t a = services().clock->monotonicMs();
  const int64_t b = services().clock->monotonicMs();
  EXPECT_GE(a, 0);
  // Equal values are fine, as both reads can fall within the same millisecond.
  EXPECT_GE(b, a);
}

}  // namespace
}  // namespace ui
