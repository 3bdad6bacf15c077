// MergeReportCellTest.cpp: the merged report's cell painter: where the text goes and which
// cells draw the peak's quality icon.
#include <gtest/gtest.h>

#include "compare/CompareModel.h"
#include "compare/headless/MergeBandTable.h"
#include "compare/headless/MergeReportCell.h"
#include "ui/core/grid/grid_model.h"
#include "ui/core/grid/grid_types.h"
#include "ui/core/text_metrics.h"

using namespace cmptest;

namespace {

// The defaults stand for "no image item in the list": drawn stays false and id stays -1.
struct Icon {
  bool drawn = false;
  int id = -1;
  ui::DRect r;
};

// Scans the whole display list and overwrites the result at each image item, so with several
// images the last one is reported.
Icon IconOf(const ui::DisplayList& list) {
  Icon out;
  for (const ui::DisplayItem& item : list.items())
    if (const auto* image = std::get_if<ui::dl::Image>(&item)) {
      out.drawn = true;
      out.id = image->iconId;
      out.r = image->r;
    }
  return out;
}

}  // namespace

TEST(MergeReportCell, TextPlaceAndQualityIcon) {
  ClSample sample;
  St_AllelePeak* peak = AddPeak(sample, {0, 100.0f, "A", "10", 1000, 5000, 9.0f, PeakCheck});
  St_MergeCellData withIcon(&sample, 0, 1000);
  withIcon.Peak = peak;
  withIcon.Icon = 1;
  // Copied after Peak is set, so this cell differs from withIcon in the icon byte alone. The
  // noPeak cell is the reverse: its byte is set, but it is given no peak.
  St_MergeCellData noIcon = withIcon;
  noIcon.Icon = 0;
  St_MergeCellData noPeak(&sample, -1, -1);
  noPeak.Icon = 1;

  struct Case {
    const char* what;
    int col, row;
    const St_MergeCellData* object;
    std::string text;
    int state;
    // Worked by hand for a cell from 100 to 160. "1$15" is 24 px wide, so it starts at 100 + 18 -
    // 1 = 117. Ten characters fill all 60 px; centring would give 99, so the left position 101 is
    // expected instead. With an icon, the text is centred in the 44 px right of 116: "10" starts
    // at 116 + 16 - 1 = 131.
    double x;  // of the text
    bool icon;
  };
  // The cell is 60 wide at x 100; FixedMetrics: 6 px a character.
  const std::vector<Case> cases = {
      {"data cell without object: centred", 3, 2, nullptr, "1$15", 0, 100 + (60 - 24) / 2 - 1, false},
      {"header column: at the left", 1, 2, nullptr, "1$15", 0, 101, false},
      {"header row: at the left", 3, 0, nullptr, "1$15", 0, 101, false},
      {"too wide to centre", 3, 2, nullptr, "0123456789", 0, 101, false},
      {"allele cell with icon: centred right of it", 3, 2, &withIcon, "10", 0, 116 + (44 - 12) / 2 - 1, true},
      {"icon byte 0", 3, 2, &noIcon, "10", 0, 100 + (60 - 12) / 2 - 1, false},
      {"no peak", 3, 2, &noPeak, "10", 0, 100 + (60 - 12) / 2 - 1, false},
      {"fixed cell draws no icon", 3, 2, &withIcon, "10", ui::GridDraw::Fixed, 100 + (60 - 12) / 2 - 1, false},
  };
  for (const Case& k : cases) {
    ui::GridModel grid;
    grid.setColCount(5);
    grid.setRowCount(4);
    grid.setCell(k.col, k.row, k.text);
    grid.setObject(k.col, k.row, const_cast<St_MergeCellData*>(k.object));
    ui::DisplayList list;
    ui::FixedMetrics metrics;
    ui::DrawContext ctx{list, metrics};
    // With 2, 2 passed, column 1 and row 0 get the left-hand header placement, while column 3 in
    // row 2 is placed as data.
    DrawMergeReportCell(grid, 2, 2, ui::FontSpec{}, k.col, k.row, ui::IRect{100, 20, 160, 38}, k.state, ctx);
    // Must be an ASSERT, because texts()[0] is read next. A failure ends the whole test, so later
    // cases do not run.
    ASSERT_EQ(list.texts().size(), 1u) << k.what;
    EXPECT_DOUBLE_EQ(list.texts()[0].at.x, k.x) << k.what;
    EXPECT_DOUBLE_EQ(list.texts()[0].at.y, 21) << k.what;
    const Icon icon = IconOf(list);
    EXPECT_EQ(icon.drawn, k.icon) << k.what;
    if (k.icon) {
      EXPECT_EQ(icon.id, PeakCheck) << k.what;
      EXPECT_DOUBLE_EQ(icon.r.left, 101);
      EXPECT_DOUBLE_EQ(icon.r.top, 21);
      EXPECT_DOUBLE_EQ(icon.r.right - icon.r.left, 16);
    }
  }
}
