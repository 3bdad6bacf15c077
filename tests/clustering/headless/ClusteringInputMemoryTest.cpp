// ClusteringInputMemoryTest.cpp: what the clustering input editor allocates for report files
// built to make it grow: never more than 20 times the file plus a fixed 16 MB. This source holds
// the program's counting operator new; the counter is only read around each call.
#define ALLOTRACE_COUNT_ALLOCATIONS
#include "testsupport/AllocationCounter.h"

#include <gtest/gtest.h>

#include <string>

#include "clustering/headless/ClusteringInputModel.h"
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
