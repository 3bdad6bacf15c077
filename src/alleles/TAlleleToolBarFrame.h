// TAlleleToolBarFrame.h: the allele viewer page's tool bar: the size tool bar plus the
// chart/table switch, "Save Peak Table", the panel editor, "Recall Allele" over all, the opened
// or the current samples, and the marker box that drives the allele report; dye and axis
// changes are passed on to the active report.
#pragma once

#include <functional>
#include <vector>

#include "charts/TSizeToolBarFrame.h"

class ClLocus;
class ClPanel;
class ClSample;
class ProgressBase;
class QLabel;
class TChartContainFrame;
class TAlleleChartFrame;
class TAlleleReportFrame;

class TAlleleToolBarFrame : public TSizeToolBarFrame {
  Q_OBJECT

 public:
  // owner is the page (its charts are reloaded after a recall by panel); samples and
  // controller are the page's and are not owned.
  TAlleleToolBarFrame(QWidget* owner, int dataKind, ClSampleArray* samples, ClChartController* controller);
  ~TAlleleToolBarFrame() override;

  // ---- Virtual operations, in slot order
  // The base's dye entries, then dye 0 shown alone, then the marker list rebuilt.
  void InitToolBar() override;
  // The marker list rebuilt, keeping the selected marker's name.
  void UpdateToolBar() override;
  // The base toggle; the report re-reads its settings, every allele chart is activated and
  // the marker box goes back to "--None--" (the report's marker cleared).
  void ToggleMenuOption(QAction* entry) override;

  // ---- Own operations
  // The marker of the selected box item; null for "--None--" or no selection.
  ClLocus* GetSelectedMarker() const;
  // 0 all samples, 1 opened samples, 2 current sample: checks its menu item and gives the
  // drop-down button that item's hint and command.
  void SetRecallScope(int scope);
  int GetRecallScope() const { return m_RecallScope; }
  // "--None--", then the panel's markers in order; the named item (exact) is selected and
  // applied, else "--None--" is selected without being applied.
  void FillMarkerList(ClPanel* panel, const char* name);
  // The current settings' panel; without a name the selected marker's name is kept.
  void UpdateMarkerList(const char* name);
  // The options dialog over a copy of the current settings, then the samples called by marker,
  // by dye or by the whole panel. Cancel changes nothing.
  void RecallAlleles(int scope, const std::vector<ClSample*>& samples);

  // The allele charts among the controller's charts, in chart order.
  std::vector<TAlleleChartFrame*> AlleleCharts() const;

  // Where the recall's progress is shown (the program's progress dialog); none by default.
  static void SetProgressSource(std::function<ProgressBase*()> source);
  // The main window's panel-editor command; until one is set the button stays disabled.
  static void SetPanelEditorCommand(std::function<void()> command);
  // The recall mode chosen last in the options dialog: 0 by panel, 1 by dye, 2 by marker.
  static int RememberedRecallMode();
  static void SetRememberedRecallMode(int mode);

  // ---- Event handlers
  void tbShowColorClick();
  void miShowAllClick();
  void miHideAllClick();
  void miSetAxisClick();
  void miIsAutoYClick();
  void miIsAutoYByAlleleClick();
  void tbShowChartTableClick();
  void tbSavePeakTableClick();
  void tbPanelEditorClick();
  void tbCallAlleleClick();
  void miRecallAlleleAllClick();
  void miRecallAlleleOpenedClick();
  void miRecallAlleleCurrentClick();
  void cbMarkerChange();

  // ---- Components
  QAction* tbShowChartTable = nullptr;
  QAction* tbSavePeakTable = nullptr;
  QAction* tbPanelEditor = nullptr;
  QAction* tbCallAllele = nullptr;
  QMenu* popRecallAllele = nullptr;
  QAction* miRecallAlleleAll = nullptr;
  QAction* miRecallAlleleOpened = nullptr;
  QAction* miRecallAlleleCurrent = nullptr;
  QLabel* Label1 = nullptr;
  QComboBox* cbMarker = nullptr;
  QAction* miIsAutoYByAllele = nullptr;

 private:
  // The active report re-reads its settings; with activate every allele chart is activated.
  void ReportSettingsChanged(bool activate);
  void SelectMarkerIndex(int index, bool apply);
  void AfterRecall(TAlleleReportFrame* report);

  int m_RecallScope = 0;
};
