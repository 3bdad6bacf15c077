// ClAlleleReport_editing.cpp: the allele report's cell style, the cell selection that follows the
// charts, opening cells in the viewer, the sort by marker and the commands that edit the calls.
#include <algorithm>
#include <cstring>

#include "alleles/headless/ClAlleleReport.h"
#include "alleles/headless/ClAlleleReportViewer.h"
#include "charts/headless/DyeColors.h"
#include "core/UserMessages.h"
#include "model/ClProject.h"
#include "model/ClSample.h"
#include "model/CurrentProject.h"
#include "panels/ClLocus.h"
#include "panels/St_Allele.h"
#include "panels/St_Peak.h"
#include "processing/calling/PeakInsertion.h"
#include "processing/data/ClAlleleData.h"
#include "processing/records/PeakSort.h"
#include "ui/core/app_message.h"
#include "ui/core/color.h"
#include "ui/core/fit_width.h"
#include "ui/core/services.h"
#include "ui/core/text_metrics.h"

namespace {

using Cell = ClAlleleReport::St_AlleleCellData;

constexpr const char* kCaption = "Allotrace";

// True only for an explicit Yes. Any other answer counts as no, and the callers then return before
// they change anything.
bool AskYesNo(const std::string& text, const char* caption = kCaption) {
  return ui::message(text, caption, MsgBox::kYesNo | MsgBox::kIconQuestion) == MsgBox::kIdYes;
}

// Takes each channel from 255, so black becomes white; applying it twice gives the first colour
// back.
ui::Color Inverted(const ui::Color& c) {
  return ui::Color{uint8_t(255 - c.r), uint8_t(255 - c.g), uint8_t(255 - c.b)};
}

}  // namespace

// Paints over the grid's default drawing of the cell: background first, then text, then the
// quality icon. A cell without text returns early and keeps the default drawing, so an icon never
// appears without text.
void ClAlleleReport::DrawReportCell(int col, int row, const ui::IRect& rect, int state, ui::DrawContext& ctx) const {
  if (!project || ReportDrawingSuppressed || !HasGrid()) return;
  const ui::GridModel& m = table().model;
  const std::string& text = m.cell(col, row);
  if (text.empty()) return;
  const auto* cell = static_cast<const Cell*>(m.object(col, row));
  const bool fixed = (state & ui::GridDraw::Fixed) != 0;
  const bool dataArea = col >= headerCols && row >= headerRows;

  // Bold marks the header of the sort column and the text "OL". Cells listed in italicCells are
  // set afterwards and lose the bold, so the two styles never combine.
  ui::FontSpec font = table().font;
  font.bold = (row == 0 && col == sortColumn) || text == "OL";
  font.italic = false;
  if (std::find(italicCells.begin(), italicCells.end(), std::make_pair(col, row)) != italicCells.end()) {
    font.bold = false;
    font.italic = true;
  }

  // Black is the fallback for header cells. A record with a peak or marker takes its dye's colour,
  // where a dye outside the colour table gives black, while dye -1 means no dye: such a cell is
  // grey in the data area and black in the headers.
  ui::Color colour{0, 0, 0};
  if (cell && (cell->peak || cell->marker) && cell->dye != -1)
    colour = ui::Color::fromTColor(cell->dye >= 0 && cell->dye < kDyeColorSlots ? DyeDrawColors[cell->dye] : 0);
  else if (dataArea)
    colour = ui::Color::fromTColor(0x808080);
  // Inverted last, so that it applies to whichever colour was chosen above, dye, grey or black.
  if (m.selection().contains(col, row)) colour = Inverted(colour);
  font.color = colour;

  // The icon takes 16 pixels off the left of the text rectangle before the text is placed, so
  // centred text is centred in what remains and does not run under the icon.
  const bool withIcon = !fixed && cell && cell->peak && cell->qualityIcon;
  ui::IRect textRect = rect;
  if (withIcon) textRect.left += 16;
  int x = textRect.left + 1;
  const int y = textRect.top + 1;
  // Data cells are centred when the text fits, otherwise they start at the left edge and keep the
  // beginning readable. With a rectangle starting at 0 and 60 wide, text 20 wide starts at 0 + 40
  // / 2 - 1 = 19. Header cells stay left-aligned.
  if (dataArea) {
    const int w = int(ctx.metrics.width(font, text));
    if (w < textRect.width() - 1) x = textRect.left + (textRect.width() - w) / 2 - 1;
  }
  // The text fills its rectangle with the cell's background, as the default drawing left it;
  // the whole cell is filled, so the default text does not show in the Marker Table's gap.
  const bool highlighted = (state & ui::GridDraw::Selected) != 0;
  // The fixed colour wins over the highlight, so a header cell keeps its button face even when it
  // is selected.
  ctx.list.setBrush(ui::Color::fromTColor(fixed ? ui::tc::clBtnFace : highlighted ? ui::tc::clHighlight : ui::tc::clWindow));
  if (rect.right > rect.left) ctx.list.fillRect(ui::DRect::from(rect));
  // The first column of the Marker Table is indented by the width of a "?" plus 3 pixels.
  // CutCellText adds the same indent and must change together with this line, or tool tips appear
  // for names that fit and miss names that are cut.
  if (reportSettings.style == StyleMarkerTable && col == 0) x += int(ctx.metrics.width(font, "?")) + 3;
  ctx.list.setFont(font);
  // The clear brush keeps the text output from painting its own background over the fill above.
  ctx.list.setBrush(ui::Color{255, 255, 255}, ui::BrushStyle::Clear);
  // A sample name wider than its column shows its start (the whole name is its tool tip).
  ctx.list.textOut(x, y, col < headerCols ? ui::ElideEnd(text, rect.right - x - 1, [&](const std::string& t) {
                     return ctx.metrics.width(font, t);
                   })
                                          : text);
  // Drawn after the fill, which covers the whole cell and would otherwise erase it. The peak's
  // quality serves directly as the icon number.
  if (withIcon)
    ctx.list.icon(ui::DRect{double(rect.left + 1), double(rect.top + 1), double(rect.left + 17), double(rect.top + 17)},
                  int(cell->peak->GetQuality()));
}

