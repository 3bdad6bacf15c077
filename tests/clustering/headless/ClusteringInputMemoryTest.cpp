// ClusteringInputMemoryTest.cpp: what the clustering input editor allocates for report files
// built to make it grow: never more than 20 times the file plus a fixed 16 MB. This source holds
// the program's counting operator new; the counter is only read around each call.
#define ALLOTRACE_COUNT_ALLOCATIONS
#include "testsupport/AllocationCounter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "clustering/headless/ClusteringInputModel.h"
#include "clustering/headless/ClusteringInputText.h"
#include "clustering/headless/InputEditor.h"
#include "testsupport/CpuTime.h"
#include "testsupport/TestSupport.h"
#include "testsupport/ui/headless/fake_services.h"

namespace {

std::string Repeated(const std::string& piece, size_t times) {
  std::string out;
  out.reserve(piece.size() * times);
  for (size_t i = 0; i < times; ++i) out += piece;
  return out;
}

}  // namespace

// Before, every grid row took room for 32 cells whatever it held (52 MB for the first row's
// 120 kB), and every third row of a group file held a value for each of the grid's columns
// (the second row: 72 MB for 9 kB).
TEST(ClusteringInputMemory, ReportsOfManyShortRowsStayWithinTwentyTimesTheirSize) {
  struct Case {
    const char* name;
    std::string text;
    size_t groups;  // read from a group file
  } cases[] = {
      {"an allele list of one 32-cell line and 40,000 one-letter lines",
       "Report Style: Allele List\r\n" + Repeated("x\t", 32) + "\r\n" + Repeated("y\r\n", 40000), 0},
      {"a group file of one 3,000-cell line and 3,000 one-letter lines",
       "Report Style: Clustering Group\r\n" + Repeated("1\t", 3000) + "\r\n" + Repeated("y\r\n", 3000), 1000},
  };
  testsupport::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir / "report.txt";
    testsupport::WriteText(path, c.text);
    ui::testing::FakeServices fakes;
    ui::ScopedServices scope{fakes.services()};
    long long peak = 0;
    size_t groups = 0;
    int rows = 0;
    {
      testsupport::PeakHeapBytes heap;
      ui::GridModel grid;
      ClClusteringInputModel model{grid};
      model.AddFilePaths({path});
      groups = model.ClusterGroups.size();
      rows = grid.rowCount();
      peak = heap.Bytes();
    }
    EXPECT_GT(rows, 3000);
    EXPECT_EQ(groups, c.groups);
    EXPECT_LT(peak, 20LL * static_cast<long long>(c.text.size()) + (16LL << 20)) << "file of " << c.text.size();
  }
}

// An allele list of 10,000,000 one-letter lines (30 MB) took 1.12 GB: every line cost a string
// and a grid row with room for more cells than it had. Lines cost their bytes and a start now,
// and rows past kMaxPreviewRows are refused by name; below it the bound holds for the shortest
// lines there are.
TEST(ClusteringInputMemory, AnAlleleListOfOneLetterLinesStaysWithinTheBoundOrIsRefused) {
  struct Case {
    const char* name;
    std::string line;  // repeated
    size_t lines;
    bool read;
  } cases[] = {
      {"60,000 lines 'y' LF", "y\n", 60000, true},
      {"240,000 lines 'y' LF", "y\n", 240000, true},
      {"240,000 lines 'y' CR LF", "y\r\n", 240000, true},
      {"48,000 lines of five one-letter cells", "y\ty\ty\ty\ty\n", 48000, true},
      // N lines take N + 5 rows: the preview's first, the kind's and the file's rows, the style
      // line's and the header line's.
      {"lines 'y' LF up to the row cap", "y\n", size_t(ClClusteringInputModel::kMaxPreviewRows) - 5, true},
      {"one line 'y' past the row cap", "y\n", size_t(ClClusteringInputModel::kMaxPreviewRows) - 4, false},
      {"10,000,000 lines 'y' CR LF", "y\r\n", 10000000, false},
  };
  testsupport::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir / "list.txt";
    const std::string text = "Report Style: Allele List\r\na\tb\tc\td\te\r\n" + Repeated(c.line, c.lines);
    testsupport::WriteText(path, text);
    long long peak = 0;
    int rows = 0;
    std::string refusal;
    {
      clustertest::InputEditor e;
      testsupport::PeakHeapBytes heap;
      try {
        e.model.AddFilePaths({path});
      } catch (const EReportFileError& error) {
        refusal = error.what();
      }
      peak = heap.Bytes();
      rows = e.grid.rowCount();
    }
    EXPECT_LT(peak, 20LL * static_cast<long long>(text.size()) + (16LL << 20)) << "file of " << text.size();
    if (c.read) {
      EXPECT_EQ(refusal, "");
      EXPECT_GT(rows, int(c.lines));
    } else {
      EXPECT_EQ(refusal, "Cannot read file \"" + path + "\": its " + std::to_string(c.lines + 2) +
                             " rows would take the preview past the " +
                             std::to_string(ClClusteringInputModel::kMaxPreviewRows) + " rows it holds.");
    }
  }
}

