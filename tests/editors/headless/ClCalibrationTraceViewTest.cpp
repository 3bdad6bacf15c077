// ClCalibrationTraceViewTest.cpp: loading a sample into the calibration size and trace charts,
// their axis rules, the synchronisation through the sizing line and the other-dye menu.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "editors/headless/ClCalibrationTraceView.h"
#include "model/ClSample.h"
#include "panels/ClSizeStandard.h"
#include "ui/core/text_metrics.h"

namespace {

// A two-dye raw trace of 7000 scans: a flat standard dye (row 0) with a peak of height 400 +
// 100 k at each sizing point k, and a primer peak of 30000 at scan 900.
struct TraceSample {
  ClSizeStandard standard;
  ClSample sample;
  TraceSample(std::vector<St_Point> points = {{1000, 750}, {2000, 1000}, {3000, 1500}, {4500, 2500}, {6000, 3500}}) {
    standard.name = "GS500";
    standard.sizes = {35, 50, 75, 100, 139, 150, 250, 300, 350, 400, 450, 490, 500};
    standard.flags = {1, 1, 1, 1, 0, 1, 0, 1, 1, 1, 1, 1, 1};
    standard.reserved = 3;
    standard.CollectUnflaggedIndices();
    sample.FilePath = "C:\\runs\\A01.fsa";
    sample.SizeStandard = &standard;
    sample.RawData.Data.GetMatrix()->Resize(2, 7000);
    for (int i = 0; i < 7000; ++i) {
      sample.RawData.Data.At(0, i) = 50;
      sample.RawData.Data.At(1, i) = float(i % 100);
    }
    sample.RawData.Data.At(0, 900) = 30000;
    sample.RawData.StartScan = 800;
    sample.RawData.EndScan = 6600;
    sample.SizingPoints = points;
    for (size_t k = 0; k < points.size(); ++k) sample.RawData.Data.At(0, points[k].x) = 400 + 100 * float(k);
  }
};

struct View : ClCalibrationTraceView {
  ui::FixedMetrics metrics;
  View() {
    Chart.setMetrics(&metrics);
    ChartSize.setMetrics(&metrics);
    Chart.setSize(700, 300);
    ChartSize.setSize(700, 65);
    Preprocessed = false;
    BuildDyeMenu(2, 0);
  }
};

TEST(CalibrationTraceView, SelectSampleLoadsTraceMarksAndZoom) {
  TraceSample t;
  View v;
  v.SelectSample(&t.sample, nullptr);
  EXPECT_EQ(v.Current, &t.sample);
  EXPECT_EQ(v.srsSample->count(), 7000);
  EXPECT_DOUBLE_EQ(v.srsSample->y(900), 30000);
  EXPECT_EQ(v.CalibrationPeaks, (std::vector<int>{1000, 2000, 3000, 4500, 6000}));
  EXPECT_EQ(v.FixedSizes, std::vector<float>(5, -1.0f));
  ASSERT_EQ(v.srsPeaks->count(), 5);
  EXPECT_DOUBLE_EQ(v.srsPeaks->x(4), 6000);
  EXPECT_DOUBLE_EQ(v.srsPeaks->y(4), 800);
  EXPECT_EQ(v.srsPeaks->colorAt(0), ui::Color::fromTColor(0x8000));
  // Sizing points from scan 1000 to 6000: 500 to 6500.
  EXPECT_DOUBLE_EQ(v.Chart.bottomAxis().min(), 500);
  EXPECT_DOUBLE_EQ(v.Chart.bottomAxis().max(), 6500);
  EXPECT_EQ(v.ValidStart, 800);
  EXPECT_EQ(v.ValidEnd, 6600);
  // A selected peak is marked yellow.
  v.SelectedPeakScan = 3000;
  v.ShowPeakMarks();
  EXPECT_EQ(v.srsPeaks->colorAt(2), ui::Color::fromTColor(0xFFFF));
}

TEST(CalibrationTraceView, FewSizingPointsShowTheWholeTrace) {
  TraceSample t({{1000, 750}, {2000, 1000}, {3000, 1500}, {4500, 2500}});
  View v;
  v.SelectSample(&t.sample, nullptr);
  EXPECT_DOUBLE_EQ(v.Chart.bottomAxis().min(), 0);
  EXPECT_DOUBLE_EQ(v.Chart.bottomAxis().max(), 6999);
}

TEST(CalibrationTraceView, SizeStandardBars) {
  TraceSample t;
  View v;
  v.ShowSizeStandardBar(&t.standard);
  EXPECT_EQ(v.ChartSize.title(), "Expected Size - GS500");
  ASSERT_EQ(v.seriesSizeBar->count(), 13);
  EXPECT_EQ(v.seriesSizeBar->colorAt(0), ui::Color::fromTColor(0xFF));
  EXPECT_EQ(v.seriesSizeBar->colorAt(4), ui::Color::fromTColor(0x808080));
  // The reserved integer names the identification peak: the third size.
  ASSERT_EQ(v.seriesIDPeak->count(), 1);
  EXPECT_DOUBLE_EQ(v.seriesIDPeak->x(0), 75);
  EXPECT_EQ(v.seriesIDPeak->colorAt(0), ui::Color::fromTColor(0xFF));
  // 35 to 500 bp: m = 23.
  EXPECT_DOUBLE_EQ(v.ChartSize.axis(ui::AxisId::Top).min(), 12);
  EXPECT_DOUBLE_EQ(v.ChartSize.axis(ui::AxisId::Top).max(), 523);
  EXPECT_DOUBLE_EQ(v.ChartSize.leftAxis().min(), -20);
  EXPECT_DOUBLE_EQ(v.ChartSize.leftAxis().max(), 120);
  t.standard.reserved = -1;
  v.ShowSizeStandardBar(&t.standard);
  EXPECT_EQ(v.seriesIDPeak->count(), 0);
}

TEST(CalibrationTraceView, AutoFitYByMatchedPeaksIgnoresThePrimerPeak) {
  TraceSample t;
  View v;
  v.SelectSample(&t.sample, nullptr);
  // Marks up to 800: hi = 880, lo = 50 (the standard dye's floor between the points).
  EXPECT_DOUBLE_EQ(v.Chart.leftAxis().max(), 880 + 0.2 * 830 + 10);
  EXPECT_DOUBLE_EQ(v.Chart.leftAxis().min(), 50 - 0.2 * 830 - 10);
  EXPECT_LE(v.Chart.leftAxis().max() - 10 - 0.2 * 830, 1.1 * 800 + 1e-9);
  v.SetYFitMode(1);
  EXPECT_DOUBLE_EQ(v.Chart.leftAxis().max(), 30000 + 0.2 * 29950 + 10);
  // A shown other dye counts with all data.
  v.DyeItems[0].checked = true;
  v.ShowOtherDyes();
  v.AutoScaleY();
  EXPECT_DOUBLE_EQ(v.Chart.leftAxis().min(), 0 - 0.2 * 30000 - 10);
}

TEST(CalibrationTraceView, ChartResizeSetsTheTopMargin) {
  struct Row {
    int width;
    double percent;
  };
  const Row rows[] = {{9, 7}, {50, 50}, {100, 30}, {1000, 3}};
  View v;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.width);
    v.Chart.setMargin(ui::Side::Top, 7);
    v.Chart.setSize(r.width, 300);
    EXPECT_DOUBLE_EQ(v.Chart.margin(ui::Side::Top).value, r.percent);
    EXPECT_EQ(v.Chart.margin(ui::Side::Top).unit, ui::MarginUnit::Percent);
  }
}

