// ClCompareReportGrid.cpp: building, styling and selecting in the comparison report and its
// detail grid.
#include "compare/headless/ClCompareReportGrid.h"

#include <cstring>

#include "charts/headless/DyeColors.h"
#include "compare/headless/ClProjectCompare.h"
#include "model/ClSample.h"

namespace {

// Peak A's label is used when both peaks exist, B's only when A is missing. A negative state adds
// #LOSS and a positive one #DIFF, so label "12" becomes "12 #DIFF"; zero adds nothing.
std::string LabelOf(const St_PeakCompare& pair) {
  const St_AllelePeak* peak = pair.PeakA ? pair.PeakA : pair.PeakB;
  std::string text = peak ? peak->GetLabel() : std::string();
  const int state = pair.IsDifferent();
  if (state < 0) text += " #LOSS";
  if (state > 0) text += " #DIFF";
  return text;
}

// The length is limited to the array size, so a title that fills the array without a terminating
// zero is not read past its end.
std::string MarkerName(const ClLocus& marker) { return std::string(marker.MarkerTitle, strnlen(marker.MarkerTitle, sizeof marker.MarkerTitle)); }

ui::Color Inverted(ui::Color c) { return ui::Color::rgb(uint8_t(255 - c.r), uint8_t(255 - c.g), uint8_t(255 - c.b)); }

// Only ever widens, so a short marker row cannot cut off columns an earlier row needed.
void EnsureCols(ui::GridModel& m, int count) {
  if (m.colCount() < count) m.setColCount(count);
}

}  // namespace

std::string PairedSampleText(const ClSample& a, const ClSample& b) { return a.GetFileName() + " - " + b.GetFileName(); }

// Keeps references to both grids, which must outlive this object.
ClCompareReportGrid::ClCompareReportGrid(ui::Grid& report, ui::Grid& detail) : report_(report), detail_(detail) {
  report_.model.setDefaultColWidth(52);
  report_.model.setDefaultRowHeight(18);
  report_.model.options.rangeSelect = true;
  detail_.model.setDefaultColWidth(60);
  detail_.model.setDefaultRowHeight(16);
  detail_.model.setRowCount(3);
  detail_.model.setColCount(1);
  detail_.model.setFixedRows(1);
  detail_.model.setFixedCols(1);
  ResetGrid();
}

// The report grid's cells point into cells_, so both grids are emptied before the members are
// destroyed.
ClCompareReportGrid::~ClCompareReportGrid() {
  report_.model.clear();
  detail_.model.clear();
}

void ClCompareReportGrid::ResetGrid() {
  ui::GridModel& m = report_.model;
  m.clear();
  // One row and column more than the fixed ones, so there is a cell to select even in an empty
  // report.
  m.setRowCount(kFixedRows + 1);
  m.setColCount(kFixedCols + 1);
  m.setFixedRows(kFixedRows);
  m.setFixedCols(kFixedCols);
  m.setColWidth(0, 30);
  m.setColWidth(1, 100);
  m.setColWidth(2, 65);
  // Comes after the grid was cleared, so no cell is left pointing at a deleted object.
  cells_.Clear();
}

