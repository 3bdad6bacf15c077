// TSampleChartFrameTest.cpp: the sample chart's X and Y rules, the blank sample, the title bar
// and the saturation marks, on unshown frames laid out with fixed text metrics.
#include <gtest/gtest.h>

#include <QLabel>
#include <memory>
#include <vector>

#include "SampleStackFixture.h"
#include "charts/ClChartController.h"
#include "charts/TSampleChartFrame.h"
#include "charts/headless/DyeColors.h"
#include "model/ClSample.h"
#include "processing/records/St_DataProcOptions.h"
#include "ui/core/text_metrics.h"
#include "ui/qt/name_widths.h"
#include "ui/qt/qt_convert.h"
#include "testsupport/ui/headless/fake_services.h"

namespace {

// The dye must be a valid index into DyeDrawColors, as nothing is checked here. Records with an
// invalid dye are compared with a plain colour instead.
ui::Color dyeColor(int dye) { return ui::Color::fromTColor(DyeDrawColors[dye]); }

// A frame of the kind over a sample of scans points on every stage, plot 200 pixels high.
struct SampleChart {
  // The metrics and the sample are declared before the frame, which is handed pointers to both.
  // Members are destroyed in reverse order, so the frame goes first.
  ui::FixedMetrics metrics;
  ClSample sample;
  TSampleChartFrame frame;

