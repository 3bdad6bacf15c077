// ClusteringInputGrowthTest.cpp: report files built to make the clustering input editor's cost
// grow faster than the file, and files it must not block on. Each gives the right result or a
// refusal naming the file. (Their times are measured in bench/bench_gui_clustering.cpp.)
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "clustering/headless/ClusteringInputModel.h"
#include "clustering/headless/ClusteringInputText.h"
#include "clustering/ReportFileLines.h"
#include "clustering/headless/InputEditor.h"
#include "testsupport/TestSupport.h"
#include "testsupport/ui/headless/fake_services.h"

namespace {

using clustertest::Lines;
using clustertest::Row;

using clustertest::InputEditor;

}  // namespace

// The preview grid grew that row one cell at a time, moving all its cells each time (8.4 s).
TEST(ClusteringInputGrowth, ALineOfTenThousandCellsFillsOneGridRow) {
  testsupport::TempDir dir;
  std::string text = "Band Report\r\nReport Style: Bin Table\r\n";
  for (int c = 0; c < 10000; ++c) text += "b" + std::to_string(c) + "\t";
  testsupport::WriteText(dir / "wide.txt", text + "\r\n");
  InputEditor e;
  e.model.AddFilePaths({dir / "wide.txt"});
  EXPECT_EQ(e.grid.cell(0, 1), "Bin Table File");
  const Lines row = Row(e.grid, 4);
  ASSERT_EQ(row.size(), 10000u);
  EXPECT_EQ(row[0], "b0");
  EXPECT_EQ(row[5000], "b5000");
  EXPECT_EQ(row[9999], "b9999");
}

// Every sample's row was found by scanning the file again from its first data row. Ten groups
// of 150 samples, each group calling its own two alleles of D8.
TEST(ClusteringInputGrowth, GroupEditOnAMarkerTableOfManySamples) {
  testsupport::TempDir dir;
  Lines lines = {"Allele Report", "Report Style: Marker Table", "", "\t\tD8\t\t"};
  for (int s = 0; s < 1500; ++s) {
    const int g = s % 10;
    lines.push_back(std::to_string(s + 1) + "\tKin" + std::to_string(g) + "_" + std::to_string(s) + ".fsa\t" +
                    std::to_string(10 + g) + "\t" + std::to_string(30 + g) + "\t");
  }
  InputEditor e;
  e.model.AddFilePaths({clustertest::WriteLines(dir, "many.txt", lines)});
  ASSERT_EQ(e.model.GroupItems.size(), 1500u);
  e.model.GroupEdit();
  EXPECT_TRUE(e.fakes.messages.calls.empty());
  ASSERT_EQ(e.model.ClusterGroups.size(), 10u);
  for (int g = 0; g < 10; ++g) {
    SCOPED_TRACE(g);
    // Named after the group's first sample.
    EXPECT_EQ(e.model.ClusterGroups[size_t(g)].Name, "Kin" + std::to_string(g) + "_" + std::to_string(g));
    // The common keys D8_10 .. D8_19, then D8_30 .. D8_39.
    Lines expected(20, "0");
    expected[size_t(g)] = expected[size_t(10 + g)] = "1";
    EXPECT_EQ(e.model.ClusterGroups[size_t(g)].Values, expected);
  }
}

// The reader went through a stream: a FIFO blocked it and a report had no size cap.
TEST(ClusteringInputGrowth, AFifoOrAHugeReportIsRefusedByName) {
  testsupport::TempDir dir;
  const std::string fifo = dir / "pipe.txt";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string huge = dir / "huge.txt";
  testsupport::WriteText(huge, "Report Style: Bin Table\r\n");
  std::filesystem::resize_file(huge, kMaxReportFileBytes + 1);
  for (const std::string& path : {fifo, huge}) {
    SCOPED_TRACE(path);
    try {
      ReadListLines(path);
      ADD_FAILURE() << "read";
    } catch (const EReportFileError& e) {
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
  }
}
