// GenoImageTest.cpp: the genotype image of a hand-built sample: its size with and without
// called peaks, the standard-dye-only refusal, the bitmap file and its name.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>

#include "AlleleChartFixture.h"
#include "alleles/GenoImage.h"
#include "testsupport/TestSupport.h"

using namespace alleletest;
namespace fs = std::filesystem;

namespace {
// These tests render one marker of a hand-built sample into a PNG buffer and judge the picture by
// its decoded size, since each listed peak adds a fixed height. With the last argument true,
// SaveGenoImage also writes a bitmap, which is checked by counting and naming files in the image
// folder. Tests that look at that folder set up a private home first, so the count starts from
// zero.
QSize PngSize(const std::vector<uint8_t>& bytes) {
  QImage image;
  image.loadFromData(bytes.data(), int(bytes.size()), "PNG");
  return image.size();
}
// The iterator throws when the folder does not exist, so the folder must be there even if no image
// was saved.
int BmpCount(const std::string& folder) {
  int n = 0;
  for (const auto& e : fs::directory_iterator(folder)) n += e.path().extension() == ".bmp" ? 1 : 0;
  return n;
}
}  // namespace

TEST(GenoImage, SizeFollowsTheCalledPeaksOfTheMarker) {
  testsupport::ScopedHome home;
  AlleleChart c(false);
  ClLocus* d3 = c.panel.Loci.GetAt(0);
  std::vector<uint8_t> buffer;
  ASSERT_TRUE(SaveGenoImage(&c.sample, d3, buffer, false));
  EXPECT_EQ(PngSize(buffer), QSize(470, 365)) << "no called peaks: no table";

  c.Peak(0, 110.0f, "10", 900);
  c.Peak(0, 114.0f, "14", 700, PeakNonRealPeak);
  c.Peak(0, 112.0f, "12", 650, PeakUndetermined);
  c.Peak(0, 111.0f, "11", 600, PeakUnknown);
  St_AllelePeak* deleted = c.Peak(0, 113.0f, "13", 500);
  deleted->Deleted = true;
  c.Peak(0, 124.0f, "24", 400, PeakPass, "TH01");
  ASSERT_TRUE(SaveGenoImage(&c.sample, d3, buffer, false));
  // Six peaks were added but two count, "10" and "14", at 17 pixels each: 34 + 365 = 399. The
  // undetermined, unknown and deleted ones add no line, nor does the one that belongs to TH01.
  EXPECT_EQ(PngSize(buffer), QSize(470, 17 * 2 + 365)) << "pass and non-real peaks only";
  EXPECT_EQ(BmpCount(GenoImageDirectory()), 0) << "no file unless asked";
}

TEST(GenoImage, StandardDyeOnlyGivesFalseAndLeavesTheBuffer) {
  AlleleChart c(false);
  // One dye is left in both matrices, and index 0 is then named as the standard, so no sample dye
  // remains to draw.
  c.sample.RawData.Data.GetMatrix()->Resize(1, 3001);
  c.sample.AlleleData.Data.GetMatrix()->Resize(1, 3001);
  c.sample.SizingState.StandardDye = 0;
  // The three bytes are a marker value: a refusal must return them untouched, neither cleared nor
  // partly filled.
  std::vector<uint8_t> buffer = {1, 2, 3};
  EXPECT_FALSE(SaveGenoImage(&c.sample, c.panel.Loci.GetAt(0), buffer, true));
  EXPECT_EQ(buffer, (std::vector<uint8_t>{1, 2, 3}));
}

TEST(GenoImage, BitmapFileIsOverwrittenAndStaysInsideItsFolder) {
  testsupport::ScopedHome home;
  AlleleChart c(false);
  c.Peak(0, 110.0f, "10", 900);
  ClLocus* d3 = c.panel.Loci.GetAt(0);
  std::vector<uint8_t> buffer;
  ASSERT_TRUE(SaveGenoImage(&c.sample, d3, buffer, true));
  ASSERT_TRUE(SaveGenoImage(&c.sample, d3, buffer, true));
  const std::string folder = GenoImageDirectory();
  EXPECT_EQ(BmpCount(folder), 1) << "saving twice overwrites one file";
  const std::string path = folder + "/Sample1_D3.bmp";
  QImage bmp(QString::fromStdString(path), "BMP");
  EXPECT_EQ(bmp.size(), QSize(470, 17 + 365));

  // The slash becomes an underscore, giving ".._x_D3.bmp" inside the folder. Left as it was, the
  // name would lead to x_D3.bmp in the parent folder, which the second check rules out.
  c.sample.SampleName = "../x";
  ASSERT_TRUE(SaveGenoImage(&c.sample, d3, buffer, true));
  EXPECT_TRUE(fs::exists(folder + "/.._x_D3.bmp"));
  EXPECT_FALSE(fs::exists(fs::path(folder).parent_path() / "x_D3.bmp"));
  EXPECT_EQ(BmpCount(folder), 2);

  std::vector<uint8_t> bytes;
  ASSERT_TRUE(GenoImageBitmapBytes(c.sample, *d3, bytes));
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 2), "BM") << "the upload's form: a Windows bitmap file";
}
