// CalibrationImagePlanTest.cpp: the grid, file split, sample table and progress lines of the
// calibration chart images.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editors/headless/CalibrationImagePlan.h"

namespace {

// Checks how calibration charts are laid out in image files, using numbers and text only, with no
// image drawn. A plan is made from the chart count, grid, size limit, container size and file
// name. The chart rectangles, sample table and progress lines are then derived from that plan and
// its file entries. The plan therefore has to come first, and each file entry's first chart and
// count tie the later results to the sample list.
TEST(CalibrationImagePlan, GridAndFiles) {
  struct Case {
    const char* name;
    int charts, columns, rows, megabytes, width, height;
    bool ok;
    int cellW, cellH, pageW, perFile;
    std::vector<std::string> files;
    std::vector<int> counts, heights;
  };
  // The page is 510 wider than the container, so 900 gives 1410. A file is as high as its rows
  // need but no lower than the container: 150 charts in 3 columns make 50 rows of 200, or 10000,
  // while the single chart of the fifth file still gets 600. Fewer charts than columns share the
  // full width, so two get 450 each. A number goes before the extension only when there are
  // several files.
  const std::vector<Case> cases = {
      {"12 charts: one file, 4 rows beyond the container", 12, 3, 3, 50, 900, 600, true, 300, 200, 1410, 12,
       {"/out/cal.png"}, {12}, {800}},
      {"600 charts: four files of 150", 600, 3, 3, 50, 900, 600, true, 300, 200, 1410, 150,
       {"/out/cal_0.png", "/out/cal_1.png", "/out/cal_2.png", "/out/cal_3.png"}, {150, 150, 150, 150},
       {10000, 10000, 10000, 10000}},
      {"601 charts: a fifth file holds the last", 601, 3, 3, 50, 900, 600, true, 300, 200, 1410, 150,
       {"/out/cal_0.png", "/out/cal_1.png", "/out/cal_2.png", "/out/cal_3.png", "/out/cal_4.png"},
       {150, 150, 150, 150, 1}, {10000, 10000, 10000, 10000, 600}},
      {"one chart takes the whole width", 1, 3, 3, 50, 900, 600, true, 900, 600, 1410, 1, {"/out/cal.png"}, {1}, {600}},
      {"two charts on one row", 2, 3, 3, 50, 900, 600, true, 450, 600, 1410, 2, {"/out/cal.png"}, {2}, {600}},
      {"charts under 10 pixels high save nothing", 12, 3, 3, 50, 900, 9, false, 300, 3, 1410, 0, {}, {}, {}},
      {"a container under 10 pixels wide saves nothing", 12, 3, 3, 50, 9, 600, false, 3, 200, 519, 0, {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    St_ImagePlanInput in{c.charts, c.columns, c.rows, c.megabytes, c.width, c.height, "/out/cal.png"};
    const St_ImagePlan plan = PlanCalibrationImages(in);
    EXPECT_EQ(plan.ok, c.ok);
    EXPECT_EQ(plan.cellWidth, c.cellW);
    EXPECT_EQ(plan.cellHeight, c.cellH);
    EXPECT_EQ(plan.pageWidth, c.pageW);
    EXPECT_EQ(plan.chartsPerFile, c.perFile);
    std::vector<std::string> names;
    std::vector<int> counts, heights;
    int placed = 0;
    for (const St_ImageFilePlan& f : plan.files) {
      names.push_back(f.fileName);
      counts.push_back(f.count);
      heights.push_back(f.height);
      // Files must follow one another without gap or overlap: each starts at the number of charts
      // placed so far.
      EXPECT_EQ(f.first, placed);
      placed += f.count;
    }
    EXPECT_EQ(names, c.files);
    EXPECT_EQ(counts, c.counts);
    EXPECT_EQ(heights, c.heights);
    // A refused plan has no files, so the total is compared only for accepted ones.
    if (c.ok) {
      EXPECT_EQ(placed, c.charts);
    }
  }
}

TEST(CalibrationImagePlan, ChartPlacesTableAndProgress) {
  St_ImagePlanInput in{7, 3, 3, 50, 900, 600, "C:\\runs\\plate.v1.png"};
  const St_ImagePlan plan = PlanCalibrationImages(in);
  ASSERT_EQ(plan.files.size(), 1u);
  const St_ImageFilePlan& file = plan.files[0];
  EXPECT_EQ(file.fileName, "C:\\runs\\plate.v1.png");
  EXPECT_EQ(plan.ChartRect(file, 0), (ui::IRect{500, 0, 800, 200}));
  // Chart 4 is in row 1, column 1: left 500 + 300 = 800, top 200. The 500 on the left is the room
  // for the table, which ends at 495.
  EXPECT_EQ(plan.ChartRect(file, 4), (ui::IRect{800, 200, 1100, 400}));
  EXPECT_EQ(plan.ChartRect(file, 6), (ui::IRect{500, 400, 800, 600}));

  const std::vector<std::string> names = {"A.fsa", "B.fsa", "C.fsa", "D.fsa", "E.fsa", "F.fsa", "G.fsa"};
  const std::vector<St_ImageTableCell> cells = ImageTableCells(file, names, 2);
  // Two cells for the header and two for each of the 7 samples. Row r starts at cell 2 x r, so
  // list position 2, shown as number 3, is cells 6 and 7 with top 3 x 18 = 54.
  ASSERT_EQ(cells.size(), 16u);
  EXPECT_EQ(cells[0].text, "No.");
  EXPECT_EQ(cells[0].rect, (ui::IRect{0, 0, 40, 18}));
  EXPECT_EQ(cells[1].text, "Sample Name");
  EXPECT_EQ(cells[1].rect, (ui::IRect{40, 0, 495, 18}));
  EXPECT_EQ(cells[6].text, "3");
  EXPECT_EQ(cells[7].text, "C.fsa");
  EXPECT_EQ(cells[7].rect, (ui::IRect{40, 54, 495, 72}));
  EXPECT_TRUE(cells[6].selected && cells[7].selected);
  EXPECT_FALSE(cells[4].selected);

  const std::vector<St_ImageProgressLine> lines = ImageProgressLines(plan, names);
  // Seven chart lines, one saving line and the closing line. The chart lines report (0 + 1) x 100
  // / 7 = 14, and saving reports 100 as all 7 charts are done.
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[0].text, "Processing:  A.fsa");
  EXPECT_EQ(lines[0].position, 14);
  EXPECT_EQ(lines[6].position, 14);
  EXPECT_EQ(lines[7].text, "Saving:  C:\\runs\\plate.v1.png");
  EXPECT_EQ(lines[7].position, 100);
  EXPECT_EQ(lines[8].text, "All Done!");

  // With several files each file's charts report the file's first position.
  St_ImagePlanInput many{600, 3, 3, 50, 900, 600, "/out/cal.png"};
  const St_ImagePlan big = PlanCalibrationImages(many);
  std::vector<std::string> six(600, "S.fsa");
  const std::vector<St_ImageProgressLine> bigLines = ImageProgressLines(big, six);
  EXPECT_EQ(bigLines[150].text, "Saving:  /out/cal_0.png");
  EXPECT_EQ(bigLines[150].position, 25);
  EXPECT_EQ(bigLines[151].position, 25);  // (150 + 1) x 100 / 600
  // A second file's table restarts under the header with list positions carried on.
  const std::vector<St_ImageTableCell> second = ImageTableCells(big.files[1], six, -1);
  EXPECT_EQ(second[2].text, "151");
  EXPECT_EQ(second[2].rect.top, 18);
}

}  // namespace
