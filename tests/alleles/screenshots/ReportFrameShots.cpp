// ReportFrameShots.cpp: review pictures of the report grid frame: 30 samples by 12 columns,
// scrolled, with a block selected and the popup open.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>

#include "../TestReportFrame.h"
#include "testsupport/TestSupport.h"
#include "ui/qt/grid_view.h"
#include "testsupport/ui/screenshot.h"

namespace {

// The three stages share one frame and build on each other: the unscrolled grid, the scrolled grid
// with a selection, then the menus over both. The selection set for the second picture is still
// expected at the end, so nothing in between may change it.
TEST(ReportFrameShots, ScrolledWithASelectionAndThePopup) {
  testsupport::ScopedHome home;
  ClProject project;
  reporttest::AddSamples(project, 30);
  reporttest::TestReportFrame frame(10);
  frame.resize(640, 400);
  frame.show();
  QApplication::setActiveWindow(&frame);
  frame.SetProject(&project, nullptr);
  frame.ReloadReport();
  ui::Grid& grid = frame.grdReport->grid();
  // There is one row more than the 30 samples, so the scroll to row 9 and the selection down to
  // row 16 stay inside the grid.
  ASSERT_EQ(grid.model.rowCount(), 31);
  ASSERT_EQ(grid.model.colCount(), 12);

  const std::string plain = ui::testing::shot(frame, "alleles/report_frame", 640, 400);
  EXPECT_TRUE(ui::testing::isNonBlankPng(plain));

  grid.layout.setTopLeft(4, 9);
  grid.model.setSelection({5, 12, 7, 16});
  frame.grdReport->setFocus();
  const std::string scrolled = ui::testing::shot(frame, "alleles/report_frame_scrolled", 640, 400);
  EXPECT_TRUE(ui::testing::isNonBlankPng(scrolled));

  // Right click inside the selection: the popup opens on it.
  const ui::IRect cell = grid.layout.cellRect(6, 14);
  // Column 6, row 14 lies inside the selection of columns 5 to 7 and rows 12 to 16.
  const QPoint at((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
  QContextMenuEvent menu(QContextMenuEvent::Mouse, at, frame.grdReport->viewport()->mapToGlobal(at));
  QApplication::sendEvent(frame.grdReport->viewport(), &menu);
  ASSERT_TRUE(frame.pmnGrid->isVisible());
  frame.pmnGrid->setActiveAction(frame.Sort1->menuAction());
  // The submenu is opened by hand at the top right corner of its own item, as no mouse hovers
  // there.
  frame.Sort1->popup(frame.pmnGrid->mapToGlobal(frame.pmnGrid->actionGeometry(frame.Sort1->menuAction()).topRight()));
  // Both menus are windows of their own, which grabbing the frame leaves out, so they are captured
  // separately while still open.
  const QImage menuImage = frame.pmnGrid->grab().toImage();
  const QImage sortImage = frame.Sort1->grab().toImage();
  EXPECT_TRUE(ui::testing::isNonBlankPng(ui::testing::shotImage(menuImage, "alleles/report_frame_popup_menu")));

  // The frame with both menus laid over it where they opened.
  QImage composite = frame.grab().toImage();
  {
    QPainter p(&composite);
    const QPoint menuAt = frame.mapFromGlobal(frame.pmnGrid->pos());
    p.drawImage(menuAt, menuImage);
    p.drawImage(frame.mapFromGlobal(frame.Sort1->pos()), sortImage);
  }
  EXPECT_TRUE(ui::testing::isNonBlankPng(ui::testing::shotImage(composite, "alleles/report_frame_popup")));
  frame.Sort1->close();
  frame.pmnGrid->close();
  EXPECT_EQ(grid.model.selection(), (ui::GridRect{5, 12, 7, 16}));
}

}  // namespace