// Adds rows as it goes: r is the number of rows in use, header included, and the row being written
// is r - 1. The first pair raises r to 2 and is written in row 1. All cell objects are new after a
// fill, so pointers from CellData do not survive it.
ui::GridCoord ClCompareReportGrid::Fill(ClProjectCompare& compare) {
  ResetGrid();
  ui::GridModel& m = report_.model;
  m.setCell(1, 0, "Sample");
  m.setCell(2, 0, "Marker");
  int r = 1;
  int c = 0;  // allele columns named so far
  for (int i = 0; i < compare.GetCount(); ++i) {
    St_SampleCompare* pair = compare.GetAt(i);
    ClSample* a = pair->SampleA;
    ClSample* b = pair->SampleB;
    m.setRowCount(++r);
    const int sampleRow = r - 1;
    m.setCell(0, sampleRow, std::to_string(i + 1));
    // A pair with a missing or disabled sample gets a single row and no cell objects, so
    // SelectCell refuses it. If both samples are missing, only the running number is written.
    if (!(a && b && !a->IsDisabled() && !b->IsDisabled())) {
      ClSample* one = a ? a : b;
      if (!one) continue;
      m.setCell(1, sampleRow, (a ? "R==> " : "S==> ") + one->GetFileName());
      m.setCell(2, sampleRow, one->IsDisabled() ? "Disabled" : "Unmatched");
      continue;
    }
    m.setCell(1, sampleRow, PairedSampleText(*a, *b));
    bool first = true;
    for (int marker = 0; marker < pair->GetMarkerCount(); ++marker) {
      const std::vector<St_PeakCompare*>& list = pair->GetMarkerPairs(marker);
      if (list.empty()) continue;
      // The first marker with peaks shares the sample's row and each later one gets its own, so
      // two such markers of the first pair fill rows 1 and 2.
      if (!first) m.setRowCount(++r);
      first = false;
      const int row = r - 1;
      // Names only the columns not named yet: with c at 2, a list of four adds "Allele 3" and
      // "Allele 4".
      for (; int(list.size()) > c; ++c) {
        EnsureCols(m, kFixedCols + c + 1);
        m.setCell(kFixedCols + c, 0, "Allele " + std::to_string(c + 1));
      }
      ClLocus* locus = pair->GetMarker(marker);
      // Holds only the locus. With no sample or peak pair, SelectCell and RestoreTarget pass over
      // it.
      St_PCCellData* markerCell = cells_.Add(new St_PCCellData{nullptr, nullptr, locus});
      m.setCell(2, row, MarkerName(*locus));
      m.setObject(2, row, markerCell);
      for (size_t k = 0; k < list.size(); ++k) {
        const int col = kFixedCols + int(k);
        EnsureCols(m, col + 1);
        m.setCell(col, row, LabelOf(*list[k]));
        m.setObject(col, row, cells_.Add(new St_PCCellData{pair, list[k], nullptr}));
      }
    }
  }
  return RestoreTarget();
}

ui::GridCoord ClCompareReportGrid::RestoreTarget() const {
  ui::GridCoord target{kFixedCols, kFixedRows};
  // A selected pair without peak A was remembered with a null peak, so it is not searched for and
  // the first data cell is returned.
  if (!RememberedSample || !RememberedPeak) return target;
  const ui::GridModel& m = report_.model;
  for (int col = kFixedCols; col < m.colCount(); ++col)
    for (int row = kFixedRows; row < m.rowCount(); ++row) {
      const St_PCCellData* data = CellData(col, row);
      // Remembered pointers are only compared, not followed. The match is on side A's sample and
      // peak, which does not depend on the rebuilt cell objects.
      if (data && data->SampleCompare && data->PeakCompare && data->SampleCompare->SampleA == RememberedSample &&
          data->PeakCompare->PeakA == RememberedPeak) {
        // The break leaves only the row loop, so among several matches the rightmost column
        // decides.
        target = {col, row};
        break;
      }
    }
  return target;
}

St_PCCellData* ClCompareReportGrid::CellData(int col, int row) const {
  return static_cast<St_PCCellData*>(report_.model.object(col, row));
}

// Remembers side A's sample and peak so that the next Fill can return to them, then fills the
// detail grid. Cells without a peak pair change nothing and return false.
bool ClCompareReportGrid::SelectCell(int col, int row) {
  const St_PCCellData* data = CellData(col, row);
  if (!data || !data->SampleCompare || !data->PeakCompare) return false;
  RememberedSample = data->SampleCompare->SampleA;
  RememberedPeak = data->PeakCompare->PeakA;
  ShowDetail(data->PeakCompare);
  return true;
}

