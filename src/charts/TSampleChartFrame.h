// TSampleChartFrame.h: the chart of one sample: the dye traces of one data stage on the top
// axis, a title bar with the file name and the mouse read-out, and the saturation marks.
// Base of the allele chart.
#pragma once

#include <cstdint>
#include <string>

#include "charts/TParentChartFrame.h"

class ClSample;
class QAction;
class QLabel;
class QMenu;

// The data item is the ClSample (not its matrix); the frame shows the trace matrix of its data
// stage of the frame's kind. Without a sample it shows the program's blank sample.
class TSampleChartFrame : public TParentChartFrame {
  Q_OBJECT

 public:
  static constexpr int kTitleHeight = 18;
  // The sample viewer puts a close button there.
  static constexpr int kReservedWidth = 33;

  // dataKind is the stage shown: 0 raw, 1 sized, 2 allele-called.
  TSampleChartFrame(QWidget* owner, int dataKind);
  ~TSampleChartFrame() override;

  // ---- Overrides, in the parent's slot order
  // Tenths of a base pair to base pairs for the sized and allele-called stages.
  double PositionToX(int position) override;
  // At least 200 high: a lower maximum becomes 200 and the room below grows once more.
  bool GetDataYRange(int& min, int& max) override;
  // Undo zoom starts at 80 percent of the first valid position.
  void GetDataXRange(float& min, float& max) override;
  void ClearSeries(int count) override;
  // item is a ClSample; null shows the blank sample. Always true.
  bool SetDataItem(void* item) override;
  void ClearDataItem() override;
  // Title texts and the data range of the sample's stage, then the parent's axis refresh.
  void RefreshView() override;
  void SetMousePosText(const std::string& text) override;
  // Only the title's colour changes.
  void Activate(bool active) override;
  void* GetDataItem() override;

  // ---- Other operations
  void ShowTitle(bool show);
  // Red bars at Y -3 and yellow bars at the clipped height over each active saturated peak's
  // rebuilt scans, green bars over the plateau of each flagged peak under saturation, each in
  // its dye's colour. Bars are placed at scan positions, as the records hold them.
  void ShowSaturationMarks();
  int GetDataKind() const { return m_DataKind; }
  ClSample* GetSample() const { return m_Sample; }
  bool IsActive() const { return m_Active; }

  // ---- Event handlers
  // The sample's file name on the clipboard, as text.
  void miCopyFileNameClick();

  // ---- Components
  ui::ChartSeries* Series1 = nullptr;  // "serSaturate"
  ui::ChartSeries* Series2 = nullptr;  // "serCut"
  ui::ChartSeries* Series3 = nullptr;  // "serPeakTop"
  ui::ChartSeries* Series4 = nullptr;  // "serStart", never filled
  QFrame* pnlTitle = nullptr;
  QLabel* pnlSampleName = nullptr;
  QLabel* pnlSampleFile = nullptr;
  QLabel* pnlMousePos = nullptr;
  QWidget* pnlReserved = nullptr;
  QMenu* pmTitleBar = nullptr;
  QAction* miCopyFileName = nullptr;

 protected:
  // Keeps the chart model at the chart's size while its view is put away (a stack's charts
  // outside the built window), so scaling still sees the real plot height.
  void resizeEvent(QResizeEvent* event) override;

  int8_t m_DataKind = 0;
  ClSample* m_Sample = nullptr;

 private:
  void SetTitleColor(uint32_t colour);
  bool m_Active = false;
};
