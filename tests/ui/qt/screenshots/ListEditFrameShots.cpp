// ListEditFrameShots.cpp: a list-edit frame as a user sees it, holding a refused edit.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "ui/qt/cell_editor.h"
#include "ui/qt/grid_view.h"
#include "ui/qt/list_edit_frame.h"
#include "testsupport/ui/screenshot.h"

namespace {

// Rows are built from a counter, then the cell at column 1, row 3 is edited with text its handler
// turns down. The picture is taken while the frame still holds that edit.
TEST(ListEditFrameShots, ARefusedEdit) {
  TListEditFrame frame;
  frame.AddColumn("Marker", 70, 16);
  frame.AddColumn("Min", 50, 6)->alignment = 2;
  frame.AddColumn("Max", 50, 6)->alignment = 2;
  frame.AddColumn("Dye", 60, 8)->editable = 0;
  const char* markers[] = {"D8S1179", "D21S11", "D7S820", "CSF1PO", "D3S1358", "TH01", "D13S317", "D16S539"};
  int k = 0;
  for (const char* m : markers) {
    ui::St_LEItem* item = frame.AddItem(m, k, 0);
    // Row 3, for example, gets "240", "290" and "Green", so neighbouring rows differ in the
    // picture.
    item->texts = {std::to_string(120 + 40 * k), std::to_string(170 + 40 * k), k % 2 ? "Green" : "Blue"};
    ++k;
  }
  // Takes only non-empty text made of digits and passes it on to the default setter; false refuses
  // the edit.
  frame.model().onSetCellText = [](ui::St_LEItem* item, int col, const std::string& old, std::string& text) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
    return ui::ListEditModel::SetCellTextDefault(item, col, old, text);
  };
  frame.resize(260, 170);
  frame.show();
  QApplication::setActiveWindow(&frame);
  frame.grid().model().setCurrent(1, 3);
  frame.editor().selectAll();
  // The middle character is the letter O, not a zero, so the digit check fails.
  QTest::keyClicks(&frame.editor(), "2O5");
  QTest::keyClick(&frame.editor(), Qt::Key_Tab);  // refused: the editor keeps the text selected
  ASSERT_EQ(frame.grid().model().current().row, 3);
  const std::string path = ui::testing::shot(frame, "ui/list_edit_refused", 260, 170);
  EXPECT_TRUE(ui::testing::isNonBlankPng(path));
}

}  // namespace
