// TAlleleChartFrameTest.cpp: the allele chart frame's binding, title, split, ranges, zoom,
// editing switch, peak list, shared columns, copy, selection and marker scaling, on unshown
// frames laid out with fixed text metrics.
#include <gtest/gtest.h>

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QTreeWidget>

#include "AlleleChartFixture.h"
#include "charts/ClTableChartController.h"
#include "model/PeakTableRows.h"
#include "ui/core/chart/chart_series.h"
#include "ui/qt/qt_convert.h"
#include "testsupport/ui/headless/fake_services.h"

using namespace alleletest;

namespace {
// Packs the colour with red in the low byte and blue in the third, the order of a Windows
// COLORREF. Pure blue is therefore 0xFF0000 and pure red 0xFF, the reverse of the usual RGB
// notation.
uint32_t TextColor(const QLabel* label) {
  const QColor c = label->palette().color(QPalette::WindowText);
  return uint32_t(c.red()) | uint32_t(c.green()) << 8 | uint32_t(c.blue()) << 16;
}
// The same packing for one cell of the list: 0x2294DF reads as red DF, green 94, blue 22.
uint32_t ItemColor(const QTreeWidgetItem* item, int column) {
  const QColor c = item->foreground(column).color();
  return uint32_t(c.red()) | uint32_t(c.green()) << 8 | uint32_t(c.blue()) << 16;
}
}  // namespace

TEST(TAlleleChartFrame, BindingTitleAndSplit) {
  struct Row {
    const char* name;
    const char* panel;
    bool ladder;
    int16_t score;
    bool dye1Enabled;
    const char* caption;
    uint32_t color;
  } rows[] = {
      {"CF-US panel: dye 1 off", "CF-US_2", false, 95, false, "A01_Sample1.fsa", 0},
      {"lower case: unchanged", "cf-us_2", false, 95, true, "A01_Sample1.fsa", 0},
      {"short name: unchanged", "CF-U", false, 95, true, "A01_Sample1.fsa", 0},
      {"ladder at score 0", "Test", true, 0, true, "A01_Sample1.fsa -- Allelic Ladder", 0xFF0000},
      {"failed sizing", "Test", false, 0, true, "A01_Sample1.fsa -- Call Size Failed", 0xFF},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Built with false because this test binds the sample itself, once the panel name, the marker
    // and the sizing score are in place.
    AlleleChart c(false);
    c.panel.PanelName = row.panel;
    ClLocus* green = c.Marker("vWA", 1, {150.0f});
    c.sample.SizingState.Quality = row.score;
    // A sample that is its own ladder sample counts as the ladder. The score is 0 in that row, so
    // the ladder caption must win over the failed sizing one.
    if (row.ladder) c.sample.LadderSample = &c.sample;
    ASSERT_TRUE(c.frame.SetDataItem(&c.sample));
    // The second dye is switched off when the panel name starts with CF-US in exactly this case.
    // The lower-case name and the shorter CF-U leave the marker enabled.
    EXPECT_EQ(green->Enabled != 0, row.dye1Enabled);
    EXPECT_EQ(ui::fromQString(c.frame.pnlSampleFile->text()), row.caption);
    EXPECT_EQ(c.frame.pnlSampleFile->toolTip(), c.frame.pnlSampleFile->text());
    EXPECT_EQ(TextColor(c.frame.pnlSampleFile), row.color);
    // Binding sets one scale of 1 for each marker: the two of the fixture and the vWA added above.
    EXPECT_EQ(c.frame.GetMarkerScales(), std::vector<int>(3, 1));
  }

  AlleleChart c;
  // Leaves 101 pixels below the title. Mode 1 shares them between plot and list around a splitter
  // of 2: (101 - 2) / 2 = 49, rounded down.
  c.frame.resize(575, 101 + TSampleChartFrame::kTitleHeight);
  c.frame.SetViewMode(1);
  EXPECT_EQ(c.frame.GetPlotHeight(), 49);
  EXPECT_EQ(c.frame.GetSplitterHeight(), 2);
  EXPECT_FALSE(c.frame.Splitter->isHidden());
  c.frame.SetViewMode(5);
  // Mode 5 gives the plot no height, so there is nothing to split and the splitter goes too.
  EXPECT_EQ(c.frame.GetPlotHeight(), 0);
  EXPECT_TRUE(c.frame.Splitter->isHidden());
  c.frame.SetViewMode(-1);
  EXPECT_EQ(c.frame.GetViewMode(), 5) << "a negative mode keeps the mode";
  c.frame.SetViewMode(0);
  EXPECT_EQ(c.frame.GetPlotHeight(), 101);
  c.frame.ShowTitle(false);
  c.frame.SetViewMode(1);
  // The 101 pixels and the title's 18 make 119, of which the plot gets (119 - 2) / 2 = 58.
  EXPECT_EQ(c.frame.GetPlotHeight(), (119 - 2) / 2) << "a hidden title leaves its height to the frame";
}

