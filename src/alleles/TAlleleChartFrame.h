// TAlleleChartFrame.h: the chart in which the user reviews one sample's calls: the allele
// stage's traces with the panel's markers and bins over the plot, the allele labels under it,
// and the list of the sample's peaks below the chart.
#pragma once

#include <cstdint>
#include <vector>

#include "alleles/headless/AlleleChartMouse.h"
#include "alleles/headless/AlleleEditCommands.h"
#include "alleles/headless/allele_chart_drawing.h"
#include "charts/ClTableChart.h"
#include "charts/TSampleChartFrame.h"
#include "core/AppMsgManager.h"

class ClLocus;
class QAction;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;
class St_AllelePeakTable;
struct St_AllelePeak;
struct St_PeakSite;

class TAlleleChartFrame;

// Told when the peak selection changes: (context, frame, first selected peak, count).
using TAlleleSelectionFunc = void (*)(void* context, TAlleleChartFrame* frame, St_AllelePeak** peaks, int count);
// Told after allele edits: (context, frame, action code, peaks, count).
using TAlleleEditedFunc = void (*)(void* context, TAlleleChartFrame* frame, int action, St_AllelePeak** peaks, int count);

// The viewers stack these frames and keep them in step through a table chart controller; the
// print forms, the genotype image and the comparison viewers use the same class. The seven
// virtual operations after the parent's keep their order: later frames derive from this one.
class TAlleleChartFrame : public TSampleChartFrame, public ClTableChart {
  Q_OBJECT

 public:
  // One peak-list row's peak, its place in the peak table (-1 when absent) and one text colour
  // per cell (class-library colour values).
  struct St_RowInfo {
    St_AllelePeak* Peak = nullptr;
    int Index = -1;
    std::vector<uint32_t> Colors;
  };

  explicit TAlleleChartFrame(QWidget* owner = nullptr);
  ~TAlleleChartFrame() override;

  // ---- Own virtual operations, in order
  // False only for an uncalled peak while called peaks alone are shown.
  virtual bool IsPeakShown(const St_AllelePeak* peak);
  // -1 pass, 0 check, -2 not a real peak, 1 any other quality with a panel (-1 without).
  virtual int GetPeakQualityClass(const St_AllelePeak* peak);
  // Every peak of the shown sample, deleted ones included; null without a sample.
  virtual St_AllelePeakTable* GetAllelePeakList();
  // The sample's peaks that pass the display settings, in size order; null without a sample.
  virtual std::vector<St_AllelePeak*>* GetPeakList();
  // More than limit peaks of the peak's marker in the stored state of quality.
  virtual bool CountMatchingPeaks(St_AllelePeak peak, int quality, int limit);
  // The marker bars, their scale marks and bin ticks, with the top margin they need.
  virtual void DrawMarkerBars(ui::ChartDrawContext& ctx);
  // 0 chart only, 1 chart over list, any other mode the list alone; negative keeps the mode.
  void SetViewMode(int mode) override;

  // ---- Overrides of the parent frames
  // Follows the called peaks when auto-Y by allele is on and plain auto-Y is off.
  bool GetDataYRange(int& min, int& max) override;
  // The data range with 5 percent (at least 5 bp) a side, never below 0.
  void GetDataXRange(float& min, float& max) override;
  void ZoomIn() override;
  void ZoomOut() override;
  void SetAxisRanges(double xMin, double xMax, double yMin, double yMax) override;
  // Nothing without a sample; the list then shows the shown dyes only.
  void ApplyDyeVisibility(const bool* visible, int count, bool reload) override;
  // "CF-EU" / "CF-US" panels lose their dye-1 markers (in the sample's own panel).
  bool SetDataItem(void* item) override;
  void RefreshView() override;
  void Activate(bool active) override;
  void RepaintChart() override;
  // Off hides the eleven edit items; on again does not bring them back.
  void SetEditable(bool editable) override;

