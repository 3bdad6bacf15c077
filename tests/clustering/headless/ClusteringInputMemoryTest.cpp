// ClusteringInputMemoryTest.cpp: what the clustering input editor allocates for report files
// built to make it grow: never more than 20 times the file plus a fixed 16 MB. This source holds
// the program's counting operator new; the counter is only read around each call.
#define ALLOTRACE_COUNT_ALLOCATIONS
#include "testsupport/AllocationCounter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "clustering/headless/ClusteringInputModel.h"
#include "clustering/headless/ClusteringInputText.h"
#include "clustering/headless/InputEditor.h"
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
