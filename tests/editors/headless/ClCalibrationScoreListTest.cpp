// ClCalibrationScoreListTest.cpp: score list columns and rows, its sorting, and the statistics of
// the sizes measured at the disabled sizes, on hand-made samples.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editors/headless/ClCalibrationScoreList.h"
#include "model/ClSample.h"
#include "panels/ClSizeStandard.h"

namespace {

// Samples on one size standard whose sizes 139 and 250 bp are disabled; each sample gets the
// peaks found there (a negative size: none).
struct Plate {
  // The samples point to this standard. It is declared first so that it is destroyed after them.
  ClSizeStandard standard;
  // Samples are held by pointer so that their addresses stay the same while the vector grows.
  std::vector<std::unique_ptr<ClSample>> owned;
  // Owns the peaks, since the samples' peak maps hold plain pointers to them.
  std::vector<std::unique_ptr<St_AllelePeak>> peaks;
  std::vector<ClSample*> samples;

  Plate() {
    standard.name = "GS500";
    standard.sizes = {75, 100, 139, 150, 250, 300};
    standard.flags = {1, 1, 0, 1, 0, 1};
    // The list of disabled sizes is derived from the flags, so a test that changes the flags has
    // to call this again.
    standard.CollectUnflaggedIndices();
  }
  // The found sizes are given in the order of the disabled sizes, first 139 and then 250. A
  // shorter list leaves the later sizes without an entry, and a failed sample is marked through
  // the Disabled field of its sizing state.
  ClSample* Add(const std::string& file, int score, std::vector<float> found, bool failed = false) {
    auto s = std::make_unique<ClSample>();
    s->FilePath = "C:\\runs\\" + file;
    s->SizeStandard = &standard;
    s->SizingState.Quality = static_cast<int16_t>(score);
    s->SizingState.Disabled = failed ? 1 : 0;
    for (float size : found) {
      St_AllelePeak* peak = nullptr;
      if (size >= 0) {
        peaks.push_back(std::make_unique<St_AllelePeak>());
        peak = peaks.back().get();
        peak->Size = size;
      }
      // A missing peak is added as a null pointer so that the next size keeps its place in the
      // map.
      s->AlleleData.SizeStandardPeakMap.push_back(peak);
    }
    // The plain pointer has to be taken before the move, which leaves s empty.
    samples.push_back(s.get());
    owned.push_back(std::move(s));
    return samples.back();
  }
  ~Plate() {
    // Members are destroyed in reverse order, so the peaks go before the samples. Clearing the
    // maps first leaves no sample with pointers to deleted peaks.
    for (auto& s : owned) s->AlleleData.SizeStandardPeakMap.clear();
  }
};

TEST(CalibrationScoreList, ColumnsRowsAndWidth) {
  Plate plate;
  plate.Add("A01.fsa", 91, {139.02f, 250.1f});
  plate.Add("B01.fsa", 88, {139.1f});  // shorter list: the 250 bp cell stays empty
  const St_ScoreList list = BuildScoreList(plate.samples);
  // Three fixed columns and one for each of the two disabled sizes.
  ASSERT_EQ(list.columns.size(), 5u);
  const char* captions[] = {"No.", "Sample Name", "Score", "139.0 bps", "250.0 bps"};
  const int widths[] = {30, 130, 40, 58, 58};
  for (size_t c = 0; c < 5; ++c) {
    EXPECT_EQ(list.columns[c].caption, captions[c]);
    EXPECT_EQ(list.columns[c].width, widths[c]);
  }
  EXPECT_EQ(list.width, 5 + 30 + 130 + 40 + 58 + 58);
  ASSERT_EQ(list.rows.size(), 2u);
  EXPECT_EQ(list.rows[0].caption, "1");
  EXPECT_EQ(list.rows[0].data, 0);
  EXPECT_EQ(list.rows[0].subItems, (std::vector<std::string>{"A01.fsa", "91", "139.0", "250.1"}));
  EXPECT_EQ(list.rows[1].subItems, (std::vector<std::string>{"B01.fsa", "88", "139.1"}));
  // Column 4 would be the fourth sub item, which this row does not have; asking for it gives empty
  // text.
  EXPECT_EQ(list.rows[1].Text(4), "");
  EXPECT_TRUE(list.showStatistics);
}

TEST(CalibrationScoreList, WithoutDisabledSizesOnlyTheFixedColumns) {
  Plate plate;
  plate.standard.flags = {1, 1, 1, 1, 1, 1};
  plate.standard.CollectUnflaggedIndices();
  plate.Add("A01.fsa", 91, {});
  const St_ScoreList list = BuildScoreList(plate.samples);
  EXPECT_EQ(list.columns.size(), 3u);
  // The fixed columns and the extra 5: 5 + 30 + 130 + 40 = 205.
  EXPECT_EQ(list.width, 205);
  EXPECT_FALSE(list.showStatistics);
  Plate none;
  auto lone = std::make_unique<ClSample>();
  // A sample that was given no size standard must not bring up the statistics.
  EXPECT_FALSE(BuildScoreList({lone.get()}).showStatistics);
  EXPECT_TRUE(BuildScoreList({}).rows.empty());
}

TEST(CalibrationScoreList, DisabledSizeStatistics) {
  struct Sample {
    std::vector<float> found;
    bool failed;
  };
  struct Row {
    const char* name;
    std::vector<Sample> samples;
    const char *mean, *dev, *spread;  // the 139 bp column of the grid
  };
  // For 139.02 and 139.10 the mean is 139.06 and each value is 0.04 away. The squares add up to
  // 0.0032, divided by n - 1 = 1, and the root is 0.057, shown as 5.7e-02. The spread of 0.08
  // rounds to 0.1. A single value has no deviation, and failed samples count for nothing, so if
  // all have failed the cells show zeros.
  const Row rows[] = {
      {"one enabled sample", {{{139.4f}, false}}, "139.4", "0.0e+00", "0.0"},
      {"all samples failed", {{{139.4f}, true}, {{139.9f}, true}}, "0.0", "0.0e+00", "0.0"},
      {"139.02 and 139.10: the deviation, not the variance", {{{139.02f}, false}, {{139.10f}, false}}, "139.1",
       "5.7e-02", "0.1"},
      {"a failed sample stays out", {{{139.02f}, false}, {{139.10f}, false}, {{150.0f}, true}}, "139.1", "5.7e-02",
       "0.1"},
      {"short lists and missing peaks give nothing", {{{}, false}, {{-1}, false}, {{139.5f}, false}}, "139.5",
       "0.0e+00", "0.0"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Plate plate;
    for (size_t i = 0; i < r.samples.size(); ++i)
      plate.Add("S" + std::to_string(i) + ".fsa", 90, r.samples[i].found, r.samples[i].failed);
    const St_ScoreList list = BuildScoreList(plate.samples);
    // Four rows, each with a label and one cell for each of the two disabled sizes.
    ASSERT_EQ(list.statisticCells.size(), 4u);
    ASSERT_EQ(list.statisticCells[0].size(), 3u);
    EXPECT_EQ(list.statisticCells[0][0], "DISABLED SIZE");
    EXPECT_EQ(list.statisticCells[1][0], "STD AVG");
    EXPECT_EQ(list.statisticCells[2][0], "STD DEV");
    EXPECT_EQ(list.statisticCells[3][0], "STD MAX-MIN");
    EXPECT_EQ(list.statisticCells[0][1], "139.0 bps");
    EXPECT_EQ(list.statisticCells[1][1], r.mean);
    EXPECT_EQ(list.statisticCells[2][1], r.dev);
    EXPECT_EQ(list.statisticCells[3][1], r.spread);
    // No sample has a 250 bp peak: mean 0, spread 0 although max 0 < min 10000.
    EXPECT_EQ(list.statisticCells[1][2], "0.0");
    EXPECT_EQ(list.statisticCells[3][2], "0.0");
  }
}

TEST(CalibrationScoreList, StatisticsVectorsKeepTheVariance) {
  Plate plate;
  plate.Add("A.fsa", 90, {139.02f});
  plate.Add("B.fsa", 90, {139.10f});
  std::vector<float> mean, variance, maximum, minimum;
  ComputeDisabledSizeStatistics(plate.samples, mean, variance, maximum, minimum);
  ASSERT_EQ(mean.size(), 2u);
  EXPECT_NEAR(mean[0], 139.06f, 1e-3);
  // The vector keeps the squared value 0.0032; the root is taken only for the grid.
  EXPECT_NEAR(variance[0], 0.0032f, 1e-4);
  EXPECT_FLOAT_EQ(maximum[0], 139.10f);
  EXPECT_FLOAT_EQ(minimum[0], 139.02f);
  // With no peak at 250 bp the starting values remain, a maximum of 0 below a minimum of 10000.
  // Code that reads these vectors has to expect that before subtracting.
  EXPECT_FLOAT_EQ(maximum[1], 0.0f);
  EXPECT_FLOAT_EQ(minimum[1], 10000.0f);
}

// Reads the sample names in row order, so that a sort can be checked as a list of names.
std::vector<std::string> Names(const std::vector<St_ScoreRow>& rows) {
  std::vector<std::string> names;
  for (const St_ScoreRow& r : rows) names.push_back(r.Text(1));
  return names;
}

TEST(CalibrationScoreList, SortingByHeaderClicks) {
  Plate plate;
  plate.Add("B.fsa", 85, {139.3f});
  plate.Add("A.fsa", 100, {139.1f});
  plate.Add("C.fsa", 9, {139.2f});
  St_ScoreList list = BuildScoreList(plate.samples);
  const int columns = static_cast<int>(list.columns.size());
  // Remembers the direction between calls, so the results below depend on the order of the clicks.
  ClScoreListSort sort;
  // The opening sort: by score, highest first (a text sort would put "9" first).
  sort.SortScoreList(list.rows, 2, columns);
  EXPECT_EQ(Names(list.rows), (std::vector<std::string>{"A.fsa", "B.fsa", "C.fsa"}));
  EXPECT_EQ(list.rows[0].caption, "1");
  // The number shown is counted anew after a sort, while data keeps the sample's index in the
  // input: A.fsa was added second, so it stays 1.
  EXPECT_EQ(list.rows[0].data, 1);
  struct Click {
    const char* name;
    int column;
    std::vector<std::string> order;
  };
  // Each click starts from the order and direction the one before it left. The size column gives
  // 139.1, 139.2, 139.3 in ascending order, so A, C, B. The Score click after it gives 9, 85, 100,
  // and the next one turns that round.
  const Click clicks[] = {
      {"No. changes nothing", 0, {"A.fsa", "B.fsa", "C.fsa"}},
      {"Sample Name first: descending", 1, {"C.fsa", "B.fsa", "A.fsa"}},
      {"Sample Name again: ascending", 1, {"A.fsa", "B.fsa", "C.fsa"}},
      {"a size column keeps the direction", 3, {"A.fsa", "C.fsa", "B.fsa"}},
      {"Score reverses against it", 2, {"C.fsa", "B.fsa", "A.fsa"}},
      {"Score again", 2, {"A.fsa", "B.fsa", "C.fsa"}},
  };
  for (const Click& c : clicks) {
    SCOPED_TRACE(c.name);
    sort.ColumnClick(list.rows, c.column, columns);
    EXPECT_EQ(Names(list.rows), c.order);
    for (size_t i = 0; i < list.rows.size(); ++i) EXPECT_EQ(list.rows[i].caption, std::to_string(i + 1));
  }
  // Column 7 is beyond the five columns, so the rows compare as equal.
  EXPECT_EQ(lvScoreCompare(list.rows[0], list.rows[1], 7, true, columns), 0);
}

TEST(CalibrationScoreList, TheNameColumnOpensAsWideAsItsLongestNameWithinThePanelsRoom) {
  // 6 pixels a character; 8 of padding. Without disabled sizes the other columns take 75.
  const auto measure = [](const std::string& text) { return 6.0 * double(text.size()); };
  struct Case {
    const char* name;
    std::string file;
    int maxPanel;
    int column;
  };
  const std::string longName = "artifact_pullup_offscale_D3_D21_vWA_B08_UT57312.fsa";  // 51
  // The long name needs 51 x 6 + 8 = 314, which fits in 600 - 75 = 525. A panel of 300 leaves 225
  // and cuts the column to that. A panel of 150 leaves only 75, and the designed 130 wins over the
  // limit.
  const Case cases[] = {
      {"short names keep the designed width", "A01.fsa", 600, 130},
      {"the longest name and its padding", longName, 600, 51 * 6 + 8},
      {"at most what the panel's room leaves", longName, 300, 300 - 75},
      {"a room smaller than the design keeps the design", longName, 150, 130},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Plate plate;
    plate.standard.flags = {1, 1, 1, 1, 1, 1};
    plate.standard.CollectUnflaggedIndices();
    plate.Add("B01.fsa", 91, {});
    plate.Add(k.file, 88, {});
    St_ScoreList list = BuildScoreList(plate.samples);
    EXPECT_EQ(FitScoreColumns(list, measure, 8, k.maxPanel), k.column);
    EXPECT_EQ(list.columns[1].width, k.column);
    // The total has to follow the new name column; the 75 are 5 + 30 + 40.
    EXPECT_EQ(list.width, 75 + k.column);
  }
}

TEST(CalibrationScoreList, ADisabledSizeColumnHoldsItsCaption) {
  // "139.0 bps" is 54 pixels at 6 a character: with 8 of padding 62, wider than the 58 given.
  const auto measure = [](const std::string& text) { return 6.0 * double(text.size()); };
  Plate plate;
  plate.Add("A01.fsa", 91, {139.02f, 250.1f});
  St_ScoreList list = BuildScoreList(plate.samples);
  const int before = list.width;
  // The panel limit of 2000 is far from being reached, so only the captions and names decide the
  // widths.
  FitScoreColumns(list, measure, 8, 2000);
  ASSERT_EQ(list.columns.size(), 5u);
  EXPECT_EQ(list.columns[3].width, 62);
  EXPECT_EQ(list.columns[4].width, 62);
  EXPECT_EQ(list.columns[0].width, 30) << "\"No.\" keeps its designed width";
  // Each size column grows from 58 to 62. The name needs only 7 x 6 + 8 = 50, so its column stays
  // at 130 and adds nothing.
  EXPECT_EQ(list.width, before + 2 * 4);
}

}  // namespace