  SampleChart(int kind, int scans, int start, int end) : frame(nullptr, kind) {
    sample.FilePath = "/runs/plate1/B08_UT57312.fsa";
    sample.SampleName = "UT57312";
    // All three stages get the same data, so differences between kinds come from the frame and not
    // from the sample. The values climb from 50 to 150 and start again every 101 scans.
    for (int stage = 0; stage < 3; ++stage) {
      ClMatrixData* d = sample.GetData(stage);
      d->Data.GetMatrix()->Resize(5, scans);
      for (int dye = 0; dye < 5; ++dye)
        for (int k = 0; k < scans; ++k) d->Data.At(dye, k) = float(50 + k % 101);
      d->StartScan = start;
      d->EndScan = end;
    }
    frame.Chart.setMetrics(&metrics);
    int h = 150;
    // The height grows one pixel at a time until the plot itself is 200 high, because the axes and
    // margins take a share that depends on the layout. The loop needs no body, and the check after
    // it confirms that no step jumped past 200.
    for (frame.Chart.setSize(623, h); frame.Chart.geometry().plot.height() < 200; frame.Chart.setSize(623, ++h)) {
    }
    EXPECT_EQ(frame.Chart.geometry().plot.height(), 200);
    EXPECT_TRUE(frame.SetDataItem(&sample));
  }
  // Shows every dye slot with reload on, so dyes that are not loaded yet get their points here.
  // The constructor alone only sets the data item.
  void showAll() {
    bool all[TParentChartFrame::kDyeSlots];
    std::fill(std::begin(all), std::end(all), true);
    frame.ApplyDyeVisibility(all, TParentChartFrame::kDyeSlots, true);
  }
  // The sample chart has its X axis at the top, so a test that used the bottom axis would not see
  // the range the frame sets.
  const ui::ChartAxis& x() const { return frame.Chart.axis(ui::AxisId::Top); }
  const ui::ChartAxis& y() const { return frame.Chart.axis(ui::AxisId::Left); }
};

TEST(TSampleChartFrame, XRangeOfTheStagesAndUndoZoomFrom80PercentOfTheStart) {
  struct Row {
    const char* name;
    int kind, scans, start, end;
    double xMin, xMax;
  };
  // The left end is 80 percent of the start scan, 200 * 0.8 = 160, and the right end is the end
  // scan itself. In these samples ten scans make one base pair, so the sized stages show 16.0 ..
  // 580.0 where the raw one shows 160 .. 5800.
  const Row rows[] = {
      {"a sized trace of 6000 points, 200 .. 5800", 1, 6000, 200, 5800, 16.0, 580.0},
      {"the allele-called stage also shows base pairs", 2, 6000, 200, 5800, 16.0, 580.0},
      {"a raw trace shows scans", 0, 6000, 200, 5800, 160.0, 5800.0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SampleChart c(row.kind, row.scans, row.start, row.end);
    EXPECT_TRUE(c.frame.HorizontalAxis() == ui::AxisId::Top);
    EXPECT_DOUBLE_EQ(c.x().min(), row.xMin);
    EXPECT_DOUBLE_EQ(c.x().max(), row.xMax);
    c.showAll();
    ASSERT_EQ(c.frame.GetSeries(0)->count(), row.scans);
    // Point 10 shows the unit of the series: 1.0 base pair on the sized stages and scan 10 on the
    // raw one. Axis and points have to use the same unit, or the trace would fall outside the
    // window.
    EXPECT_DOUBLE_EQ(c.frame.GetSeries(0)->x(10), row.kind > 0 ? 1.0 : 10.0);
    // A narrow window stands for a user's zoom. Undo must go back to the range from the start and
    // end scans, not to the full length of the trace.
    c.frame.Chart.axis(ui::AxisId::Top).setRange(30, 40);
    c.frame.ChartUndoZoom(nullptr);
    EXPECT_DOUBLE_EQ(c.x().min(), row.xMin);
    EXPECT_DOUBLE_EQ(c.x().max(), row.xMax);
  }
}

TEST(TSampleChartFrame, YRangeIsAtLeast200High) {
  struct Row {
    const char* name;
    float low, high;
    int yMin, yMax;
  };
  // The parent's 38 .. 165 comes from a span of 100: an eighth, cut to 12, goes below 50 and 100 *
  // 30 / 200 = 15 goes above 150. In the first row 162 / 8 is cut to 20, which gives 18. In the
  // second row 1020 is already past 200, so both ends stay.
  const Row rows[] = {
      // The parent's rule gives 38 .. 165: max becomes 200, min drops by (200 - 38) / 8.
      {"values 50 .. 150 in 200 pixels", 50, 150, 18, 200},
      // 100 .. 900: 0 .. 1020 as the parent gives it.
      {"values reaching past 200 keep the parent's range", 100, 900, 0, 1020},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SampleChart c(1, 6000, 0, 5999);
    ClMatrixData* d = c.sample.GetData(1);
    // Low and high values alternate from point to point, so the Y range does not hinge on where
    // the window starts or ends.
    for (int dye = 0; dye < 5; ++dye)
      for (int k = 0; k < 6000; ++k) d->Data.At(dye, k) = k % 2 ? row.low : row.high;
    c.frame.SetDataItem(&c.sample);
    c.showAll();
    // At ten scans per base pair the last point, scan 5999, lies at 599.9, so this window holds
    // the whole trace.
    c.frame.Chart.axis(ui::AxisId::Top).setRange(0, 599.9);
    c.frame.AutoScaleY();
    EXPECT_EQ(c.y().min(), row.yMin);
    EXPECT_EQ(c.y().max(), row.yMax);
  }
}

TEST(TSampleChartFrame, NullShowsTheBlankSample) {
  SampleChart c(1, 6000, 200, 5800);
  EXPECT_EQ(c.frame.GetDataItem(), &c.sample);
  // Unlike the parent frame, which refuses null and keeps its item, this one returns true and
  // switches to the shared blank sample. The series count and the file label follow that sample.
  EXPECT_TRUE(c.frame.SetDataItem(nullptr));
  EXPECT_EQ(c.frame.GetDataItem(), GetBlankSample());
  EXPECT_EQ(c.frame.GetSeriesCount(), GetBlankSample()->GetData(1)->Data.GetRowCount());
  EXPECT_EQ(c.frame.pnlSampleFile->text().toStdString(), GetBlankSample()->GetFileName());
  // Only ClearDataItem leaves the frame without an item and without series. Setting null never
  // does.
  c.frame.ClearDataItem();
  EXPECT_EQ(c.frame.GetDataItem(), nullptr);
  EXPECT_EQ(c.frame.GetSeriesCount(), 0);
}

TEST(TSampleChartFrame, ActivateTogglesOnlyTheTitleColour) {
  SampleChart c(0, 1000, 0, 999);
  c.showAll();
  const QColor active = ui::toQColor(ui::Color::fromTColor(ui::tc::clGradientActiveCaption));
  const QColor inactive = ui::toQColor(ui::Color::fromTColor(ui::tc::clBtnFace));
  EXPECT_EQ(c.frame.pnlTitle->palette().color(QPalette::Window), inactive);
  // The ranges are taken before the first Activate, so a change made by any of the three calls
  // below would show.
  const double x0 = c.x().min(), x1 = c.x().max(), y0 = c.y().min(), y1 = c.y().max();
  // A new frame starts inactive. The third step checks that it can be activated again after being
  // switched off.
  for (bool on : {true, false, true}) {
    SCOPED_TRACE(on);
    c.frame.Activate(on);
    EXPECT_EQ(c.frame.pnlTitle->palette().color(QPalette::Window), on ? active : inactive);
    for (int d = 0; d < 5; ++d) {
      EXPECT_EQ(c.frame.GetSeries(d)->count(), 1000);
      EXPECT_TRUE(c.frame.GetSeries(d)->active());
    }
    EXPECT_EQ(c.x().min(), x0);
    EXPECT_EQ(c.x().max(), x1);
    EXPECT_EQ(c.y().min(), y0);
    EXPECT_EQ(c.y().max(), y1);
  }
}

TEST(TSampleChartFrame, TitleBarShowsTheFileAndCopiesItsName) {
  ui::testing::FakeServices fakes;
  // The fake services are put in place before the frame is built and outlive it, so the copy
  // command reaches the fake clipboard.
  ui::ScopedServices scope(fakes.services());
  SampleChart c(0, 1000, 0, 999);
  // The label and its hint show only the last part of FilePath, without the folder.
  EXPECT_EQ(c.frame.pnlSampleFile->text(), "B08_UT57312.fsa");
  EXPECT_EQ(c.frame.pnlSampleFile->toolTip(), "B08_UT57312.fsa");
  EXPECT_EQ(c.frame.pnlSampleName->text(), "UT57312");
  // The sample name is filled in although its label is hidden, so code may read it from there.
  EXPECT_TRUE(c.frame.pnlSampleName->isHidden());
  EXPECT_EQ(c.frame.pnlTitle->height(), TSampleChartFrame::kTitleHeight);
  EXPECT_EQ(c.frame.pnlReserved->width(), TSampleChartFrame::kReservedWidth);
  EXPECT_EQ(c.frame.pnlTitle->font().pixelSize(), 11);
  EXPECT_EQ(c.frame.pnlTitle->palette().color(QPalette::WindowText), QColor(0, 0, 0x80));
  EXPECT_EQ(c.frame.miCopyFileName->text(), "Copy File &Name");

  // Triggering the action takes the same way as a click in the menu. The count shows that the
  // clipboard was written exactly once.
  c.frame.miCopyFileName->trigger();
  EXPECT_EQ(fakes.clipboard.text(), "B08_UT57312.fsa");
  EXPECT_EQ(fakes.clipboard.setTextCount, 1);

  // The mouse read-out lands in the title.
  const ui::IRect plot = c.frame.Chart.geometry().plot;
  // The middle of the plot is inside both axis ranges, so the read-out has text in its "X/Y" form.
  // Outside them it would be empty.
  c.frame.Chart.mouseMove(0, (plot.left + plot.right) / 2, (plot.top + plot.bottom) / 2);
  EXPECT_FALSE(c.frame.pnlMousePos->text().isEmpty());
  EXPECT_TRUE(c.frame.pnlMousePos->text().contains('/'));
}

// In a frame narrower than the file label's 520 pixels the name is cut at its end, before the
// close button's place, instead of running under it; a wide frame shows it whole.
TEST(TSampleChartFrame, ANarrowFrameCutsTheFileNameBeforeTheCloseButton) {
  struct Row {
    const char* name;
    int width;
    bool cut;
  } rows[] = {{"wide", 700, false}, {"narrow", 120, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SampleChart c(0, 1000, 0, 999);
    c.frame.resize(row.width, c.frame.height());
    c.frame.show();
    // Activating the layout by hand places the labels at once, so their geometry can be read
    // without running the event loop.
    c.frame.pnlTitle->layout()->activate();
    // The cast is not checked at run time, so it relies on the frame building this label as an
    // ElidedLabel.
    auto* label = static_cast<ui::ElidedLabel*>(c.frame.pnlSampleFile);
    EXPECT_LE(label->geometry().right(), c.frame.pnlReserved->geometry().left()) << "the name runs under the button";
    EXPECT_LE(label->width(), 520);
    // text() keeps the full name even when the label is too narrow; only shownText() is shortened.
    EXPECT_EQ(label->text(), "B08_UT57312.fsa");
    if (row.cut) {
      EXPECT_NE(label->shownText(), label->text());
      EXPECT_TRUE(label->shownText().endsWith(QChar(0x2026))) << label->shownText().toStdString();
      // U+2026 is a single character, so chopping one leaves the visible part of the name. It has
      // to be a prefix of the full name, which rules out a cut at the start or in the middle.
      EXPECT_TRUE(QString("B08_UT57312.fsa").startsWith(label->shownText().chopped(1)));
    } else {
      EXPECT_EQ(label->shownText(), label->text());
    }
    EXPECT_EQ(label->toolTip(), "B08_UT57312.fsa");
  }
}

TEST(TSampleChartFrame, SaturationMarksFromTheStageRecords) {
  SampleChart c(0, 4000, 0, 3999);
  ClMatrixData* raw = c.sample.GetData(0);
  // Builds one record with just the fields the marks are checked against; the rest keep their
  // defaults.
  auto saturated = [](uint8_t active, int dye, int from, int to, int height) {
    ST_SaturatePeak p;
    p.Active = active;
    p.Dye = dye;
    p.RebuildStart = from;
    p.RebuildEnd = to;
    p.Height = height;
    return p;
  };
  // One record to draw, one switched off, and one that is active but names a dye far outside the
  // table. Two of the three must give bars.
  raw->SaturatedPeaks = {saturated(1, 1, 100, 120, 7600), saturated(0, 2, 300, 310, 8000),
                         saturated(1, 40, 500, 510, 9000)};
  ST_PeakUnderSaturate under;
  under.PlateauStart = 105;
  under.PlateauEnd = 115;
  under.Dye = 2;
  under.MiddleValue = 985;
  // The copy differs only in its Flag, so the flag alone decides that it gets no bar. The first
  // record is drawn with the default flag.
  ST_PeakUnderSaturate unflagged = under;
  unflagged.Flag = 0;
  raw->PeaksUnderSaturate = {under, unflagged};

  c.frame.ShowSaturationMarks();
  // The counts are asserted first because the lines below index into the series.
  ASSERT_EQ(c.frame.Series1->count(), 2) << "the inactive record gives no bar";
  ASSERT_EQ(c.frame.Series3->count(), 2);
  ASSERT_EQ(c.frame.Series2->count(), 1) << "the unflagged record gives no bar";
  EXPECT_EQ(c.frame.Series1->x(0), 100);
  EXPECT_EQ(c.frame.Series1->x2(0), 120);
  // The bar in Series1 spans the rebuilt scans 100 .. 120 at a constant -3, just below the zero
  // line, whatever the peak's height. The height itself, 7600, goes to Series3, so each active
  // record adds one bar to both.
  EXPECT_EQ(c.frame.Series1->y(0), -3.0);
  EXPECT_EQ(c.frame.Series1->colorAt(0), dyeColor(1));
  EXPECT_EQ(c.frame.Series3->y(0), 7600);
  EXPECT_EQ(c.frame.Series3->colorAt(0), dyeColor(1));
  // Series2 takes its span from the plateau, 105 .. 115, and its level from MiddleValue.
  EXPECT_EQ(c.frame.Series2->x(0), 105);
  EXPECT_EQ(c.frame.Series2->x2(0), 115);
  EXPECT_EQ(c.frame.Series2->y(0), 985);
  EXPECT_EQ(c.frame.Series2->colorAt(0), ui::Color::fromTColor(ui::tc::clBlack)) << "yellow is drawn black";
  // A record from a damaged file naming dye 40 is drawn black instead of reading past the table.
  EXPECT_EQ(c.frame.Series1->colorAt(1), ui::Color::fromTColor(ui::tc::clBlack));

  c.frame.ShowSaturationMarks();
  EXPECT_EQ(c.frame.Series1->count(), 2) << "marks are rebuilt, not added twice";
  // Clearing the dye series takes the marks along, so no bars of the old trace remain.
  c.frame.ClearSeries(TParentChartFrame::kDyeSlots);
  EXPECT_EQ(c.frame.Series1->count() + c.frame.Series2->count() + c.frame.Series3->count(), 0);
  EXPECT_EQ(c.frame.Series4->count(), 0) << "the start bars stay unused";
}

// The off-scale green peak of this run, corrected by the engine's raw processing in place, as the
// tool bar's saturation command does for the raw viewer.
TEST(TSampleChartFrame, RealSaturationMarksOfTheOffScaleRun) {
  ClSample sample;
  ASSERT_TRUE(sample.LoadFromFile(chartstest::IdentifilerPath("artifact_pullup_offscale_D3_D21_vWA_B08_UT57312.fsa")));
  sample.SizingState.StandardDye = 4;
  sample.ProcessRawData(St_DataProcOptions{}, StageRaw);
  // A reference and not a copy: the processing changed the sample in place, and the frame below
  // draws from these same records.
  const ClMatrixData& raw = sample.RawData;

  // The records are filtered by hand in the order they are stored. The frame's bars are then
  // compared with these lists one by one, so the frame has to keep that order too.
  std::vector<const ST_SaturatePeak*> active;
  for (const ST_SaturatePeak& p : raw.SaturatedPeaks)
    if (p.Active) active.push_back(&p);
  std::vector<const ST_PeakUnderSaturate*> flagged;
  for (const ST_PeakUnderSaturate& u : raw.PeaksUnderSaturate)
    if (u.Flag) flagged.push_back(&u);
  // Stops here unless there is exactly one active record, as active[0] is used from here on.
  ASSERT_EQ(active.size(), 1u);
  EXPECT_EQ(active[0]->Dye, 1);
  EXPECT_EQ(active[0]->PlateauStart, 2927);
  EXPECT_EQ(active[0]->PlateauEnd, 2933);
  ASSERT_FALSE(flagged.empty());

  ui::FixedMetrics metrics;
  TSampleChartFrame frame(nullptr, StageRaw);
  frame.Chart.setMetrics(&metrics);
  frame.Chart.setSize(1200, 400);
  frame.SetDataItem(&sample);
  frame.ShowSaturationMarks();

  ASSERT_EQ(frame.Series1->count(), 1);
  ASSERT_EQ(frame.Series3->count(), 1);
  EXPECT_EQ(frame.Series1->x(0), active[0]->RebuildStart);
  EXPECT_EQ(frame.Series1->x2(0), active[0]->RebuildEnd);
  // The rebuilt span must enclose the whole plateau of scans 2927 .. 2933, though it may reach
  // further on both sides.
  EXPECT_LE(frame.Series1->x(0), 2927);
  EXPECT_GE(frame.Series1->x2(0), 2933);
  EXPECT_EQ(frame.Series1->y(0), -3.0);
  EXPECT_EQ(frame.Series3->y(0), active[0]->Height);
  EXPECT_GT(frame.Series3->y(0), 7000) << "the clipped level of the green peak";
  EXPECT_EQ(frame.Series1->colorAt(0), ui::Color::fromTColor(0x008000));
  EXPECT_EQ(frame.Series3->colorAt(0), ui::Color::fromTColor(0x008000));

  // With equal counts every k below is a valid index into flagged.
  ASSERT_EQ(frame.Series2->count(), int(flagged.size()));
  for (int k = 0; k < frame.Series2->count(); ++k) {
    SCOPED_TRACE(k);
    const ST_PeakUnderSaturate& u = *flagged[size_t(k)];
    // The green peak is dye 1, and these marks belong to what lies beneath it in the other dyes,
    // so none may carry its own number.
    EXPECT_NE(u.Dye, 1) << "other dyes under the green peak";
    EXPECT_EQ(frame.Series2->x(k), u.PlateauStart);
    EXPECT_EQ(frame.Series2->x2(k), u.PlateauEnd);
    EXPECT_EQ(frame.Series2->y(k), u.MiddleValue);
    EXPECT_EQ(frame.Series2->colorAt(k), dyeColor(u.Dye));
  }
}

}  // namespace
