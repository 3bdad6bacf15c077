// ClReportGrid.cpp: the report grid frame's table rules.
#include "alleles/headless/ClReportGrid.h"
#include <cctype>
#include <cstdlib>
#include <sstream>

#include "alleles/headless/St_ReportSettings.h"
#include "core/ClFragConfig.h"
#include "core/FileIO.h"
#include "core/UserMessages.h"
#include "model/ClProject.h"
#include "model/ClSample.h"
#include "model/NavigatorViews.h"
#include "ui/core/app_message.h"
#include "ui/core/grid/grid_text.h"
#include "ui/core/services.h"

// Holds what the report grids share: the sample list, the row order, column resizing, selection,
// and the text for clipboard and file. ResetGrid empties the table down to its headers, and
// SortRowsByColumn rearranges rowOrder without moving any cells. GridMouseMove notes a column edge
// under the pointer, GridMouseDown turns a press there into a drag, and GridMouseUp ends it.
// GetCellData takes the row first, whereas the model takes the column first.
ClReportGrid::St_CellData* ClReportGrid::GetCellData(int row, int col) const {
  if (!project || row < 0 || col < 0) return nullptr;
  return static_cast<St_CellData*>(table().model.object(col, row));
}

int ClReportGrid::CollectProjectSamples() {
  if (!project) return 0;
  samples.clear();
  for (ClSample* s : project->Samples.GetVector())
    if (FragConfig.ShowDiabledSamples || !s->IsDisabled()) samples.push_back(s);
  return static_cast<int>(samples.size());
}

void ClReportGrid::CopyViewerDyeVisibility() {
  // Without a viewer all dyes count as visible.
  std::fill(std::begin(dyeVisible), std::end(dyeVisible), true);
  if (viewer) viewer->GetDyeVisibility(dyeVisible, kDyeCount);
}

// Uses headerCols and headerRows as they stand at the call. The result tells whether there is a
// project to fill the grid from.
bool ClReportGrid::ResetGrid() {
  ui::GridModel& m = table().model;
  resizeColumn = -1;
  m.clear();
  m.setFixedCols(0);
  m.setFixedRows(0);
  m.setColCount(headerCols);
  m.setRowCount(headerRows);
  return project != nullptr;
}

// Sorts by the texts now in the grid, taking one row per sample below the headers. Column 1
// compares as text and later columns as numbers; column 0 is ignored.
void ClReportGrid::SortRowsByColumn(int col, bool ascending) {
  if (!project || col < 1) return;
  sortColumn = col;
  // A sample list collected anew since the last build may be longer than the display order.
  const size_t n = std::min(samples.size(), rowOrder.size());
  std::vector<std::string> texts(n);
  for (size_t i = 0; i < n; ++i) texts[i] = table().model.cell(col, headerRows + static_cast<int>(i));
  const std::vector<int> p =
      col == 1 ? ui::shellSortOrder(std::move(texts), ascending) : ui::shellSortOrder(ui::numericKeys(texts), ascending);
  const std::vector<int> old = rowOrder;
  // p refers to displayed rows, so it must go through the old order to reach the samples. With old
  // 2, 0, 1 and p 1, 2, 0 the new order is 0, 1, 2.
  for (size_t i = 0; i < n; ++i) rowOrder[i] = old[size_t(p[i])];
}

std::string ClReportGrid::CopyText() const {
  return ui::copyText(table().model, table().model.selection(), headerRows, headerCols);
}

void ClReportGrid::CopySelection() const {
  if (ui::Clipboard* clipboard = ui::services().clipboard) clipboard->setText(CopyText());
}

std::string ClReportGrid::ReportFileText(const std::string& headerText) const {
  std::string out;
  out.reserve(headerText.size() + 16);
  for (char ch : headerText) {
    // Expects bare line feeds in the header text; an existing carriage return would be doubled.
    if (ch == '\n') out += '\r';
    out += ch;
  }
  return out + ui::writeTableText(table().model);
}

std::string WithoutExtension(const std::string& fileName) {
  const size_t dot = fileName.find_last_of('.');
  const size_t slash = fileName.find_last_of("/\\");
  // A dot before the last slash belongs to a folder, so "runs.v2/plate" stays whole.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return fileName;
  return fileName.substr(0, dot);
}

std::string WithoutReportExtension(const std::string& fileName) {
  const std::string stem = WithoutExtension(fileName);
  std::string extension = fileName.substr(stem.size());
  for (char& ch : extension) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  // Other endings are part of the name: "Plate.XLS" becomes "Plate", but "Run 1.5" is kept.
  return extension == ".xls" || extension == ".txt" ? stem : fileName;
}