  // ---- ClTableChart
  void SetAutoYByAlleleFlag(bool on) override { m_AutoYByAllele = on; }
  void ApplyPeakTableColumns() override;
  // Widens the quality-reasons column to its longest text (never narrows it).
  void FitReasonsColumn();
  int GetPlotHeight() const override { return m_ChartHeight; }
  void SetPlotHeight(int height) override;

  // ---- Drawing
  void ChartBeforeDrawAxes(ui::ChartDrawContext& ctx);
  void ChartAfterDraw(ui::ChartDrawContext& ctx);
  // Also run by the print form on printed charts.
  void DrawAlleleLabels(ui::ChartDrawContext& ctx);
  void DrawPeakColumns(ui::ChartDrawContext& ctx);
  void DrawPeakLabelsOnTrace(ui::ChartDrawContext& ctx);
  void DrawBaseLetters(ui::ChartDrawContext& ctx);
  int GetMarkerDyes(std::set<int>* dyes = nullptr);
  // What the drawing reads, as of now.
  St_AlleleChartScene BuildScene();

  // ---- Marker scaling
  // Magnifies each weak marker of the dye within first .. last (data columns) and redraws
  // that dye's series from the factors.
  void AutoScaleMarkers(int first, int last, int dye);

  // ---- Peak list
  void FillPeakTable();
  // Refills one row; a peak without a row (its dye not shown) is ignored.
  void UpdatePeakRow(St_AllelePeak* peak, St_RowInfo* info = nullptr, QTreeWidgetItem* item = nullptr);
  void SyncListSelection();
  void lstReportSelectItem(QTreeWidgetItem* item, bool selected);
  void ShowColumnClick(QAction* item);
  // Only while editable: the list as tab-separated text on the clipboard.
  void miCopyTableClick();

  // ---- Selection (the rules are AlleleChartMouse's; the frame applies their effects)
  // Adds or removes one peak; tells the selection callback (also when nothing changed); the
  // list follows with updateList.
  void SetPeakSelected(St_AllelePeak* peak, bool selected, bool updateList);
  // The selection alone (none for null), the site dropped, told, shown in the list, repainted.
  void SelectPeak(St_AllelePeak* peak);
  bool IsPeakSelected(const St_AllelePeak* peak) const { return m_Mouse.IsPeakSelected(peak); }
  // Marks a size site: the selection emptied, the view scrolled to it, the active allele
  // report's cell of the site selected.
  void SelectSite(St_PeakSite* site);
  // The next (previous) shown, undeleted peak from the given one or the selection; false at
  // the end with the selection kept.
  bool SelectNextPeak(St_AllelePeak* from = nullptr);
  bool SelectPreviousPeak(St_AllelePeak* from = nullptr);
  // A size outside the view moves it (same width) to lie 10 % inside; false when in view.
  bool ScrollToSize(double size);
  // Widens the view by 10 % beyond whichever end lies outside; false when both are in view.
  bool EnsureSizeRangeVisible(double from, double to);
  bool GetSelectionExtent(double& min, double& max) const { return m_Mouse.GetSelectionExtent(min, max); }
  // The selection's extent brought into view; false with none selected or already in view.
  bool ScrollToSelection();
  const std::vector<St_AllelePeak*>& GetSelectedPeaks() const { return m_Mouse.Selected(); }
  St_PeakSite* GetCurrentSite() const { return m_Mouse.CurrentSite(); }

  // ---- Hit tests and mouse
  St_AllelePeak* FindPeakAt(int x, int y);
  // The marker whose title bar holds the point becomes the comment marker.
  bool FindMarkerBarAt(int x, int y);
  ClLocus* GetCommentMarker() const { return m_Mouse.CommentMarker(); }
  bool IsClickedInPlot() const { return m_Mouse.ClickedInPlot(); }
  bool IsPeakHit() const { return m_Mouse.PeakHit(); }
  bool IsDragging() const { return m_Mouse.Dragging(); }
  const AlleleChartMouse& Mouse() const { return m_Mouse; }
  // The chart's mouse events: the base handlers first, then the controller's rules.
  void ChartMouseDown(const ui::PointerInput& in);
  void ChartMouseMove(const ui::PointerInput& in);
  void ChartMouseUp(const ui::PointerInput& in);
  // What the controller reads of this chart now.
  St_AlleleMouseView MouseView();

