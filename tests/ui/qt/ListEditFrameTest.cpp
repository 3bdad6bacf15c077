// ListEditFrameTest.cpp: the list-edit frame with real keys, clicks and wheel turns: the editor
// opens on the selected cell, Tab and the arrows move it, a refused edit holds it in place.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include "ui/qt/cell_editor.h"
#include "ui/qt/grid_view.h"
#include "ui/qt/list_edit_frame.h"
#include "ui/qt/qt_convert.h"

namespace {

using ui::GridCoord;

// A size table: "Size" (fixed column), "Value" and "Label" editable, 30 items; the Value column
// takes digits only.
struct FrameFixture {
  TListEditFrame frame;
  FrameFixture() {
    frame.AddColumn("Size", 60, 16);
    frame.AddColumn("Value", 60, 6)->setValueAllowed = 1;
    frame.AddColumn("Label", 80, 10);
    for (int k = 0; k < 30; ++k) {
      ui::St_LEItem* item = frame.AddItem(std::to_string(35 + 15 * k), k, 0);
      item->texts = {std::to_string(100 + k), "L" + std::to_string(k)};
    }
    frame.model().onSetCellText = [](ui::St_LEItem* item, int col, const std::string& old, std::string& text) {
      if (col == 1 && (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)) return false;
      return ui::ListEditModel::SetCellTextDefault(item, col, old, text);
    };
    frame.resize(240, 200);
    frame.show();
    QApplication::setActiveWindow(&frame);
  }
  ui::GridView& grid() { return frame.grid(); }
  ui::CellEditor& editor() { return frame.editor(); }
  GridCoord cur() { return grid().model().current(); }
  void typeOver(const char* text) {
    editor().selectAll();
    QTest::keyClicks(&editor(), text);
  }
  void wheelDown() {
    QWidget* vp = grid().viewport();
    const QPointF at(vp->width() / 2.0, vp->height() / 2.0);
    QWheelEvent e(at, vp->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(vp, &e);
  }
};

TEST(ListEditFrame, TheEditorOpensOnTheSelectedCellInItsColours) {
  FrameFixture f;
  f.grid().model().setCurrent(1, 2);
  ASSERT_TRUE(f.editor().isVisible());
  EXPECT_TRUE(f.editor().hasFocus());
  EXPECT_EQ(f.editor().text(), "101");
  EXPECT_EQ(f.editor().selectedText(), "101");
  EXPECT_EQ(f.editor().maxLength(), 6);
  EXPECT_EQ(ui::fromQRect(f.editor().geometry()), f.grid().grid().layout.cellRect(1, 2).inflated(-1, -1));
  EXPECT_EQ(f.editor().palette().color(QPalette::Base), ui::toQColor(ui::Color::fromTColor(0xF0CAA6)));
  EXPECT_EQ(f.grid().model().rowHeight(), 16);
  EXPECT_EQ(f.frame.GetCurrentItem(), f.frame.GetItem(1));
}

TEST(ListEditFrame, KeysMoveTheEditorAndCommitOnTheWay) {
  FrameFixture f;
  f.grid().model().setCurrent(1, 1);
  f.typeOver("77");
  QTest::keyClick(&f.editor(), Qt::Key_Tab);
  EXPECT_EQ(f.cur(), (GridCoord{2, 1}));
  EXPECT_EQ(f.frame.GetItem(0)->texts[0], "77");
  EXPECT_EQ(f.editor().text(), "L0");
  QTest::keyClick(&f.editor(), Qt::Key_Tab);  // the last column: the next row's first data column
  EXPECT_EQ(f.cur(), (GridCoord{1, 2}));
  QTest::keyClick(&f.editor(), Qt::Key_Down);
  EXPECT_EQ(f.cur(), (GridCoord{1, 3}));
  QTest::keyClick(&f.editor(), Qt::Key_End);  // caret to the end, not a move
  QTest::keyClick(&f.editor(), Qt::Key_Left);
  EXPECT_EQ(f.cur(), (GridCoord{1, 3}));
  EXPECT_EQ(f.editor().cursorPosition(), 2);
  QTest::keyClick(&f.editor(), Qt::Key_Home);
  QTest::keyClick(&f.editor(), Qt::Key_Left);  // at the start: the previous cell, wrapping
  EXPECT_EQ(f.cur(), (GridCoord{2, 2}));
  QTest::keyClick(&f.editor(), Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(f.cur(), (GridCoord{2, 30}));
  EXPECT_TRUE(f.editor().isVisible());
  QTest::keyClick(&f.editor(), Qt::Key_Tab);  // the last cell wraps to the first item row
  EXPECT_EQ(f.cur(), (GridCoord{1, 1}));
}

TEST(ListEditFrame, ARefusedEditHoldsKeysAndTheWheel) {
  FrameFixture f;
  f.grid().model().setCurrent(1, 2);
  f.typeOver("1x");
  const int top = f.grid().grid().layout.topRow();
  for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Down, Qt::Key_Up, Qt::Key_PageDown}) QTest::keyClick(&f.editor(), key);
  f.wheelDown();
  EXPECT_EQ(f.cur(), (GridCoord{1, 2}));
  EXPECT_EQ(f.grid().grid().layout.topRow(), top) << "the wheel did not scroll away";
  EXPECT_EQ(f.editor().text(), "1x");
  EXPECT_TRUE(f.editor().hasFocus());
  EXPECT_EQ(f.editor().selectedText(), "1x");
  EXPECT_FALSE(f.frame.SetValueToColumn());
  // Corrected, everything goes on.
  f.typeOver("12");
  f.wheelDown();
  EXPECT_GT(f.grid().grid().layout.topRow(), top);
  EXPECT_TRUE(f.frame.SetValueToColumn());
  for (int k = 0; k < 30; ++k) EXPECT_EQ(f.frame.GetItem(k)->texts[0], "12") << k;
}

TEST(ListEditFrame, MouseAndClear) {
  FrameFixture f;
  f.grid().model().setCurrent(2, 4);
  // A click in the fixed column picks the row and keeps the column.
  const ui::IRect fixed = f.grid().grid().layout.cellRect(0, 2);
  QTest::mouseClick(f.grid().viewport(), Qt::LeftButton, {}, QPoint(fixed.left + 10, fixed.top + 5));
  EXPECT_EQ(f.cur(), (GridCoord{2, 2}));
  EXPECT_TRUE(f.editor().isVisible());
  f.frame.Clear();
  EXPECT_FALSE(f.editor().isVisible());
  EXPECT_EQ(f.frame.GetItemCount(), 0);
  EXPECT_TRUE(f.grid().isEnabled());
}

}  // namespace