// makeText runs only after a file has been chosen, so a cancelled dialog builds no text. Of the
// cases that return false, only a failed write shows a message.
bool SaveWithReportDialog(const std::string& nameBox, const std::function<std::string()>& makeText) {
  ui::Files* files = ui::services().files;
  if (!files) return false;
  ui::FileDialogSpec spec;
  spec.title = "Save Report to File";
  spec.filter = "Excel File (*.xls)|*.XLS|Text File (*.txt)|*.TXT";
  spec.defaultExt = "xls";
  spec.fileName = nameBox;
  spec.overwritePrompt = true;
  const ui::FileDialogResult chosen = files->save(spec);
  if (!chosen.ok || chosen.file().empty()) return false;
  std::string error;
  if (!FileIO::WriteAtomically(chosen.file(), makeText(), error)) {
    ui::message("Cannot write to file " + chosen.file() + "!", "Error", MsgBox::kOk | MsgBox::kIconWarning);
    return false;
  }
  return true;
}

bool ClReportGrid::SaveReport(const std::string& defaultFileName,
                              const std::function<void(std::ostream&)>& writeHeader) const {
  if (!project) return false;
  return SaveWithReportDialog(WithoutReportExtension(defaultFileName), [&] {
    std::ostringstream header;
    if (writeHeader) writeHeader(header);
    return ReportFileText(header.str());
  });
}

bool ClReportGrid::GridMouseDown(const ui::GridMouse& e) {
  // Set by the last mouse move. It is tested first, so a press on a header's edge starts a resize
  // and does not select the column.
  if (isOverColumnEdge) {
    isResizing = true;
    return true;
  }
  ui::GridModel& m = table().model;
  const int col = e.cell.col;
  const int row = e.cell.row;
  // A press beside or below the cells is on no header.
  if (col < 0 || row < 0) return false;
  if (row < headerRows && col >= headerCols) {
    m.setSelection({col, headerRows, col, m.rowCount() - 1});
    return true;
  }
  if (col < headerCols && row >= headerRows) {
    m.setSelection({headerCols, row, m.colCount() - 1, row});
    return true;
  }
  if (e.button == ui::GridButton::Right && row >= headerRows) {
    // Inside the selection the popup acts on all of it.
    if (!m.selection().contains(col, row)) {
      m.setCurrent(m.current().col, row);
      m.setCurrent(col, row);
      table().layout.ensureVisible(col, row);
    }
    return true;
  }
  return false;
}

void ClReportGrid::GridMouseMove(const ui::GridMouse& e) {
  mouseX = e.x;
  mouseY = e.y;
  ui::GridModel& m = table().model;
  if (isResizing) {
    // ResetGrid sets resizeColumn to -1, so a rebuild in the middle of a drag ends the drag here.
    if (resizeColumn < 0 || resizeColumn >= m.colCount()) {
      isResizing = false;
      return;
    }
    const int left = table().layout.cellRect(resizeColumn, 0).left;
    // A column starting at 100 with the pointer at 180 becomes 80 wide. Widths of 2 or less are
    // ignored, so a drag cannot close a column.
    if (e.x - left > 2) {
      m.setColWidth(resizeColumn, e.x - left);
      draggedWidths[resizeColumn] = e.x - left;
    }
    return;
  }
  isOverColumnEdge = false;
  isResizing = false;
  for (int c = 0; c + 1 < m.colCount(); ++c) {
    const ui::IRect r = table().layout.cellRect(c, 0);
    // The pointer must be within one pixel of the right edge. Columns without visible width are
    // passed over, and the loop leaves out the last column.
    if (r.width() >= 1 && std::abs(r.right - e.x) < 2) {
      resizeColumn = c;
      isOverColumnEdge = true;
      break;
    }
  }
}

void ClReportGrid::GridMouseUp(const ui::GridMouse& e) {
  isResizing = false;
  clickedCol = e.cell.col;
  clickedRow = e.cell.row;
}

// Return acts as a double click on the current cell; the coordinates of -1 show that no pointer
// position belongs to it.
bool ClReportGrid::GridKeyDown(int vk, int modifiers) {
  if (vk != ui::Vk::Return) return false;
  const ui::GridCoord cur = table().model.current();
  clickedCol = cur.col;
  clickedRow = cur.row;
  if (table().input.onDoubleClick)
    table().input.onDoubleClick(ui::GridMouse{ui::GridButton::None, modifiers, -1, -1, cur, false});
  return true;
}

St_GridPlace ClReportGrid::NotePlace() const {
  return {table().layout.topRow(), table().layout.leftCol(), table().model.selection()};
}

// Call it after the rebuild, since places are checked against the present table. With 1 fixed row
// and 10 rows in all, a noted row 12 falls back to row 1.
void ClReportGrid::RestorePlace(const St_GridPlace& place) {
  const ui::GridModel& m = table().model;
  auto row = [&](int r) { return r < m.fixedRows() || r >= m.rowCount() ? m.fixedRows() : r; };
  auto col = [&](int c) { return c < m.fixedCols() || c >= m.colCount() ? m.fixedCols() : c; };
  const ui::GridRect& s = place.selection;
  table().model.setSelection({col(s.left), row(s.top), col(s.right), row(s.bottom)});
  table().layout.setTopRow(row(place.topRow));
  table().layout.setLeftCol(col(place.leftCol));
}

bool ClReportGrid::IsTransposed() const { return settings && settings->IsVertical; }
