// TQcPlotFrameTest.cpp: the QC plot inside a viewer: its image in the after-draw list, the row
// hint and its timer, double clicks, the track bars, and the utilities menu (clipboard, image
// with its row list).
#include <gtest/gtest.h>

#include <QLabel>
#include <QSlider>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "SampleViewerFixture.h"
#include "charts/headless/ImageFileFilter.h"

namespace {

using chartstest::ViewerFixture;

// A viewer over three samples whose QC plot has a fixed size and fixed text metrics, so pixel
// positions do not depend on installed fonts. qc only refers to the viewer's own plot.
struct QcFixture : ViewerFixture {
  ui::FixedMetrics metrics;
  TQcPlotFrame& qc;
  QcFixture() : ViewerFixture(3), qc(*viewer->QcPlot) {
    qc.Chart.setMetrics(&metrics);
    qc.Chart.setSize(400, 200);
    qc.Chart.bottomAxis().setRange(0, 1000);
  }
  // The mouse at the middle of row r (0-based).
  int RowY(int r) const { return int(qc.Chart.toPixel(ui::AxisId::Left, r + 1)); }
  // Any X inside the plot would pick the same row; the middle just stays clear of both edges.
  int MidX() const {
    const ui::IRect p = qc.Chart.geometry().plot;
    return (p.left + p.right) / 2;
  }
};

TEST(TQcPlotFrame, ThePlotSpansEveryRowAndPaintsAfterEachDrawing) {
  QcFixture f;
  EXPECT_EQ(f.qc.GetRowCount(), 3);
  // Row numbers start at 1 and each row fills a band one unit high around its number, so three
  // rows need 0.5 .. 3.5. The inverted axis puts row 1 at the top. RowY relies on this when it
  // adds 1 to its 0-based row.
  EXPECT_DOUBLE_EQ(f.qc.Chart.leftAxis().min(), 0.5);
  EXPECT_DOUBLE_EQ(f.qc.Chart.leftAxis().max(), 3.5);
  EXPECT_TRUE(f.qc.Chart.leftAxis().inverted());
  EXPECT_EQ(f.qc.Chart.title(), "Gel  Image");
  // The image and the after-draw list are looked at only after prepare, here and again once the
  // data item is cleared.
  f.qc.Chart.prepare();
  const ui::IRect plot = f.qc.Chart.geometry().plot;
  ASSERT_EQ(f.qc.LastImage().image.w, plot.width());
  ASSERT_EQ(f.qc.LastImage().marks.size(), 3u) << "every row starts at scan 0, on the left edge";
  EXPECT_EQ(f.qc.LastImage().marks[0].x, plot.left);
  EXPECT_NE(ui::describe(f.qc.Chart.afterList()).find("image"), std::string::npos);

  f.qc.ClearDataItem();
  f.qc.Chart.prepare();
  EXPECT_TRUE(f.qc.LastImage().image.isNull()) << "no rows: the plot keeps its back colour";
  EXPECT_TRUE(f.qc.Chart.afterList().empty());
}

TEST(TQcPlotFrame, TheRowHintNamesTheRowAndGoesWithTheMouse) {
  QcFixture f;
  // Charts have to be open first, because hovering a row also activates the chart of its sample.
  f.Open(0, 3);
  f.qc.ChartMouseMove({ui::PointerKind::Move, ui::MouseButton::None, 0, f.MidX(), f.RowY(1)});
  EXPECT_EQ(f.qc.GetHintRow(), 1);
  EXPECT_FALSE(f.qc.pnlHint->isHidden());
  // GetHintRow counts from 0 but the text counts from 1, so row 1 reads "2.".
  EXPECT_EQ(f.qc.pnlHint->text().toStdString(), "  2. -  S2.fsa   ");
  EXPECT_EQ(f.Controller().GetRelativeChart(0, false), f.viewer->FindChartOf(f.Sample(1))) << "its chart is active";

  // The timer's step is called directly instead of waiting for it. It must leave the hint alone
  // while the last known position is on a row.
  f.qc.tick();
  EXPECT_FALSE(f.qc.pnlHint->isHidden()) << "the mouse is still inside";
  // (2, 2) lies in the margin outside the plot. The move itself hides the hint and resets the row
  // to -1, without waiting for a tick.
  f.qc.ChartMouseMove({ui::PointerKind::Move, ui::MouseButton::None, 0, 2, 2});
  EXPECT_TRUE(f.qc.pnlHint->isHidden());
  EXPECT_EQ(f.qc.GetHintRow(), -1);
}

TEST(TQcPlotFrame, ADoubleClickOpensTheRowsSampleOnlyOnARow) {
  QcFixture f;
  const ui::IRect plot = f.qc.Chart.geometry().plot;
  // Five pixels below the plot there is no row, so no chart may open.
  f.qc.ChartDblClick(f.MidX(), plot.bottom + 5);
  EXPECT_EQ(f.viewer->GetChartCount(), 0) << "below the last row";
  f.qc.ChartDblClick(f.MidX(), f.RowY(2));
  ASSERT_EQ(f.viewer->GetChartCount(), 1);
  EXPECT_EQ(f.viewer->GetChartAt(0)->GetDataItem(), f.Sample(2));
  EXPECT_TRUE(f.viewer->GetChartAt(0)->IsSeriesLoaded(0)) << "the chart opens with its traces";
  // Through the chart's own input.
  f.qc.Chart.mousePress(ui::MouseButton::Left, 0, f.MidX(), f.RowY(0), true);
  f.qc.Chart.mouseRelease(ui::MouseButton::Left, 0, f.MidX(), f.RowY(0));
  EXPECT_EQ(f.viewer->GetChartCount(), 2);
  EXPECT_TRUE(f.viewer->GetChartAt(1)->IsSeriesLoaded(0));
}

TEST(TQcPlotFrame, TrackBarHintsFollowTheirPositions) {
  QcFixture f;
  // The scale is not linear: position 100 means 100.0% but position 50 means 10.0%.
  f.qc.trkGrayScale->setValue(100);
  EXPECT_EQ(f.qc.trkGrayScale->toolTip().toStdString(), "Gray Scale 100.0%");
  f.qc.trkGrayScale->setValue(50);
  EXPECT_EQ(f.qc.trkGrayScale->toolTip().toStdString(), "Gray Scale 10.0%");
  f.qc.trkMinValue->setValue(120);
  EXPECT_EQ(f.qc.trkMinValue->toolTip().toStdString(), "Noise Intensity 120");
  EXPECT_FLOAT_EQ(f.qc.Rows().GetLowest(), 120.0f) << "the noise level is the lowest value";
}

TEST(TQcPlotFrame, CopyAndSaveTheImageWithItsRowList) {
  QcFixture f;
  f.qc.CopytoClipboard1Click();
  // The clipboard gets the whole chart of 400 by 200 pixels with its axes and title, not just the
  // plot's image.
  EXPECT_EQ(f.fakes.clipboard.image().w, 400);
  EXPECT_EQ(f.fakes.clipboard.image().h, 200);

  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "qcplot_save";
  // Leftovers of an earlier run would satisfy the exists checks, so the folder starts empty.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string png = (dir / "qc.png").string();
  f.fakes.files.answerSave(png, 1);
  f.qc.miSaveImageClick();
  ASSERT_EQ(f.fakes.files.saveCalls.size(), 1u);
  EXPECT_EQ(f.fakes.files.saveCalls[0].filter, GetImageFileFilter());
  EXPECT_EQ(f.fakes.files.saveCalls[0].defaultExt, "png");
  EXPECT_TRUE(std::filesystem::exists(png));
  // The list's name is the full image name plus ".txt", that is qc.png.txt. Binary mode keeps the
  // \r\n line ends as they were written.
  std::ifstream list(png + ".txt", std::ios::binary);
  std::stringstream text;
  text << list.rdbuf();
  EXPECT_EQ(text.str(), "1\tS1.fsa\r\n2\tS2.fsa\r\n3\tS3.fsa\r\n");

  f.fakes.files.cancelSave();
  // The list of the first save has to go, or its presence would look like something the cancelled
  // save wrote.
  std::filesystem::remove(png + ".txt");
  f.qc.miSaveImageClick();
  EXPECT_FALSE(std::filesystem::exists(png + ".txt")) << "a cancel writes nothing";
  std::filesystem::remove_all(dir);
}

TEST(TQcPlotFrame, ShowInWindowPutsTheFrameBack) {
  QcFixture f;
  QWidget* parent = f.qc.parentWidget();
  // The script stands in for the user while the window is open, so these checks run inside the
  // miShowWindowClick call. The frame itself moves into the window, and its menu item is disabled
  // there so that it cannot be opened a second time.
  f.dialogs.script([&](QDialog& window) {
    EXPECT_EQ(f.qc.parentWidget(), &window);
    EXPECT_EQ(window.size(), QSize(600, 460));
    EXPECT_FALSE(f.qc.miShowWindow->isEnabled());
    window.resize(700, 500);
    return int(QDialog::Rejected);
  });
  f.qc.miShowWindowClick();
  // Closing the window must return the frame to its old parent, otherwise it would stay a child of
  // the closed dialog.
  EXPECT_EQ(f.qc.parentWidget(), parent);
  EXPECT_TRUE(f.qc.miShowWindow->isEnabled());
  f.dialogs.script([&](QDialog& window) {
    EXPECT_EQ(window.size(), QSize(700, 500)) << "the size of last time";
    return int(QDialog::Rejected);
  });
  f.qc.miShowWindowClick();
}

}  // namespace