  // ---- Small operations
  void SetCurrentMarker(ClLocus* marker);
  ClLocus* GetCurrentMarker() const { return m_CurrentMarker; }
  // Never attached while the chart is read-only.
  void EnablePopupMenu(bool on);
  // Read-only: no edit or marker-comment pop-up, no edit keys, clicks or list gestures; the
  // chart still shows, zooms and selects peaks. For views of projects that must stay unchanged.
  void SetReadOnly(bool on);
  bool IsReadOnly() const { return m_ReadOnly; }
  void SetShowBins(bool on);
  // X axis labels 36 pixels (wide) or 16.
  void SetWideAxisLabels(bool wide);
  void SetOnSelectionChanged(TAlleleSelectionFunc func, void* context);
  void SetOnAlleleEdited(TAlleleEditedFunc func, void* context);
  void SetCurrentSite(St_PeakSite* site) { m_Mouse.SetCurrentSite(site); }
  void SetShowMarkers(bool on) { m_ShowMarkers = on; }
  void SetShowPeakMarks(bool on) { m_ShowPeakMarks = on; }
  void SetShowPeakColumns(bool on) { m_ShowPeakColumns = on; }
  void SetShowSelectionMarks(bool on) { m_ShowSelectionMarks = on; }
  void SetCalledPeaksOnly(bool on) { m_CalledPeaksOnly = on; }
  void SetShowLabelBoxes(bool on) { m_ShowLabelBoxes = on; }
  void SetShowStandardDye(bool on) { m_ShowStandardDye = on; }
  void SetFilledMarkerBars(bool on) { m_FilledMarkerBars = on; }
  bool IsAutoYByAllele() const { return m_AutoYByAllele; }
  bool IsEditable() const { return m_Editable; }
  int GetViewMode() const { return m_ViewMode; }
  int GetSplitterHeight() const { return m_SplitterHeight; }
  const std::vector<int>& GetMarkerScales() const { return m_MarkerScales; }
  const std::vector<St_AllelePeakRect>& GetLabelRects() const { return m_LabelRects; }
  const std::vector<St_MarkerBarRect>& GetMarkerBars() const { return m_MarkerBars; }
  // The calls the last drawing had no room to label (marked at their peaks instead).
  const std::vector<St_AllelePeak*>& GetUnlabelledPeaks() const { return m_UnlabelledPeaks; }
  const std::vector<St_RowInfo>& GetRowInfos() const { return m_RowInfos; }

  // ---- Allele editing
  // Key-down messages of the page's chart area; handled only when a key acted.
  void HandleKeyMessage(const AppMessage& message, bool& handled);
  void pmnEditAllelePopup();
  void mnEditAlleleClick();
  void mnEditCommentsClick();
  void mnInsertAlleleClick();
  void miInsertRealPeakClick();
  void mnDelAlleleClick();
  void mnuUndeleteClick();
  void miConfirmClick();
  void miUnconfirmClick();
  void miConfirmAllClick();
  void miUnConfirmAllClick();
  void mniMaizeRefClick();
  void mniUnMaizeRefClick();
  void miMarkerCommentsEditClick();
  // At the last press, on the lowest shown dye; false when nothing went in.
  bool InsertAlleleAtMouse();
  bool InsertAllelePeak(int dye, float size);
  void ClearDragRectangle();
  // The dialogs the commands open (tests put fakes here).
  void SetEditDialogs(St_AlleleEditDialogs dialogs) { m_EditDialogs = std::move(dialogs); }
  const St_AlleleEditDialogs& EditDialogs() const { return m_EditDialogs; }
  bool IsEdited() const { return m_Edited; }
  // Number of dye series shown.
  int ShownDyeCount() const;

