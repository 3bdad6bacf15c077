// TCalibrationDlg.h: "Calibration Charts": reviews the size calibration of a sample array: the
// score list with the disabled-size statistics, the size and trace charts of the current sample,
// and a paged grid of small calibration charts. Edits apply to the samples at once; the
// samples changed are listed for the caller.
#pragma once

#include <vector>

#include <QDialog>

#include "core/AppMsgManager.h"
#include "editors/headless/CalibrationChartMouse.h"
#include "editors/headless/CalibrationCommands.h"
#include "editors/headless/ClCalibrationScoreList.h"
#include "editors/headless/ClCalibrationTraceView.h"

class ClSample;
class ClSampleArray;
class QAction;
class QFrame;
class QLabel;
class QMenu;
class QScrollBar;
class QSplitter;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TCalibrationChart;
class TdlgManualCalibration;
class ProgressBase;

namespace ui {
class ChartHost;
class GridView;
}  // namespace ui

class TCalibrationDlg : public QDialog {
  Q_OBJECT

 public:
  // Builds the form and its menus, the dye menu for the array's dyes, and registers the key
  // handler for the dialog's life. samples is not owned.
  TCalibrationDlg(QWidget* owner, ClSampleArray* samples);
  ~TCalibrationDlg() override;

  // Empties ChangedSamples, rebuilds the score list (selecting its first row) and, while
  // synchronised, the size chart's range. Called once before the dialog is shown.
  void UpdateView();
  // Adds the sample once and marks the current project modified (alleles edited) every time.
  void RecordChangedSample(ClSample* sample);

  // ---- Paging of the small charts
  void ShowChartPage(int listPosition);
  void LayoutCharts(int listPosition);
  void UpdateChartScrollBar(int listPosition);
  void sbChartSrollScroll(int position);
  void pnlChartContainerResize();
  // Pool position of the frame showing the sample; -1 when none does.
  int FindChartOfSample(const ClSample* sample) const;

  // ---- Score list
  void FillScoreList();
  void SortScoreList(int column);
  void lvScoreColumnClick(int column);
  void lvScoreSelectItem();
  // The sample of a list position (null outside the list).
  ClSample* SampleOfRow(int listPosition) const;
  // List position of the selected row; -1 when none is selected.
  int SelectedRow() const;
  // Row colours: the current sample red, a failed one grey, others black.
  void lvScoreCustomDrawItem();

  // ---- Current sample
  void SelectSample(ClSample* sample);
  void OnChartDblClick(TCalibrationChart* frame);
  ClSample* CurrentSample() const { return View.Current; }

  // ---- Commands
  void HandleKey(AppMessage& message, bool& handled);
  void Panel1Resize();
  void tbSettingClick();
  void btSynchronizeClick();
  void btnPreprocessedClick();
  void btnIsAutoYClick();
  void miFitYMaxLimitClick();
  void miFitYMaxUnlimitClick();
  void tbOtherColorsClick();
  void OnColorClick(QAction* item);
  void btnHelpClick();
  void miHelpClick(int tag);
  void PopupMenu2Popup();
  void Markasfailed1Click();
  void miUnmarkFailedClick();
  void miConfirmSizeCallClick();
  void miUnconfirmSizeCallClick();

  // ---- Peak editing in the trace chart
  void ChartMouseDown(const ui::PointerInput& in);
  void ChartMouseMove(const ui::PointerInput& in);
  void ChartMouseUp(const ui::PointerInput& in);
  void ApplyMouseEffects(const CalibrationMouseEffects& effects);
  void PopupMenu1Popup();
  void DeletePeak1Click();
  void AddPeak1Click();
  void miConfirmClick();
  void ResetPeaks1Click();
  void UpdateCalibration1Click();
  void miCopyCalibrationClick();
  // The manual calibration of the current sample and its two callbacks.
  void btnManualCaliClick();
  void OnManualApply();
  void OnManualSelectPeak(int scan);

