// ClusteringInputFuzzTest.cpp: damaged copies of the reports and group files the clustering input
// editor reads back. Each is read or refused by name, groups without a fault, and a group file it
// saves reads back; the heap stays within 20 times the file and 16 MB.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "clustering/headless/ClusteringInputModel.h"
#include "clustering/headless/ClusteringInputText.h"
#include "clustering/headless/InputEditor.h"
#include "core/UserMessages.h"
#include "testsupport/AllocationCounter.h"
#include "testsupport/TestSupport.h"

namespace {

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// One report of each style the editor groups, and a group file it wrote.
std::vector<std::string> Seeds(const testsupport::TempDir& dir) {
  std::vector<std::string> seeds = {
      Joined({"Allele Report", "Report Style: Marker Table", "", "\t\tD8\t\tTH01\t\t", "1\tS1.fsa\t12\t13\t6\t\t",
              "2\tS2.fsa\t12\t\t7\t9.3\t", "3\tS3.fsa\tDisabled: no sizing\t"}),
      Joined({"Report Style: Bin Table", "", "\t\tD8\tD8\tTH01\t", "\t\t12\t13\t6\t", "1\tS1.fsa\t1\tNil\t0$0\t",
              "2\tS2.fsa\t0\t1\t1$2\t"}),
      Joined({"Report Style: Peak Table", "", "\tSample\tAllele\tMarker\t", "1\tSa1.fsa\t12\tD8\tBlue\t",
              "\t\t13\tD8\tBlue\t", "2\tSb2.fsa\t120\tRed1\t", "\t\tRed1\t", "\t\t130\tRed1\t"}),
      Joined({"Report Style: Allele List", "", "\t\tAL #1\t", "1\tS1.fsa\t12\t"}),
  };
  clustertest::InputEditor e;
  testsupport::WriteText(dir / "seed.txt", seeds[0]);
  e.model.AddFilePaths({dir / "seed.txt"});
  e.model.GroupEdit();
  seeds.push_back(e.model.GroupReportText());
  // As an editor saves them: with a byte order mark, and in UTF-16 with its mark.
  seeds.push_back("\xEF\xBB\xBF" + seeds[1]);
  std::string wide = "\xFF\xFE";
  for (const char c : seeds[0]) wide += std::string{c, '\0'};
  seeds.push_back(wide);
  return seeds;
}

}  // namespace

// Bytes a damaged report carries where its cells, tabs and line ends stood: a cell split or
// joined, a sample name lost or gained, a row of a group file moved.
TEST(ClusteringInputFuzz, DamagedReportsAndGroupFiles) {
  testsupport::TempDir dir;
  const std::vector<std::string> seeds = Seeds(dir);
  const char* const kPieces[] = {"\t", "\r\n", "\n", "\r", "$", " $ ", ".fsa", "Nil", "0", "1", "_", ":",
                                 "Report Style:", " Clustering Group", "Disabled:", "\t\t\t\t", ""};
  std::mt19937 rng(90);
  const std::string path = dir / "in.txt", saved = dir / "saved.txt";
  int read = 0, refused = 0, grouped = 0;
  for (size_t s = 0; s < seeds.size(); ++s) {
    for (int k = 0; k < 150; ++k) {
      SCOPED_TRACE("seed " + std::to_string(s) + ", mutant " + std::to_string(k));
      std::string text = seeds[s];
      if (k < 20) {
        text.resize(text.size() * size_t(k) / 20);
      } else {
        for (int c = 0, n = 1 + int(rng() % 5); c < n && !text.empty(); ++c) {
          const size_t at = rng() % text.size();
          const std::string piece = rng() % 4 == 0 ? std::string(1, char(rng())) : kPieces[rng() % std::size(kPieces)];
          text.replace(at, rng() % 3, piece);
        }
      }
      testsupport::WriteText(path, text);
      clustertest::InputEditor e;
      testsupport::PeakHeapBytes heap;
      try {
        e.model.AddFilePaths({path});
      } catch (const EReportFileError& error) {
        ++refused;
        EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
        continue;
      }
      ++read;
      if (!e.model.GroupItems.empty()) {
        e.fakes.messages.answer(MsgBox::kIdOk);  // to "Nil" peaks, when asked
        try {
          e.model.GroupEdit();
        } catch (const EReportFileError& error) {
          ADD_FAILURE() << "a report read once is refused at Group Edit: " << error.what();
        }
        if (!e.model.ClusterGroups.empty()) {
          ++grouped;
          ASSERT_TRUE(e.model.WriteGroupReport(saved));
          clustertest::InputEditor again;
          again.model.AddFilePaths({saved});
          EXPECT_EQ(again.model.ClusterGroups.size(), e.model.ClusterGroups.size()) << text;
        }
      }
      EXPECT_LT(heap.Bytes(), 20LL * static_cast<long long>(text.size()) + (16LL << 20));
    }
  }
  // Every outcome occurs, so the mutants reach past the first checks.
  EXPECT_GT(read, 300);
  EXPECT_GT(grouped, 50);
  std::printf("%d read (%d grouped), %d refused\n", read, grouped, refused);
}
