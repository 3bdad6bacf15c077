// PeakFilterWorkbookTest.cpp: the six sheets of the peak-filter record, read back from the file.
#include <gtest/gtest.h>

#include <filesystem>

#include "model/ClSampleArray.h"
#include "model/PeakFilterWorkbook.h"
#include "panels/ClPanel.h"
#include "testsupport/TestSupport.h"
#include "testsupport/ZipEntry.h"

using testsupport::ReadZipEntry;

TEST(PeakFilterWorkbook, SixSheetsWithHeadersAndSampleBlocks) {
  ClPanel panel;
  for (const char* name : {"D8S1179", "D21S11"}) {
    ClLocus* l = panel.Loci.AddNew();
    std::snprintf(l->MarkerTitle, sizeof l->MarkerTitle, "%s", name);
  }
  ClSampleArray samples;
  ClSample* a = samples.AddNew();
  a->FilePath = "/p/A01.fsa";
  a->AlleleData.PullUpLists = {{1200, 3400}, {}, {5600}};
  a->AlleleData.PullUpSources = {{}, {}, {1}};  // dye 0's sources unknown
  a->AlleleData.FilteredPositions[FilterNPlusOne] = {{1501, 1542, 1583}, {2000}};
  ClSample* b = samples.AddNew();
  b->FilePath = "/p/B01.fsa";  // no lists at all: one row with its name

  testsupport::TempDir dir;
  std::string path = dir / "PeakFilterRecord.xlsx";
  testsupport::WriteText(path, "old");
  std::string error;
  ASSERT_TRUE(WritePeakFilterWorkbook(path, samples, panel, error)) << error;

  std::string workbook, strings, pullup, nplus1;
  ASSERT_TRUE(ReadZipEntry(path, "xl/workbook.xml", workbook));
  size_t at = 0;
  for (const char* sheet : {"Pull-up", "N+1", "Neighbor Peak", "Series Peak", "High-Low Peak", "Diploid"}) {
    SCOPED_TRACE(sheet);
    size_t found = workbook.find(std::string("name=\"") + sheet + "\"", at);
    ASSERT_NE(found, std::string::npos);  // present, and in this order
    at = found;
  }
  ASSERT_TRUE(ReadZipEntry(path, "xl/sharedStrings.xml", strings));
  for (const char* text : {"Blue", "Green", "Yellow", "Red", "orange", "D8S1179", "D21S11", "A01.fsa", "B01.fsa"})
    EXPECT_NE(strings.find(std::string(">") + text + "<"), std::string::npos) << text;

  ASSERT_TRUE(ReadZipEntry(path, "xl/worksheets/sheet1.xml", pullup));
  // Pull-up: A01 at row 2 with its lists running down from B2, D2; B01 then starts at row 4.
  EXPECT_NE(pullup.find("r=\"B2\""), std::string::npos);
  EXPECT_NE(pullup.find("<v>3400</v>"), std::string::npos);
  EXPECT_NE(pullup.find("r=\"B3\""), std::string::npos);
  EXPECT_NE(pullup.find("r=\"D2\""), std::string::npos);
  EXPECT_NE(pullup.find("r=\"A4\""), std::string::npos);
  // After the dye columns, the source of each listed peak: the yellow one came from green.
  EXPECT_NE(strings.find(">Yellow source<"), std::string::npos);
  EXPECT_NE(pullup.find("r=\"G1\""), std::string::npos);
  EXPECT_NE(pullup.find("r=\"I2\""), std::string::npos);
  EXPECT_EQ(pullup.find("r=\"G2\""), std::string::npos);
  ASSERT_TRUE(ReadZipEntry(path, "xl/worksheets/sheet2.xml", nplus1));
  EXPECT_NE(nplus1.find("<v>1583</v>"), std::string::npos);
  EXPECT_NE(nplus1.find("r=\"A5\""), std::string::npos);  // three rows for A01, then B01

  // A folder that cannot be written: false, and nothing left behind.
  EXPECT_FALSE(WritePeakFilterWorkbook("/proc/nowhere/PeakFilterRecord.xlsx", samples, panel, error));
}

// A record the user locked down or linked elsewhere keeps its mode and its link, and nothing of
// the save is left beside it.
TEST(PeakFilterWorkbook, ReplacingKeepsModeAndLink) {
  namespace fs = std::filesystem;
  ClPanel panel;
  ClSampleArray samples;
  samples.AddNew()->FilePath = "/p/A01.fsa";
  testsupport::TempDir dir;
  std::string error;
  const std::string kept = dir / "kept.xlsx";
  testsupport::WriteText(kept, "old");
  fs::permissions(kept, fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_TRUE(WritePeakFilterWorkbook(kept, samples, panel, error)) << error;
  EXPECT_EQ(fs::status(kept).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  std::string workbook;
  EXPECT_TRUE(ReadZipEntry(kept, "xl/workbook.xml", workbook));

  const std::string real = dir / "real.xlsx";
  testsupport::WriteText(real, "old");
  fs::create_symlink(real, dir / "link.xlsx");
  ASSERT_TRUE(WritePeakFilterWorkbook(dir / "link.xlsx", samples, panel, error)) << error;
  EXPECT_TRUE(fs::is_symlink(dir / "link.xlsx"));
  EXPECT_TRUE(ReadZipEntry(real, "xl/workbook.xml", workbook));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), {}), 3);
}
