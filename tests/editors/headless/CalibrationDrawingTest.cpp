// CalibrationDrawingTest.cpp: the trace chart's own drawing checked as display lists with fixed
// metrics: title, size labels and their colours, cursor line, valid range, saturation.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "editors/headless/calibration_drawing.h"
#include "ui/core/chart/chart.h"
#include "ui/core/text_metrics.h"

namespace {

// A 600 x 300 chart over scans 0..1000 and values 0..1000, drawn through the producer.
struct Drawn {
  ui::FixedMetrics metrics;
  ui::Chart chart;
  St_CalibrationDrawing state;
  Drawn() {
    chart.setMetrics(&metrics);
    chart.setSize(600, 300);
    chart.bottomAxis().setRange(0, 1000);
    chart.leftAxis().setRange(0, 1000);
    state.hasSample = true;
    state.fileName = "A01.fsa";
    chart.onBeforeSeries = [this](ui::ChartDrawContext& ctx) { DrawCalibrationSaturation(ctx, state); };
    chart.onAfterDraw = [this](ui::ChartDrawContext& ctx) { DrawCalibrationAfter(ctx, state); };
  }
  const ui::DisplayList& After() {
    chart.prepare();
    return chart.afterList();
  }
  double X(double scan) { return double(int(chart.toPixel(ui::AxisId::Bottom, scan))); }
};

std::vector<ui::DisplayList::PlacedText> TextsOf(const ui::DisplayList& list, const std::string& text) {
  std::vector<ui::DisplayList::PlacedText> found;
  for (const auto& t : list.texts())
    if (t.text == text) found.push_back(t);
  return found;
}

TEST(CalibrationDrawing, SizeLabelTexts) {
  struct Row {
    int tenths;
    const char* text;
  };
  const Row rows[] = {{1390, "139"}, {1392, "139.2"}, {5000, "500"}, {355, "35.5"}, {0, "0"}};
  for (const Row& r : rows) EXPECT_EQ(SizeLabelText(r.tenths), r.text) << r.tenths;
  EXPECT_TRUE(IsFixedSize(1392, {-1.0f, 139.2f}));
  EXPECT_TRUE(IsFixedSize(1395, {139.45f}));
  EXPECT_FALSE(IsFixedSize(1392, {-1.0f, 139.3f}));
}

TEST(CalibrationDrawing, TitleAndLabelsAbovethePlot) {
  Drawn d;
  d.state.sizingPoints = {{100, 1390}, {500, 1392}, {999, 5000}, {1, 350}};
  d.state.fixedSizes = {-1.0f, 139.2f, -1.0f, -1.0f};
  const ui::DisplayList& list = d.After();
  const ui::IRect plot = d.chart.geometry().plot;
  ASSERT_GE(plot.top, kCalibrationLabelRoom) << "the labels need room above the plot";
  const auto title = TextsOf(list, "A01.fsa");
  ASSERT_EQ(title.size(), 1u);
  EXPECT_EQ(title[0].at.y, plot.top - 30);
  EXPECT_EQ(title[0].at.x, (plot.left + plot.right) / 2 - 21);
  EXPECT_EQ(title[0].font.size, 9);
  EXPECT_EQ(title[0].font.color, ui::Color::fromTColor(0));
  const auto plain = TextsOf(list, "139");
  ASSERT_EQ(plain.size(), 1u);
  EXPECT_EQ(plain[0].at.x, d.X(100) - 9);
  EXPECT_EQ(plain[0].at.y, plot.top - 15);
  EXPECT_EQ(plain[0].font.size, 8);
  EXPECT_EQ(plain[0].font.color, ui::Color::fromTColor(0));
  const auto fixed = TextsOf(list, "139.2");
  ASSERT_EQ(fixed.size(), 1u);
  EXPECT_EQ(fixed[0].font.color, ui::Color::fromTColor(0xFF));
  // Labels that would cross the plot's edges are left out.
  EXPECT_TRUE(TextsOf(list, "500").empty());
  EXPECT_TRUE(TextsOf(list, "35").empty());
}

TEST(CalibrationDrawing, FailedSampleTitleIsGrey) {
  Drawn d;
  d.state.failed = true;
  const auto title = TextsOf(d.After(), "Disabled - A01.fsa");
  ASSERT_EQ(title.size(), 1u);
  EXPECT_EQ(title[0].font.color, ui::Color::fromTColor(0x808080));
}

TEST(CalibrationDrawing, NothingWithoutASample) {
  Drawn d;
  d.state.hasSample = false;
  d.state.saturated = {{10, 20}};
  EXPECT_TRUE(d.After().empty());
  EXPECT_TRUE(d.chart.beforeSeriesList().empty());
}

int CountRects(const ui::DisplayList& list) {
  int n = 0;
  for (const auto& item : list.items()) n += std::holds_alternative<ui::dl::Rect>(item) ? 1 : 0;
  return n;
}

TEST(CalibrationDrawing, CursorLineOnlyWithoutSelectedPeak) {
  struct Row {
    const char* name;
    int clicked, selected;
    int rects;
  };
  const Row rows[] = {{"clicked scan inside", 400, -1, 1},
                      {"a selected peak hides it", 400, 300, 0},
                      {"no click", -1, -1, 0},
                      {"clicked at the plot's left edge", 0, -1, 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Drawn d;
    d.state.clickedScan = r.clicked;
    d.state.selectedPeakScan = r.selected;
    const ui::DisplayList& list = d.After();
    EXPECT_EQ(CountRects(list), r.rects);
    if (r.rects) {
      for (const auto& item : list.items())
        if (const auto* rect = std::get_if<ui::dl::Rect>(&item)) {
          EXPECT_EQ(rect->r.left, d.X(r.clicked));
          EXPECT_EQ(rect->r.right, d.X(r.clicked) + 2);
        }
    }
  }
}

TEST(CalibrationDrawing, DashedValidRangeInsideThePlot) {
  Drawn d;
  d.state.validStart = 200;
  d.state.validEnd = 1200;  // beyond the visible scans: not drawn
  const ui::DisplayList& list = d.After();
  const ui::IRect plot = d.chart.geometry().plot;
  int lines = 0;
  bool dashed = false;
  for (const auto& item : list.items()) {
    if (const auto* pen = std::get_if<ui::dl::SetPen>(&item)) dashed = pen->style == ui::PenStyle::Dash;
    if (const auto* line = std::get_if<ui::dl::Line>(&item)) {
      ++lines;
      EXPECT_TRUE(dashed);
      EXPECT_EQ(line->a.x, d.X(200));
      EXPECT_EQ(line->a.y, plot.top + 1);
      EXPECT_EQ(line->b.y, plot.bottom - 1);
    }
  }
  EXPECT_EQ(lines, 1);
  EXPECT_EQ(list.pen().style, ui::PenStyle::Solid) << "the pen style is restored";
}

TEST(CalibrationDrawing, SaturationBarsAndQuestionMarks) {
  Drawn d;
  d.state.saturated = {{100, 150}, {990, 1100}, {2000, 2100}};
  d.state.peakMarks = {{120, 500}, {400, 500}, {1000, 500}};
  d.chart.prepare();
  const ui::IRect plot = d.chart.geometry().plot;
  std::vector<ui::DRect> bars;
  for (const auto& item : d.chart.beforeSeriesList().items())
    if (const auto* r = std::get_if<ui::dl::FillRect>(&item)) bars.push_back(r->r);
  ASSERT_EQ(bars.size(), 2u) << "the area past the visible scans is clipped away";
  EXPECT_EQ(bars[0], (ui::DRect{d.X(100), double(plot.bottom - 8), d.X(150), double(plot.bottom - 5)}));
  EXPECT_EQ(bars[1].right, d.X(1000));
  const auto marks = TextsOf(d.chart.afterList(), "?");
  ASSERT_EQ(marks.size(), 2u) << "only marks inside a saturated area";
  EXPECT_EQ(marks[0].at.x, d.X(120) - 3);
  EXPECT_EQ(marks[0].font.color, ui::Color::fromTColor(0xFF));
  // The mark at the right edge moves left to stay inside the plot.
  EXPECT_EQ(marks[1].at.x, plot.right - 6);
  EXPECT_LT(marks[1].at.x, d.X(1000) - 3);
}

}  // namespace