// Gives the whole text of a header-column cell when drawing would shorten it, and an empty string
// when it fits or the cell is out of range. Data columns are left out because their text is not
// shortened with an ellipsis. For a cell from 0 to 80, text starts at 1 and may be 78 wide; at 79
// it is returned.
std::string ClAlleleReport::CutCellText(int col, int row, const ui::IRect& rect, const ui::TextMetrics& metrics) const {
  if (!HasGrid() || col < 0 || col >= headerCols) return {};
  const ui::GridModel& m = table().model;
  if (col >= m.colCount() || row < 0 || row >= m.rowCount()) return {};
  const std::string& text = m.cell(col, row);
  ui::FontSpec font = table().font;
  font.bold = true;  // the widest a header cell is drawn in
  int left = rect.left + 1;
  if (reportSettings.style == StyleMarkerTable && col == 0) left += int(metrics.width(font, "?")) + 3;
  return metrics.width(font, text) > rect.right - left - 1 ? text : std::string();
}

// Moves the grid to the cell of a sample's peak, or to the sample's whole line when there is no
// peak. It does nothing while selectionSyncGuard is set, because then the request is only the echo
// of a cell the report itself is opening. How a peak is searched for depends on the layout: one
// peak per row, several rows per sample, or one line per sample.
void ClAlleleReport::SelectCellOf(ClSample* sample, St_AllelePeak* peak) {
  if (!sample || selectionSyncGuard || !HasGrid()) return;
  ui::GridModel& m = table().model;
  ui::GridLayout& layout = table().layout;
  const ui::GridCoord cur = m.current();
  // When the current cell already shows this sample and peak, nothing happens: no scrolling and no
  // second call of the notifier.
  if (const auto* shown = static_cast<const Cell*>(m.object(cur.col, cur.row));
      shown && shown->GetSample() == sample && shown->peak == peak)
    return;
  // Called before the search, so the listener also hears of a peak that turns out to have no cell
  // in the table.
  if (peak && peakSelectedNotifier) peakSelectedNotifier(peak);
  auto cellAt = [&m](int col, int row) { return static_cast<const Cell*>(m.object(col, row)); };
  auto makeCurrent = [&](int col, int row) {
    m.setCurrent(col, row);
    layout.ensureVisible(col, row);
  };
  const int style = reportSettings.style;
  const bool grouped = reportSettings.PeakTableOptions->PeakTable_IsGroupedByMarker;

  // The ungrouped Peak Table has one peak per row, and the record in column 0 names it. The
  // current column is kept, so only the row moves.
  if (style == StylePeakTable && !grouped) {
    for (int r = m.fixedRows(); r < m.rowCount(); ++r)
      if (const Cell* c = cellAt(0, r); c && c->GetSample() == sample && c->peak == peak) {
        makeCurrent(cur.col, r);
        return;
      }
    return;
  }
  // In these layouts one sample can fill several rows: column 0 tells whose row it is and the
  // peaks sit in the data cells. The search therefore goes on past a row of the sample that lacks
  // the peak. Without a peak, or with a deleted one, the selection stays as it is.
  if ((style == StyleMarkerTable && reportSettings.IsVertical) || (style == StylePeakTable && grouped)) {
    if (!peak || peak->Deleted) return;
    for (int r = m.fixedRows(); r < m.rowCount(); ++r) {
      const Cell* c = cellAt(0, r);
      if (!c || c->GetSample() != sample) continue;
      for (int col = m.fixedCols(); col < m.colCount(); ++col)
        if (const Cell* p = cellAt(col, r); p && p->peak == peak) {
          makeCurrent(col, r);
          return;
        }
    }
    return;
  }

  // Samples along the rows, or along the columns for the transposed Allele Count.
  const bool across = IsAlleleCountStyle();
  // From here a line is the run of cells belonging to one sample and an index is a place along it.
  // The accessor below swaps the two for the transposed table, so one search serves both
  // directions.
  const int lines = across ? m.colCount() : m.rowCount();
  const int firstLine = across ? m.fixedCols() : m.fixedRows();
  const int cells = across ? m.rowCount() : m.colCount();
  const int firstCell = across ? m.fixedRows() : m.fixedCols();
  auto at = [&](int line, int index) { return across ? cellAt(line, index) : cellAt(index, line); };
  int line = -1;
  // The header cell at index 0 carries the sample's record; the first line that matches is taken.
  for (int l = firstLine; l < lines && line < 0; ++l)
    if (const Cell* c = at(l, 0); c && c->GetSample() == sample) line = l;
  if (line < 0) return;
  // A live peak that is not found on the sample's line leaves the selection alone instead of
  // falling back to the whole line.
  if (peak && !peak->Deleted) {
    for (int i = firstCell; i < cells; ++i)
      if (const Cell* c = at(line, i); c && c->peak == peak) {
        if (across) makeCurrent(line, i);
        else makeCurrent(i, line);
        return;
      }
    return;
  }
  // Reached without a peak or with a deleted one. If the current cell already belongs to the
  // sample, the user's place is kept; otherwise the sample's whole line is selected.
  if (const Cell* c = cellAt(cur.col, cur.row); c && c->GetSample() == sample) return;
  if (across) {
    m.setSelection({line, m.fixedRows(), line, m.rowCount() - 1});
    if (line < layout.leftCol()) layout.setLeftCol(line);
    else if (line >= layout.leftCol() + layout.visibleColCount()) layout.setLeftCol(line - layout.visibleColCount() + 1);
  } else {
    m.setSelection({m.fixedCols(), line, m.colCount() - 1, line});
    if (line < layout.topRow()) layout.setTopRow(line);
    else if (line >= layout.topRow() + layout.visibleRowCount()) layout.setTopRow(line - layout.visibleRowCount() + 1);
  }
}

