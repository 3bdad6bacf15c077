// GridViewTest.cpp: the grid widget's wiring: scroll bars, wheel, keys, mouse and the cell editor.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include "ui/core/app_message.h"
#include "ui/qt/cell_editor.h"
#include "ui/qt/grid_view.h"
#include "ui/qt/qt_convert.h"

namespace ui {
namespace {

// 12 columns of 50 px and 40 rows of 18 px with 1 fixed row and 2 fixed columns, shown at a
// size where both scroll bars are needed.
struct Fixture {
  GridView view;
  Fixture() {
    GridModel& m = view.model();
    m.setColCount(12);
    m.setRowCount(40);
    m.setFixedCols(2);
    m.setDefaultColWidth(50);
    m.setDefaultRowHeight(18);
    m.options.thumbTracking = true;
    view.resize(320, 240);
    view.show();
    // Focus needs an active window; offscreen has no window manager to make one.
    QApplication::setActiveWindow(&view);
  }
  QWidget* vp() { return view.viewport(); }
  GridLayout& layout() { return view.grid().layout; }
};

QPoint centre(const IRect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

TEST(GridView, ScrollBarsCountRowsAndColumns) {
  Fixture f;
  QScrollBar* v = f.view.verticalScrollBar();
  QScrollBar* h = f.view.horizontalScrollBar();
  EXPECT_EQ(f.layout().viewport(), (ISize{f.vp()->width(), f.vp()->height()}));
  EXPECT_EQ(v->minimum(), 1);
  EXPECT_EQ(v->maximum(), f.layout().maxTopRow());
  EXPECT_EQ(h->minimum(), 2);
  EXPECT_EQ(h->maximum(), f.layout().maxLeftCol());
  EXPECT_EQ(v->pageStep(), f.layout().visibleRowCount());
  v->setValue(7);  // a dragged thumb scrolls at once
  EXPECT_EQ(f.layout().topRow(), 7);
  f.layout().setLeftCol(5);
  EXPECT_EQ(h->value(), 5);
  f.view.model().setRowCount(3);  // everything fits: the bar is not needed
  EXPECT_EQ(v->maximum(), v->minimum());
  EXPECT_EQ(f.layout().topRow(), 1);
}

TEST(GridView, TheWheelScrollsByRows) {
  Fixture f;
  const int lines = QApplication::wheelScrollLines();
  auto turn = [&](int delta) {
    QWheelEvent e(QPointF(60, 60), f.vp()->mapToGlobal(QPointF(60, 60)), QPoint(), QPoint(0, delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(f.vp(), &e);
  };
  turn(-120);
  EXPECT_EQ(f.layout().topRow(), 1 + lines);
  turn(-60);  // half a notch waits for the other half
  EXPECT_EQ(f.layout().topRow(), 1 + lines);
  turn(-60);
  EXPECT_EQ(f.layout().topRow(), 1 + 2 * lines);
  turn(240);
  EXPECT_EQ(f.layout().topRow(), 1);
  EXPECT_EQ(f.view.model().current(), (GridCoord{2, 1}));
  EXPECT_EQ(f.view.verticalScrollBar()->value(), 1);
}

TEST(GridView, KeysAndClicksReachTheGrid) {
  Fixture f;
  QTest::mouseClick(f.vp(), Qt::LeftButton, {}, centre(f.layout().cellRect(3, 4)));
  EXPECT_EQ(f.view.model().current(), (GridCoord{3, 4}));
  EXPECT_TRUE(f.view.hasFocus());
  QTest::keyClick(&f.view, Qt::Key_Down);
  QTest::keyClick(&f.view, Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(f.view.model().current(), (GridCoord{11, 39}));
  EXPECT_EQ(f.layout().topRow(), f.layout().maxTopRow());
  // Tab moves between cells only with tabs on; Shift+Tab arrives as Backtab.
  f.view.model().options.tabs = true;
  QTest::keyClick(&f.view, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(f.view.model().current(), (GridCoord{10, 39}));
  QTest::keyClick(&f.view, Qt::Key_Tab);
  QTest::keyClick(&f.view, Qt::Key_Tab);
  EXPECT_EQ(f.view.model().current(), (GridCoord{2, 1}));
  EXPECT_TRUE(f.view.hasFocus());
}

TEST(GridView, ColumnSizingDragsAFixedRowEdge) {
  Fixture f;
  f.view.model().options.colSizing = true;
  const IRect c3 = f.layout().cellRect(3, 0);
  const QPoint edge(c3.right, 8);
  QTest::mouseMove(f.vp(), edge);
  EXPECT_EQ(f.vp()->cursor().shape(), Qt::SplitHCursor);
  QTest::mousePress(f.vp(), Qt::LeftButton, {}, edge);
  QTest::mouseMove(f.vp(), edge + QPoint(30, 0));
  QTest::mouseRelease(f.vp(), Qt::LeftButton, {}, edge + QPoint(30, 0));
  EXPECT_EQ(f.view.model().colWidth(3), 80);
  QTest::mouseMove(f.vp(), QPoint(c3.left + 5, 60));
  EXPECT_EQ(f.vp()->cursor().shape(), Qt::ArrowCursor);
}

TEST(GridView, TheCellEditorSitsOnItsCellAndFollowsIt) {
  Fixture f;
  CellEditor editor(f.view);
  EXPECT_FALSE(editor.isVisible());
  editor.placeOn(3, 2);
  EXPECT_TRUE(editor.isVisible());
  EXPECT_EQ(fromQRect(editor.geometry()), f.layout().cellRect(3, 2).inflated(-1, -1));
  EXPECT_FALSE(editor.hasFrame());
  f.layout().setTopRow(2);
  EXPECT_EQ(fromQRect(editor.geometry()), f.layout().cellRect(3, 2).inflated(-1, -1));
  f.view.model().setColWidth(2, 90);
  EXPECT_EQ(fromQRect(editor.geometry()), f.layout().cellRect(3, 2).inflated(-1, -1));
  f.layout().setTopRow(5);  // scrolled out of view
  EXPECT_FALSE(editor.isVisible());
  f.layout().setTopRow(1);
  EXPECT_TRUE(editor.isVisible());
  editor.leave();
  EXPECT_FALSE(editor.isVisible());
  f.layout().setTopRow(2);
  EXPECT_FALSE(editor.isVisible());
}

TEST(GridView, TabAndArrowsReachTheCellEditorsKeyHandler) {
  Fixture f;
  CellEditor editor(f.view);
  editor.placeOn(3, 2);
  editor.setFocus();
  editor.setText("12.5");
  std::vector<std::pair<int, int>> keys;
  editor.onKeyDown = [&](int vk, int mods) {
    if (vk != Vk::Shift) keys.emplace_back(vk, mods);
    return vk == Vk::Tab;
  };
  QTest::keyClick(&editor, Qt::Key_Tab);
  QTest::keyClick(&editor, Qt::Key_Backtab, Qt::ShiftModifier);
  QTest::keyClick(&editor, Qt::Key_Down);
  QTest::keyClick(&editor, Qt::Key_Left);
  EXPECT_EQ(keys, (std::vector<std::pair<int, int>>{
                      {Vk::Tab, 0}, {Vk::Tab, Mod::Shift}, {Vk::Down, 0}, {Vk::Left, 0}}));
  EXPECT_TRUE(editor.hasFocus());                          // Tab did not move the focus
  EXPECT_EQ(f.view.model().current(), (GridCoord{2, 1}));  // the arrows stayed in the editor
  EXPECT_EQ(editor.cursorPosition(), 3);                   // Left, not used up, moved the caret
}

}  // namespace
}  // namespace ui
