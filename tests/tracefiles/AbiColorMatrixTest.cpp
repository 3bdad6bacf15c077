// AbiColorMatrixTest.cpp: colour matrix from ABIF files and the square-matrix inverse.
#include "tracefiles/AbiColorMatrix.h"

#include <gtest/gtest.h>

#include <cmath>

#include "testsupport/TestSupport.h"
#include "tracefiles/Abidata.h"
#include "tracefiles/AbifImage.h"

namespace {

// Fills the matrix row by row from the list, so {0, 1, 1, 0} as 2 x 2 puts 1 at (0, 1) and (1, 0).
// The iterator is not checked against the end of the list: the caller must give at least rows x
// cols values.
ClMatrix<float> Make(int rows, int cols, std::initializer_list<float> values) {
  ClMatrix<float> m(rows, cols);
  auto it = values.begin();
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) m.At(r, c) = *it++;
  return m;
}

// Multiplies a by b and compares the product with the identity. The sums run in double, so the
// tolerance covers the rounding of the float entries rather than of the sum. A shape mismatch ends
// this helper but not the calling test.
void ExpectIdentityProduct(const ClMatrix<float>& a, const ClMatrix<float>& b, double tolerance) {
  ASSERT_EQ(a.ColCount(), b.RowCount());
  for (int r = 0; r < a.RowCount(); ++r)
    for (int c = 0; c < b.ColCount(); ++c) {
      double sum = 0;
      for (int k = 0; k < a.ColCount(); ++k) sum += double(a.At(r, k)) * b.At(k, c);
      EXPECT_NEAR(sum, r == c ? 1.0 : 0.0, tolerance) << r << "," << c;
    }
}

