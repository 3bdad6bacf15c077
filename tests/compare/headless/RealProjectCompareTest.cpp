// RealProjectCompareTest.cpp: the real plate compared with its edited copy read from file.
#include <gtest/gtest.h>

#include "compare/RealComparePlate.h"
#include "compare/headless/ClCompareReportGrid.h"
#include "compare/headless/ClProjectCompare.h"
#include "compare/headless/CompareProjectFile.h"
#include "core/FileIO.h"

using namespace cmptest;

namespace {

struct Marked {
  std::string sample, text;
  float size;
};

// Every allele cell with a mark, with its sample pair's A name and the peak's size.
std::vector<Marked> MarkedCells(const ui::Grid& report, const ClCompareReportGrid& grid, const char* mark) {
  std::vector<Marked> out;
  // Row 0 is the header, and the first three columns hold no alleles: column 1 is the sample text
  // and column 2 its state.
  for (int r = 1; r < report.model.rowCount(); ++r)
    for (int c = 3; c < report.model.colCount(); ++c) {
      const std::string& text = report.model.cell(c, r);
      if (text.find(mark) == std::string::npos) continue;
      const St_PCCellData* d = grid.CellData(c, r);
      // A peak deleted from one project exists on one side only, so B's peak stands in when A has
      // none. At least one must be set, because the size is read without a check.
      const St_AllelePeak* p = d->PeakCompare->PeakA ? d->PeakCompare->PeakA : d->PeakCompare->PeakB;
      // Reads SampleA unconditionally, so the mark searched for may occur only in rows that have a
      // sample from A.
      out.push_back({d->SampleCompare->SampleA->GetFileName(), text, p->Size});
    }
  return out;
}

// Returns the first matching row. The search starts below the header, so a found row is at least 1
// and -1 means absent.
int RowOf(const ui::Grid& report, const std::string& sampleText) {
  for (int r = 1; r < report.model.rowCount(); ++r)
    if (report.model.cell(1, r) == sampleText) return r;
  return -1;
}

}  // namespace

TEST(RealProjectCompare, EditedCopyShowsExactlyTheEdits) {
  // The plate object is shared with the other test, so nothing here may change it; the image check
  // at the end verifies that for A.
  RealComparePlate& plate = RealComparePlate::Get();
  ASSERT_EQ(plate.a.Samples.GetCount(), 11);
  ASSERT_GT(plate.deletedSize, 0);
  ASSERT_FALSE(plate.confirmedIn.empty()) << "no Check peak on the plate";
  ClProject b;
  std::string message;
  ASSERT_TRUE(ReadCompareProject(b, plate.pathB, nullptr, message)) << message;
  ClProjectCompare compare;
  compare.SetProjects(&plate.a, &b);
  // A has 11 samples. Nine find a partner, and the remaining two on each side stand alone: 9 + 2 +
  // 2 = 13.
  EXPECT_EQ(compare.PairSamplesByFileName(), 13);  // 9 pairs, the renamed and the disabled one-sided each side
  // The steps build on each other: samples are paired first, then their peaks, then the
  // differences are worked out, and only then is the grid filled.
  compare.BuildAllPeakPairs();
  EXPECT_TRUE(compare.RefreshDifferences());
  ui::Grid report, detail;
  ClCompareReportGrid grid(report, detail);
  grid.Fill(compare);

  const std::vector<Marked> diffs = MarkedCells(report, grid, " #DIFF");
  ASSERT_EQ(diffs.size(), 2u);
  // The order of the two cells is left open. Each edit is recognised by its sample and exact peak
  // size.
  bool sawDeleted = false, sawConfirmed = false;
  for (const Marked& m : diffs) {
    if (m.sample == plate.deletedIn && m.size == plate.deletedSize) sawDeleted = true;
    if (m.sample == plate.confirmedIn && m.size == plate.confirmedSize) sawConfirmed = true;
  }
  EXPECT_TRUE(sawDeleted);
  EXPECT_TRUE(sawConfirmed);
  EXPECT_TRUE(MarkedCells(report, grid, " #LOSS").empty());
  // The detail says why.
  for (int r = 1; r < report.model.rowCount(); ++r)
    for (int c = 3; c < report.model.colCount(); ++c)
      if (report.model.cell(c, r).find(" #DIFF") != std::string::npos) {
        // Selecting the cell refreshes DetailFlags, so it must come before they are read. Exactly
        // one of flags 1 and 2 may be set: a deleted peak and a changed quality are separate
        // reasons.
        ASSERT_TRUE(grid.SelectCell(c, r));
        const bool deleted = grid.DetailFlags[2], quality = grid.DetailFlags[1];
        EXPECT_NE(deleted, quality) << report.model.cell(c, r);
        EXPECT_FALSE(grid.DetailFlags[0]);
      }

  struct Row {
    const char* name;
    std::string sample, state;
  };
  // "R==> " marks a sample found only in A and "S==> " one found only in B. Disabling a sample in
  // B leaves its A partner "Unmatched", while B's own row says "Disabled".
  const Row rows[] = {
      {"renamed in A", "R==> " + plate.renamedFrom, "Unmatched"},
      {"renamed in B", "S==> " + plate.renamedTo, "Unmatched"},
      {"disabled in B, A side", "R==> " + plate.disabled, "Unmatched"},
      {"disabled in B", "S==> " + plate.disabled, "Disabled"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const int r = RowOf(report, row.sample);
    // Stops before a missing row's -1 is used as a grid index.
    ASSERT_GT(r, 0);
    EXPECT_EQ(report.model.cell(2, r), row.state);
  }

  // Matching by allele name finds the same pairs for these edits.
  compare.Settings.PeakIdenticalType = PeakIdentMarkerAllele;
  // The new setting affects how peaks are paired, so the pairs, the differences and the grid are
  // all rebuilt. The sample pairs are kept.
  compare.BuildAllPeakPairs();
  compare.RefreshDifferences();
  grid.Fill(compare);
  EXPECT_EQ(MarkedCells(report, grid, " #DIFF").size(), 2u);
  EXPECT_TRUE(MarkedCells(report, grid, " #LOSS").empty());
  // A is untouched by the comparison.
  compare.Reset();
  // Compares the complete file image with the one kept in the fixture, so any change to A that
  // would be saved shows up.
  EXPECT_EQ(plate.a.BuildFileImage(nullptr), plate.imageA);
}

TEST(RealProjectCompare, RefusedFileKeepsItsMessage) {
  testsupport::TempDir dir;
  const std::string path = dir.Path() + "/broken.KVF";
  // A copy, so cutting it short leaves the shared plate's image whole.
  std::vector<uint8_t> bytes = RealComparePlate::Get().imageA;
  // Keeps the genuine start of a project file but drops the rest, so the reader meets a file that
  // breaks off early.
  bytes.resize(200);
  std::string error;
  ASSERT_TRUE(FileIO::WriteAtomically(path, bytes, error));
  ClProject b;
  std::string message;
  EXPECT_FALSE(ReadCompareProject(b, path, nullptr, message));
  EXPECT_FALSE(message.empty());
  // A refused file must leave the project without samples.
  EXPECT_EQ(b.Samples.GetCount(), 0);
  // The same message string is passed again, so the exact comparison also shows that the earlier
  // error is replaced, not added to.
  EXPECT_FALSE(ReadCompareProject(b, dir.Path() + "/none.KVF", nullptr, message));
  EXPECT_EQ(message, "Fail to open project file: " + dir.Path() + "/none.KVF");
}
