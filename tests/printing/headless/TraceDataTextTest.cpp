// TraceDataTextTest.cpp: the trace data table byte for byte, the value rounding and the split
// of an export over files.
#include "printing/headless/TraceDataText.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace {

// Checks the tab-separated trace text, the rounding of its values and the plan that spreads an
// export over files. The two layout tests go through Collect, which joins the pieces handed to its
// sink and expects the write to succeed, so their comparisons do not depend on where the text is
// cut. The tests of the failing sink, the rounding and the file plan call the tested functions
// directly.
std::string Collect(bool raw, const std::vector<std::string>& dyes, const std::vector<St_TraceTextSample>& samples) {
  std::string text;
  EXPECT_TRUE(WriteTraceDataText(raw, dyes, samples, [&text](std::string_view piece) {
    text.append(piece);
    return true;
  }));
  return text;
}

TEST(TraceDataText, TwoSamplesOfDifferentLengthsByteForByte) {
  // The first sample has 3 points and the second 5, so the table runs to 5 data lines, and the
  // first sample's cells on the last two are empty but keep their tabs. Rounding shows as well:
  // -2.7 prints as -3, 12.5 as 13 and -0.5 as -1.
  const std::vector<float> a0 = {1.0f, -2.7f, 12.5f}, a1 = {0.0f, 3.2f, -0.5f};
  const std::vector<float> b0 = {10, 20, 30, 40, 50}, b1 = {-1, -2, -3, -4, -5};
  const std::vector<St_TraceTextSample> samples = {{"A01.fsa", {a0, a1}}, {"B02.fsa", {b0, b1}}};
  const std::string expected =
      "Corvanthiles Allotrace Trace Data Export\r\n"
      "Raw Data\r\n"
      "A01.fsa\t\tB02.fsa\t\t\r\n"
      "Blue\tGreen\tBlue\tGreen\t\r\n"
      "1\t0\t10\t-1\t\r\n"
      "-3\t3\t20\t-2\t\r\n"
      "13\t-1\t30\t-3\t\r\n"
      "\t\t40\t-4\t\r\n"
      "\t\t50\t-5\t\r\n";
  EXPECT_EQ(Collect(true, {"Blue", "Green"}, samples), expected);
}

TEST(TraceDataText, ProcessedHeaderAndMissingDyeColumn) {
  // The second sample has no second dye: its column stays a lone tab on every data line.
  const std::vector<float> a0 = {5, 6}, a1 = {7, 8}, b0 = {9};
  const std::vector<St_TraceTextSample> samples = {{"a.fsa", {a0, a1}}, {"b.fsa", {b0, {}}}};
  EXPECT_EQ(Collect(false, {"Red", "Orange"}, samples),
            "Corvanthiles Allotrace Trace Data Export\r\nSized Data\r\n"
            "a.fsa\t\tb.fsa\t\t\r\nRed\tOrange\tRed\tOrange\t\r\n"
            "5\t7\t9\t\t\r\n6\t8\t\t\t\r\n");
}

TEST(TraceDataText, SinkFailureStopsTheWrite) {
  // Three traces of 300000 ones need about 1.8 million bytes at two bytes a cell, so plenty of
  // text is still unwritten when the sink first refuses; one call in total proves that nothing
  // more is offered after a false.
  const std::vector<float> trace(300000, 1.0f);
  const std::vector<St_TraceTextSample> samples = {{"a.fsa", {trace, trace, trace}}};
  int calls = 0;
  EXPECT_FALSE(WriteTraceDataText(true, {"Blue", "Green", "Yellow"}, samples, [&calls](std::string_view) {
    ++calls;
    return false;
  }));
  EXPECT_EQ(calls, 1);
}

TEST(TraceDataText, RoundsHalfAwayFromZero) {
  struct Row {
    const char* name;
    float value;
    long expected;
  } rows[] = {
      {"positive half", 12.5f, 13},
      {"negative fraction", -2.7f, -3},
      {"negative half", -2.5f, -3},
      {"negative whole raw value", -3.0f, -3},
      {"small negative", -0.4f, 0},
      {"small positive", 0.4f, 0},
      {"positive fraction", 2.6f, 3},
      {"not a number", std::nanf(""), 0},
      {"beyond the int range", 1e20f, INT_MAX},
      {"below the int range", -1e20f, INT_MIN},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(RoundTraceValue(row.value), row.expected);
  }
}

// A file takes 248 / dyes whole samples, rounded down: 5 dyes give 49 samples (245 columns), so
// 100 samples split into 49, 49 and 2. Numbers from 1 join the name only when there are several
// files.
TEST(TraceDataText, SplitsIntoFilesOfAtMost248Columns) {
  struct Part {
    std::string name;
    int first, count;
  };
  struct Row {
    const char* name;
    std::string chosen;
    int samples, dyes;
    std::vector<Part> files;
  } rows[] = {
      {"4 dyes, 62 samples: one file", "/out/base.txt", 62, 4, {{"/out/base.txt", 0, 62}}},
      {"4 dyes, 63 samples: two", "/out/base.txt", 63, 4, {{"/out/base1.txt", 0, 62}, {"/out/base2.txt", 62, 1}}},
      {"5 dyes, 100 samples: three", "/out/run.txt", 100, 5,
       {{"/out/run1.txt", 0, 49}, {"/out/run2.txt", 49, 49}, {"/out/run3.txt", 98, 2}}},
      {"1 dye, 248 samples: one", "/out/a.txt", 248, 1, {{"/out/a.txt", 0, 248}}},
      {"2 dyes, 125 samples: two", "/out/a.txt", 125, 2, {{"/out/a1.txt", 0, 124}, {"/out/a2.txt", 124, 1}}},
      {"name cut at its first dot", "/out/run.final.csv", 3, 2, {{"/out/run.txt", 0, 3}}},
      {"backslash folder", "C:\\out\\run.final.csv", 1, 4, {{"C:\\out\\run.txt", 0, 1}}},
      {"drive colon", "C:run.csv", 1, 4, {{"C:run.txt", 0, 1}}},
      {"no folder, no extension", "table", 1, 3, {{"table.txt", 0, 1}}},
      {"no sample", "/out/a.txt", 0, 4, {}},
      {"no dye", "/out/a.txt", 5, 0, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::vector<St_TraceTextFile> files = PlanTraceTextFiles(row.chosen, row.samples, row.dyes);
    // Must stop the test on a mismatch, because the loop below indexes row.files by the planned
    // count.
    ASSERT_EQ(files.size(), row.files.size());
    for (size_t i = 0; i < files.size(); ++i) {
      EXPECT_EQ(files[i].name, row.files[i].name);
      EXPECT_EQ(files[i].first, row.files[i].first);
      EXPECT_EQ(files[i].count, row.files[i].count);
    }
  }
}

}  // namespace