// Makes the cell holding this very site current. Sites are compared by address, so an equal site
// stored elsewhere does not match.
void ClAlleleReport::SelectBinSiteCell(ClSample* sample, St_PeakSite* site) {
  if (!sample || !site || selectionSyncGuard || !HasGrid()) return;
  ui::GridModel& m = table().model;
  auto cellAt = [&m](int col, int row) { return static_cast<const Cell*>(m.object(col, row)); };
  auto found = [&](int col, int row) {
    const Cell* c = cellAt(col, row);
    return c && c->binSite && static_cast<St_PeakSite*>(c->binSite) == site;
  };
  bool done = false;
  // Samples run down the rows here, and a sample may have more than one; each is searched until
  // the site turns up. The other branch does the same by columns for the transposed Allele Count.
  if (!IsAlleleCountStyle()) {
    for (int r = m.fixedRows(); r < m.rowCount() && !done; ++r) {
      const Cell* c = cellAt(0, r);
      if (!c || c->GetSample() != sample) continue;
      for (int col = 0; col < m.colCount() && !done; ++col)
        if (found(col, r)) {
          m.setCurrent(col, r);
          table().layout.ensureVisible(col, r);
          done = true;
        }
    }
  } else {
    for (int col = 0; col < m.colCount() && !done; ++col) {
      const Cell* c = cellAt(col, 0);
      if (!c || c->GetSample() != sample) continue;
      for (int r = m.fixedRows(); r < m.rowCount() && !done; ++r)
        if (found(col, r)) {
          m.setCurrent(col, r);
          table().layout.ensureVisible(col, r);
          done = true;
        }
    }
  }
  // Shrinks the selection to the current cell. This also happens when the site was not found, in
  // which case the cell that was current before remains the only one selected.
  const ui::GridCoord cur = m.current();
  m.setSelection({cur.col, cur.row, cur.col, cur.row});
}

