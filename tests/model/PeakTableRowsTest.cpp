// PeakTableRowsTest.cpp: column set and cell texts of the peak table.
#include "model/PeakTableRows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/ClFragConfig.h"

namespace {

// Checks the peak table's column defaults and the text its cells show, calling the table functions
// directly on hand-filled St_AllelePeak records. The Col constants index titles, widths and row
// cells alike, so all three are expected to hold 17 entries. Two globals are involved:
// GetDefaultPeakTableColumns resets the shared PeakColumnWidths, and CellTexts sets
// FragConfig.DecimalPrecision and puts it back at its end. The last test covers the sample
// comment, which belongs to the sample and so must outlive a refill of one peak's row.
TEST(PeakTableColumns, DefaultsFillTitlesWidthsAndTheSharedTable) {
  std::vector<std::string> titles = {"stale"};
  std::vector<int> widths;
  // A wrong width planted here and the stale title above show that the call overwrites old
  // contents instead of appending to them or filling just the two vectors.
  PeakColumnWidths[ColSize] = 999;
  GetDefaultPeakTableColumns(titles, widths);
  ASSERT_EQ(titles.size(), 17u);
  ASSERT_EQ(widths.size(), 17u);
  EXPECT_EQ(titles[ColDye], "Dye");
  EXPECT_EQ(titles[ColHeightRatio], "Ht_Ratio");
  EXPECT_EQ(titles[ColQualityReasons], "Quality Reasons");
  EXPECT_EQ(widths[ColSize], 46);
  EXPECT_EQ(widths[ColMarker], 72);
  EXPECT_EQ(widths[ColSampleComments], 120);
  EXPECT_EQ(PeakColumnWidths[ColSize], 46);
}

TEST(PeakTableRows, CellTexts) {
  const int savedDecimals = FragConfig.DecimalPrecision;
  // Fixed at two decimals so the expected size text does not depend on the configuration: 123.456
  // becomes "123.46".
  FragConfig.DecimalPrecision = 2;
  St_AllelePeak reference;
  reference.Height = 2000;
  // With the row peak's height 1000 and area 300, the height ratio is 1000 / 2000 = "0.50", while
  // an area of 0 leaves nothing to divide by and the cell must stay empty.
  reference.Area = 0;

  struct Row {
    const char* name;
    // A std::function and not a plain function pointer, because two rows capture the reference
    // peak.
    std::function<void(St_AllelePeak&)> setup;
    int column;
    const char* text;
  };
  const Row rows[] = {
      {"dye name", [](St_AllelePeak& p) { p.Dye = 3; }, ColDye, "Red"},
      {"foreign dye index", [](St_AllelePeak& p) { p.Dye = 9; }, ColDye, ""},
      {"size with display decimals", [](St_AllelePeak& p) { p.Size = 123.456f; }, ColSize,
       "123.46"},
      {"own reference peak", [](St_AllelePeak& p) { p.RefPeak = &p; }, ColHeightRatio, "1.00"},
      {"own reference area", [](St_AllelePeak& p) { p.RefPeak = &p; }, ColAreaRatio, "1.00"},
      {"height ratio", [&](St_AllelePeak& p) { p.RefPeak = &reference; }, ColHeightRatio,
       "0.50"},
      {"reference area 0", [&](St_AllelePeak& p) { p.RefPeak = &reference; }, ColAreaRatio, ""},
      {"no reference peak", [](St_AllelePeak&) {}, ColHeightRatio, ""},
      {"difference unsigned", [](St_AllelePeak& p) { p.Difference = -1.5f; }, ColDifference,
       "1.5"},
      {"score one decimal, half up", [](St_AllelePeak& p) { p.Score = 7.25f; }, ColScore, "7.3"},
      {"start in bp", [](St_AllelePeak& p) { p.Start = 1234; }, ColStart, "123.4"},
      {"end in bp", [](St_AllelePeak& p) { p.End = 1250; }, ColEnd, "125.0"},
      {"allele part of a split comment",
       [](St_AllelePeak& p) { std::strcpy(p.Comment, "abcL&Qdef"); }, ColAlleleComments, "abc"},
      {"marker part of a split comment",
       [](St_AllelePeak& p) { std::strcpy(p.Comment, "abcL&Qdef"); }, ColMarkerComments, "def"},
      {"comment without separator",
       [](St_AllelePeak& p) { std::strcpy(p.Comment, "[<Edited>]abc"); }, ColAlleleComments,
       "[<Edited>]abc"},
      {"no marker part without separator",
       [](St_AllelePeak& p) { std::strcpy(p.Comment, "abc"); }, ColMarkerComments, ""},
      {"reasons with low score",
       [](St_AllelePeak& p) {
         p.QualityReasons = {ReasonOffLadder, ReasonBinConflict};
         // The low score adds "LS" after the listed reasons although no reason in the list stands
         // for it.
         p.Score = 2.0f;
       },
       ColQualityReasons, "OL, BC, LS"},
      {"no reasons", [](St_AllelePeak& p) { p.Score = 9.0f; }, ColQualityReasons, ""},
      {"a close pull-up call names its source and ratio",
       [](St_AllelePeak& p) {
         // A score of 9 adds no "LS", as the row above shows, so the text comes from the two
         // listed reasons alone.
         p.Score = 9.0f;
         p.QualityReasons = {ReasonOffLadder, ReasonPossiblePullup};
         p.PullUpSource = 2;
         p.PullUpRatio = 0.314f;
       },
       ColQualityReasons, "OL, possible pull-up from Yellow, 0.31 of its height"},
      {"a close pull-up call read without its record",
       [](St_AllelePeak& p) {
         // PullUpSource and PullUpRatio keep their defaults here, so the text must do without a
         // dye name and a ratio.
         p.Score = 9.0f;
         p.QualityReasons = {ReasonPossiblePullup};
       },
       ColQualityReasons, "possible pull-up"},
      {"quality name", [](St_AllelePeak& p) { p.Confirmed = true; }, ColQuality, "Pass"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A new peak for each row keeps one setup from leaking into the next; height and area are set
    // first so the ratio rows have a numerator.
    St_AllelePeak peak;
    peak.Height = 1000;
    peak.Area = 300;
    row.setup(peak);
    PeakTableRow cells;
    FillPeakTableRow(&peak, cells);
    // Stops before the indexing below if the fill did not bring the empty row to its full width.
    ASSERT_EQ(cells.size(), 17u);
    EXPECT_EQ(cells[row.column], row.text);
  }
  FragConfig.DecimalPrecision = savedDecimals;
}

TEST(PeakTableRows, RowsCarryTheSampleCommentAndKeepIt) {
  St_AllelePeak a, b;
  a.Height = 10;
  b.Height = 20;
  // Five rows for two peaks: the fill has to shrink the vector to the peak count, which it also
  // returns.
  std::vector<PeakTableRow> rows(5);
  EXPECT_EQ(FillPeakTableRows({&a, &b}, rows, "plate 3"), 2);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1][ColHeight], "20");
  EXPECT_EQ(rows[0][ColSampleComments], "plate 3");
  // Refilling one row leaves its sample comment.
  FillPeakTableRow(&a, rows[0]);
  EXPECT_EQ(rows[0][ColSampleComments], "plate 3");
  // Three cells stand for a row that was not filled yet: setting the comment must not grow it.
  PeakTableRow shortRow(3);
  SetPeakRowSampleComment(&a, shortRow, "x");
  EXPECT_EQ(shortRow.size(), 3u);
}

}  // namespace