void ClCompareReportGrid::ShowDetail(const St_PeakCompare* pair) {
  detailPair_ = pair;
  DetailLabels.clear();
  DetailValuesA.clear();
  DetailValuesB.clear();
  DetailFlags.clear();
  // Each list must hold at least n entries, as the loop below indexes them up to n. For a null
  // pair n is 0, leaving just the "Ref" and "Sam" column.
  const int n = pair ? pair->GetDetail(DetailLabels, DetailValuesA, DetailValuesB, DetailFlags) : 0;
  ui::GridModel& d = detail_.model;
  d.clear();
  d.setRowCount(3);
  d.setColCount(n + 1);
  d.setColWidth(0, 30);
  d.setCell(0, 1, "Ref");
  d.setCell(0, 2, "Sam");
  for (int k = 0; k < n; ++k) {
    d.setCell(k + 1, 0, DetailLabels[size_t(k)]);
    d.setCell(k + 1, 1, DetailValuesA[size_t(k)]);
    d.setCell(k + 1, 2, DetailValuesB[size_t(k)]);
  }
}

// Also empties the detail grid, since ShowDetail(nullptr) resets detailPair_.
void ClCompareReportGrid::Forget() {
  RememberedSample = nullptr;
  RememberedPeak = nullptr;
  ShowDetail(nullptr);
}

St_CompareCellStyle ClCompareReportGrid::ReportCellStyle(int col, int row, bool selected) const {
  St_CompareCellStyle style;
  style.text = ui::Color::fromTColor(ui::tc::clBlack);
  const St_PCCellData* data = CellData(col, row);
  // Marker cells have data but no peak pair, so the pair is tested before it is asked.
  if (data && data->PeakCompare && data->PeakCompare->IsDifferent() != 0) {
    style.highlighted = true;
    style.fill = ui::Color::fromTColor(ui::tc::clYellow);
  }
  if (data) {
    const int dye = data->GetDye();
    // The range is checked before the table is indexed; a dye outside it keeps the black text.
    if (dye >= 0 && dye < kDyeColorSlots) style.text = ui::Color::fromTColor(DyeDrawColors[dye]);
  }
  if (selected) {
    // Done last so that it inverts the final dye colour: pure blue becomes yellow. The fill turns
    // navy only on highlighted cells, since DrawCell ignores it on others.
    style.text = Inverted(style.text);
    if (style.highlighted) style.fill = ui::Color::fromTColor(ui::tc::clNavy);
  }
  return style;
}

St_CompareCellStyle ClCompareReportGrid::DetailCellStyle(int col, int row, bool selected) const {
  St_CompareCellStyle style;
  style.text = ui::Color::fromTColor(selected ? ui::tc::clWhite : ui::tc::clBlack);
  const int n = int(DetailFlags.size());
  // Flag k belongs to column k + 1, so DetailFlags[0] marks both values in column 1. The label row
  // and the "Ref"/"Sam" column are not highlighted.
  if (col >= 1 && col <= n && (row == 1 || row == 2) && DetailFlags[size_t(col - 1)]) {
    style.highlighted = true;
    style.fill = ui::Color::fromTColor(selected ? ui::tc::clNavy : ui::tc::clYellow);
  }
  return style;
}

void ClCompareReportGrid::DrawCell(const std::string& text, const ui::IRect& rect, int state,
                                   const St_CompareCellStyle& style, const ui::FontSpec& font, ui::DrawContext& ctx) {
  ui::DisplayList& list = ctx.list;
  const ui::DRect cell = ui::DRect::from(rect);
  list.pushClip(cell);
  // Fixed is tested first, so a header cell keeps its face colour even when selected.
  const uint32_t back = (state & ui::GridDraw::Fixed)      ? ui::tc::clBtnFace
                        : (state & ui::GridDraw::Selected) ? ui::tc::clHighlight
                                                           : ui::tc::clWindow;
  list.setBrush(ui::Color::fromTColor(back));
  list.fillRect(cell);
  if (style.highlighted) {
    list.setBrush(style.fill);
    // The inset leaves the background showing as a border, one pixel at the left, top and right
    // and two at the bottom.
    list.fillRect({cell.left + 1, cell.top + 1, cell.right - 1, cell.bottom - 2});
  }
  ui::FontSpec f = font;
  f.color = style.text;
  list.setFont(f);
  // The clear brush keeps the text from painting a box over the fill.
  list.setBrush(style.fill, ui::BrushStyle::Clear);
  list.textOut(cell.left + 2, cell.top + 1, text);
  list.popClip();
}
