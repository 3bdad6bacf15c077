// TAlleleReportFrame.h: the allele report beside the allele charts: the report grid frame with
// the allele report's four styles, its settings dialog and its help menu.
#pragma once

#include <memory>

#include "alleles/ClAlleleCellSelector.h"
#include "alleles/TReportFrame.h"
#include "alleles/headless/ClAlleleReport.h"

class ClImageList;
class QAction;
class QMenu;
class QToolButton;
class QWidget;

// The project navigator creates one for the allele-call step, docks it beside that step's viewer
// and binds the two with SetProject; the tables come from ClAlleleReport, on the same fields as
// the report grid frame's. Bound to a viewer that is an allele viewer page (ClAlleleReportViewer)
// it follows and steers that page's marker.
class TAlleleReportFrame : public TReportFrame, public ClAlleleReport, public ClAlleleCellSelector {
  Q_OBJECT
 public:
  explicit TAlleleReportFrame(QWidget* owner = nullptr);
  ~TAlleleReportFrame() override;

  // Overrides of the report grid frame, in its slot order.
  bool ClearGrid() override;
  void WriteReportHeader(std::ostream& out) override;
  std::string GetDefaultFileName() override;
  void BuildTable() override;
  // The column sort in the popup's direction, or the sort by marker.
  void SortTable() override;
  // The base binding, then the viewer as allele viewer and its tool bar's marker as filter.
  void SetProject(ClProject* project, ClSampleViewer* viewer) override;
  void ValidateReportStyle() override;
  // The style check first, then the base reload.
  void ReloadReport() override;
  // The settings dialog on the report's record: -1 cancelled, 0 accepted with style and
  // orientation as before, 1 accepted with either changed.
  void RefreshTable(bool resort, bool keepPosition) override;
  int EditSettings() override;
  // Every marker again (the marker filter cleared), then the base: the dye flags and a rebuild.
  void ApplySettings() override;
  void MoveSelection(int direction) override;

  // The charts ask the active report to follow their selection.
  void SelectCellOf(ClSample* sample, St_AllelePeak* peak) override;
  void SelectBinSiteCell(ClSample* sample, St_PeakSite* site) override;

  // The allele tool bar's marker choice (null: none): filter and sort marker, the viewer follows,
  // then the table is rebuilt (sorted again with the AutoSort preference).
  void SetCurrentMarker(ClLocus* marker);

  // The form's additions: the editing buttons, the help button on the title bar and its menu,
  // the popup's sort-by-marker and editing items, and one quality icon per quality code.
  QToolButton* sqbDeleteUndeterminedAlleles;
  QToolButton* spbConfirmAllPeaks;
  QToolButton* spbBinColumn;
  QFrame* Bevel1;
  QMenu* miSortbyMarker;
  QAction* miMarkerAscend;
  QAction* miMarkerDescend;
  QAction* N2;
  QAction* miInsertPeak;
  QAction* miDeletePeak;
  QAction* mniDeleteUndetermined;
  QAction* mniDeleteChecked;
  QAction* miConfirmPeak;
  QAction* N3;
  QAction* miDeleteBinSite;
  std::unique_ptr<ClImageList> ImageList1;
  QWidget* pnlHelp;
  QToolButton* btnHelp;
  QMenu* PopActionHelp;
  QAction* miActionHelp;
  QAction* N7;
  QAction* miSeparator;
  QAction* miQualityReasonsHelp;
  QAction* N5;

 protected:
  void OnBuildFinished() override;
  // The grid's view: a cut sample name shows whole as its tool tip, and the sample column
  // follows the view's width until the user drags it.
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool CtrlHeld() const override;

  void grdReportDrawCell(int col, int row, const ui::IRect& rect, int state, ui::DrawContext& ctx);
  void grdReportMouseUp(const ui::GridMouse& e);
  void grdReportDblClick(const ui::GridMouse& e);
  void pmnGridPopup();
  void miSortByMarkerClick(QAction* sender);
  void spbBinColumnClick();
  void miInsertPeakClick();
  void miDeletePeakClick();
  void mniDeleteUndeterminedClick();
  void mniDeleteCheckedClick();
  void miConfirmPeakClick();
  void miDeleteBinSiteClick();
  void spbDeleteUndeterminedAllelesClick();
  void spbConfirmAllPeaksClick();
  void btnHelpClick();
  void miActionHelpClick(QAction* sender);
  void miQualityReasonsHelpClick(QAction* sender);
};
