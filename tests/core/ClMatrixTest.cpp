// ClMatrixTest.cpp: sizes, copies and the empty forms of the matrices and counted arrays.
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/Array.h"
#include "core/ClMatrix.h"

namespace {

// Checks the shape, storage and errors of ClMatrix, DynMatrix and Array by resizing or copying an
// object and reading it back. ExpectShape serves the ClMatrix tests: it wants a non-null row table
// even when there are no rows, and non-null row pointers even when there are no columns. Its
// ASSERT lines return only from the helper, so the calling test runs on after a failure. The tests
// share no objects and may run in any order.
void ExpectShape(const ClMatrix<float>& m, int rows, int cols) {
  EXPECT_EQ(m.RowCount(), rows);
  EXPECT_EQ(m.ColCount(), cols);
  ASSERT_NE(m.GetRows(), nullptr);
  for (int r = 0; r < rows; ++r) ASSERT_NE(m[r], nullptr);
}

TEST(ClMatrix, ResizeGivesTheNewShapeWhateverTheOldOne) {
  struct Row {
    const char* name;
    int rows, cols;
  } rows[] = {{"dyes x scans", 5, 8000}, {"empty", 0, 0}, {"rows without columns", 3, 0},
              {"single cell", 1, 1},     {"grow again", 4, 16}};
  // One matrix passes through the whole table, so each step starts from the shape before it: 2x3,
  // 5x8000, 0x0, 3x0, 1x1, 4x16. Reordering the rows changes which transitions are covered.
  ClMatrix<float> m(2, 3, 1.5f);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    m.Resize(row.rows, row.cols);
    ExpectShape(m, row.rows, row.cols);
    // Every row must hold column-count elements; ASan catches a short block.
    for (int r = 0; r < row.rows; ++r)
      for (int c = 0; c < row.cols; ++c) m.At(r, c) = float(r * 100 + c);
  }
}

TEST(ClMatrix, RefusesNegativeAndOverflowingSizesAndStaysUsable) {
  struct Row {
    const char* name;
    // 64-bit, so INT32_MAX + 1 reaches the check unwrapped. 70000 x 70000 is 4,900,000,000: past
    // 32 bits, yet valid.
    int64_t rows, cols;
    bool valid;
  } rows[] = {{"negative rows", -1, 4, false},
              {"negative columns", 4, -1, false},
              {"product overflows 32 bits", 70000, 70000, true},
              {"product beyond the cap", INT32_MAX, INT32_MAX, false},
              {"rows past int", int64_t{INT32_MAX} + 1, 1, false},
              {"zero rows, huge columns", 0, INT32_MAX, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ClMatrix<float>::IsValidSize(row.rows, row.cols), row.valid);
  }
  ClMatrix<unsigned short> m(2, 2, 7);
  EXPECT_THROW(m.Resize(-1, 4), std::length_error);
  EXPECT_THROW(m.Resize(INT32_MAX, INT32_MAX), std::length_error);
  // A refused Resize does not keep the old 2x2 contents; the matrix is left empty and can be sized
  // again.
  EXPECT_EQ(m.RowCount(), 0);
  EXPECT_EQ(m.ColCount(), 0);
  m.Resize(1, 2);
  EXPECT_EQ(m.ColCount(), 2);
}

TEST(ClMatrix, CopiesHaveTheirOwnStorage) {
  float r0[] = {1, 2, 3}, r1[] = {4, 5, 6};
  float* source[] = {r0, r1};
  ClMatrix<float> a(2, 3, source);
  EXPECT_EQ(a.At(1, 2), 6.0f);

  ClMatrix<float> copied(a);
  // Starts as 7x1, so the assignment has to change the shape as well as the values.
  ClMatrix<float> assigned(7, 1, 0);
  assigned = a;
  for (ClMatrix<float>* m : {&copied, &assigned}) {
    ExpectShape(*m, 2, 3);
    m->At(0, 0) = -1;
    EXPECT_EQ(a.At(0, 0), 1.0f);
    EXPECT_EQ(m->At(1, 1), 5.0f);
  }

  // Both sides are one object here; freeing the target's storage before copying would lose the 4
  // read back below.
  ClMatrix<float>& self = a;
  a = self;
  ExpectShape(a, 2, 3);
  EXPECT_EQ(a.At(1, 0), 4.0f);
}

TEST(DynMatrix, ResetLeavesAReusableEmptyMatrix) {
  DynMatrix d;
  EXPECT_EQ(d.GetRowCount(), 0);
  d.GetMatrix()->Resize(4, 10);
  d.At(3, 9) = 2.5f;
  DynMatrix other;
  other = d;
  other.GetRow(3)[9] = 0;
  EXPECT_EQ(d.At(3, 9), 2.5f);
  d.Reset();
  EXPECT_EQ(d.GetRowCount(), 0);
  EXPECT_EQ(d.GetColCount(), 0);
  d.GetMatrix()->Resize(1, 2);
  EXPECT_EQ(d.GetColCount(), 2);
}

TEST(Array, IndexAtOrPastTheCountThrowsWithTheIndex) {
  Array<unsigned short> a(3);
  a[2] = 9;
  // A try block instead of EXPECT_THROW, because the index carried by the exception is checked
  // too.
  try {
    a[3] = 1;
    FAIL() << "no exception";
  } catch (const XArrayRef_Overflow& e) {
    EXPECT_EQ(e.Index(), 3u);
  }
  Array<unsigned short> empty;
  EXPECT_THROW(empty[0], XArrayRef_Overflow);
}

TEST(Array, ResizeKeepsTheLeadingElementsAndZeroFreesTheBlock) {
  Array<unsigned> a(4);
  for (unsigned i = 0; i < 4; ++i) a[i] = i + 1;
  a.Resize(2);
  EXPECT_EQ(a.Count(), 2u);
  EXPECT_EQ(a[1], 2u);
  a.Resize(5);
  EXPECT_EQ(a[1], 2u);
  // Elements gained by growing read as zero.
  EXPECT_EQ(a[4], 0u);
  a.Resize(0);
  EXPECT_EQ(a.Count(), 0u);
  EXPECT_EQ(a.Data(), nullptr);

  Array<unsigned> b(1);
  b = a;  // counts differ: resized
  EXPECT_EQ(b.Count(), 0u);
  a.Resize(3);
  a[0] = 42;
  b = a;
  a[0] = 0;
  EXPECT_EQ(b[0], 42u);
}

TEST(Array, FailedAllocationsThrowTheirOwnErrors) {
  // count x size overflows size_t, so the allocation fails on every allocator (also ASan's).
  struct Big {
    // 2^33 bytes times 2^32 - 1 elements is just under 2^65, past a 64-bit size_t.
    char bytes[size_t{1} << 33];
  };
  EXPECT_THROW(Array<Big>(0xFFFFFFFFu), XArray_FailedToCreate);
  Array<Big> a;
  EXPECT_THROW(a.Resize(0xFFFFFFFFu), XArray_FailedToResize);
  EXPECT_EQ(a.Count(), 0u);
}

}  // namespace
