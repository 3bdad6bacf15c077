// TSampleOverlayChartFrameTest.cpp: the overlay chart frame: samples and series, the three
// modes, Y scaling, the dye and mode buttons, the clicked trace, the mouse label and the gel
// image of the frame's own stage.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QSlider>

#include "SampleStackFixture.h"
#include "charts/TSampleOverlayChartFrame.h"
#include "charts/headless/DyeColors.h"
#include "charts/headless/OverlayChartRules.h"
#include "model/ClSample.h"
#include "ui/core/text_metrics.h"

namespace {

// n samples of 3 dyes over `points` points: raw dye 0 is 0..1000 in steps, the allele stage
// holds 10 times less, so a drawing of the wrong stage shows.
std::vector<std::unique_ptr<ClSample>> Samples(int n, int points = 1000) {
  std::vector<std::unique_ptr<ClSample>> out;
  for (int i = 0; i < n; ++i) {
    auto s = std::make_unique<ClSample>();
    s->SampleName = "S" + std::to_string(i + 1);
    DynMatrix& raw = s->RawData.Data;
    raw.GetMatrix()->Resize(3, points);
    for (int d = 0; d < 3; ++d)
      for (int j = 0; j < points; ++j) raw.At(d, j) = float(j * 1000 / (points - 1)) / float(d + 1);
    s->AlleleData.Data = raw;
    for (int j = 0; j < points; ++j) s->AlleleData.Data.At(0, j) /= 10;
    out.push_back(std::move(s));
  }
  return out;
}

struct Fixture {
  ui::FixedMetrics metrics;
  TSampleOverlayChartFrame frame;
  std::vector<std::unique_ptr<ClSample>> samples;
  explicit Fixture(int n = 3) : samples(Samples(n)) {
    frame.Chart.setMetrics(&metrics);
    frame.Chart.setSize(400, 352);  // a 300-pixel plot
    frame.SetDyeCount(3);
  }
  ClSample* S(int i) { return samples[size_t(i)].get(); }
  void AddAll() {
    for (auto& s : samples) frame.AddSample(s.get(), false);
    frame.UpdateMeanAndMaxTraces();
    frame.RebuildChart();
  }
  const ui::ChartAxis& Left() { return frame.Chart.leftAxis(); }
};

TEST(TSampleOverlayChartFrame, SizeAndXAreVirtual) {
  Fixture f;
  EXPECT_EQ(f.frame.XToSize(152.39), 1523);
  EXPECT_DOUBLE_EQ(f.frame.SizeToX(1523), 152.3);
}

TEST(TSampleOverlayChartFrame, AddingAndRemovingSamples) {
  Fixture f;
  ASSERT_EQ(f.frame.Chart.geometry().plot.height(), 300);
  EXPECT_EQ(f.frame.AddSample(f.S(0), true), 1);
  EXPECT_EQ(f.frame.GetSeriesCount(), 1);
  // Values 0..1000 in a 300-pixel plot: -100 .. 1099.
  EXPECT_DOUBLE_EQ(f.Left().min(), -100);
  EXPECT_DOUBLE_EQ(f.Left().max(), 1099);
  EXPECT_DOUBLE_EQ(f.frame.Chart.bottomAxis().max(), 100.0);
  EXPECT_EQ(f.frame.SeriesAt(0)->tag, reinterpret_cast<intptr_t>(f.S(0)));
  EXPECT_EQ(f.frame.SeriesAt(0)->color(), ui::Color::fromTColor(DyeDrawColors[0]));
  // Adding a sample twice or removing an unknown one changes nothing.
  EXPECT_EQ(f.frame.AddSample(f.S(0), true), 1);
  EXPECT_EQ(f.frame.RemoveSample(f.S(2), true), 1);
  EXPECT_EQ(f.frame.GetSeriesCount(), 1);
  EXPECT_EQ(f.frame.AddSample(f.S(1), true), 2);
  EXPECT_EQ(f.frame.GetSeriesCount(), 2);
  EXPECT_FLOAT_EQ(f.frame.GetHighestIntensity(), 1000);
  EXPECT_FLOAT_EQ(f.frame.GetLowestIntensity(), 0);
  EXPECT_EQ(f.frame.RemoveSample(f.S(0), true), 1);
  ASSERT_EQ(f.frame.GetSeriesCount(), 1);
  EXPECT_EQ(f.frame.SeriesAt(0)->tag, reinterpret_cast<intptr_t>(f.S(1)));
  // SetDyeCount empties samples and series, the ranges stay.
  f.frame.SetDyeCount(3);
  EXPECT_EQ(f.frame.GetSampleCount(), 0);
  EXPECT_EQ(f.frame.GetSeriesCount(), 0);
  EXPECT_EQ(f.frame.GetLongestLength(), 1000);
  EXPECT_FLOAT_EQ(f.frame.GetHighestIntensity(), 1000);
}

TEST(TSampleOverlayChartFrame, LowTracesTopTheAxisAt500) {
  Fixture f;
  f.frame.SetShownDye(2);  // dye 2 runs 0 .. 333
  f.frame.AddSample(f.S(0), true);
  const int range = 333, lowest = -(range / 10);
  EXPECT_DOUBLE_EQ(f.Left().max(), 500);
  EXPECT_DOUBLE_EQ(f.Left().min(), lowest - (500 - lowest) * 0.125);
}

TEST(TSampleOverlayChartFrame, ModesTable) {
  struct Case {
    int mode;
    int series;  // trace series after the rebuild
    bool inverted, grayBar;
    double leftMin, leftMax;
  };
  const Case cases[] = {
      {0, 10, false, false, -100, 1099},
      {1, 2, false, false, 0, 0},  // Y from the mean trace, checked below
      {2, 0, true, true, 1, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    Fixture f(10);
    f.AddAll();
    f.frame.SetDisplayMode(c.mode);
    EXPECT_EQ(f.frame.SetDisplayMode(-1), c.mode);
    EXPECT_EQ(f.frame.GetSeriesCount(), c.series);
    EXPECT_EQ(f.Left().inverted(), c.inverted);
    EXPECT_EQ(f.frame.trkGrayScale->isVisibleTo(&f.frame), c.grayBar);
    if (c.mode != 1) {
      EXPECT_DOUBLE_EQ(f.Left().min(), c.leftMin);
      EXPECT_DOUBLE_EQ(f.Left().max(), c.leftMax);
    }
    EXPECT_EQ(f.frame.SetModeImage(), c.mode + 7);
  }
}

TEST(TSampleOverlayChartFrame, MaxAndAverageColours) {
  Fixture f;
  f.AddAll();
  f.frame.SetShownDye(2);  // yellow, drawn black: a dark colour
  f.frame.SetDisplayMode(1);
  ASSERT_EQ(f.frame.GetSeriesCount(), 2);
  EXPECT_EQ(f.frame.SeriesAt(0)->color(), ui::Color::fromTColor(0x787878));  // the mean at value 120
  EXPECT_EQ(f.frame.SeriesAt(1)->color(), ui::Color::fromTColor(0x000000));  // the maximum at half of 0
  EXPECT_EQ(f.frame.SeriesAt(0)->tag, 0);
  f.frame.SetShownDye(0);
  EXPECT_EQ(f.frame.SeriesAt(0)->color(), ui::Color::fromTColor(0xFF0000));
  EXPECT_EQ(f.frame.SeriesAt(1)->color(), ui::Color::fromTColor(0x800000));
  EXPECT_GT(f.frame.SeriesAt(1)->count(), 0);
}

TEST(TSampleOverlayChartFrame, ButtonsAndMenus) {
  Fixture f;
  std::vector<int> modes;
  std::vector<int> images;
  for (int k = 0; k < 4; ++k) {
    modes.push_back(f.frame.SetDisplayMode(-1));
    images.push_back(f.frame.SetModeImage());
    f.frame.tbSetModeClick();
  }
  EXPECT_EQ(modes, (std::vector<int>{0, 1, 2, 0}));
  EXPECT_EQ(images, (std::vector<int>{7, 8, 9, 7}));
  f.frame.GelImage1->trigger();
  EXPECT_EQ(f.frame.SetDisplayMode(-1), 2);
  // The dye menu: one radio entry per dye, the shown one checked; the button steps through.
  ASSERT_EQ(f.frame.popShowColor->actions().size(), 3);
  EXPECT_EQ(f.frame.popShowColor->actions()[1]->text(), "Green");
  std::vector<int> dyes;
  for (int k = 0; k < 4; ++k) {
    dyes.push_back(f.frame.GetShownDye());
    f.frame.tbShowDyeClick();
  }
  EXPECT_EQ(dyes, (std::vector<int>{0, 1, 2, 0}));
  EXPECT_EQ(f.frame.ShowDyeImage(), 1);
  EXPECT_TRUE(f.frame.popShowColor->actions()[1]->isChecked());
  f.frame.popShowColor->actions()[2]->trigger();
  EXPECT_EQ(f.frame.GetShownDye(), 2);
  // A smaller dye count brings the shown dye back to 0.
  f.frame.SetDyeCount(2);
  EXPECT_EQ(f.frame.GetShownDye(), 0);
}

TEST(TSampleOverlayChartFrame, ClickingATraceHighlightsItAndNamesTheSample) {
  Fixture f;
  f.AddAll();
  std::vector<ClSample*> clicked;
  f.frame.OnSampleClickContext = &clicked;
  f.frame.OnSampleClick = [](void* ctx, ClSample* s) { static_cast<std::vector<ClSample*>*>(ctx)->push_back(s); };
  f.frame.ChartClickSeries(*f.frame.SeriesAt(1));
  f.frame.ChartClickSeries(*f.frame.SeriesAt(2));
  EXPECT_EQ(clicked, (std::vector<ClSample*>{f.S(1), f.S(2)}));
  EXPECT_EQ(f.frame.HighlightedSeries(), f.frame.SeriesAt(2));
  EXPECT_EQ(f.frame.SeriesAt(2)->penWidth(), 2);
  EXPECT_LE(f.frame.SeriesAt(1)->penWidth(), 1);
  // Removing the highlighted trace forgets it.
  f.frame.RemoveSample(f.S(2), true);
  EXPECT_EQ(f.frame.HighlightedSeries(), nullptr);
}

TEST(TSampleOverlayChartFrame, MouseLabelAndMarkedPoint) {
  Fixture f;
  f.AddAll();
  f.frame.Chart.bottomAxis().setRange(100, 200);
  f.frame.Chart.leftAxis().setRange(0, 3000);
  const ui::PlotGeometry& g2 = f.frame.Chart.geometry();
  const int x = g2.plot.left + g2.plot.width() / 2;
  const int y = g2.plot.bottom - g2.plot.height() / 2;
  f.frame.ChartMouseMove({ui::PointerKind::Move, ui::MouseButton::None, 0, x, y});
  EXPECT_EQ(f.frame.lbMousePos->text().toStdString(), OverlayMouseLabel(g2, 0, x, y));
  EXPECT_FALSE(f.frame.lbMousePos->text().isEmpty());
  f.frame.SetDisplayMode(2);
  f.frame.ChartMouseMove({ui::PointerKind::Move, ui::MouseButton::None, 0, x, y});
  EXPECT_EQ(f.frame.lbMousePos->text(), "");
  f.frame.SetDisplayMode(0);
  f.frame.Chart.bottomAxis().setRange(100, 200);
  f.frame.ChartMouseMove({ui::PointerKind::Move, ui::MouseButton::None, 0, g2.plot.left - 5, y});
  EXPECT_EQ(f.frame.lbMousePos->text(), "");
  f.frame.ChartMouseDown({ui::PointerKind::Press, ui::MouseButton::Left, 0, 50, 60});
  EXPECT_TRUE(f.frame.IsNearMarkedPoint(52, 58));
  EXPECT_FALSE(f.frame.IsNearMarkedPoint(53, 60));
  f.frame.ChartMouseUp({ui::PointerKind::Release, ui::MouseButton::Left, 0, 50, 60});
  EXPECT_FALSE(f.frame.IsNearMarkedPoint(50, 60));
}

TEST(TSampleOverlayChartFrame, TheGelShowsTheFramesOwnStage) {
  // Raw frame: dye 0 reaches 1000 in the raw stage and 100 in the allele stage.
  for (int kind : {0, 2}) {
    SCOPED_TRACE(kind);
    Fixture f(10);
    f.frame.SetDataKind(kind);
    f.AddAll();
    f.frame.SetDisplayMode(2);
    f.frame.trkGrayScale->setValue(100);
    f.frame.Chart.prepare();
    const ui::RgbImage& gel = f.frame.LastGel();
    ASSERT_FALSE(gel.isNull());
    // The intensity range is the stage's too: raw 0..1000, allele 0..500 (dye 1), where dye 0
    // ends at 100.
    const int expected = kind == 0 ? 255 : int(255 * 100.0 / 500 + 0.5);
    EXPECT_NEAR(int(gel.at(gel.w - 1, 2) & 0xFF), expected, 2);
  }
  // In the trace modes nothing is drawn before the series.
  Fixture f;
  f.AddAll();
  f.frame.Chart.prepare();
  EXPECT_TRUE(f.frame.LastGel().isNull());
}

}  // namespace