// One group per sample, each with an allele of its own: Group Edit built a dense groups x keys
// grid (4,000 samples of 102 kB: 8.7 GB), and Save Report wrote files the reader then refused.
// Each group now holds its own keys, the grid's group rows follow from them, and a grouping
// whose group file would pass the reader's cap is refused with a message.
TEST(ClusteringInputMemory, GroupEditOfOneGroupPerSampleStaysWithinTheBound) {
  struct Case {
    int samples;
    bool grouped;
  } cases[] = {{1000, true}, {2000, true}, {4000, false}};
  testsupport::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.samples);
    std::string text = "Allele Report\r\nReport Style: Marker Table\r\n\r\n\t\tMarker1\t\r\n";
    for (int i = 1; i <= c.samples; ++i)
      text += std::to_string(i) + "\tS" + std::to_string(i) + ".fsa\t" + std::to_string(1000000 + i) + "\t\r\n";
    const std::string path = dir / "markers.txt", saved = dir / "groups.txt";
    testsupport::WriteText(path, text);
    long long peak = 0;
    {
      clustertest::InputEditor e;
      testsupport::PeakHeapBytes heap;
      e.model.AddFilePaths({path});
      ASSERT_EQ(e.model.GroupItems.size(), size_t(c.samples));
      const int rowsBefore = e.grid.rowCount();
      e.model.GroupEdit();
      if (c.grouped) {
        EXPECT_TRUE(e.fakes.messages.calls.empty());
        ASSERT_EQ(e.model.ClusterGroups.size(), size_t(c.samples));
        // Each group shows its own allele only; the keys are the alleles in order.
        const St_RawFileGroup& last = e.model.ClusterGroups.back();
        ASSERT_EQ(last.Values.size(), size_t(c.samples));
        EXPECT_EQ(last.Values.back(), "1");
        EXPECT_EQ(last.Values[0], "0");
        EXPECT_EQ(e.grid.cell(2 + c.samples - 1, 1), "Marker1");
        EXPECT_EQ(e.grid.cell(2 + c.samples - 1, 2), std::to_string(1000000 + c.samples));
        EXPECT_EQ(e.grid.cell(2 + c.samples - 1, 3 * c.samples), "1");
        ASSERT_TRUE(e.model.WriteGroupReport(saved));
        EXPECT_EQ(std::filesystem::file_size(saved), e.model.GroupReportBytes());
      } else {
        ASSERT_EQ(e.fakes.messages.calls.size(), 1u);
        EXPECT_EQ(e.fakes.messages.calls[0].text.rfind("4000 groups of 4000 band keys would make a clustering group "
                                                       "file of ",
                                                       0),
                  0u)
            << e.fakes.messages.calls[0].text;
        EXPECT_TRUE(e.model.ClusterGroups.empty());
        EXPECT_EQ(e.grid.rowCount(), rowsBefore) << "the form as it was";
        EXPECT_TRUE(e.model.Buttons.groupEdit);
      }
      peak = heap.Bytes();
    }
    EXPECT_LT(peak, 20LL * static_cast<long long>(text.size()) + (16LL << 20)) << "file of " << text.size();
  }
}