TEST(InvertMatrix, InvertsWithPivotingAndRefusesSingular) {
  struct Case {
    const char* name;
    ClMatrix<float> m;
    bool invertible;
  } cases[] = {
      {"swap", Make(2, 2, {0, 1, 1, 0}), true},
      // A zero pivot whose next row is also zero: a row further down serves.
      {"permutation", Make(3, 3, {0, 1, 0, 0, 0, 1, 1, 0, 0}), true},
      {"general", Make(3, 3, {4, -2, 1, 3, 6, -4, 2, 1, 8}), true},
      {"singular", Make(2, 2, {1, 2, 2, 4}), false},
      {"zero column", Make(3, 3, {0, 1, 2, 0, 3, 4, 0, 5, 6}), false},
      {"not square", Make(2, 3, {1, 0, 0, 0, 1, 0}), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A matrix without an inverse is reported by an exception, not by a return value. A matrix
    // that is not square takes the same path as a singular one.
    if (!c.invertible) {
      EXPECT_THROW(InvertMatrix(c.m), XMatrixComputeError);
      continue;
    }
    ClMatrix<float> inv = InvertMatrix(c.m);
    ExpectIdentityProduct(c.m, inv, 1e-6);
  }
  // A swap matrix is its own inverse and needs no rounding, so exact equality is right here where
  // the cases above use a tolerance.
  ClMatrix<float> swap = InvertMatrix(Make(2, 2, {0, 1, 1, 0}));
  EXPECT_EQ(swap.At(0, 1), 1.0f);
  EXPECT_EQ(swap.At(1, 0), 1.0f);
  EXPECT_EQ(swap.At(0, 0), 0.0f);
}

TEST(AbiColorMatrix, Reads310MultiComponentMatrix) {
  ClMatrix<float> colour;
  ASSERT_TRUE(ReadAbiColorMatrix(testsupport::DataPath("biopython-abi/310.ab1"), colour));
  ASSERT_EQ(colour.RowCount(), 4);
  ASSERT_EQ(colour.ColCount(), 4);
  // Every row is scaled to a largest magnitude of exactly 1.
  for (int r = 0; r < 4; ++r) {
    float largest = 0;
    for (int c = 0; c < 4; ++c) largest = std::max(largest, std::fabs(colour.At(r, c)));
    EXPECT_FLOAT_EQ(largest, 1.0f);
  }
  ClMatrix<float> inverse = InvertMatrix(colour);
  ExpectIdentityProduct(inverse, colour, 1e-5);

  // The colour matrix is the scaled inverse of the last MTRX record (number 103).
  auto bytes = testsupport::ReadBytes(testsupport::DataPath("biopython-abi/310.ab1"));
  ClByteReader file(bytes.data(), bytes.size(), En_ByteOrder::Big);
  // Reads the directory's place straight from the header's root entry: the offset of the directory
  // at byte 26 and its number of entries at byte 18, both big-endian.
  file.Seek(26);
  const uint32_t dir = file.U32();
  file.Seek(18);
  const uint32_t count = file.U32();
  ClMatrix<float> last;
  int mtrxSeen = 0;
  for (uint32_t i = 0; i < count; ++i) {
    // Directory entries are 28 bytes long, so entry i starts at dir + 28 * i. The ull suffix makes
    // the product 64 bits wide.
    St_ABIRecord rec = ReadAbiRecord(file, dir + 28ull * i);
    if (!rec.TagIs("MTRX")) continue;
    ++mtrxSeen;
    int16_t v[16];
    ASSERT_EQ(ReadAbiShorts(file, rec, v, 16), 16);
    // Overwritten at each MTRX entry, so after the loop it holds the one that comes last in the
    // directory.
    last = ClMatrix<float>(4, 4, 0.0f);
    for (int k = 0; k < 16; ++k) last.At(k / 4, k % 4) = v[k];
    // Checks the number of the fourth MTRX entry alone; for the others the value is compared with
    // itself.
    EXPECT_EQ(rec.number, mtrxSeen == 4 ? 103 : rec.number);
  }
  ASSERT_EQ(mtrxSeen, 4);
  ClMatrix<float> expected = InvertMatrix(last);
  for (int r = 0; r < 4; ++r) {
    float largest = 0;
    for (int c = 0; c < 4; ++c) largest = std::max(largest, std::fabs(expected.At(r, c)));
    // The reader's row scaling is repeated here by dividing by the row's largest magnitude, which
    // keeps the signs.
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(colour.At(r, c), expected.At(r, c) / largest, 1e-6);
  }
}

std::vector<uint8_t> Floats(const std::vector<float>& values) {
  ClByteWriter w(En_ByteOrder::Big);
  for (float v : values) w.F32(v);
  return w.Take();
}

TEST(AbiColorMatrix, BuiltImages) {
  using abiftest::Item;
  const Item mraw{"MRAW", 1, 7, 4, 4, Floats({2, 0, 0, 4})};
  // The inverse of {2, 0, 0, -4} is {0.5, 0, 0, -0.25}. Dividing the rows by 0.5 and 0.25 gives
  // the {1, 0, 0, -1} expected below.
  const Item mtrx{"MTRX", 1, 4, 2, 4, abiftest::Shorts({2, 0, 0, -4})};
  // Fifteen values make no square matrix.
  const Item mtrx15{"MTRX", 1, 4, 2, 15, abiftest::Shorts({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15})};
  const Item singular{"MTRX", 1, 4, 2, 4, abiftest::Shorts({1, 2, 2, 4})};
  struct Case {
    const char* name;
    std::vector<Item> items;
    size_t prefix;
    bool ok;
    std::vector<float> expected;
  } cases[] = {
      {"MRAW wins, not scaled", {mtrx, mraw}, 0, true, {2, 0, 0, 4}},
      {"MTRX inverted and scaled", {mtrx}, 0, true, {1, 0, 0, -1}},
      {"MTRX of 15 ignored", {mtrx15}, 0, false, {}},
      {"header after a 128-byte prefix", {mtrx}, 128, true, {1, 0, 0, -1}},
      {"header at byte 8 not found", {mtrx}, 8, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto image = abiftest::Build(c.items, "ABIF", 101, c.prefix);
    // A 1 x 1 matrix holding 42 marks the output, so that a read that returns false can be shown
    // not to have touched it.
    ClMatrix<float> out = Make(1, 1, {42});
    EXPECT_EQ(ReadAbiColorMatrix(image.bytes, out), c.ok);
    if (!c.ok) {
      EXPECT_EQ(out.At(0, 0), 42.0f) << "left as it was";
      continue;
    }
    ASSERT_EQ(out.RowCount(), 2);
    for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(out.At(k / 2, k % 2), c.expected[size_t(k)]);
  }
  ClMatrix<float> out;
  // The determinant is 1 * 4 - 2 * 2 = 0. Unlike a missing matrix, which returns false, a matrix
  // that is present but cannot be inverted throws.
  EXPECT_THROW(ReadAbiColorMatrix(abiftest::Build({singular}).bytes, out), XMatrixComputeError);
}

}  // namespace