// Shows in the viewer what the cell at clickedCol and clickedRow stands for. The callers must set
// these two before the call; the grid's own current cell is not consulted.
void ClAlleleReport::OpenClickedCell(bool ctrl) {
  if (!project || !HasGrid()) return;
  const ui::GridModel& m = table().model;
  auto* cell = static_cast<const Cell*>(m.object(clickedCol, clickedRow));
  // A cell without a record of its own stands for its sample, read from the header of its line. In
  // the Allele Count the total has no record, so opening it shows the sample's chart.
  if (!cell && clickedCol >= 0 && clickedRow >= 0)
    cell = static_cast<const Cell*>(IsAlleleCountStyle() ? m.object(clickedCol, 0) : m.object(0, clickedRow));
  if (!cell) return;
  // The viewer's answers ask the report to select cells; the grid already shows this one.
  selectionSyncGuard = true;
  const int mode = ctrl ? 2 : 0;
  ClSample* sample = cell->GetSample();
  if (alleleViewer) {
    // The most specific content wins: a peak, then a bin site, then the sample, and a marker alone
    // for cells without a sample, such as marker headings.
    if (sample && cell->peak) {
      alleleViewer->LocateAllelePeak(sample, cell->peak, mode, true);
      if (peakSelectedNotifier) peakSelectedNotifier(cell->peak);
    } else if (sample && cell->binSite) {
      alleleViewer->LocatePeakSite(sample, cell->binSite, mode);
    } else if (sample) {
      alleleViewer->ShowSampleChart(sample, mode);
      // Comes after the chart is opened, because ShowMarker works on the charts of the page and is
      // meant to reach this one as well.
      if (cell->marker) alleleViewer->ShowMarker(cell->marker, true);
    } else if (cell->marker) {
      alleleViewer->ShowMarker(cell->marker, true);
    }
  }
  // The guard is released only here. A return added between setting it and this line would leave
  // the report deaf to later selections from the charts.
  selectionSyncGuard = false;
}

// Directions 1 to 4 are left, right, up and down. The move stops at the header cells and at the
// table's edge. The cell is then opened as if clicked, even when the position did not change.
void ClAlleleReport::MoveSelection(int direction) {
  if (!HasGrid()) return;
  ui::GridModel& m = table().model;
  ui::GridCoord cur = m.current();
  switch (direction) {
    case 1: if (cur.col > m.fixedCols()) --cur.col; break;
    case 2: if (cur.col < m.colCount() - 1) ++cur.col; break;
    case 3: if (cur.row > m.fixedRows()) --cur.row; break;
    case 4: if (cur.row < m.rowCount() - 1) ++cur.row; break;
    default: break;
  }
  if (cur != m.current()) {
    m.setCurrent(cur.col, cur.row);
    table().layout.ensureVisible(cur.col, cur.row);
  }
  clickedCol = m.current().col;
  clickedRow = m.current().row;
  OpenClickedCell(CtrlHeld());
}

