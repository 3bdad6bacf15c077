// TReportFrameTest.cpp: the report grid frame's form and wiring, offscreen: header clicks, edge
// drags, wheel, the popup and its sort, Copy, the settings button, binding and the saved file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <cstdlib>

#include "TestReportFrame.h"
#include "alleles/headless/St_ReportSettings.h"
#include "model/NavigatorFakes.h"
#include "testsupport/TestSupport.h"
#include "ui/core/app_message.h"
#include "ui/qt/grid_view.h"
#include "testsupport/ui/headless/fake_services.h"

namespace {

using reporttest::TestReportFrame;

// A project and a report frame that is shown and loaded. The member order matters: the services
// are installed before the frame is built and removed only after it is gone, and the project
// outlives the frame that points to it.
struct Fixture {
  testsupport::ScopedHome home;
  ClProject project;
  ui::testing::FakeServices fakes;
  ui::ScopedServices scope{fakes.services()};
  TestReportFrame frame;

  // The defaults give 13 rows, a header and 12 samples, and 6 columns, two header columns and 4
  // markers. SetProject only binds, so the table stays empty until ReloadReport collects the
  // samples.
  explicit Fixture(int samples = 12, int markers = 4) : frame(markers) {
    reporttest::AddSamples(project, samples);
    frame.resize(520, 300);
    frame.show();
    QApplication::setActiveWindow(&frame);
    frame.SetProject(&project, nullptr);
    frame.ReloadReport();
  }
  // The grid is a scroll area, so mouse and wheel events have to go to its viewport.
  QWidget* vp() { return frame.grdReport->viewport(); }
  ui::Grid& grid() { return frame.grdReport->grid(); }
  // The middle of a cell in viewport coordinates, far from the column edges where a press would
  // start a resize.
  QPoint centre(int col, int row) {
    const ui::IRect r = grid().layout.cellRect(col, row);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  // The texts of one column from row 1 on, without the header, so index 0 is the first sample.
  std::vector<std::string> column(int col) {
    std::vector<std::string> out;
    for (int r = 1; r < grid().model.rowCount(); ++r) out.push_back(grid().model.cell(col, r));
    return out;
  }
};

TEST(ReportFrame, TheForm) {
  Fixture f;
  EXPECT_EQ(f.frame.lblCaption->text(), "  Report");
  EXPECT_TRUE(f.frame.lblCaption->font().bold());
  EXPECT_EQ(f.frame.lblCaption->font().pixelSize(), 15);
  // QFontInfo reports the font really in use, so this also fails if the wanted family is missing
  // and replaced.
  EXPECT_EQ(QFontInfo(f.frame.lblCaption->font()).family(), "Liberation Serif");
  EXPECT_EQ(f.frame.Panel1->height(), 26);
  EXPECT_EQ(f.frame.spbReportSetting->toolTip(), "Report Settings");
  EXPECT_EQ(f.frame.sbSaveReport->toolTip(), "Save Report");
  EXPECT_EQ(f.frame.spbFileGroupEdit->toolTip(), "File Group Edit");
  EXPECT_TRUE(f.frame.spbReportSetting->autoRaise());
  EXPECT_TRUE(f.frame.sbSaveReport->isVisible());
  EXPECT_FALSE(f.frame.spbFileGroupEdit->isVisible());
  EXPECT_EQ(f.grid().font, ui::FontSpec::pixels("Courier", 12));
  EXPECT_EQ(f.grid().model.rowHeight(), 18);
  EXPECT_TRUE(f.grid().model.options.rangeSelect);
  EXPECT_TRUE(f.grid().model.options.drawFocusSelected);
  EXPECT_EQ(f.frame.Copy1->text(), "&Copy");
  EXPECT_EQ(f.frame.Copy1->shortcut(), QKeySequence("Ctrl+C"));
  EXPECT_TRUE(f.frame.N1->isSeparator());
  EXPECT_EQ(f.frame.Ascend1->text(), "&Ascend");
  EXPECT_EQ(f.frame.Decend1->text(), "&Descend");
  EXPECT_TRUE(f.frame.IsSortAscending());
  // One header row and two header columns put the first data cell at column 2, row 1.
  EXPECT_EQ(f.frame.headerRows, 1);
  EXPECT_EQ(f.frame.headerCols, 2);
  // -1 means that no column is being resized.
  EXPECT_EQ(f.frame.resizeColumn, -1);
}

TEST(ReportFrame, AClickOnAHeaderRowCellOfADataColumnSelectsTheColumn) {
  Fixture f;
  QTest::mouseClick(f.vp(), Qt::LeftButton, {}, f.centre(3, 0));
  // The rectangle reads left, top, right, bottom: column 3 over all 12 sample rows, without the
  // header.
  EXPECT_EQ(f.grid().model.selection(), (ui::GridRect{3, 1, 3, 12}));
  EXPECT_EQ(f.frame.clickedCol, 3);
  EXPECT_EQ(f.frame.clickedRow, 0);
  QTest::mouseClick(f.vp(), Qt::LeftButton, {}, f.centre(1, 4));
  // A click in a header column selects the row instead, from the first data column 2 to the last,
  // 5.
  EXPECT_EQ(f.grid().model.selection(), (ui::GridRect{2, 4, 5, 4}));
}

TEST(ReportFrame, ADragOnAColumnEdgeInRowZeroChangesItsWidth) {
  Fixture f;
  const ui::IRect c2 = f.grid().layout.cellRect(2, 0);
  // The right edge of column 2, at 9 pixels down, the middle of the 18 pixel header row.
  const QPoint edge(c2.right, 9);
  // The move comes before the press, because hovering is what marks the edge and changes the
  // cursor.
  QTest::mouseMove(f.vp(), edge);
  EXPECT_TRUE(f.frame.isOverColumnEdge);
  EXPECT_EQ(f.vp()->cursor().shape(), Qt::SplitHCursor);
  QTest::mousePress(f.vp(), Qt::LeftButton, {}, edge);
  QTest::mouseMove(f.vp(), edge + QPoint(25, 0));
  QTest::mouseRelease(f.vp(), Qt::LeftButton, {}, edge + QPoint(25, 0));
  // The width grows by exactly the distance dragged: 55 + 25 = 80.
  EXPECT_EQ(f.grid().model.colWidth(2), 55 + 25);
  EXPECT_FALSE(f.frame.isResizing);
  // The press on the edge selected nothing.
  EXPECT_EQ(f.grid().model.selection(), (ui::GridRect{2, 1, 2, 1}));
  QTest::mouseMove(f.vp(), f.centre(3, 3));
  EXPECT_EQ(f.vp()->cursor().shape(), Qt::ArrowCursor);
}

TEST(ReportFrame, TheWheelScrollsByRows) {
  // 40 rows of 18 pixels need 720, far more than the 300 pixel frame, so there is room to scroll.
  Fixture f(40);
  // An angle of -120 is one notch of a usual wheel, turned towards the user.
  QWheelEvent e(QPointF(50, 50), f.vp()->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120), Qt::NoButton,
                Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(f.vp(), &e);
  // The top row starts at 1, below the fixed header. The step comes from the system setting, so
  // the test does not assume 3 lines.
  EXPECT_EQ(f.grid().layout.topRow(), 1 + QApplication::wheelScrollLines());
  EXPECT_EQ(f.frame.grdReport->verticalScrollBar()->value(), f.grid().layout.topRow());
}

TEST(ReportFrame, TheSortMenuSortsByTheClickedColumn) {
  Fixture f;
  // A release on a cell of column 2 makes it the sort column.
  QTest::mouseClick(f.vp(), Qt::LeftButton, {}, f.centre(2, 3));
  // Taken just before the sort, to show that one menu choice rebuilds the table exactly once.
  const int builds = f.frame.builds;
  f.frame.Decend1->trigger();
  EXPECT_TRUE(f.frame.Decend1->isChecked());
  EXPECT_FALSE(f.frame.Ascend1->isChecked());
  EXPECT_FALSE(f.frame.IsSortAscending());
  EXPECT_EQ(f.frame.builds, builds + 1);
  EXPECT_EQ(f.frame.sortColumn, 2);
  const std::vector<std::string> sizes = f.column(2);
  // "Disabled: ..." and "Ladder" count as 0: last when descending.
  const std::vector<std::string> last(sizes.end() - 2, sizes.end());
  EXPECT_TRUE(std::is_permutation(last.begin(), last.end(),
                                  std::vector<std::string>{"Disabled: no size standard", "Ladder"}.begin()));
  // Stops before the last two rows, whose texts are not numbers and would make std::stod throw. Of
  // 12 rows the first 10 are compared.
  for (size_t i = 1; i + 2 < sizes.size(); ++i) EXPECT_GE(std::stod(sizes[i - 1]), std::stod(sizes[i])) << i;
  // The running number stays in display order.
  EXPECT_EQ(f.column(0).front(), "1");
  f.frame.ReloadReport();  // back to project order
  EXPECT_EQ(f.column(1).front(), "A01.fsa");
  EXPECT_FALSE(f.frame.IsSortAscending());  // the direction survives
}

TEST(ReportFrame, ThePopup) {
  Fixture f;
  // The handler is called directly to check the entry's state without opening a menu.
  f.frame.pmnGridPopup();
  EXPECT_EQ(f.frame.Sort1->menuAction()->text(), "Sort by This Column");
  EXPECT_TRUE(f.frame.Sort1->menuAction()->isEnabled());
  St_ReportSettings settings;
  // In the vertical style the entry speaks of a row and is disabled.
  settings.IsVertical = true;
  f.frame.settings = &settings;
  // A right click inside the selection keeps it and opens the popup on it.
  f.grid().model.setSelection({2, 2, 4, 5});
  // Press, context menu event and release are sent one by one, since the menu event is built by
  // hand here.
  QTest::mousePress(f.vp(), Qt::RightButton, {}, f.centre(3, 4));
  QContextMenuEvent menu(QContextMenuEvent::Mouse, f.centre(3, 4), f.vp()->mapToGlobal(f.centre(3, 4)));
  QApplication::sendEvent(f.vp(), &menu);
  QTest::mouseRelease(f.vp(), Qt::RightButton, {}, f.centre(3, 4));
  EXPECT_TRUE(f.frame.pmnGrid->isVisible());
  EXPECT_EQ(f.frame.Sort1->menuAction()->text(), "Sort by This Row");
  EXPECT_FALSE(f.frame.Sort1->menuAction()->isEnabled());
  EXPECT_EQ(f.grid().model.selection(), (ui::GridRect{2, 2, 4, 5}));
  f.frame.pmnGrid->close();
  // settings is a local declared after the fixture and goes first, so the frame must not keep
  // pointing to it.
  f.frame.settings = nullptr;
}

TEST(ReportFrame, CopyPutsTheSelectionOnTheClipboard) {
  Fixture f(3, 2);
  // Rows 1 and 2 of column 3, which is the second marker, M2, as two header columns come before
  // the markers.
  f.grid().model.setSelection({3, 1, 3, 2});
  f.frame.Copy1->trigger();
  // The copy adds the header row and the sample names to the selected cells. Each line ends with a
  // tab and a CR LF, and the top left corner is empty.
  EXPECT_EQ(f.fakes.clipboard.text(), "\tM2\t\r\nA01.fsa\t" + TestReportFrame::Value(0, 1) + "\t\r\nB01.fsa\t" +
                                          TestReportFrame::Value(1, 1) + "\t\r\n");
}

TEST(ReportFrame, TheSettingsButtonRebuildsByTheDialogsAnswer) {
  // answer is what the dialog returns; the other fields are the rebuilds it causes and the view
  // expected afterwards.
  struct Case {
    const char* name;
    int answer;
    int builds;
    int topRow;
    ui::GridRect selection;
  };
  const Case cases[] = {
      {"cancelled: nothing", -1, 0, 9, {3, 12, 4, 14}},
      {"accepted, same style: at the same place", 0, 1, 9, {3, 12, 4, 14}},
      {"accepted, changed: from the top", 1, 1, 1, {2, 1, 2, 1}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Fixture f(40);
    // Selection and top row are moved away from their defaults, so that keeping the place and
    // starting from the top give different results.
    f.grid().model.setSelection({3, 12, 4, 14});
    f.grid().layout.setTopRow(9);
    f.frame.settingsAnswer = k.answer;
    const int builds = f.frame.builds;
    f.frame.spbReportSetting->click();
    EXPECT_EQ(f.frame.settingsCalls, 1);
    EXPECT_EQ(f.frame.builds - builds, k.builds);
    EXPECT_EQ(f.grid().layout.topRow(), k.topRow);
    EXPECT_EQ(f.grid().model.selection(), k.selection);
  }
}

TEST(ReportFrame, EnterRunsTheGridsDoubleClickOnTheCurrentCell) {
  Fixture f;
  std::vector<ui::GridCoord> calls;
  // Takes the place of the grid's handler and records the frame's clicked cell at the time of the
  // call.
  f.grid().input.onDoubleClick = [&](const ui::GridMouse&) { calls.push_back({f.frame.clickedCol, f.frame.clickedRow}); };
  QTest::mouseClick(f.vp(), Qt::LeftButton, {}, f.centre(4, 6));
  // Down moves from row 6 to row 7 without a click, so Return must report {4, 7}, the current cell
  // and not the last one clicked.
  QTest::keyClick(f.frame.grdReport, Qt::Key_Down);
  QTest::keyClick(f.frame.grdReport, Qt::Key_Return);
  // A real double click is press, release, double click, release.
  QTest::mouseClick(f.vp(), Qt::LeftButton, {}, f.centre(3, 2));
  QTest::mouseDClick(f.vp(), Qt::LeftButton, {}, f.centre(3, 2));
  EXPECT_EQ(calls, (std::vector<ui::GridCoord>{{4, 7}, {3, 2}}));
}

// A viewer whose chart controller shows only the blue and red dyes.
class DyeViewer : public navtest::FakeViewer {
 public:
  void GetDyeVisibility(bool* flags, int count) override {
    // Counts the queries, which shows when the frame asks for the flags anew.
    ++calls;
    for (int i = 0; i < count; ++i) flags[i] = i == 0 || i == 3;
  }
  int calls = 0;
};

TEST(ReportFrame, BindingClearingAndReloading) {
  Fixture f;
  DyeViewer viewer;
  f.frame.SetProject(&f.project, &viewer);
  EXPECT_EQ(f.frame.viewer, &viewer);
  EXPECT_EQ(std::vector<bool>(f.frame.dyeVisible, f.frame.dyeVisible + 5),
            (std::vector<bool>{true, false, false, true, false}));
  EXPECT_EQ(f.frame.samples.size(), 0u);  // binding clears; the reload collects
  EXPECT_EQ(f.grid().model.cell(1, 1), "");
  // Disabling a sample takes effect at the next reload: 12 samples become 11.
  f.project.Samples.GetAt(1)->SizingState.Disabled = 1;
  f.frame.ReloadReport();
  // The order holds positions in the collected list, not in the project, so it runs from 0 to 10
  // without a gap.
  EXPECT_EQ(f.frame.rowOrder, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  // B01.fsa is the disabled one, so C01.fsa moves up to the second row.
  EXPECT_EQ(f.column(1)[1], "C01.fsa");
  const int builds = f.frame.builds;
  f.frame.ApplySettings();
  // One query came from binding and one from ApplySettings; the reload in between made none.
  EXPECT_EQ(viewer.calls, 2);
  EXPECT_EQ(f.frame.builds, builds + 1);
  f.project.Samples.GetAt(1)->SizingState.Disabled = 0;
  f.frame.ReloadSamples();  // collects only
  // The enabled sample is back in the list while the table has not been rebuilt.
  EXPECT_EQ(f.frame.samples.size(), 12u);
  EXPECT_EQ(f.frame.builds, builds + 1);
  f.frame.ClearReport();
  EXPECT_EQ(f.frame.project, nullptr);
  EXPECT_EQ(f.frame.GetCellData(1, 1), nullptr);
  EXPECT_EQ(f.frame.clickedCol, -1);
  f.frame.ReloadReport();  // without a project: an empty table at header size
  // Only the header row and the two header columns are left.
  EXPECT_EQ(f.grid().model.rowCount(), 1);
  EXPECT_EQ(f.grid().model.colCount(), 2);
}

TEST(ReportFrame, TheActiveFrameAndDrawingSuppression) {
  Fixture f;
  {
    // This inner frame is both active and saved when its scope ends, so its destruction has to
    // clear both pointers.
    Fixture other;
    SetActiveReportFrame(&other.frame);
    SaveActiveReportFrame();
    EXPECT_EQ(TReportFrame::Active(), &other.frame);
  }
  // A frame that is gone is neither active nor restored.
  EXPECT_EQ(ActiveReportFrame(), nullptr);
  RestoreActiveReportFrame();
  EXPECT_EQ(ActiveReportFrame(), nullptr);
  SetActiveReportFrame(&f.frame);
  // Drawing is held back between the begin and end calls.
  BeginReportUpdate();
  EXPECT_TRUE(ReportDrawingSuppressed);
  EndReportUpdate();
  EXPECT_FALSE(ReportDrawingSuppressed);
  SetActiveReportFrame(nullptr);
  EndReportUpdate();  // no active frame: nothing to repaint
}

// The saved report text file of a small report, against its golden copy (regenerated with
// ALLOTRACE_REGENERATE_GOLDEN=1).
TEST(ReportFrame, TheSaveButtonWritesTheReportTextFile) {
  Fixture f(3, 2);
  // The tab in the file name tests how the name is written to a tab-separated file. It is set
  // before the reload, so the table picks it up.
  f.project.Samples.GetAt(2)->FilePath = "/runs/plate7/C01\twith tab.fsa";
  f.frame.ReloadReport();
  testsupport::TempDir dir;
  const std::string golden = std::string(ALLOTRACE_TEST_SOURCE) + "/golden/test_report_3x2.txt";
  // The answers are queued before the clicks and used in order, one for each save dialog.
  f.fakes.files.answerSave(dir / "plate7.xls");
  f.fakes.files.answerSave(dir / "plate7.txt", 2);
  f.frame.sbSaveReport->click();
  f.frame.sbSaveReport->click();
  ASSERT_EQ(f.fakes.files.saveCalls.size(), 2u);
  EXPECT_EQ(f.fakes.files.saveCalls[0].fileName, "/runs/plate7_TestReport");
  const std::string saved = testsupport::ReadText(dir / "plate7.xls");
  // When the variable is set, the golden file is replaced first, so the comparison after it holds
  // for that run.
  if (std::getenv("ALLOTRACE_REGENERATE_GOLDEN")) testsupport::WriteText(golden, saved);
  EXPECT_EQ(saved, testsupport::ReadText(golden));
  // The chosen extension does not change the content: both files hold the same text.
  EXPECT_EQ(testsupport::ReadText(dir / "plate7.txt"), saved);
  EXPECT_TRUE(f.fakes.messages.calls.empty());
}

}  // namespace