  // ---- Images and printing of the calibration charts
  // An off-screen chart of the sample, titled with its file name, appended to OutputCharts.
  TCalibrationChart* CreateOutputChart(ClSample* sample);
  void ClearOutputCharts();
  void tbtnImageSaveClick();
  void tbtnPrintClick();
  // The progress window of the image saving; null reports nowhere.
  ProgressBase* Progress = nullptr;
  // Re-sizes the current sample; its callers record it.
  void ApplyCalibration();
  void FixPeakSize(float size, bool fixed);
  // The hooks through which the commands reach the dialog.
  St_CalibrationHooks Hooks();
  // The sample was re-sized: its score cell and its pooled chart's curve.
  void SampleResized(ClSample* sample);

  // ---- State
  ClSampleArray* Samples = nullptr;
  std::vector<ClSample*> ChangedSamples;
  std::vector<TCalibrationChart*> ChartPool;
  std::vector<TCalibrationChart*> PageCharts;
  std::vector<TCalibrationChart*> OutputCharts;
  int MaxColumns = 3;
  int MaxRows = 3;
  int MaxImageMegabytes = 50;
  ClScoreListSort ScoreSort;
  St_DisabledSizeStatistics Statistics;
  // The score list's rows in list order, as shown.
  std::vector<St_ScoreRow> ScoreRows;
  int ScoreColumns = 0;
  // Size chart, trace chart and the current sample's trace state.
  ClCalibrationTraceView View;
  CalibrationChartMouse Mouse;
  // Owned as a child; made once with the dialog.
  TdlgManualCalibration* ManualDlg = nullptr;

  // ---- Controls
  QToolBar* ToolBar1 = nullptr;
  QAction* tbSetting = nullptr;
  QAction* btSynchronize = nullptr;
  QAction* btnPreprocessed = nullptr;
  QToolButton* btnIsAutoY = nullptr;
  QAction* tbtnPrint = nullptr;
  QAction* tbtnImageSave = nullptr;
  QAction* btnManualCali = nullptr;
  QToolButton* tbOtherColors = nullptr;
  QToolButton* btnHelp = nullptr;
  QFrame* pnlScoreTable = nullptr;
  QTreeWidget* lvScore = nullptr;
  ui::GridView* grdStatDisabledSize = nullptr;
  QSplitter* Splitter1 = nullptr;
  QFrame* Panel2 = nullptr;
  QSplitter* Splitter2 = nullptr;
  QSplitter* pnlCalibrationChart = nullptr;
  ui::ChartHost* ChartSizeHost = nullptr;
  ui::ChartHost* ChartHost = nullptr;
  QLabel* lbXY = nullptr;
  QWidget* pnlChartContainer = nullptr;
  QScrollBar* sbChartSroll = nullptr;
  QMenu* PopupMenu1 = nullptr;
  QMenu* PopupMenu2 = nullptr;
  QMenu* PopupMenu3 = nullptr;
  QMenu* popShowColor = nullptr;
  QMenu* PopActionHelp = nullptr;
  QAction* miMarkAsFailed = nullptr;
  QAction* miUnmarkFailed = nullptr;
  QAction* miConfirmSizeCall = nullptr;
  QAction* miUnconfirmSizeCall = nullptr;
  QAction* DeletePeak1 = nullptr;
  QAction* AddPeak1 = nullptr;
  QAction* miConfirm = nullptr;
  QAction* ResetPeaks1 = nullptr;
  QAction* UpdateCalibration1 = nullptr;
  QAction* miCopyCalibration = nullptr;
  QAction* miFitYMaxLimit = nullptr;
  QAction* miFitYMaxUnlimit = nullptr;
  QAction* miShowAll = nullptr;
  QAction* miHideAll = nullptr;
  QAction* popShowColorSeparator = nullptr;
  std::vector<QAction*> DyeActions;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildToolBar();
  void BuildMenus();
  void BuildDyeActions();
  void FillScoreItems();
  void SetChartTitle(TCalibrationChart& frame, ClSample* sample);
  void ScrollRowIntoView(QTreeWidgetItem* item);
  void PlaceXYLabel();
  bool IsTraceChartWidget(const void* target) const;
  int m_ScrollPosition = 1;
};