// Needs Alt held and a presenter installed. GetCellData takes the row first, whereas the grid
// model's own object() takes the column first.
void ClAlleleReport::PeakInfoClick(const ui::GridMouse& e) {
  if (!(e.modifiers & ui::Mod::Alt) || !peakInfoPresenter) return;
  const auto* cell = static_cast<const Cell*>(GetCellData(clickedRow, clickedCol));
  if (cell && cell->GetSample() && cell->peak) peakInfoPresenter(cell->GetSample(), cell->peak);
}

// Accepts a left click with Ctrl but without Alt or Shift, on a cell with a sample and a peak.
// True means the click was used up, even if the viewer could not show the peak and no edit was
// started.
bool ClAlleleReport::EditAlleleClick(const ui::GridMouse& e) {
  if (e.button != ui::GridButton::Left || !(e.modifiers & ui::Mod::Ctrl) || (e.modifiers & (ui::Mod::Alt | ui::Mod::Shift)))
    return false;
  if (!project || !alleleViewer || IsAlleleCountStyle()) return false;
  const auto* cell = static_cast<const Cell*>(GetCellData(clickedRow, clickedCol));
  if (!cell || !cell->GetSample() || !cell->peak) return false;
  // The guard covers only the step that shows the peak, as the grid is already on this cell. It is
  // off again during the edit, so the report can follow selections made there.
  selectionSyncGuard = true;
  const bool shown = alleleViewer->LocateAllelePeak(cell->GetSample(), cell->peak, 0, true);
  selectionSyncGuard = false;
  if (shown) alleleViewer->EditAllelePeak(cell->GetSample(), cell->peak);
  return true;
}

// Works out the menu for the cell under the mouse, not for the selected one. The marker comes from
// the cell itself or, failing that, from the heading of its column; without one, sorting stays
// disabled.
ClAlleleReport::St_PopupState ClAlleleReport::PreparePopup() {
  St_PopupState out;
  out.sortCaption = "Sort by Marker";
  if (!HasGrid()) return out;
  const ui::GridCoord at = table().layout.mouseToCell(mouseX, mouseY);
  const ui::GridModel& m = table().model;
  if (const auto* cell = static_cast<const Cell*>(m.object(at.col, at.row)); cell && cell->marker)
    out.marker = cell->marker;
  else if (const auto* head = static_cast<const Cell*>(m.object(at.col, 0)); at.col >= 0 && head && head->marker)
    out.marker = head->marker;
  if (out.marker) {
    out.sortEnabled = true;
    out.sortCaption += std::string(" ") + out.marker->MarkerTitle;
  }
  // Remembered for SortByMarker, which takes no marker argument and relies on the one found when
  // the menu was opened.
  sortMarker = out.marker;
  // Bin sites run down the rows in a vertical table and along the columns otherwise, so the test
  // looks at the row or the column accordingly.
  out.deleteBinColumnsVisible = reportSettings.IsVertical ? at.row >= headerRows : at.col >= headerCols;
  return out;
}

// Mode 0 sorts by the clicked column and forgets the marker; mode 2 sorts by the remembered
// marker. Any other mode leaves the row order as it is.
void ClAlleleReport::SortTable() {
  if (sortMode == 0) {
    sortMarker = nullptr;
    SortRowsByColumn(clickedCol, columnSortAscending);
  } else if (sortMode == 2) {
    SortSamplesByMarker(markerSortAscending, rowOrder);
  }
}

// The sort and the noting of the place come before the rebuild, the restoring after it. With both
// arguments false the old place is not restored, which suits changes that add or remove columns.
void ClAlleleReport::RefreshTable(bool resort, bool keepPosition) {
  if (resort) SortTable();
  const St_GridPlace place = NotePlace();
  BuildTable();
  if (resort || keepPosition) RestorePlace(place);
}