  // ---- Event handlers
  void ChartScroll();
  void ChartZoom();
  void ChartUndoZoom(const void* sender);
  void SplitterMoved();

  // ---- Components
  QWidget* Splitter = nullptr;
  QTreeWidget* lstReport = nullptr;
  QMenu* pmnEditAllele = nullptr;
  QAction* mnEditAllele = nullptr;
  QAction* mnEditComments = nullptr;
  QAction* mnEditSpliter = nullptr;
  QAction* mnInsertAllele = nullptr;
  QAction* miInsertRealPeak = nullptr;
  QAction* mnDelAllele = nullptr;
  QAction* mnuUndelete = nullptr;
  QAction* mnDeleteSpliter = nullptr;
  QAction* miConfirm = nullptr;
  QAction* miUnconfirm = nullptr;
  QAction* miConfirmAll = nullptr;
  QAction* miUnConfirmAll = nullptr;
  QAction* mnConfirmSpliter = nullptr;
  QMenu* miShowColumns = nullptr;
  QAction* miCopyTable = nullptr;
  QAction* mniMaizeRef = nullptr;
  QAction* mniUnMaizeRef = nullptr;
  QMenu* pmMarkerCommentsEdit = nullptr;
  QAction* miMarkerCommentsEdit = nullptr;

 protected:
  // The frame's OnResize: the split follows the new height.
  void resizeEvent(QResizeEvent* event) override;

  // The selection, the marked site, the last press, the drag rectangle and the comment marker.
  AlleleChartMouse m_Mouse;
  bool m_Edited = false;
  std::vector<St_RowInfo> m_RowInfos;
  bool m_AutoYByAllele = false;
  int m_ViewMode = 0;
  std::vector<St_AllelePeak*>& m_SelectedPeaks = m_Mouse.MutableSelection();
  std::vector<St_AllelePeakRect> m_LabelRects;
  std::vector<St_AllelePeak*> m_UnlabelledPeaks;
  // The marker bars drawn last, where the mouse finds them (they may stand in dye rows).
  std::vector<St_MarkerBarRect> m_MarkerBars;
  bool m_ShowSelectionMarks = true;
  ClLocus* m_CurrentMarker = nullptr;
  TAlleleEditedFunc m_OnAlleleEdited = nullptr;
  void* m_OnAlleleEditedContext = nullptr;
  TAlleleSelectionFunc m_OnSelectionChanged = nullptr;
  void* m_OnSelectionChangedContext = nullptr;
  bool m_FilledMarkerBars = true;
  bool m_ShowMarkers = true;
  bool m_ShowPeakMarks = true;
  bool m_ShowPeakColumns = true;
  bool m_CalledPeaksOnly = false;
  bool m_ShowLabelBoxes = true;
  bool m_ShowStandardDye = false;
  bool m_ShowBins = true;
  std::vector<int> m_MarkerScales;
  bool m_Editable = true;
  bool m_ReadOnly = false;

 private:
  int AvailableHeight() const;
  void ApplyLayout();
  void NotifySelectionChanged();
  QTreeWidgetItem* ItemOf(const St_AllelePeak* peak) const;
  St_AllelePeak* PeakOf(const QTreeWidgetItem* item) const;
  void SelectReportCell(St_AllelePeak* peak);
  // Runs what the controller asked for.
  void ApplyMouseEffects(const St_AlleleMouseEffects& fx);
  void ShowDragOverlay();
  St_AlleleEditTarget EditTarget();
  void ApplyEditResult(const St_AlleleEditResult& result);
  void InstallEditHandlers();
  St_AlleleEditDialogs m_EditDialogs;
  std::vector<St_AllelePeak*> m_EditRows;

  int m_ChartHeight = 0;
  int m_SplitterHeight = 0;
  // Guards the list <-> chart selection against its own echo.
  bool m_SyncingSelection = false;
};
