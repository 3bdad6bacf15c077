// TPanelEditFrame.h: one panel shown and edited over the traces of chosen samples: marker bars,
// bins and labels over the overlay chart, the bin table, the information text, the pop-up
// commands and the adjustments. The logic sits in ClPanelEditor and PanelEditMouse.
#pragma once

#include <functional>
#include <string>

#include "charts/TSampleOverlayChartFrame.h"
#include "editors/headless/ClPanelEditor.h"
#include "editors/headless/PanelEditMouse.h"

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QSplitter;
class QToolButton;
class TListEditFrame;
struct AppMessage;

class TPanelEditFrame : public TSampleOverlayChartFrame {
  Q_OBJECT
 public:
  explicit TPanelEditFrame(QWidget* owner = nullptr);
  ~TPanelEditFrame() override;

  // ---- Overrides, in slot order
  void SetDyeCount(int count) override;
  void RepaintChart() override;

  void SetPanel(ClPanel* panel);
  void SetModified(bool modified, bool repaint);
  bool IsModified() const { return Editor.Modified; }
  void SelectMarker(const std::string& name);
  void SelectBin(St_Allele* bin);
  void ShowInfo(bool panelLevel);
  void FillLocusTable(St_Allele* current);
  // The overlaid samples as the panel algorithms take them.
  St_PanelOverlay Overlay() const;
  // The adjustment buttons (and "Adjust Marker") follow the panel kind and the samples.
  void UpdateAdjustButtons();

  void AutoCreatePanelMarkers(ClPanel* panel, int analysisType, int minIntensity);
  bool InsertTemplateMarker(ClLocus* templateMarker);
  bool RemoveMarkerByName(ClLocus* marker);

  // The dispatcher handler: Shift and Ctrl, only while this frame's window is active.
  void HandleAppMessage(AppMessage& msg, bool& handled);

  // ---- Layout events and the table's mouse
  void FrameResize();
  void SplitterMoved();
  void Panel4Resize();
  void lvLocusTableMouseDown();
  // The chart panel's share of the frame less the information text; -1 keeps it as it is.
  double ChartRatio() const { return m_ChartRatio; }
  // Whether the bin table has the pop-up menu (customised panels).
  bool TableHasPopup() const { return m_TableHasPopup; }

  // ---- Commands
  void pmnEditBinPopup();
  void miEditBinClick();
  void miInsertBinClick();
  void miDeleteBinClick();
  void miEditMarkerClick();
  void miDelMarkerClick();
  void miDeleteAllelesClick();
  void miCreateMarkerClick();
  void miAdjustMarkerClick();
  void tbMatchPanelClick();
  void tbAdjustPanelClick();
  void ChartUndoZoomPanel();

  ClPanelEditor Editor;
  PanelEditMouse Mouse{Editor};
  // Told after "Major Adjustment of Panel" changed the panel (the host names the ladder).
  std::function<void()> OnMajorAdjusted;

  QToolButton* tbRangeCheck = nullptr;
  QToolButton* tbMatchPanel = nullptr;
  QToolButton* tbAdjustPanel = nullptr;
  QLabel* pnlTitle = nullptr;
  QSplitter* Splitter = nullptr;
  TListEditFrame* lvLocusTable = nullptr;
  QPlainTextEdit* rtfInfo = nullptr;
  QWidget* Panel2 = nullptr;  // holds the information text
  QMenu* pmnEditBin = nullptr;
  QAction* miEditBin = nullptr;
  QAction* miInsertBin = nullptr;
  QAction* miDeleteBin = nullptr;
  QAction* miEditMarker = nullptr;
  QAction* miDelMarker = nullptr;
  QAction* miCreateMarker = nullptr;
  QAction* miDeleteAlleles = nullptr;
  QAction* miAdjustMarker = nullptr;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Apply(const St_PanelMouseEffects& fx);
  void SetTitleColor(std::uint32_t tcolor);
  void ZoomToDye();
  void AfterAdjustment();
  void SetSizeRange(double from, double to);

  double m_ChartRatio = -1.0;
  bool m_TableHasPopup = false;
};
