// DialogFormsTest.cpp: the axis range, start point and pull-up dialogs' forms: enabling, the
// OK checks with their exact messages, results, and matrices loaded from files.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "charts/headless/GetStartEndForm.h"
#include "charts/headless/RevPullUpForm.h"
#include "charts/headless/SetAxisForm.h"
#include "testsupport/TestSupport.h"
#include "tracefiles/AbifImage.h"

namespace {

// validate names the first refused field, or nothing when the form may be accepted. The fault is
// reported on the group's To field, and equal ends count as a fault because the range would be
// empty.
TEST(SetAxisForm, ChecksOnlyTheCheckedGroupsXFirst) {
  struct Row {
    const char* name;
    bool fixX, fixY;
    int xMin, xMax, yMin, yMax;
    std::optional<SetAxisField> refused;
  };
  const Row rows[] = {
      {"X From 100 To 100 is refused", true, false, 100, 100, 0, 1000, SetAxisField::MaxX},
      {"an unchecked X is not checked, even To below From", false, false, 500, 100, 0, 1000, std::nullopt},
      {"X valid, Y invalid", true, true, 0, 1000, 50, 10, SetAxisField::MaxY},
      {"both invalid: X first", true, true, 10, 0, 50, 10, SetAxisField::MaxX},
      {"both valid", true, true, 0, 1000, 0, 5000, std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // load takes the Y flag before the X flag. Both are bool, so swapped arguments would still
    // compile; the row with only X checked catches that through XEnabled and YEnabled.
    const SetAxisForm form = SetAxisForm::load(row.xMin, row.xMax, row.yMin, row.yMax, row.fixY, row.fixX);
    EXPECT_EQ(form.XEnabled, row.fixX);
    EXPECT_EQ(form.YEnabled, row.fixY);
    EXPECT_EQ(SetAxisForm::validate(form), row.refused);
  }
  EXPECT_STREQ(kSetAxisErrorText, "Input Data Error");
}

// Automatic start only greys the edit. validate still parses its text, so a bad number left in a
// disabled edit blocks OK.
TEST(GetStartEndForm, TheStartMustBeAnIntegerEvenWhenAutomatic) {
  struct Row {
    const char* name;
    bool automatic;
    std::string text;
    bool accepted;
    int start;
  };
  const Row rows[] = {
      {"12a refused with automatic start checked", true, "12a", false, 0},
      {"12a refused when manual", false, "12a", false, 0},
      {"minus 5 accepted (the viewer clamps it)", false, "-5", true, -5},
      {"blanks around a number", false, " 250 ", true, 250},
      {"empty refused", false, "", false, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    GetStartEndForm form = GetStartEndForm::load(row.automatic, 0);
    EXPECT_EQ(form.StartEnabled, !row.automatic);
    EXPECT_EQ(form.LabelGrey, row.automatic);
    // load takes the start as an int, so text such as "12a" can only be put in afterwards, as a
    // user's typing would be.
    form.Start = row.text;
    ASSERT_EQ(GetStartEndForm::validate(form), row.accepted);
    if (!row.accepted) continue;
    // Both outputs start with values that differ from the expected ones, so store has to write
    // each of them.
    bool automatic = !row.automatic;
    int start = 99;
    GetStartEndForm::store(form, automatic, start);
    EXPECT_EQ(automatic, row.automatic);
    EXPECT_EQ(start, row.start);
  }
  EXPECT_EQ(GetStartEndForm::load(false, 1234).Start, "1234");
  EXPECT_STREQ(kInvalidIntegerText, "Invalid integer number!");
}

// Ones on the diagonal and zeros elsewhere, so a single entry changed by a test stands out in the
// form and in the result.
ClMatrix<float> Identity(int n) {
  ClMatrix<float> m(n, n, 0.0f);
  for (int i = 0; i < n; ++i) m.At(i, i) = 1.0f;
  return m;
}

// The form has a fixed grid of kSize edits a side, of which N by N are in use. load turns the
// matrix into text, validate checks that text, and result parses it back into a matrix, so the
// values returned have passed through 4 decimals.
TEST(RevPullUpForm, DyesBeyondTheMatrixAreGreyAndBlankAndSixDyesFillEveryEdit) {
  ClMatrix<float> m = Identity(4);
  m.At(0, 1) = 0.05f;
  const RevPullUpForm form = RevPullUpForm::load(true, m, 3);
  EXPECT_EQ(form.N, 4);
  EXPECT_EQ(form.Coef[0][1], "0.0500") << "the values passed in, 4 decimals";
  EXPECT_EQ(form.Coef[2][2], "1.0000");
  // With N = 4, rows and columns 4 and 5 are both outside the matrix. Their edits hold one blank
  // rather than a number and are disabled.
  for (int i = 0; i < RevPullUpForm::kSize; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(form.Coef[5][i], " ");
    EXPECT_FALSE(form.CoefEnabled[i][5]);
    EXPECT_EQ(form.Coef[4][i], " ");
    EXPECT_EQ(form.Coef[i][4], " ");
    EXPECT_FALSE(form.CoefEnabled[4][i]);
    EXPECT_FALSE(form.CoefEnabled[i][4]);
  }
  EXPECT_EQ(form.Single[4], " ");
  EXPECT_FALSE(form.SingleEnabled[4]);
  EXPECT_EQ(form.DyeNames, (std::vector<std::string>{"Blue", "Green", "Yellow", "Red"}));
  EXPECT_EQ(form.SelectedDye, 3);
  EXPECT_FALSE(form.SingleEnabled[3]) << "a dye is not cut by itself";

  // The outputs start out different from what result should return, so each one proves it was
  // written.
  int dye = -1;
  bool matrixMode = false;
  ClMatrix<float> out;
  // validate returns the refused edit, so an empty result means OK. The blank edits beyond N must
  // be left out of the check, since a blank is not a number.
  ASSERT_FALSE(RevPullUpForm::validate(form));
  RevPullUpForm::result(form, dye, out, matrixMode);
  EXPECT_EQ(out.RowCount(), 4);
  EXPECT_EQ(out.ColCount(), 4);
  EXPECT_FLOAT_EQ(out.At(0, 1), 0.05f);
  EXPECT_TRUE(matrixMode);
  EXPECT_EQ(dye, 3);

  const RevPullUpForm empty = RevPullUpForm::load(true, ClMatrix<float>(), 0);
  EXPECT_EQ(empty.N, 5) << "a matrix without rows is 5 x 5 zeros";
  EXPECT_EQ(empty.Coef[4][4], "0.0000");
  EXPECT_FALSE(empty.CoefEnabled[5][5]);

  // The changed entry lies in the last row and column pair, which a form limited to four or five
  // dyes would lose.
  ClMatrix<float> six = Identity(6);
  six.At(4, 5) = -0.08f;
  RevPullUpForm sixDyes = RevPullUpForm::load(true, six, 5);
  EXPECT_EQ(sixDyes.N, 6);
  EXPECT_EQ(sixDyes.Coef[4][5], "-0.0800");
  EXPECT_TRUE(sixDyes.CoefEnabled[5][0]);
  EXPECT_EQ(sixDyes.DyeNames.back(), "Purple");
  EXPECT_FALSE(sixDyes.SingleEnabled[5]) << "Purple chosen is not cut by itself";
  // out still holds the 4 x 4 matrix from the first call, so result has to resize it to 6 x 6.
  RevPullUpForm::result(sixDyes, dye, out, matrixMode);
  EXPECT_EQ(out.RowCount(), 6);
  EXPECT_FLOAT_EQ(out.At(4, 5), -0.08f);
}

// In this mode the Single edits replace row 0 of the matrix: 0.10, 0.20, 0 and 0.40 here, with the
// identity's 1 at (0, 0) overwritten. The matrix passed to load has to be kept in the form,
// because the rows below come from it.
TEST(RevPullUpForm, SingleDyeModeSkipsTheSelectedDyeAndWritesRowZero) {
  ClMatrix<float> m = Identity(4);
  RevPullUpForm form = RevPullUpForm::load(false, m, 0);
  // Only the selected dye's edit is disabled, so selecting another dye must enable the old edit as
  // well as disable the new one.
  RevPullUpForm::selectDye(form, 2);
  EXPECT_TRUE(form.SingleEnabled[0]) << "the dye chosen before is enabled again";
  EXPECT_FALSE(form.SingleEnabled[2]);
  form.Single[0] = "0.10";
  form.Single[1] = "0.20";
  // The text is deliberately no number: validate must skip this edit, and result must write 0 for
  // it instead of parsing it.
  form.Single[2] = "not validated";
  form.Single[3] = "0.40";
  EXPECT_FALSE(RevPullUpForm::validate(form)) << "edCoef3 belongs to the selected Yellow";
  int dye = -1;
  bool matrixMode = true;
  ClMatrix<float> out;
  RevPullUpForm::result(form, dye, out, matrixMode);
  EXPECT_EQ(dye, 2);
  EXPECT_FALSE(matrixMode);
  EXPECT_FLOAT_EQ(out.At(0, 0), 0.10f);
  EXPECT_FLOAT_EQ(out.At(0, 1), 0.20f);
  EXPECT_FLOAT_EQ(out.At(0, 2), 0.0f) << "the selected dye's own entry is never applied";
  EXPECT_FLOAT_EQ(out.At(0, 3), 0.40f);
  EXPECT_FLOAT_EQ(out.At(1, 1), 1.0f) << "the other rows keep the values passed in";

  form.Single[1] = "x";
  // A row of -1 marks an edit of the Single line; the second number is its dye. In matrix mode the
  // pair is row and column of Coef.
  EXPECT_EQ(RevPullUpForm::validate(form), (St_PullUpEdit{-1, 1}));
  form.MatrixMode = true;
  // A comma is not taken as a decimal separator. Single[1] still holds "x", so an edit reported
  // from the Single line would show that the wrong mode was checked.
  form.Coef[1][2] = "1,5";
  EXPECT_EQ(RevPullUpForm::validate(form), (St_PullUpEdit{1, 2})) << "matrix mode checks the matrix only";
  EXPECT_STREQ(kInvalidValueText, "Invalid value!");
}

// Gives each test a directory named after it, made in SetUp and removed with its contents in
// TearDown, so files such as m.txt never carry over between tests.
class MatrixFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("pullup_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // Binary mode keeps the bytes as given, which the CR LF and ABIF cases need. The stream is a
  // temporary that closes at the end of its statement, so the file is complete before its path is
  // returned. A second call with the same name replaces the file.
  std::string Write(const std::string& name, const std::string& text) {
    const std::filesystem::path p = dir_ / name;
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }
  std::filesystem::path dir_;
};

// The form's N decides how many lines and values are wanted, not the file. A refusal names the
// file without its folder and counts lines from 1.
TEST_F(MatrixFiles, TextMatricesOfNLinesOfNNumbers) {
  struct Row {
    const char* name;
    std::string text;
    std::optional<std::string> error;
  };
  // The good texts end in a line break and still count as four lines, so the end of the last line
  // does not start a fifth.
  const Row rows[] = {
      {"blank, tab and blank between four values", "1 0.05\t0 0\n0 1 0 0\n0 0 1 0\n0 0 0 1\n", std::nullopt},
      {"CR LF lines", "1 0 0 0\r\n0 1 0 0\r\n0 0 1 0\r\n0 0 0 1\r\n", std::nullopt},
      {"a line short", "1 0 0 0\n0 1 0 0\n0 0 1 0\n",
       "Failed to read matrix from file!\nm.txt: 3 lines where 4 rows are wanted."},
      {"three values in a row", "1 0 0\n0 1 0 0\n0 0 1 0\n0 0 0 1\n",
       "Failed to read matrix from file!\nm.txt: line 1 holds 3 values where 4 are wanted."},
      {"a value that is no number", "1 0 0 0\n0 one 0 0\n0 0 1 0\n0 0 0 1\n",
       "Failed to read matrix from file!\nm.txt: \"one\" on line 2 is not a number."},
      {"an empty file", "", "Failed to read matrix from file!\nm.txt: 0 lines where 4 rows are wanted."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A fresh form for each row keeps one row's loaded values from hiding another's failure.
    RevPullUpForm form = RevPullUpForm::load(true, Identity(4), 0);
    const std::string before = form.Coef[1][1];
    EXPECT_EQ(RevPullUpForm::loadMatrixFile(form, Write("m.txt", row.text)), row.error);
    if (row.error) {
      EXPECT_EQ(form.Coef[1][1], before) << "the edits stay as they were";
    } else {
      // The edits take the file's own spelling: "1" here, where load had written "1.0000".
      EXPECT_EQ(form.Coef[0][0], "1");
      EXPECT_EQ(form.Coef[1][1], "1");
    }
  }
  RevPullUpForm form = RevPullUpForm::load(true, Identity(4), 0);
  ASSERT_FALSE(RevPullUpForm::loadMatrixFile(form, Write("m.txt", rows[0].text)));
  EXPECT_EQ(form.Coef[0][1], "0.05");
  const std::optional<std::string> missing = RevPullUpForm::loadMatrixFile(form, (dir_ / "missing.txt").string());
  ASSERT_TRUE(missing);
  // rfind with position 0 tests only for a prefix. The reason after it comes from the system, so
  // it is checked separately by its wording.
  EXPECT_EQ(missing->rfind(std::string(kMatrixReadFailedText) + "\nmissing.txt: ", 0), 0u) << *missing;
  EXPECT_NE(missing->find("No such file or directory"), std::string::npos) << *missing;
}

// The text matrix was read through a stream, so a FIFO named like a matrix file blocked the
// dialog; it is refused as a file that cannot be read, as a file beyond the size cap is.
TEST_F(MatrixFiles, AFifoOrAHugeFileIsNotRead) {
  // Nothing ever opens this FIFO for writing, so a plain blocking open for reading would hang the
  // test instead of failing it.
  const std::filesystem::path fifo = dir_ / "pipe.txt";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  RevPullUpForm form = RevPullUpForm::load(true, Identity(4), 0);
  const std::optional<std::string> pipe = RevPullUpForm::loadMatrixFile(form, fifo.string());
  ASSERT_TRUE(pipe);
  EXPECT_EQ(pipe->rfind(std::string(kMatrixReadFailedText) + "\npipe.txt: ", 0), 0u) << *pipe;
  const std::string huge = Write("huge.txt", "1 0 0 0\n0 1 0 0\n0 0 1 0\n0 0 0 1\n");
  // The file begins with a valid 4 x 4 matrix and is then extended to 1048577 bytes, one more than
  // 1 MiB.
  std::filesystem::resize_file(huge, (1u << 20) + 1);
  const std::optional<std::string> big = RevPullUpForm::loadMatrixFile(form, huge);
  ASSERT_TRUE(big);
  EXPECT_EQ(big->rfind(std::string(kMatrixReadFailedText) + "\nhuge.txt: ", 0), 0u) << *big;
}

TEST_F(MatrixFiles, AbiMatricesMustMatchTheDyeCount) {
  // The 310 run keeps a 4 x 4 colour matrix; a matrix file is found by its extension.
  const std::filesystem::path mtx = dir_ / "310.mtx";
  // The sequencer run is copied under a .mtx name, because the extension selects the ABI reader
  // over the text reader.
  std::filesystem::copy_file(testsupport::DataPath("biopython-abi/310.ab1"), mtx);
  RevPullUpForm five = RevPullUpForm::load(true, Identity(5), 0);
  EXPECT_EQ(RevPullUpForm::loadMatrixFile(five, mtx.string()),
            "Matrix size not matched!\n310.mtx: a 4 x 4 matrix, where the samples have 5 dyes.");
  EXPECT_EQ(five.Coef[0][0], "1.0000") << "unchanged";

  RevPullUpForm four = RevPullUpForm::load(true, Identity(4), 0);
  ASSERT_FALSE(RevPullUpForm::loadMatrixFile(four, mtx.string()));
  // One digit, the point and four decimals make 6 characters, as in "0.0500"; a minus sign makes
  // 7.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(four.Coef[r][c].size(), four.Coef[r][c][0] == '-' ? 7u : 6u) << "4 decimals";

  // The upper-case extension also selects the ABI reader, as the message shows: a text reader
  // would complain about lines or values.
  EXPECT_EQ(RevPullUpForm::loadMatrixFile(five, Write("junk.MTX", "not an ABIF file")),
            "Failed to read matrix from file!\njunk.MTX: no colour matrix found (not an ABI file with a matrix).");
  EXPECT_STREQ(kMatrixSizeText, "Matrix size not matched!");
}

// A matrix file's record claims its values; a claim the record or the file cannot hold is
// refused by name before anything is made for it (a 156-byte file had asked for 1 GB).
TEST_F(MatrixFiles, AbiMatrixClaimsBeyondTheFileAreRefusedByName) {
  // Sixteen 4-byte floats fill 64 bytes; the 65 x 65 matrix really has its 16900 bytes, so that
  // row can be refused only for its side length.
  const std::vector<uint8_t> sixteen(64, 0);
  const std::vector<uint8_t> side65(65 * 65 * 4, 0);
  struct Row {
    const char* name;
    abiftest::Item item;
    uint32_t offset;  // where the directory says the values are, when not where they are
    std::string why;
  };
  // Values of up to 4 bytes sit inside the directory entry itself. The first row claims 16384 *
  // 16384 = 268435456 floats, which is 1 GiB, with room for one. The third would end at 188 + 64 =
  // 252, beyond a file of 220 bytes.
  const Row rows[] = {
      {"a 16384 x 16384 float matrix in one inline float", {"MRAW", 1, 7, 4, 16384u * 16384u, {0x3f, 0x80, 0, 0}}, 0,
       "its MRAW record claims 268435456 values, more than the record's 4 bytes hold"},
      {"a 4 x 4 short matrix in two inline shorts", {"MTRX", 1, 4, 2, 16, abiftest::Shorts({4, 1})}, 0,
       "its MTRX record claims 16 values, more than the record's 4 bytes hold"},
      {"the values said to start 32 bytes before the end", {"MRAW", 1, 7, 4, 16, sixteen}, 188,
       "its MRAW record claims 64 bytes at offset 188, past the end of the file"},
      {"all values present, more sides than dyes", {"MRAW", 1, 7, 4, 65 * 65, side65}, 0,
       "its MRAW record is a 65 x 65 matrix, more than the 64 dyes a trace file may hold"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const abiftest::Layout file = abiftest::Build({row.item});
    std::vector<uint8_t> bytes = file.bytes;
    if (row.offset) {
      // An ABIF directory entry keeps its data offset in bytes 20 to 23, high byte first, so 188
      // is stored as 0, 0, 0, 188. Offset 0 in a row leaves the one Build wrote.
      for (int b = 0; b < 4; ++b) bytes[file.directoryOffset + 20 + size_t(b)] = uint8_t(row.offset >> (24 - 8 * b));
    }
    RevPullUpForm form = RevPullUpForm::load(true, Identity(4), 0);
    const std::string before = form.Coef[0][0];
    // The string is built from iterators, since the bytes contain zeros that would end a C string
    // early.
    EXPECT_EQ(RevPullUpForm::loadMatrixFile(form, Write("bad.MTX", std::string(bytes.begin(), bytes.end()))),
              std::string(kMatrixReadFailedText) + "\nbad.MTX: " + row.why + ".");
    EXPECT_EQ(form.Coef[0][0], before) << "unchanged";
  }
}

}  // namespace