// A box dragged down-right inside the plot.
void BoxZoom(ui::Chart& chart) {
  const ui::IRect p = chart.geometry().plot;
  chart.mousePress(ui::MouseButton::Left, 0, p.left + 50, p.top + 2);
  chart.mouseMove(0, p.left + 150, p.bottom - 2);
  chart.mouseRelease(ui::MouseButton::Left, 0, p.left + 150, p.bottom - 2);
}

TEST(CalibrationTraceView, ZoomOnOneChartMovesTheOtherOnlyWhenSynchronised) {
  for (bool synchronise : {true, false}) {
    SCOPED_TRACE(synchronise ? "synchronised" : "free");
    TraceSample t;
    View v;
    v.SelectSample(&t.sample, nullptr);
    v.btSynchronizeClick(synchronise);
    int sizeEvents = 0, traceEvents = 0;
    auto sizeZoom = v.ChartSize.onUserZoom;
    v.ChartSize.onUserZoom = [&] { ++sizeEvents; sizeZoom(); };
    auto traceZoom = v.Chart.onUserZoom;
    v.Chart.onUserZoom = [&] { ++traceEvents; traceZoom(); };
    const double topMin = v.ChartSize.axis(ui::AxisId::Top).min();
    BoxZoom(v.Chart);
    EXPECT_EQ(traceEvents, 1);
    EXPECT_EQ(sizeEvents, 0);
    // Sizing line through (1000, 75 bp) and (6000, 350 bp): 0.055 bp per scan, 20 bp at scan 0.
    const ui::ChartAxis& x = v.Chart.bottomAxis();
    if (synchronise) {
      EXPECT_NEAR(v.ChartSize.axis(ui::AxisId::Top).min(), 0.055 * x.min() + 20, 1e-9);
      EXPECT_NEAR(v.ChartSize.axis(ui::AxisId::Top).max(), 0.055 * x.max() + 20, 1e-9);
    } else {
      EXPECT_DOUBLE_EQ(v.ChartSize.axis(ui::AxisId::Top).min(), topMin);
    }
    const double xMin = x.min();
    BoxZoom(v.ChartSize);
    EXPECT_EQ(sizeEvents, 1);
    EXPECT_EQ(traceEvents, 1);
    if (synchronise) {
      const ui::ChartAxis& top = v.ChartSize.axis(ui::AxisId::Top);
      EXPECT_NEAR(x.min(), (top.min() - 20) / 0.055, 1e-6);
      EXPECT_NEAR(x.max(), (top.max() - 20) / 0.055, 1e-6);
    } else {
      EXPECT_DOUBLE_EQ(x.min(), xMin);
    }
  }
}