// Builds the key by which a sample is ranked for one marker, from its shown, undeleted peaks of
// that marker and dye. One failing peak and two to be checked give primary -1 and secondary -2;
// tertiary is the lowest score among the peaks that do not fail. A ladder keeps the default key
// and is not examined.
ClAlleleReport::St_MarkerScore ClAlleleReport::MarkerScoreOf(ClSample* sample, const ClLocus* marker) const {
  St_MarkerScore key;
  if (sample->SizingState.AllelicLadder == 1) return key;
  int counted = 0, failing = 0, checks = 0;
  for (St_AllelePeak* peak : GetShownPeaks(sample)) {
    if (peak->Dye != marker->DyeIndex || peak->Deleted ||
        std::strncmp(peak->MarkerName, marker->MarkerTitle, sizeof peak->MarkerName) != 0)
      continue;
    ++counted;
    const int quality = peak->GetQuality();
    // Confirmation outweighs a poor quality, so a confirmed peak never counts as failing. A
    // failing peak is left out of the lowest score, since it already counts in the primary key.
    if (!peak->Confirmed && quality > PeakCheck) {
      ++failing;
      continue;
    }
    if (quality == PeakCheck) ++checks;
    key.tertiary = std::min(key.tertiary, peak->Score);
  }
  // A marker without peaks gets -5, the same as five failing peaks, so it ranks below a sample
  // with up to four.
  key.primary = counted == 0 ? -5 : -failing;
  key.secondary = -checks;
  return key;
}

// Fills order with indices into samples. Without a project or a marker it returns false and leaves
// order untouched, so the previous row order stays in force.
bool ClAlleleReport::SortSamplesByMarker(bool ascending, std::vector<int>& order) {
  if (!project || !sortMarker) return false;
  const int n = int(samples.size());
  std::vector<St_MarkerScore> keys;
  keys.reserve(samples.size());
  for (ClSample* sample : samples) keys.push_back(MarkerScoreOf(sample, sortMarker));
  std::vector<int> sorted(samples.size());
  for (int i = 0; i < n; ++i) sorted[size_t(i)] = i;
  // A Shell sort with the gap halved each round: 5 samples use gaps 2 and 1. Keys and indices are
  // swapped together so that each key stays with its sample. Three samples whose keys rank third,
  // first and second give the order 1, 2, 0. Samples with equal keys may change their relative
  // order.
  for (int gap = n / 2; gap > 0; gap /= 2)
    for (int i = gap; i < n; ++i)
      for (int j = i - gap; j >= 0 && keys[size_t(j)] > keys[size_t(j + gap)]; j -= gap) {
        std::swap(keys[size_t(j)], keys[size_t(j + gap)]);
        std::swap(sorted[size_t(j)], sorted[size_t(j + gap)]);
      }
  // Descending is the ascending result reversed, so samples with equal keys are reversed too.
  if (!ascending) std::reverse(sorted.begin(), sorted.end());
  order = std::move(sorted);
  return true;
}

// The mode and direction are stored even when no marker is known, so later resorts use them; the
// table is rebuilt only with a marker.
void ClAlleleReport::SortByMarker(bool ascending) {
  markerSortAscending = ascending;
  sortMode = 2;
  if (sortMarker) RefreshTable(true, false);
}

// Common end of the commands that change calls. The place is noted before the project is told of
// the change and put back right after, because RefreshTable notes it again before rebuilding. Rows
// are not sorted again, so the edited sample stays where the user was working, and the charts keep
// their zoom.
void ClAlleleReport::RefreshAfterEdit() {
  const St_GridPlace place = NotePlace();
  SetCurrentProjectModified(ChangeAlleles);
  table().model.setSelection(place.selection);
  table().layout.setTopRow(place.topRow);
  table().layout.setLeftCol(place.leftCol);
  if (alleleViewer) alleleViewer->ReloadCharts(false);
  RefreshTable(false, true);
}

