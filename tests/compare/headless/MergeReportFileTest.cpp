// MergeReportFileTest.cpp: the merged report's saved text, its default name and the save command.
#include <gtest/gtest.h>

#include <string>

#include "compare/CompareModel.h"
#include "compare/headless/ClMergeProjAnalysis.h"
#include "compare/headless/MergeBandTable.h"
#include "compare/headless/MergeReportFile.h"
#include "testsupport/TestSupport.h"
#include "ui/core/grid/grid_model.h"
#include "testsupport/ui/headless/fake_services.h"

using namespace cmptest;

namespace {

// Two projects' records as a merge leaves them.
void TwoProjects(ClMergeProjAnalysis& merge) {
  // The folder name has a dot of its own, so the save test also shows that only the file's
  // extension is cut from the suggested name.
  merge.Name = "/data/run.2024/plateA.kfp";
  merge.ProjectNames = {"plateA.kfp", "plateB.kfp"};
  merge.Panels.AddNew()->PanelName = "Kit_v1";
  merge.Panels.AddNew()->PanelName = "Kit_v2";
  merge.SizeStandards.AddNew()->name = "GS500";
  merge.SizeStandards.AddNew()->name = "GS600";
}

}  // namespace

TEST(MergeReportFile, DefaultFileNames) {
  // The extension is looked for after the last slash or backslash only: "C:\\runs.old\\plate"
  // keeps its folder's dot and loses nothing. Of "plate.a.kfp" just ".kfp" goes. An empty name
  // stays empty and gets no suffix.
  struct Case {
    std::string name, expected;
  };
  for (const Case& c : std::vector<Case>{
           {"", ""},
           {"/data/plateA.kfp", "/data/plateA_MergeProj_AlleleReport"},
           {"/data/run.2024/plateA.kfp", "/data/run.2024/plateA_MergeProj_AlleleReport"},
           {"C:\\runs.old\\plate", "C:\\runs.old\\plate_MergeProj_AlleleReport"},
           {"/data/plate.a.kfp", "/data/plate.a_MergeProj_AlleleReport"},
       })
    EXPECT_EQ(MergeReportDefaultFileName(c.name), c.expected) << c.name;
}

TEST(MergeReportFile, HeaderAndCellsByteForByte) {
  ClMergeProjAnalysis merge;
  TwoProjects(merge);
  // Half of the six cells are left empty to pin the separators: each cell, empty or not, is
  // followed by a tab, the last one in a row included. Row 0 with "a" and "c" therefore becomes
  // "a", two tabs, "c", tab, then the line end.
  ui::GridModel grid;
  grid.setColCount(3);
  grid.setRowCount(2);
  grid.setCell(0, 0, "a");
  grid.setCell(2, 0, "c");
  grid.setCell(1, 1, "e");
  // An afternoon hour and single digits show the date format: 14:05:09 becomes 2:05:09 PM, with
  // minutes and seconds padded to two digits but month, day and hour not.
  const ui::LocalDateTime now{2026, 3, 7, 14, 5, 9, 0};
  const std::string expected =
      "Allele Report\r\n"
      "Software Package: Allotrace V1.2.6\r\n"
      "Date/Time: 3/7/2026 2:05:09 PM\r\n\r\n"
      "Project: plateA.kfp  &  plateB.kfp\r\n"
      "Panel: Kit_v1  &  Kit_v2\r\n"
      "Size: GS500  &  GS600\r\n\r\n"
      "Report Style: Marker Table\r\n"
      "Data Type: Show Uncertains Only\r\n"
      "\r\n"
      "a\t\tc\t\r\n"
      "\te\t\t\r\n";
  EXPECT_EQ(MergeReportText(merge, grid, "Marker Table", true, now), expected);
  // With the flag false the "Data Type" line disappears completely, and the style line is followed
  // directly by the blank line and the cells.
  const std::string plain = MergeReportText(merge, grid, "Allele List", false, now);
  EXPECT_NE(plain.find("Report Style: Allele List\r\n\r\na\t"), std::string::npos);
  EXPECT_EQ(plain.find("Data Type"), std::string::npos);
}

TEST(MergeReportFile, SaveCommandWritesTheBandTable) {
  ClMergeProjAnalysis merge;
  TwoProjects(merge);
  merge.GetMergedPanel()->PanelName = "merged";
  auto* marker = new ClLocus("A", 0, 1);
  auto* bin = new St_Allele();
  std::snprintf(bin->Label, sizeof bin->Label, "10");
  bin->Size = bin->DefSize = 100.0f;
  marker->Add(bin);
  merge.GetMergedPanel()->Loci.Add(marker);
  merge.ProcOptions.AddNew();
  ClSample* s = merge.Samples.AddNew();
  s->FilePath = "/runs/s1.fsa";
  s->Panel = merge.GetMergedPanel();
  AddPeak(*s, Peak{0, 100.0f, "A", "10", 1000, 4321, 9.0f, PeakPass});
  ui::GridModel grid;
  // Text width is simply the character count here, so the table can be built without fonts.
  ClMergeBandTable table(grid, [](const std::string& t) { return int(t.size()); });
  // The analysis is filled in completely before the table receives it, and ReloadReport then fills
  // the grid that the save command writes.
  table.SetAnalysis(&merge);
  table.ReloadReport();

  ui::testing::FakeServices fakes;
  // Declared after fakes, so it is destroyed first and the fake services outlive their use.
  ui::ScopedServices scope(fakes.services());
  testsupport::TempDir dir;
  // Without a merge the command returns false before it asks for a file name, which the empty
  // saveCalls confirms.
  EXPECT_FALSE(RunMergeReportSave(nullptr, grid, kBandTableStyleName, false));
  EXPECT_TRUE(fakes.files.saveCalls.empty());
  // The dialog's answer has to be set before the command runs, since the command asks for the path
  // during the call.
  fakes.files.answerSave(dir / "bands.xls");
  ASSERT_TRUE(RunMergeReportSave(&merge, grid, kBandTableStyleName, false));
  ASSERT_EQ(fakes.files.saveCalls.size(), 1u);
  EXPECT_EQ(fakes.files.saveCalls[0].fileName, "/data/run.2024/plateA_MergeProj_AlleleReport");
  const std::string text = testsupport::ReadText(dir / "bands.xls");
  EXPECT_EQ(text.rfind("Allele Report\r\n", 0), 0u);
  // No time is passed to RunMergeReportSave, unlike MergeReportText, so this fixed stamp has to
  // come from the fake services in scope.
  EXPECT_NE(text.find("Date/Time: 12/15/2026 10:30:00 AM\r\n"), std::string::npos);
  // Two header rows, marker then bin, precede the sample's row. The sample appears by file name
  // without its folder, and the cell shows 4321, the sixth value given to AddPeak, rather than
  // 1000.
  EXPECT_NE(text.find("Report Style: Bin Table\r\n\r\n\t\tA\t\r\n\t\t10\t\r\n1\ts1.fsa\t1$4321\t\r\n"),
            std::string::npos)
      << text;

  // The folder "missing" is not created, so the file cannot be written. The user gets one message
  // and the command returns false. The count of one also proves that the two earlier calls showed
  // no message.
  fakes.files.answerSave(dir / "missing/bands.xls");
  EXPECT_FALSE(RunMergeReportSave(&merge, grid, kBandTableStyleName, false));
  ASSERT_EQ(fakes.messages.calls.size(), 1u);
  EXPECT_EQ(fakes.messages.calls[0].text, "Failed to save file!");
  EXPECT_EQ(fakes.messages.calls[0].caption, "Error");
}