// One line of 20,000,000 one-letter cells (40 MB) took 1,725 MB, 43 times the file: every cell
// cost a grid cell and a place in a list of the cells to write, and a row moved under its label
// columns was copied out and written back; lines of 320,000 cells took 58 to 105 MB against
// bounds of 30 to 62 MB. A cell costs its grid cell only now, rows move in place, and a report
// that would take the preview past kMaxPreviewCells is refused by name, as one past the row cap
// is.
TEST(ClusteringInputMemory, LongLinesOfOneLetterCellsStayWithinTheBoundOrAreRefused) {
  struct Kind {
    const char* name;
    std::function<std::string(size_t)> text;  // with lines of n cells
    int col, row;                             // where the last cell of the long row ends up
    const char* last;
  } kinds[] = {
      {"an allele list", [](size_t n) { return "Report Style: Allele List\r\n" + Repeated("y\t", n); }, -1, 4, "y"},
      {"a bin table, its header rows moved right",
       [](size_t n) {
         return "Report Style: Bin Table\r\n\r\n\t\t" + Repeated("M\t", n) + "\r\n\t\t" + Repeated("1\t", n) +
                "\r\n1\tS1.fsa\t" + Repeated("0\t", n) + "\r\n";
       },
       1, 5, "1"},
      {"a marker table, its header moved right",
       [](size_t n) {
         return "Report Style: Marker Table\r\n\r\n\t\t" + Repeated("M\t", n) + "\r\n1\tS1.fsa\t" +
                Repeated("7\t", n) + "\r\n";
       },
       1, 4, "M"},
      {"a peak table, a row of its sample moved right",
       [](size_t n) {
         return "Report Style: Peak Table\r\n\r\n\tSample\t\r\n1\tS1.fsa\t12\tD8\t\r\n\t\t" + Repeated("y\t", n);
       },
       1, 6, "y"},
      {"a group file, its allele row moved right",
       [](size_t n) {
         return "Report Style: Clustering Group\r\n\t\t\t\r\nClustering Group1\t\t" + Repeated("M\t", n) +
                "\r\n\t\t" + Repeated("12\t", n) + "\r\nS1.fsa $ \t\t" + Repeated("1\t", n) + "\r\n";
       },
       0, 5, "12"},
  };
  testsupport::TempDir dir;
  const std::string path = dir / "report.txt";
  for (const Kind& kind : kinds) {
    for (const size_t n : {size_t(80000), size_t(320000)}) {
      SCOPED_TRACE(std::string(kind.name) + ", lines of " + std::to_string(n) + " cells");
      const std::string text = kind.text(n);
      testsupport::WriteText(path, text);
      long long peak = 0;
      {
        clustertest::InputEditor e;
        testsupport::PeakHeapBytes heap;
        e.model.AddFilePaths({path});
        peak = heap.Bytes();
        // Where the long row's last cell stands: moved right by the kind's columns.
        EXPECT_EQ(e.grid.cell(int(n) - 1 + (kind.col < 0 ? 0 : kind.col == 0 ? 1 : 2), kind.row), kind.last);
      }
      EXPECT_LT(peak, 20LL * static_cast<long long>(text.size()) + (16LL << 20)) << "file of " << text.size();
    }
    if (!testsupport::kCpuGrowthMeasured) continue;
    // The time at 20,000 and 80,000 cells a line, where a row's cells stay in the processor's
    // caches: past some 100,000 a cell costs more (the group file's 440 ns a cell became 660 ns
    // at 160,000 and stayed so at 320,000).
    const std::string small = dir / "small.txt", large = dir / "large.txt";
    testsupport::WriteText(small, kind.text(20000));
    testsupport::WriteText(large, kind.text(80000));
    auto reading = [](const std::string& file) {
      return [file] {
        clustertest::InputEditor e;
        e.model.AddFilePaths({file});
      };
    };
    const auto [once, four] = testsupport::LeastCpuSecondsInTurn(9, reading(small), reading(large));
    EXPECT_LE(four, testsupport::kFourTimesTheInputBound * once)
        << kind.name << ": four times the file, " << four / once << " times the time";
  }
  // Past the cap the report is refused by name at the cost of its file.
  const int cap = ClClusteringInputModel::kMaxPreviewCells;
  for (const size_t n : {size_t(cap) - 1, size_t(cap), size_t(20000000)}) {
    SCOPED_TRACE(n);
    const std::string text = "Report Style: Allele List\r\n" + Repeated("y\t", n);
    testsupport::WriteText(path, text);
    std::string refusal;
    long long peak = 0;
    {
      clustertest::InputEditor e;
      testsupport::PeakHeapBytes heap;
      try {
        e.model.AddFilePaths({path});
      } catch (const EReportFileError& error) {
        refusal = error.what();
      }
      peak = heap.Bytes();
    }
    EXPECT_LT(peak, 20LL * static_cast<long long>(text.size()) + (16LL << 20)) << "file of " << text.size();
    if (n < size_t(cap)) {
      EXPECT_EQ(refusal, "");
    } else {
      EXPECT_EQ(refusal, "Cannot read file \"" + path + "\": its " + std::to_string(n + 1) +
                             " cells would take the preview past the " + std::to_string(cap) + " cells it holds.");
    }
  }
}