TEST(TAlleleChartFrame, XRangeZoomAndAutoYByAllele) {
  AlleleChart c;
  float min = 0, max = 0;
  c.frame.GetDataXRange(min, max);
  // The data run from 100 to 140 bp, and the margin of 5 is added at both ends: 95 and 145.
  EXPECT_FLOAT_EQ(min, 95) << "40 bp of data get 5 bp, not 2";
  EXPECT_FLOAT_EQ(max, 145);
  // There are ten scans to a base pair here (124.0 bp is point 1240 in the marker scaling test),
  // so scan 20 is 2 bp. Taking the margin off would give a negative start, which is cut to 0.
  c.sample.AlleleData.StartScan = 20;
  c.frame.RefreshView();
  c.frame.GetDataXRange(min, max);
  EXPECT_FLOAT_EQ(min, 0) << "never below 0";

  c.Peak(0, 110.0f, "10", 800);
  c.Peak(0, 120.0f, "", 3000);
  c.Peak(0, 126.0f, "", 3000);
  c.ShowAll();
  ui::ChartAxis& x = c.frame.Chart.axis(ui::AxisId::Top);
  // A span of 9.9 is just under the limit of 10, so the zoom must leave it alone.
  x.setRange(100, 109.9);
  c.frame.ZoomIn();
  EXPECT_DOUBLE_EQ(x.max() - x.min(), 9.9 + 0.0) << "below 10 bp nothing zooms";
  x.setRange(100, 200);
  c.frame.ZoomIn();
  // One step divides the visible span by 1.11, so 100 bp become about 90.09.
  EXPECT_NEAR(x.max() - x.min(), 100 / 1.11, 1e-9);

  // The general auto scaling is switched off, so that the scale can come from the allele flag
  // alone.
  c.frame.SetAutoY(false);
  c.frame.SetAutoYByAlleleFlag(true);
  // All three peaks lie inside this range. The two of 3000 are in view and would set the top if
  // uncalled peaks counted.
  x.setRange(100, 140);
  c.frame.AutoScaleY();
  const double top = c.frame.Chart.leftAxis().max();
  EXPECT_GT(top, 800);
  EXPECT_LT(top, 1200) << "the called peak of 800 sets the top, not the uncalled 3000";
  c.frame.SetAutoYByAlleleFlag(false);
  c.frame.SetAutoY(true);
  c.frame.AutoScaleY();
  EXPECT_GT(c.frame.Chart.leftAxis().max(), 3000);
}

TEST(TAlleleChartFrame, NotEditableHidesTheElevenEditItemsForGood) {
  AlleleChart c;
  QAction* items[] = {c.frame.mnEditAllele, c.frame.mnEditSpliter, c.frame.mnInsertAllele, c.frame.miInsertRealPeak,
                      c.frame.mnDelAllele,  c.frame.mnuUndelete,   c.frame.mnDeleteSpliter, c.frame.miConfirm,
                      c.frame.miUnconfirm,  c.frame.miConfirmAll,  c.frame.miUnConfirmAll};
  c.frame.SetEditable(false);
  // Switching editing back on restores the flag but not the menu items: hiding them is one way.
  c.frame.SetEditable(true);
  EXPECT_TRUE(c.frame.IsEditable());
  for (QAction* a : items) EXPECT_FALSE(a->isVisible()) << a->objectName().toStdString();
  // Copying the table and editing comments are not among the hidden items, so they stay in the
  // menu.
  EXPECT_TRUE(c.frame.miCopyTable->isVisible());
  EXPECT_TRUE(c.frame.mnEditComments->isVisible());
}

