// AllelePeakListRowsTest.cpp: the peak list's rows (order, numbering, colours), the widths of
// hidden columns and the copied table text.
#include <gtest/gtest.h>

#include "AlleleSceneFixture.h"
#include "alleles/headless/AllelePeakListRows.h"

using namespace alleletest;

TEST(AllelePeakListRows, ShownDyesNumberedFromOneEach) {
  Scene s;
  St_AllelePeak* a = s.Peak(0, 101.0f, "8");
  St_AllelePeak* b = s.Peak(0, 105.0f, "9");
  St_AllelePeak* c = s.Peak(2, 103.0f, "10");
  St_AllelePeak* d = s.Peak(2, 107.0f, "11");
  // This peak's dye is switched off below. It must neither be listed nor use up a number.
  s.Peak(3, 104.0f, "12");
  const bool shown[5] = {true, true, true, false, true};
  const auto rows = BuildAllelePeakListRows(s.sample.AlleleData.ShownPeaks, s.sample.AlleleData.AllelePeaks.GetVector(), shown,
                                            5, "comment");
  ASSERT_EQ(rows.size(), 4u);
  const St_AllelePeak* order[] = {a, b, c, d};
  const char* captions[] = {"1", "2", "1", "2"};
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rows[i].Peak, order[i]);
    EXPECT_EQ(rows[i].Caption, captions[i]);
    EXPECT_EQ(rows[i].Texts.size(), 17u);
    // The comment is a single text given for the whole sample, and it is repeated on each row.
    EXPECT_EQ(rows[i].Texts[ColSampleComments], "comment");
  }
  // The index counts from 0 in the peak table, where c was the third peak added.
  EXPECT_EQ(rows[2].TableIndex, 2);
}

// Only the dye and the quality columns have colours of their own, and the others are black.
// Deletion overrides all of it with grey, so a deleted blue peak that passes shows neither blue
// nor green.
TEST(AllelePeakListRows, ColoursByDyeQualityAndDeletion) {
  struct Row {
    const char* name;
    int dye, quality;
    bool deleted;
    uint32_t dyeColor, qualityColor, other;
  } rows[] = {
      {"blue pass", 0, PeakPass, false, 0xFF0000, 0x8000, 0},
      {"yellow drawn black, check", 2, PeakCheck, false, 0, 0x2294DF, 0},
      {"orange undetermined", 4, PeakUndetermined, false, 0x80FF, 0xFF, 0},
      {"red non-real", 3, PeakNonRealPeak, false, 0xFF, 0xFF, 0},
      {"unknown quality: black", 1, PeakUnknown, false, 0x8000, 0, 0},
      {"deleted: grey everywhere", 0, PeakPass, true, 0x808080, 0x808080, 0x808080},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Scene s;
    St_AllelePeak* p = s.Peak(row.dye, 110.0f, "7", 100, row.quality);
    p->Deleted = row.deleted;
    // The row starts with nothing but its peak; texts and colours are derived from that.
    St_AllelePeakListRow r;
    r.Peak = p;
    FillAllelePeakListRow(r, "");
    ASSERT_EQ(r.Colors.size(), 17u);
    EXPECT_EQ(r.Colors[ColDye], row.dyeColor);
    EXPECT_EQ(r.Colors[ColQuality], row.qualityColor);
    // Three columns stand in for the rest, which share one colour.
    for (int k : {int(ColSize), int(ColAllele), int(ColQualityReasons)}) EXPECT_EQ(r.Colors[size_t(k)], row.other) << k;
  }
}

TEST(AllelePeakListRows, HiddenColumnsKeepTheirPlaceWithWidthZero) {
  // The column switches changed below are shared by all tests, so they are touched only under this
  // guard.
  ConfigGuard config;
  std::vector<std::string> titles;
  std::vector<int> widths;
  GetDefaultPeakTableColumns(titles, widths);
  PeakColumnVisible[ColArea] = false;
  PeakColumnVisible[ColSize] = true;
  EXPECT_EQ(PeakListColumnWidth(ColArea), 0);
  EXPECT_EQ(PeakListColumnWidth(ColSize), 46);
  // The valid columns are 0 to 16. An index past the end answers 0 and does not read outside the
  // table.
  EXPECT_EQ(PeakListColumnWidth(17), 0);
}

TEST(AllelePeakListRows, CopyTextHasNoHeaderAndEndsLinesWithLineFeeds) {
  // Each row has the number and 17 data columns, 18 cells in all. They need 17 tabs, so the two
  // lines hold 34 and no tab follows the last cell.
  std::vector<std::vector<std::string>> rows(2, std::vector<std::string>(18, "x"));
  rows[1][0] = "2";
  const std::string text = PeakListCopyText(rows);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\t'), 34) << "17 per line";
  EXPECT_EQ(text.find('\r'), std::string::npos);
  EXPECT_EQ(text.back(), '\n');
  // The second line starts straight after the first line feed, with its number.
  EXPECT_EQ(text.substr(text.find('\n') + 1, 2), "2\t");
}
