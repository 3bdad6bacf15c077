// ClReportGrid.h: the report grid frame's fields and table rules, without its widgets: the column
// sort, Copy, the saved report text file, the mouse and Enter on the grid, and the user's place
// kept over a rebuild.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "core/DyeTable.h"
#include "ui/core/grid/grid.h"

class ClProject;
class ClSample;
class ClSampleViewer;
struct St_ReportSettings;

// While set, report grids draw no cell texts, so long operations that change many samples do
// not paint half-changed reports (BeginReportUpdate / EndReportUpdate set and clear it).
inline bool ReportDrawingSuppressed = false;

// Where the user was in a report: what a refresh notes before a rebuild and puts back after it.
struct St_GridPlace {
  int topRow = 0;
  int leftCol = 0;
  ui::GridRect selection;
};

// TReportFrame derives from this, so its subclasses read these fields by name; the headless
// tests run the same rules on a ui::Grid without a widget. The table's layout, which the
// subclasses' builders follow: headerRows header rows at the top and headerCols header columns at
// the left; data row i (grid row headerRows + i) shows samples[rowOrder[i]]; column 0 holds a
// running number (never copied, never a sort key), column 1 a text key, the others numbers.
class ClReportGrid {
 public:
  // The record behind a report cell (the cell's object). Subclasses derive their cell records
  // from it and own them; the grid and the frame only point at them and never free them.
  struct St_CellData {
    St_CellData(void* data, int dye, int position) : data(data), dye(dye), position(position) {}
    // Virtual, so that a record deleted through this type is deleted whole.
    virtual ~St_CellData() = default;
    virtual void* GetData() const { return data; }

    void* data = nullptr;  // the cell's sample, or null
    int reserved = 0;
    int dye = -1;       // the allele reports: the dye index, -1 when none
    int position = -1;  // and the size in tenths of a base pair, -1 when none
    uint8_t flag = 0;   // the allele reports: the cell stands for a disabled or ladder sample
  };

  ClReportGrid() = default;
  ClReportGrid(const ClReportGrid&) = delete;
  ClReportGrid& operator=(const ClReportGrid&) = delete;
  // The grid the rules work on (the frame's grid view's); set once, before any other call.
  void BindGrid(ui::Grid& grid) { table_ = &grid; }

  ClProject* project = nullptr;      // not owned; null: the report shows nothing
  ClSampleViewer* viewer = nullptr;  // not owned; its chart controller gives the dye flags
  std::vector<ClSample*> samples;    // not owned: the samples covered, in project order
  int headerRows = 1;
  int headerCols = 2;
  int sortColumn = 0;          // the column of the last column sort
  std::vector<int> rowOrder;   // display order: data row i shows samples[rowOrder[i]]
  int clickedCol = -1;         // the cell last released by the mouse or entered with Enter
  int clickedRow = -1;
  bool dyeVisible[kDyeCount] = {true, true, true, true, true, true};
  bool isResizing = false;        // a column edge is being dragged
  bool isOverColumnEdge = false;  // the pointer rests on a column's right edge
  int resizeColumn = -1;          // the column of that edge
  std::map<int, int> draggedWidths;  // column -> the width the user last dragged it to
  St_ReportSettings* settings = nullptr;  // not owned; null in the base
  int mouseX = 0;  // the pointer at the last move over the grid (grid pixels)
  int mouseY = 0;
  int sortMode = 0;  // 0: SortTable sorts by the clicked column; other values are the subclasses'

  // The cell object of grid column col, row row; null without a project or for a negative index.
  St_CellData* GetCellData(int row, int col) const;

  // The project's samples in array order, the disabled ones left out unless the preference
  // ShowDiabledSamples is on; returns their number. Without a project: 0, samples untouched.
  int CollectProjectSamples();
  // dyeVisible := the bound viewer's dye flags, one per dye (all on without a viewer).
  void CopyViewerDyeVisibility();
  // The first part of clearing the grid: texts and links emptied, fixed counts 0, the grid cut
  // to headerCols x headerRows. True when a project is set.
  bool ResetGrid();

  // Reorders rowOrder by the texts of column col in the data rows: column 1 as text, the others
  // as numbers (see ui::shellSortOrder); nothing without a project or for col < 1. The caller
  // rebuilds the table.
  void SortRowsByColumn(int col, bool ascending);
  // The Copy text of the current selection (ui::copyText), and Copy itself through the
  // clipboard service.
  std::string CopyText() const;
  void CopySelection() const;
  // The report text file: the header lines (their line ends written as CR LF, as a text-mode
  // stream does), then every grid row (ui::writeTableText).
  std::string ReportFileText(const std::string& headerText) const;
  // The save command: asks for a file through the Files service (name box preset to
  // defaultFileName without a report extension, ".xls" or ".txt") and writes ReportFileText through a temporary file in
  // the same folder, renamed at the end. A file that cannot be written is reported through
  // Messages and nothing is left half written. False when nothing was saved.
  bool SaveReport(const std::string& defaultFileName, const std::function<void(std::ostream&)>& writeHeader) const;

  // The grid's mouse, run before the grid's own handling: a press on a column edge starts the
  // drag; a header-row cell of a data column selects that column's data rows; a header-column
  // cell of a data row selects that row's data columns; a right press on a data row outside the
  // selection makes the cell current, inside it keeps the selection for the popup. True when the
  // press was used (the grid then does nothing more).
  bool GridMouseDown(const ui::GridMouse& e);
  // Notes the pointer; while dragging, the column's width becomes the pointer's distance from
  // its left edge when that is more than 2 pixels; otherwise finds the column edge (of columns 0
  // to the second to last, in row 0) less than 2 pixels from the pointer.
  void GridMouseMove(const ui::GridMouse& e);
  // Ends a drag and notes the released cell (-1 outside the cells).
  void GridMouseUp(const ui::GridMouse& e);
  // Enter: the current cell becomes the clicked cell and the grid's double-click handler runs, as
  // for a double click. Other keys are left to the grid (false).
  bool GridKeyDown(int vk, int modifiers);

  // What a refresh keeps, and putting it back after a rebuild: a row below the fixed rows or not
  // below the row count becomes the fixed row count, a column likewise; the selection is set
  // first, then the top row, then the left column.
  St_GridPlace NotePlace() const;
  void RestorePlace(const St_GridPlace& place);

  // The popup's sort item reads "Sort by This Row" and is disabled for a transposed report.
  bool IsTransposed() const;

 protected:
  ui::Grid& table() const { return *table_; }
  bool HasGrid() const { return table_ != nullptr; }

 private:
  ui::Grid* table_ = nullptr;
};

// The file name without its extension (the part from the last "." of its last path component).
std::string WithoutExtension(const std::string& fileName);
// The report save: asks for a file with the report save dialog ("Save Report to File", ".xls" or
// ".txt", overwrite prompt), its name box preset to nameBox, and writes makeText() through a
// temporary file in the same folder, renamed at the end. A file that cannot be written is
// reported through Messages and nothing is left half written. False when nothing was saved.
bool SaveWithReportDialog(const std::string& nameBox, const std::function<std::string()>& makeText);
// Without its ".xls" or ".txt" (any case) only: a default report name keeps the points of the
// project's own file name ("run_2023.05.01_AlleleReport").
std::string WithoutReportExtension(const std::string& fileName);
