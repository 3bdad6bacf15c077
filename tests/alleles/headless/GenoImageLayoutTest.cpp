// GenoImageLayoutTest.cpp: the genotype image's rows, numbers, title, height, table drawing and
// the file path it may be saved under.
#include <gtest/gtest.h>

#include "AlleleSceneFixture.h"
#include "alleles/headless/GenoImageLayout.h"

using namespace alleletest;

TEST(GenoImageLayout, TableHoldsTheMarkersPassCheckAndNonRealPeaks) {
  ConfigGuard config;
  FragConfig.DecimalPrecision = 2;
  Scene s;
  ClLocus* m = s.Marker("M", 0, {110.0f});
  struct Row {
    const char* name;
    int quality;
    bool deleted;
    const char* marker;
    bool listed;
  } rows[] = {
      {"pass", PeakPass, false, "M", true},       {"check", PeakCheck, false, "M", true},
      {"undetermined", PeakUndetermined, false, "M", false}, {"unknown", PeakUnknown, false, "M", false},
      {"non-real", PeakNonRealPeak, false, "M", true}, {"deleted", PeakPass, true, "M", false},
      {"other marker", PeakPass, false, "m", false},
  };
  for (const Row& row : rows) {
    // The peaks share size, height and score and differ in name, quality, marker and the Deleted
    // mark, so those decide which are listed. The marker name is compared with its case: m is not
    // M.
    St_AllelePeak* p = s.Peak(0, 110.25f, row.name, 1234, row.quality);
    p->SetMarkerName(row.marker);
    p->Deleted = row.deleted;
    // Comes out as 8.3, with one decimal although DecimalPrecision is 2; the size does follow that
    // setting, as 110.25 shows.
    p->Score = 8.26f;
  }
  const auto listed = geno::CollectRows(s.sample, *m);
  std::vector<std::string> labels;
  for (const auto& r : listed) labels.push_back(r.Label);
  EXPECT_EQ(labels, (std::vector<std::string>{"pass", "check", "non-real"}));
  EXPECT_EQ(listed[0].Size, "110.25");
  EXPECT_EQ(listed[0].Height, "1234");
  EXPECT_EQ(listed[0].Score, "8.3");
}

// The value is first rounded to five significant digits and then written with the decimals asked
// for: 123.456 becomes 123.46, and three decimals make it 123.460. 123456 has more than five
// digits before the point and comes out in exponent form.
TEST(GenoImageLayout, NumbersAtFiveSignificantDigits) {
  struct Row {
    double value;
    int decimals;
    const char* text;
  } rows[] = {
      {123.456, 1, "123.5"}, {123.456, 3, "123.460"}, {12345.6, 1, "12346.0"}, {7.0, 0, "7"}, {123456.0, 0, "1.2346E+05"},
  };
  for (const Row& row : rows) EXPECT_EQ(geno::FormatValue(row.value, row.decimals), row.text) << row.value;
}

TEST(GenoImageLayout, TitleHeightAndTable) {
  Scene s;
  s.sample.SampleName = "S1";
  ClLocus* m = s.Marker("TH01", 0, {110.0f});
  EXPECT_EQ(geno::Title(s.sample, *m), "S1___TH01()") << "no Plate ID: empty parentheses";
  EXPECT_EQ(geno::ImageHeight(0), 365);
  // Three rows add 51 pixels, 17 each: a 15 pixel line and a gap of 2, the same step as in the
  // table below.
  EXPECT_EQ(geno::ImageHeight(3), 416);

  ui::FixedMetrics metrics;
  ui::DisplayList list;
  ui::DrawContext ctx{list, metrics};
  geno::DrawMarkerTable(ctx, {}, 338);
  EXPECT_TRUE(list.empty()) << "no rows: not even the titles";
  geno::DrawMarkerTable(ctx, {{"9.3", "180.0", "812", "9.1"}, {"10", "184.1", "790", "9.0"}}, 338);
  const auto texts = list.texts();
  // Four titles and two rows of four cells, drawn row by row, so texts[4] starts the first row and
  // texts[8] the second.
  ASSERT_EQ(texts.size(), 12u);
  EXPECT_EQ(texts[0].text, "Allele Label");
  EXPECT_EQ(texts[0].at.x, 8);
  EXPECT_EQ(texts[0].at.y, 338 + 4);
  EXPECT_EQ(texts[4].text, "9.3");
  EXPECT_EQ(texts[4].at.y, 338 + 4 + 15 + 2);
  // "Allele Label" is the widest of its column (72): the next column starts 8 + 72 + 20.
  EXPECT_EQ(texts[1].at.x, 100);
  EXPECT_EQ(texts[5].at.x, 100);
  EXPECT_EQ(texts[8].at.y, 338 + 4 + 15 + 2 + 15 + 2);
}

// Each character that a file name cannot hold turns into one underscore, and points stay: ../x
// becomes .._x, which no longer leads to another folder. S:1*? gives S_1__, then comes the joining
// underscore, so three stand in a row before M.
TEST(GenoImageLayout, BitmapPathStaysInsideTheFolder) {
  struct Row {
    const char* name;
    const char* sample;
    const char* marker;
    const char* path;
  } rows[] = {
      {"plain names", "S1", "D8S1179", "/g/S1_D8S1179.bmp"},
      {"a sample named ../x", "../x", "TH01", "/g/.._x_TH01.bmp"},
      {"separators in the marker", "S1", "a/b\\c", "/g/S1_a_b_c.bmp"},
      {"characters files cannot hold", "S:1*?", "M<>|\"", "/g/S_1___M____.bmp"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(geno::BitmapPath("/g", row.sample, row.marker), row.path);
  }
}
