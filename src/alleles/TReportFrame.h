// TReportFrame.h: the report grid frame, base of every report view: a title bar with the
// settings and save buttons over a string grid, with Copy, the column sort, the save of the
// report text file and column resizing by drag.
#pragma once

#include <QFrame>
#include <iosfwd>
#include <string>

#include "alleles/headless/ClReportGrid.h"
#include "model/NavigatorViews.h"

class QAction;
class QLabel;
class QMenu;
class QToolButton;
namespace ui {
class GridView;
}

// Knows nothing of what a report contains: subclasses (the allele report, the merged report,
// the clustering reports) build the table through the virtual operations below and keep the
// layout that ClReportGrid describes. A navigator creates a frame empty, binds it with
// SetProject and fills it with ReloadReport; RefreshTable and ApplySettings rebuild in place.
//
// The constructor's own calls (ClearReport) reach this class's operations only, as C++ has it;
// a subclass whose overrides must run at construction calls ClearReport at the end of its own
// constructor. ClReportGrid is a virtual base, so a subclass may add a headless report of its own
// on the same fields (the allele report does).
class TReportFrame : public QFrame, public ClReportView, public virtual ClReportGrid {
  Q_OBJECT
 public:
  explicit TReportFrame(QWidget* owner = nullptr);
  ~TReportFrame() override;

  // Own virtual operations, in slot order.
  // Empties the grid and cuts it to the header size (ClReportGrid::ResetGrid); true when a
  // project is set.
  virtual bool ClearGrid();
  // The header lines of a saved report; here the project's report header.
  virtual void WriteReportHeader(std::ostream& out);
  // The file name the save dialog offers.
  virtual std::string GetDefaultFileName() = 0;
  // Fills samples from the project and returns their number.
  virtual int CollectSamples();
  // Fills the grid from samples in rowOrder; sets headerRows and headerCols first.
  virtual void BuildTable() = 0;
  // sortMode 0: the column sort on the clicked column in the checked direction.
  virtual void SortTable();
  // ClearReport, then binds the project and the viewer and takes the viewer's dye flags.
  void SetProject(ClProject* project, ClSampleViewer* viewer) override;
  // No project, no clicked cell, no samples, every cell emptied; then ValidateReportStyle.
  virtual void ClearReport();
  virtual void ValidateReportStyle();
  // rowOrder back to project order over the collected samples, then BuildTable.
  void ReloadReport() override;
  // Rebuilds the table (sorted first when resort) and, when resort or keepPosition, puts the
  // top row, left column and selection back as far as the new table has them.
  void RefreshTable(bool resort, bool keepPosition) override;
  // The report's settings dialog: -1 cancelled, 0 accepted (rebuilt at the same place),
  // 1 accepted (rebuilt from the top).
  virtual int EditSettings() = 0;
  // The viewer's dye flags again, then BuildTable (after the tool bar's dye buttons).
  virtual void ApplySettings();
  virtual void MoveSelection(int direction);

  // Collects the samples only (while the navigator processes the project).
  void ReloadSamples() override;
  void DetachFromParent() override;

  bool IsSortAscending() const;
  // The save command (the save button).
  void SaveReport();

  // The active report frame when it is a report grid frame; null otherwise.
  static TReportFrame* Active();

  // The form.
  ui::GridView* grdReport;
  QFrame* Panel1;
  QLabel* lblCaption;
  QToolButton* spbReportSetting;
  QToolButton* sbSaveReport;
  QToolButton* spbFileGroupEdit;
  QMenu* pmnGrid;
  QAction* Copy1;
  QAction* N1;
  QMenu* Sort1;
  QAction* Ascend1;
  QAction* Decend1;

 protected:
  // Event handlers, bound to the grid and the form by the constructor; a subclass that adds to
  // one binds its own handler in its place and calls this one from it.
  void Copy1Click();
  void SortClick(QAction* item);
  void pmnGridPopup();
  void sbSaveReportClick();
  void spbReportSettingClick();
  bool grdReportMouseDown(const ui::GridMouse& e);
  void grdReportMouseMove(const ui::GridMouse& e);
  void grdReportMouseUp(const ui::GridMouse& e);
  bool grdReportKeyDown(int vk, int modifiers);
  // The popup at a point of the grid's viewport.
  void ShowGridPopup(int x, int y);
};

// Report grids draw no cell texts from BeginReportUpdate to EndReportUpdate, which then repaints
// the active report frame's grid.
void BeginReportUpdate();
void EndReportUpdate();