TEST(TAlleleChartFrame, PeakListNumbersEachDyeAndGreysDeletedRows) {
  AlleleChart c;
  c.Peak(0, 110.0f, "10", 900);
  c.Peak(0, 114.0f, "14", 700);
  c.Peak(2, 111.0f, "A", 600, PeakCheck);
  St_AllelePeak* deleted = c.Peak(2, 115.0f, "B", 500, PeakUndetermined);
  deleted->Deleted = true;
  // This peak is on dye 1, which is not shown below, so five peaks give four rows.
  c.Peak(1, 112.0f, "C", 400);
  c.ShowDyes({0, 2});
  QTreeWidget* list = c.frame.lstReport;
  ASSERT_EQ(list->topLevelItemCount(), 4);
  ASSERT_EQ(list->columnCount(), 18);
  EXPECT_EQ(list->headerItem()->text(0), "No.");
  EXPECT_EQ(list->headerItem()->text(17), "Quality Reasons");
  EXPECT_FALSE(list->rootIsDecorated());
  // The number starts again at 1 for each dye, while Index in the row infos runs on through the
  // whole list: the last row is captioned 2 and has Index 3.
  const char* captions[] = {"1", "2", "1", "2"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(list->topLevelItem(i)->text(0).toStdString(), captions[i]) << i;
  EXPECT_EQ(ItemColor(list->topLevelItem(0), 1), 0xFF0000u) << "the dye cell in the dye colour";
  EXPECT_EQ(ItemColor(list->topLevelItem(2), 10), 0x2294DFu) << "Check in orange";
  // Grey covers the whole row of a deleted peak, including the dye cell and the quality cell that
  // have their own colours in other rows.
  for (int col = 0; col < 18; ++col) EXPECT_EQ(ItemColor(list->topLevelItem(3), col), 0x808080u) << col;
  ASSERT_EQ(c.frame.GetRowInfos().size(), 4u);
  EXPECT_EQ(c.frame.GetRowInfos()[3].Peak, deleted);
  EXPECT_EQ(c.frame.GetRowInfos()[3].Index, 3);
}

TEST(TAlleleChartFrame, CopyTableOnlyWhileEditable) {
  ui::testing::FakeServices fakes;
  ui::ScopedServices scope(fakes.services());
  AlleleChart c;
  c.Peak(0, 110.0f, "10", 900);
  c.Peak(0, 114.0f, "14", 700);
  c.ShowAll();
  c.frame.miCopyTableClick();
  const std::string text = fakes.clipboard.text();
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
  // Two rows of 18 columns, each closed by a newline: 2 x 17 = 34 tabs. No title line is copied,
  // as the text begins with the number of the first row.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\t'), 34) << "17 tabs a line";
  EXPECT_EQ(text.substr(0, 2), "1\t");
  c.frame.SetEditable(false);
  c.frame.miCopyTableClick();
  // The count stays at 1, so the second call did not touch the clipboard. Comparing the text would
  // not show this, since it would be the same.
  EXPECT_EQ(fakes.clipboard.setTextCount, 1);
}

TEST(TAlleleChartFrame, HidingAColumnHidesItInEveryChart) {
  // PeakColumnVisible is global and shared by the charts, so the guard is in place before the test
  // writes to it.
  ColumnFlagsGuard guard;
  PeakColumnVisible[ColArea] = true;
  // Declared before the charts so that it is destroyed after them, as both frames hold a pointer
  // to it.
  ClTableChartController controller;
  AlleleChart a, b;
  controller.AddChart(&a.frame);
  controller.AddChart(&b.frame);
  // The link is needed in both directions: a frame reports the change to its controller, and the
  // controller knows the charts to pass it on to.
  a.frame.SetController(&controller);
  b.frame.SetController(&controller);
  QAction* area = nullptr;
  for (QAction* item : a.frame.miShowColumns->actions())
    if (item->text() == "Area") area = item;
  ASSERT_NE(area, nullptr);
  EXPECT_TRUE(area->isChecked());
  area->trigger();
  EXPECT_FALSE(PeakColumnVisible[ColArea]) << "the shared flag the settings store";
  // The list has the No. column in front, so a peak column sits one place further right than its
  // Col constant. A hidden column has width 0.
  EXPECT_EQ(a.frame.lstReport->header()->sectionSize(ColArea + 1), 0);
  EXPECT_EQ(b.frame.lstReport->header()->sectionSize(ColArea + 1), 0);
  EXPECT_EQ(b.frame.lstReport->header()->sectionSize(ColSize + 1), PeakColumnVisible[ColSize] ? 46 : 0);
}

TEST(TAlleleChartFrame, SelectingOneRowLeavesOnlyItsPeakSelected) {
  AlleleChart c;
  St_AllelePeak* p1 = c.Peak(0, 110.0f, "10", 900);
  St_AllelePeak* p2 = c.Peak(0, 114.0f, "14", 700);
  St_AllelePeak* p3 = c.Peak(0, 124.0f, "24", 600, PeakPass, "TH01");
  c.ShowAll();
  // The callback is a plain function pointer with a context pointer, so its lambda cannot capture
  // anything. The results are collected through this struct, which is passed as the context.
  struct Seen {
    int calls = 0;
    int count = 0;
  } seen;
  c.frame.SetOnSelectionChanged(
      [](void* ctx, TAlleleChartFrame*, St_AllelePeak**, int count) {
        auto* s = static_cast<Seen*>(ctx);
        ++s->calls;
        s->count = count;
      },
      &seen);
  // Calls for different peaks add up: three calls leave three selected rows, and the callback is
  // told the total, not the change.
  c.frame.SetPeakSelected(p1, true, true);
  c.frame.SetPeakSelected(p2, true, true);
  c.frame.SetPeakSelected(p3, true, true);
  EXPECT_EQ(c.frame.lstReport->selectedItems().size(), 3);
  EXPECT_EQ(seen.count, 3);

  QTreeWidget* list = c.frame.lstReport;
  // Does what a click on one row does. The selection made in the list must reach the chart and
  // drop the two other peaks.
  list->setCurrentItem(list->topLevelItem(1), 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  EXPECT_EQ(c.frame.GetSelectedPeaks(), std::vector<St_AllelePeak*>{p2});
  EXPECT_EQ(list->selectedItems().size(), 1);

  // The other direction: selecting a peak in the chart moves the selection in the list to that
  // peak's row. Null clears both and still notifies, with a count of 0.
  c.frame.SelectPeak(p3);
  EXPECT_EQ(c.frame.GetSelectedPeaks(), std::vector<St_AllelePeak*>{p3});
  ASSERT_EQ(list->selectedItems().size(), 1);
  EXPECT_EQ(list->selectedItems()[0], list->topLevelItem(2));
  c.frame.SelectPeak(nullptr);
  EXPECT_TRUE(list->selectedItems().isEmpty());
  EXPECT_EQ(seen.count, 0);
}

TEST(TAlleleChartFrame, AutoScaleMarkersMagnifiesTheWeakMarker) {
  AlleleChart c;
  c.Peak(0, 110.0f, "10", 3000);
  c.Peak(0, 124.0f, "24", 1000, PeakPass, "TH01");
  // One inner list for each marker, in the order of the markers; the scales below come back in
  // that order. The peaks must already be in ShownPeaks, so this follows the Peak calls.
  c.sample.AlleleData.MarkerPeaks = {{c.sample.AlleleData.ShownPeaks[0]}, {c.sample.AlleleData.ShownPeaks[1]}};
  c.ShowAll();
  c.frame.AutoScaleMarkers(0, 3000, 0);
  // The strongest marker sets the measure: 3000 / 3000 = 1 and 3000 / 1000 = 3.
  EXPECT_EQ(c.frame.GetMarkerScales(), (std::vector<int>{1, 3}));
  const ui::ChartSeries* s = c.frame.GetSeries(0);
  ASSERT_EQ(s->count(), 3001);
  // Point 1240 is 124.0 bp, the TH01 peak: 1000 x 3 = 3000. The peak at 110.0 bp has scale 1 and
  // keeps its height.
  EXPECT_DOUBLE_EQ(s->y(1240), 3000.0) << "the weaker marker's peak drawn x3";
  EXPECT_DOUBLE_EQ(s->y(1100), 3000.0);
  const std::vector<ui::SeriesPoint> once = s->points();
  // A second run has to start from the unscaled heights again. Scaling the drawn series once more
  // would take the weak peak from 3000 to 9000.
  c.frame.AutoScaleMarkers(0, 3000, 0);
  EXPECT_EQ(c.frame.GetSeries(0)->points().size(), once.size());
  EXPECT_DOUBLE_EQ(c.frame.GetSeries(0)->y(1240), once[1240].y) << "twice in a row: the same series";

  // The factor is drawn as a text of the chart, so the drawing lists have to be built before they
  // can be searched for it.
  c.frame.Chart.prepare();
  bool marked = false;
  for (const auto& t : c.frame.Chart.beforeAxesList().texts()) marked = marked || t.text == "X3";
  EXPECT_TRUE(marked) << ui::describe(c.frame.Chart.beforeAxesList());
}
