// QtCursorTest.cpp: the screen cursor becomes one Qt override cursor, popped exactly once.
#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>
#include <vector>

#include "core/RunCursorSetup.h"
#include "ui/qt/qt_cursor.h"

namespace ui {
namespace {

// The shape on top of the override stack, or -1 for none.
int topShape() {
  const QCursor* c = QGuiApplication::overrideCursor();
  return c ? int(c->shape()) : -1;
}

// The rows run over a cross cursor that the test pushes itself. Three hour-glasses followed by one
// default must lead straight back to the cross, so QtCursor replaces its own override and does not
// stack a new one for each call.
TEST(QtCursor, EachShapeItSetsIsRestoredExactlyOnce) {
  constexpr int kBase = Qt::CrossCursor;  // someone else's override underneath
  struct Row {
    const char* name;
    std::vector<int16_t> ids;
    std::vector<int> tops;  // after each id
  } rows[] = {
      {"hour-glass then default", {crHourGlass, crDefault}, {Qt::WaitCursor, kBase}},
      {"nested guards set the hour-glass again", {crHourGlass, crHourGlass, crHourGlass, crDefault},
       {Qt::WaitCursor, Qt::WaitCursor, Qt::WaitCursor, kBase}},
      {"a new shape replaces the old", {crHourGlass, -21, crDefault}, {Qt::WaitCursor, Qt::PointingHandCursor, kBase}},
      {"default with nothing set", {crDefault, crDefault}, {kBase, kBase}},
      {"an id without a shape removes the override", {crHourGlass, 7}, {Qt::WaitCursor, kBase}},
      {"arrow is an override of its own", {crArrow, crDefault}, {Qt::ArrowCursor, kBase}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    QGuiApplication::setOverrideCursor(QCursor(Qt::CrossCursor));
    {
      // The block ends the cursor's life before the stack is checked again. After a row that ended
      // in crDefault the destructor has nothing left to pop, and a second pop would take the cross
      // away.
      QtCursor cursor;
      for (size_t i = 0; i < r.ids.size(); ++i) {
        cursor.set(r.ids[i]);
        EXPECT_EQ(topShape(), r.tops[i]) << "after step " << i;
      }
    }
    EXPECT_EQ(topShape(), kBase);
    QGuiApplication::restoreOverrideCursor();
    // The test's own cross is off by now, so a shape left behind by QtCursor would show up here.
    EXPECT_EQ(topShape(), -1);
  }
}

// No crDefault is set in this test, so the destructor has to do the pop.
TEST(QtCursor, LeavingWithTheHourGlassSetRestoresIt) {
  {
    QtCursor cursor;
    cursor.set(crHourGlass);
    EXPECT_EQ(topShape(), int(Qt::WaitCursor));
  }
  EXPECT_EQ(topShape(), -1);
}

}  // namespace
}  // namespace ui