// Kind 1 takes every peak in the selection, 2 only undetermined ones, 3 only those to be checked;
// other values are refused, which also keeps the index into the words in range. Returns true only
// when a peak was deleted.
bool ClAlleleReport::DeleteSelectedPeaks(int kind) {
  if (!editable || !HasGrid() || kind < 1 || kind > 3) return false;
  static const char* const words[] = {"all", "undetermined", "checked"};
  if (!AskYesNo(std::string("You are going to delete ") + words[kind - 1] + " peaks in selected cells, continue?"))
    return false;
  const ui::GridModel& m = table().model;
  const ui::GridRect sel = m.selection();
  bool changed = false;
  for (int r = sel.top; r <= sel.bottom; ++r)
    for (int c = sel.left; c <= sel.right; ++c) {
      const auto* cell = static_cast<const Cell*>(GetCellData(r, c));
      if (!cell || !cell->GetSample() || !cell->peak) continue;
      const int quality = cell->peak->GetQuality();
      if ((kind == 2 && quality != PeakUndetermined) || (kind == 3 && quality != PeakCheck)) continue;
      // The peak is marked deleted, not removed, so other cells pointing to it stay valid. The
      // sample's marker lists are rebuilt at once because the next cell may belong to another
      // sample.
      cell->peak->SetDeleted(true);
      cell->GetSample()->AlleleData.RebuildMarkerPeakLists();
      changed = true;
    }
  // Waits until the loop has ended: the refresh rebuilds the table and with it the cell records
  // the loop reads.
  if (changed) RefreshAfterEdit();
  return changed;
}

// Confirms each peak in the selection whatever its quality, unlike ConfirmAllChecked, which picks
// out the peaks to be checked.
bool ClAlleleReport::ConfirmSelectedPeaks() {
  if (!editable || !HasGrid()) return false;
  if (!AskYesNo("You are going to confirm the selected allele peaks, continue?")) return false;
  const ui::GridRect sel = table().model.selection();
  bool changed = false;
  for (int r = sel.top; r <= sel.bottom; ++r)
    for (int c = sel.left; c <= sel.right; ++c) {
      const auto* cell = static_cast<const Cell*>(GetCellData(r, c));
      if (!cell || !cell->GetSample() || !cell->peak) continue;
      cell->peak->SetConfirmed(true);
      cell->GetSample()->AlleleData.RebuildMarkerPeakLists();
      changed = true;
    }
  if (changed) RefreshAfterEdit();
  return changed;
}

namespace {

// Deletes the undetermined (or confirms the checked) shown peaks of the report's samples that
// are neither disabled nor ladders; true when a peak changed.
template <typename Samples, typename Shown>
bool ChangeEverySample(const Samples& inOrder, const Shown& shownPeaks, bool deleteUndetermined) {
  bool changed = false;
  for (ClSample* sample : inOrder) {
    if (sample->IsDisabled() || sample->LadderSample == sample) continue;
    for (St_AllelePeak* peak : shownPeaks(sample)) {
      if (peak->Deleted) continue;
      const int quality = peak->GetQuality();
      if (deleteUndetermined && quality == PeakUndetermined) {
        peak->SetDeleted(true);
        changed = true;
      } else if (!deleteUndetermined && quality == PeakCheck) {
        peak->SetConfirmed(true);
        changed = true;
      }
    }
    // Once per sample, after the loop over its peaks, so the lists are not rebuilt while they are
    // being worked through.
    sample->AlleleData.RebuildMarkerPeakLists();
  }
  return changed;
}

}  // namespace

bool ClAlleleReport::DeleteAllUndetermined() {
  // A read-only report must not change calls, whichever command asks.
  if (!project || !editable) return false;
  if (!AskYesNo("You are going to delete all undetermined allele peaks!\nDo you want to continue?")) return false;
  // Covers the displayed samples and their shown peaks, regardless of the selected cells.
  const bool changed = ChangeEverySample(DisplayedSamples(), [this](ClSample* s) { return GetShownPeaks(s); }, true);
  if (changed) RefreshAfterEdit();
  return changed;
}

// Counterpart of DeleteAllUndetermined: the same walk with the flag false, so undetermined peaks
// stay unconfirmed.
bool ClAlleleReport::ConfirmAllChecked() {
  if (!project || !editable) return false;
  if (!AskYesNo("You are going to confirm all checked allele peaks!\nDo you want to continue?")) return false;
  const bool changed = ChangeEverySample(DisplayedSamples(), [this](ClSample* s) { return GetShownPeaks(s); }, false);
  if (changed) RefreshAfterEdit();
  return changed;
}

