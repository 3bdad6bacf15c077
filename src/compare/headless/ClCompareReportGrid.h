// ClCompareReportGrid.h: the comparison window's two grids without widgets: the report (a row
// per sample pair and marker, a column per allele), its cell style, the restored selection and
// the detail grid of the selected pair.
#pragma once

#include <string>
#include <vector>

#include "compare/headless/St_PCCellData.h"
#include "core/ClPointerArray.h"
#include "ui/core/color.h"
#include "ui/core/display_list.h"
#include "ui/core/grid/grid.h"

class ClProjectCompare;
class ClSample;

// How a cell is drawn: its text colour, and the fill of its inside when it is highlighted.
struct St_CompareCellStyle {
  ui::Color text;
  bool highlighted = false;
  ui::Color fill;
};

class ClCompareReportGrid {
 public:
  static constexpr int kFixedCols = 3;
  static constexpr int kFixedRows = 1;

  // The grids' look at construction: report columns 52 and rows 18 wide and high, block
  // selection; detail columns 60, rows 16.
  ClCompareReportGrid(ui::Grid& report, ui::Grid& detail);
  ClCompareReportGrid(const ClCompareReportGrid&) = delete;
  ClCompareReportGrid& operator=(const ClCompareReportGrid&) = delete;
  // Empties the grids before the cell objects go.
  ~ClCompareReportGrid();

  // Every cell empty, 4 x 2 cells with 3 fixed columns (30, 100 and 65 wide) and 1 fixed row,
  // and the cell objects deleted.
  void ResetGrid();
  // The whole report from the engine's pairs, then the remembered selection is put back (the
  // cell is made current); returns that cell.
  ui::GridCoord Fill(ClProjectCompare& compare);
  // The allele cell of the remembered sample A and peak A, in the last column that has one;
  // the first allele cell when none is remembered or found.
  ui::GridCoord RestoreTarget() const;
  // The object of a report cell (null outside or for an empty cell).
  St_PCCellData* CellData(int col, int row) const;
  // A selected allele cell: its sample A and peak A are remembered and the detail grid shows its
  // pair. False (nothing changed) for a cell without a peak pair.
  bool SelectCell(int col, int row);
  // The pair the detail grid shows (null: none).
  const St_PeakCompare* DetailPair() const { return detailPair_; }
  void ShowDetail(const St_PeakCompare* pair);
  void Forget();

  // Black, or the dye's drawing colour; a loss or a difference is filled yellow; a selected cell
  // inverts its text colour and turns a yellow fill navy.
  St_CompareCellStyle ReportCellStyle(int col, int row, bool selected) const;
  // Columns 1..n of rows 1 and 2 are filled when their entry differs: yellow, or navy with
  // white text in the selection.
  St_CompareCellStyle DetailCellStyle(int col, int row, bool selected) const;
  // The cell drawn over the grid's own: its background again (state: ui::GridDraw bits), the fill
  // inside (1 pixel in on the left, top and right, 2 at the bottom), the text 2 pixels in and 1
  // down, clipped to the cell.
  static void DrawCell(const std::string& text, const ui::IRect& rect, int state,
                       const St_CompareCellStyle& style, const ui::FontSpec& font, ui::DrawContext& ctx);

  ClSample* RememberedSample = nullptr;
  St_AllelePeak* RememberedPeak = nullptr;
  std::vector<std::string> DetailLabels, DetailValuesA, DetailValuesB;
  std::vector<bool> DetailFlags;

 private:
  ui::Grid& report_;
  ui::Grid& detail_;
  ClPointerArray<St_PCCellData> cells_;
  const St_PeakCompare* detailPair_ = nullptr;
};

// The texts of the report's sample cells, for the rows the report writes.
std::string PairedSampleText(const ClSample& a, const ClSample& b);