TEST(CalibrationTraceView, PreprocessedToggleKeepsTheScanRange) {
  TraceSample t;
  View v;
  v.SelectSample(&t.sample, nullptr);
  v.Chart.bottomAxis().setRange(1200, 2200);
  v.btnPreprocessedClick(false, nullptr);
  EXPECT_DOUBLE_EQ(v.Chart.bottomAxis().min(), 1200);
  EXPECT_DOUBLE_EQ(v.Chart.bottomAxis().max(), 2200);
}

TEST(CalibrationTraceView, OtherColorsStepThroughTheDyes) {
  struct Row {
    const char* name;
    int dyes, standard;
    std::vector<const char*> steps;
  };
  const Row rows[] = {
      {"five dyes, orange standard", 5, 4, {"Blue", "Green", "Yellow", "Red", "Blue"}},
      {"four dyes, red standard", 4, 3, {"Blue", "Green", "Yellow", "Blue"}},
      {"four dyes, blue standard", 4, 0, {"Green", "Yellow", "Red", "Green"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    View v;
    v.BuildDyeMenu(r.dyes, r.standard);
    ASSERT_EQ(v.DyeItems.size(), size_t(r.dyes - 1));
    EXPECT_EQ(v.DyeSeries.size(), v.DyeItems.size());
    for (const char* expected : r.steps) {
      v.tbOtherColorsClick();
      int checked = 0;
      for (size_t i = 0; i < v.DyeItems.size(); ++i) {
        if (!v.DyeItems[i].checked) continue;
        ++checked;
        EXPECT_EQ(v.DyeItems[i].caption, expected);
        EXPECT_TRUE(v.DyeSeries[i]->active());
        EXPECT_EQ(v.DyeItems[i].imageIndex, v.DyeItems[i].tag + 2);
      }
      EXPECT_EQ(checked, 1);
    }
  }
}

TEST(CalibrationTraceView, ColorMenuShowAllHideAllAndToggle) {
  TraceSample t;
  View v;
  v.BuildDyeMenu(4, 0);
  v.SelectSample(&t.sample, nullptr);
  v.OnColorClick(ClCalibrationTraceView::kShowAllItem);
  for (const auto& d : v.DyeItems) EXPECT_TRUE(d.checked);
  // Only the trace's second row exists: it is filled, the missing rows stay empty.
  EXPECT_EQ(v.DyeSeries[0]->count(), 7000);
  EXPECT_EQ(v.DyeSeries[0]->color(), ui::Color::fromTColor(0x8000));
  v.OnColorClick(ClCalibrationTraceView::kSeparatorItem);
  EXPECT_TRUE(v.DyeItems[1].checked);
  v.OnColorClick(1);
  EXPECT_FALSE(v.DyeItems[1].checked);
  EXPECT_FALSE(v.DyeSeries[1]->active());
  v.OnColorClick(ClCalibrationTraceView::kHideAllItem);
  for (size_t i = 0; i < v.DyeItems.size(); ++i) EXPECT_FALSE(v.DyeSeries[i]->active());
}

TEST(CalibrationTraceView, PositionTextInChartValues) {
  TraceSample t;
  View v;
  v.SelectSample(&t.sample, nullptr);
  const ui::IRect p = v.Chart.geometry().plot;
  const std::string text = v.PositionText(p.left, p.bottom);
  EXPECT_EQ(text, "500/" + std::to_string(static_cast<long long>(std::lround(v.Chart.leftAxis().min()))));
}

}  // namespace
