// FittingParametersWorkbookTest.cpp: the workbook behind the Preferences "?", read back from
// the file: each setting with its caption, key and the settings object's default.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/ClFragConfig.h"
#include "model/FittingParametersWorkbook.h"
#include "testsupport/TestSupport.h"
#include "testsupport/ZipEntry.h"

using testsupport::ReadZipEntry;

TEST(FittingParametersWorkbook, EachSettingWithItsCaptionKeyAndDefault) {
  testsupport::TempDir dir;
  const std::string path = dir / kFittingWorkbookName;
  testsupport::WriteText(path, "old");
  std::string error;
  ASSERT_TRUE(WriteFittingParametersWorkbook(path, error)) << error;

  std::string workbook, strings, sheet;
  ASSERT_TRUE(ReadZipEntry(path, "xl/workbook.xml", workbook));
  EXPECT_NE(workbook.find("name=\"Fitting Parameters\""), std::string::npos);
  ASSERT_TRUE(ReadZipEntry(path, "xl/sharedStrings.xml", strings));
  ASSERT_TRUE(ReadZipEntry(path, "xl/worksheets/sheet1.xml", sheet));
  const ClFragConfig defaults;
  const struct {
    const char* caption;
    const char* key;
    const char* cell;  // the default's cell
    double value;
  } rows[] = {
      {"Large Size Std Fitting Parameters", "isUseLargeSizeFitPara", "C4", defaults.isUseLargeSizeFitPara ? 1.0 : 0.0},
      {"Size@max", "SizeMax", "C5", 470},
      {"A(Parabolic)", "Parabolic", "C6", 0.33},
      {"B(Cubic)", "Cubic", "C7", -0.25},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.key);
    EXPECT_NE(strings.find(std::string(">") + row.caption + "<"), std::string::npos);
    EXPECT_NE(strings.find(std::string(">") + row.key + "<"), std::string::npos);
    const size_t cell = sheet.find(std::string("r=\"") + row.cell + "\"");
    ASSERT_NE(cell, std::string::npos);
    const size_t v = sheet.find("<v>", cell) + 3;
    EXPECT_DOUBLE_EQ(std::stod(sheet.substr(v, sheet.find("</v>", v) - v)), row.value);
  }
  // The defaults written are the settings object's own.
  EXPECT_EQ(defaults.SizeMax, 470);
  EXPECT_DOUBLE_EQ(defaults.Parabolic, 0.33);
  EXPECT_DOUBLE_EQ(defaults.Cubic, -0.25);
  EXPECT_NE(strings.find("F(x) = (x - x0)^3 * k / (3 w^2) + x + 0.5"), std::string::npos);
}

TEST(FittingParametersWorkbook, AnUnwritableTargetIsRefusedWithItsReason) {
  testsupport::TempDir dir;
  const std::string folder = dir / "taken.xlsx";
  std::filesystem::create_directory(folder);
  testsupport::WriteText(folder + "/kept", "x");
  const struct {
    const char* name;
    std::string path;
  } rows[] = {{"a folder under the name", folder}, {"a folder that cannot exist", "/proc/nowhere/book.xlsx"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::string error;
    EXPECT_FALSE(WriteFittingParametersWorkbook(row.path, error));
    EXPECT_FALSE(error.empty());
  }
  EXPECT_EQ(testsupport::ReadText(folder + "/kept"), "x");
}
