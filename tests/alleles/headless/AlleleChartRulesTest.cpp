// AlleleChartRulesTest.cpp: the allele chart's binding, title, split and range rules, its peak
// classes and counts, and the marker scaling.
#include <gtest/gtest.h>

#include "AlleleSceneFixture.h"
#include "alleles/headless/AlleleChartRules.h"
#include "alleles/headless/MarkerScaling.h"
#include "ui/core/chart/chart_series.h"

using namespace alleletest;

// The first five characters decide, with case taken into account, so any suffix is allowed and the
// four characters of "CF-U" are too few. Only the marker in dye 1 is switched off; the one in dye
// 0 stays enabled in each row.
TEST(AlleleChartRules, CfPanelsLoseTheirSecondDyeMarkers) {
  struct Row {
    const char* name;
    const char* panel;
    bool disabled;
  } rows[] = {
      {"CF-US with more characters", "CF-US_v2", true},
      {"CF-EU exactly", "CF-EU", true},
      {"lower case changes nothing", "cf-us_v2", false},
      {"shorter than five characters", "CF-U", false},
      {"another panel", "Identifiler", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ClPanel panel;
    panel.PanelName = row.panel;
    ClLocus* blue = panel.Loci.Add(new ClLocus("A", 0, 1));
    ClLocus* green = panel.Loci.Add(new ClLocus("B", 1, 1));
    DisableCfSecondDyeMarkers(&panel);
    EXPECT_EQ(green->Enabled, row.disabled ? 0 : 1);
    EXPECT_EQ(blue->Enabled, 1);
  }
  // Without a panel the call has to return quietly; there is no result to compare.
  DisableCfSecondDyeMarkers(nullptr);
}

// Being the ladder comes before the score: a ladder with score 0 gets the ladder title, not the
// failed one. The name is the file path without its folder.
TEST(AlleleChartRules, TitleNamesTheLadderAndFailedSizing) {
  struct Row {
    const char* name;
    bool ladder;
    int16_t score;
    std::string text;
    uint32_t color;
  } rows[] = {
      {"ladder, score 0", true, 0, "run.fsa -- Allelic Ladder", 0xFF0000},
      {"ladder, scored", true, 95, "run.fsa -- Allelic Ladder", 0xFF0000},
      {"sample, score 0", false, 0, "run.fsa -- Call Size Failed", 0xFF},
      {"sample, scored", false, 95, "run.fsa", 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ClSample sample;
    sample.FilePath = "/data/run.fsa";
    sample.SizingState.Quality = row.score;
    // A sample is taken for the ladder when its ladder pointer leads to itself.
    if (row.ladder) sample.LadderSample = &sample;
    const St_SampleTitle t = AlleleSampleTitle(sample);
    EXPECT_EQ(t.Text, row.text);
    EXPECT_EQ(t.Color, row.color);
  }
}

// Only mode 1 shares the height. The splitter's 2 pixels come off first and the half is rounded
// down: (101 - 2) / 2 = 49. In the list modes the chart gets 0, and a mode above 2 falls in with
// them.
TEST(AlleleChartRules, ViewModeSplitsTheHeight) {
  struct Row {
    const char* name;
    int mode, available, chart, splitter;
    bool splitterShown;
  } rows[] = {
      {"chart only", 0, 101, 101, 0, false},
      {"both: (101 - 2) / 2", 1, 101, 49, 2, true},
      {"list only", 2, 101, 0, 0, false},
      {"mode 5 acts as 2", 5, 101, 0, 0, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const St_ViewModeLayout l = AlleleViewModeLayout(row.mode, row.available);
    EXPECT_EQ(l.ChartHeight, row.chart);
    EXPECT_EQ(l.SplitterHeight, row.splitter);
    EXPECT_EQ(l.SplitterVisible, row.splitterShown);
  }
}

// The margin is 5 percent of the range but at least 5 bp: 5 percent of 40 is 2, so 5 is used, and
// 5 percent of 400 is 20. The ends are cut afterwards: 2 - 5 becomes 0, and 140 + 5 becomes 142.
TEST(AlleleChartRules, DataXRangeMargin) {
  struct Row {
    const char* name;
    float min, max, last;
    float outMin, outMax;
  } rows[] = {
      {"40 bp: 5 bp, not 2", 100, 140, 500, 95, 145},
      {"400 bp: 5 percent", 60, 460, 600, 40, 480},
      {"never below 0", 2, 42, 500, 0, 47},
      {"never past the last column", 100, 140, 142, 95, 142},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    float min = 0, max = 0;
    AlleleDataXRange(row.min, row.max, row.last, min, max);
    EXPECT_FLOAT_EQ(min, row.outMin);
    EXPECT_FLOAT_EQ(max, row.outMax);
  }
}

TEST(AlleleChartRules, YRangeFollowsTheCalledPeaks) {
  ui::Chart chart;
  ui::ChartSeries& series = chart.addSeries(ui::SeriesKind::FastLine, ui::AxisId::Top);
  // One point each 0.1 bp: k = 1500 is 150 bp with height 3000, k = 1200 is 120 bp with height
  // 800, the rest a base line of 10. Both tops lie in the view of 100 to 200.
  for (int k = 0; k <= 3000; ++k) series.add(k * 0.1, k == 1500 ? 3000 : (k == 1200 ? 800 : 10));
  Scene s;
  s.Peak(0, 120.0f, "12", 800);  // called
  s.Peak(0, 150.0f, "", 3000);   // not called
  bool shown[1] = {true};
  St_AlleleYInput in;
  in.Shown = {&series};
  in.AnyPoints = true;
  // The input keeps a bare pointer to the local array, so the array must outlive the calls;
  // DyeCount has to match its length.
  in.DyeShown = shown;
  in.DyeCount = 1;
  in.Peaks = &s.sample.AlleleData.ShownPeaks;
  in.XMin = 100;
  in.XMax = 200;
  in.PlotHeight = 200;
  int min = 0, max = 0;
  ASSERT_TRUE(AlleleDataYRange(in, min, max));
  // Points 10 .. 3000 give the bottom; the called 800 the top: span 790, extra 79.
  EXPECT_EQ(min, 10 - 790 / 8);
  EXPECT_EQ(max, int(800 + 1.5 * 79));

  s.sample.AlleleData.ShownPeaks[0]->SetMarkerName("");
  ASSERT_TRUE(AlleleDataYRange(in, min, max));
  // The input points at the table, so the changed peak counts at once. The span is now 3000 - 10 =
  // 2990, the extra 299 and the top 3000 + 448.5, cut to 3448.
  EXPECT_EQ(max, int(3000 + 1.5 * (2990 * 20 / 200))) << "no called peak in view: the trace decides";
  in.AnyPoints = false;
  EXPECT_FALSE(AlleleDataYRange(in, min, max));
}

TEST(AlleleChartRules, QualityClassesAndMatchingCounts) {
  // The second number of each row is the class with the flag true, the third with it false. Only
  // the undetermined and unknown codes depend on the flag.
  const int classes[][3] = {
      {PeakPass, -1, -1}, {PeakCheck, 0, 0}, {PeakUndetermined, 1, -1}, {PeakUnknown, 1, -1}, {PeakNonRealPeak, -2, -2}};
  for (const auto& c : classes) {
    EXPECT_EQ(PeakQualityClass(c[0], true), c[1]) << c[0];
    EXPECT_EQ(PeakQualityClass(c[0], false), c[2]) << c[0];
  }
  Scene s;
  auto add = [&](int quality, bool confirmed, const char* marker) {
    St_AllelePeak* p = s.Peak(0, 110.0f, "1", 100, quality);
    p->SetMarkerName(marker);
    p->Confirmed = confirmed;
  };
  add(PeakPass, false, "M");
  add(PeakCheck, true, "M");
  add(PeakNonRealPeak, false, "M");
  add(PeakNonRealPeak, true, "M");
  add(PeakPass, false, "N");
  St_AllelePeak probe;
  probe.SetMarkerName("M");
  const St_AllelePeakTable& table = s.sample.AlleleData.AllelePeaks;
  // The limit has to be exceeded, not just reached: three matches beat 2 but not 3. The three are
  // the passed peak and the two confirmed ones of marker M; the passed peak of marker N would make
  // it four and is left out.
  EXPECT_TRUE(CountMatchingPeaks(table, probe, PeakPass, 2)) << "passed or confirmed: 3";
  EXPECT_FALSE(CountMatchingPeaks(table, probe, PeakPass, 3));
  // The confirmed non-real peak counts as passed above, so only the unconfirmed one is left here.
  EXPECT_TRUE(CountMatchingPeaks(table, probe, PeakNonRealPeak, 0)) << "unconfirmed non-real: 1";
  EXPECT_FALSE(CountMatchingPeaks(table, probe, PeakNonRealPeak, 1));
  EXPECT_TRUE(CountMatchingPeaks(table, probe, PeakCheck, 0)) << "the stored code, confirmed or not";
}

// A marker's factor comes from the tallest peak of the dye, 4000, divided by its own peak, matched
// to the nearest allowed factor. The lists and the factors are indexed by the marker's place in
// the panel, so all five need an entry, also the one in the other dye.
TEST(MarkerScaling, WeakMarkersGetTheNearestFactor) {
  ClPanel panel;
  auto marker = [&](const char* name, int dye, float lower, float upper) {
    ClLocus* m = panel.Loci.Add(new ClLocus(name, dye, 1));
    St_Allele* b = m->AddNew();
    b->Size = (lower + upper) / 2;
    // One allele in the middle with half the width on both sides makes the marker span lower to
    // upper, for example 110 with 10 either way for 100 to 120. The boundaries have to be updated
    // after the bins are set.
    b->Left_Binning = b->Right_Binning = (upper - lower) / 2;
    m->UpdateBoundaries();
    return m;
  };
  marker("A", 0, 100, 120);
  marker("B", 0, 130, 150);
  marker("C", 0, 160, 180);
  marker("D", 0, 190, 200);
  marker("E", 1, 100, 200);
  // Full size from the start, since the lists below keep pointers into it and growth could move
  // the peaks.
  std::vector<St_AllelePeak> peaks(3);
  peaks[0].Height = 4000;
  peaks[1].Height = 1000;
  peaks[2].Height = 450;
  std::vector<std::vector<St_AllelePeak*>> lists = {{&peaks[0]}, {&peaks[1]}, {&peaks[2]}, {}, {}};
  std::vector<int> scales(5, 1);
  scales[4] = 7;  // another dye's factor stays
  const std::vector<St_MarkerRange> ranges = ComputeMarkerScales(&panel, lists, 0, 10000, 0, scales);
  // Ratio 4: 3 and 5 are equally near, the smaller wins; ratio 9 gives 8; no peaks keeps 1.
  EXPECT_EQ(scales, (std::vector<int>{1, 3, 8, 1, 7}));
  // Only the four markers of dye 0 get a range, and marker D is among them although it has no
  // peaks.
  ASSERT_EQ(ranges.size(), 4u);

  // The columns are tenths of a bp: index 1400 is 140 bp in marker B, 1950 is 195 bp in D, and 50
  // is 5 bp, ahead of them all.
  std::vector<float> row(2100, 0.5f);
  const std::vector<float> once = ScaledTrace(row.data(), int(row.size()), ranges, scales);
  const std::vector<int> again = scales;
  // This run starts from the factors of the first one, not from 1. The result must depend on the
  // peak heights alone, or repeated drawing would multiply the factors up.
  ComputeMarkerScales(&panel, lists, 0, 10000, 0, scales);
  EXPECT_EQ(scales, again);
  EXPECT_EQ(ScaledTrace(row.data(), int(row.size()), ranges, scales), once) << "twice in a row: the same series";
  EXPECT_FLOAT_EQ(once[1400], 3.0f) << "raised to 1.0, then x3";
  EXPECT_FLOAT_EQ(once[1950], 1.0f) << "no peaks: factor 1, still raised to 1.0";
  EXPECT_FLOAT_EQ(once[50], 0.5f) << "outside every marker: as it was";

  std::vector<int> untouched(5, 1);
  EXPECT_TRUE(ComputeMarkerScales(&panel, lists, 500, 500, 0, untouched).empty()) << "first >= last";
  // 900 is 90 bp, before the first marker begins at 100 bp. In both empty cases the factors handed
  // in stay as they were.
  EXPECT_TRUE(ComputeMarkerScales(&panel, lists, 0, 900, 0, untouched).empty()) << "ranges outside first .. last";
  EXPECT_EQ(untouched, std::vector<int>(5, 1));
}