// Adds a peak where the current cell has a bin site but no peak yet. The peak is prepared as a
// local value, and the sample's peak list is touched only after the user agreed and the peak was
// found in the trace.
bool ClAlleleReport::InsertPeakAtBinSite() {
  if (!HasGrid()) return false;
  const ui::GridCoord cur = table().model.current();
  const auto* cell = static_cast<const Cell*>(GetCellData(cur.row, cur.col));
  if (!cell || !cell->GetSample() || !cell->binSite || cell->peak) return false;
  ClSample* sample = cell->GetSample();
  const St_BinSite* site = cell->binSite;
  St_AllelePeak peak;
  peak.Dye = site->Dye;
  peak.SizeTenths = site->Position;
  peak.Size = float(site->GetSize());
  const int dye = site->Dye;
  std::string where = std::string(" dye(") + (dye >= 0 && dye < kDyeCount ? DyeColorNames[dye] : "") + "), size(" +
                      peak.GetSizeText() + "), ";
  // Each part of the question ends in a comma, so "continue?" can follow whichever was last. The
  // bin is looked at only when the site has a marker; without one the new peak gets neither name.
  if (site->Marker) {
    peak.SetMarkerName(site->Marker->MarkerTitle);
    where += std::string("marker(") + site->Marker->MarkerTitle + "), ";
    if (site->Bin) {
      peak.SetAlleleName(site->Bin->Label);
      where += std::string("allele(") + site->Bin->Label + "), ";
    }
  }
  if (!AskYesNo("A new allele peak will be inserted in sample " + sample->GetFileName() + " at " + where + "continue?",
                "Confirm"))
    return false;
  ClAlleleData& stage = sample->AlleleData;
  // The dye must have a row in the trace data. The test stands first in the condition below, so
  // GetRow is not reached with a dye outside the table.
  const bool hasRow = dye >= 0 && dye < stage.Data.GetRowCount();
  if (!hasRow || !InsertPeakFromTrace(peak, stage.Data.GetRow(dye), stage.Data.GetColCount(), stage.StartScan,
                                      stage.EndScan)) {
    ui::message("Failed to insert the allele peak!", "Error", MsgBox::kOk | MsgBox::kIconWarning);
    return false;
  }
  // The list gets its own heap copy, since the local peak ends with this method. The list is then
  // sorted before the lists derived from it are updated, and the table is rebuilt last.
  St_AllelePeak* added = stage.AllelePeaks.Add(new St_AllelePeak(peak));
  added->AddEditNote(true);
  SortAllelePeaks(stage.AllelePeaks);
  stage.UpdatePeakLists();
  RefreshAfterEdit();
  return true;
}

void ClAlleleReport::DeleteBinColumns() {
  if (!HasGrid()) return;
  const ui::GridRect sel = table().model.selection();
  const bool vertical = reportSettings.IsVertical;
  const int from = vertical ? sel.bottom : sel.right;
  const int to = vertical ? sel.top : sel.left;
  const int first = vertical ? headerRows : headerCols;
  // Runs from the last selected line to the first, so that a removal does not shift the sites
  // still to be removed. With 2 header columns and columns 3 to 5 selected, indices 3, 2 and 1 go
  // in that order. Header lines give a negative index and are skipped.
  for (int i = from; i >= to; --i) {
    const int index = i - first;
    if (index >= 0 && index < binSites.GetCount()) binSites.RemoveAt(index);
  }
  reportSettings.IsCustomizeBinColumns = true;
  RefreshTable(false, false);
}

// Rebuilds only when the editor answers true. With AutoSort on, the rows are sorted again and the
// place is restored; with it off, neither happens.
void ClAlleleReport::EditBinColumns() {
  if (!project || !binSiteEditor) return;
  if (binSiteEditor(reportSettings.IsCustomizeBinColumns, binSites, project->Samples.DyeCount))
    RefreshTable(FragConfig.AutoSort, false);
}