// Group Edit split a report's whole header again for each of its samples: a marker table with a
// header of 2,000,000 cells and 400 samples took 73.6 s, four times the file sixteen times the
// time. Each report's header is split once now, and only as far as its samples' rows reach.
TEST(ClusteringInputMemory, GroupEditOverAWideHeaderGrowsWithTheFile) {
  struct Kind {
    const char* name;
    std::function<std::string(size_t, int)> text;  // header cells, samples
    size_t header;                                 // at 1x
  } kinds[] = {
      {"a marker table",
       [](size_t h, int samples) {
         std::string text = "Report Style: Marker Table\r\n\r\n\t\t" + Repeated("M\t", h) + "\r\n";
         for (int i = 1; i <= samples; ++i)
           text += std::to_string(i) + "\tS" + std::to_string(i) + ".fsa\t" + std::to_string(100 + i) + "\t\r\n";
         return text;
       },
       200000},
      {"a bin table",
       [](size_t h, int samples) {
         std::string text = "Report Style: Bin Table\r\n\r\n\t\t" + Repeated("M\t", h) + "\r\n\t\t" +
                            Repeated("7\t", h) + "\r\n";
         for (int i = 1; i <= samples; ++i) text += std::to_string(i) + "\tS" + std::to_string(i) + ".fsa\t1\t\r\n";
         return text;
       },
       100000},
  };
  testsupport::TempDir dir;
  const std::string path = dir / "report.txt";
  for (const Kind& kind : kinds) {
    double seconds[2] = {};
    for (const int times : {1, 4}) {
      const int samples = 100 * times;
      SCOPED_TRACE(std::string(kind.name) + " at " + std::to_string(times) + "x");
      const std::string text = kind.text(kind.header * size_t(times), samples);
      testsupport::WriteText(path, text);
      long long peak = 0;
      {
        clustertest::InputEditor e;
        testsupport::PeakHeapBytes heap;
        e.model.AddFilePaths({path});
        ASSERT_EQ(e.model.GroupItems.size(), size_t(samples));
        seconds[times > 1] = testsupport::CpuSecondsOf([&] { e.model.GroupEdit(); });
        EXPECT_TRUE(e.fakes.messages.calls.empty());
        EXPECT_EQ(e.model.ClusterGroups.size(), size_t(samples));
        peak = heap.Bytes();
      }
      EXPECT_LT(peak, 20LL * static_cast<long long>(text.size()) + (16LL << 20)) << "file of " << text.size();
    }
    if (testsupport::kCpuGrowthMeasured) {
      EXPECT_LE(seconds[1], testsupport::kFourTimesTheInputBound * seconds[0])
          << kind.name << ": four times the file, " << seconds[1] / seconds[0] << " times the time";
    }
  }
}
