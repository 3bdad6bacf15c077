// TSampleOverlayChartFrame.h: one dye of several samples in one chart: their traces over each
// other, their mean and maximum traces, or a gel image with one band per sample. The bases of
// the panel editor's and the size-standard editor's charts.
#pragma once

#include <QFrame>
#include <string>
#include <vector>

#include "charts/ClImageList.h"
#include "charts/headless/OverlayChartRules.h"
#include "core/ClMatrix.h"
#include "ui/core/chart/chart.h"

class ClSample;
class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QSlider;
class QToolBar;
class QToolButton;
namespace ui {
class ChartHost;
}

class TSampleOverlayChartFrame : public QFrame {
  Q_OBJECT
 public:
  explicit TSampleOverlayChartFrame(QWidget* owner = nullptr);
  ~TSampleOverlayChartFrame() override;

  // ---- Virtual operations, in slot order
  virtual double SizeToX(int index);
  virtual int XToSize(double x);
  // Empties the samples and series (the ranges stay) and builds the dye menu.
  virtual void SetDyeCount(int count);
  // Returns the number of samples; a sample already added is ignored.
  virtual int AddSample(ClSample* sample, bool update);
  // Returns the number of samples; an unknown sample is ignored.
  virtual int RemoveSample(ClSample* sample, bool update);
  virtual void RebuildChart();
  virtual void RepaintChart();

  // ---- Other operations
  void UpdateMeanAndMaxTraces();
  void AutoScaleY();
  int GetShownDye() const { return m_ShownDye; }
  void SetShownDye(int dye);
  void SelectDyeMenuItem(QAction* entry);
  // -1 only returns the mode.
  int SetDisplayMode(int mode);
  bool IsNearMarkedPoint(int x, int y) const;
  void BuildDyeMenu(int count);
  int AddTraceSeries(const ClMatrix<float>* trace, uint32_t color, ClSample* sample, bool rescale);
  void AddSampleSeries(ClSample* sample, bool rescale);

  // The trace this frame draws of a sample: its stage of the frame's data kind; null without.
  const DynMatrix* TraceOf(const ClSample* sample) const;
  void SetDataKind(int kind) { m_DataKind = kind; }
  int GetDataKind() const { return m_DataKind; }
  int GetSampleCount() const { return int(m_Samples.size()); }
  const std::vector<ClSample*>& Samples() const { return m_Samples; }
  int GetSeriesCount() const { return int(m_Series.size()); }
  ui::ChartSeries* SeriesAt(int k) const { return m_Series[size_t(k)]; }
  ui::ChartSeries* HighlightedSeries() const { return m_Highlighted; }
  int GetLongestLength() const { return m_LongestLength; }
  float GetLowestIntensity() const { return m_LowestIntensity; }
  float GetHighestIntensity() const { return m_HighestIntensity; }
  double FullXMax() const { return m_FullXMax; }
  const ClMatrix<float>& MeanTraces() const { return m_MeanTraces; }
  const ClMatrix<float>& MaxTraces() const { return m_MaxTraces; }
  ui::AxisId HorizontalAxis() const { return m_HorizontalAxis; }
  void SetHorizontalAxis(ui::AxisId axis);
  // tbSetMode is hidden until a host shows it.
  void ShowModeButton(bool on);
  // The gel image of the last drawing in gel mode (null in the other modes).
  const ui::RgbImage& LastGel() const { return m_LastGel; }
  ui::ChartHost* ChartControl() const { return m_Host; }

  // A host's callback: the sample of a clicked trace.
  void (*OnSampleClick)(void* context, ClSample* sample) = nullptr;
  void* OnSampleClickContext = nullptr;

  // ---- Event handlers (subclasses call several of them)
  void ChartZoom();
  void ChartScroll();
  void ChartUndoZoom();
  void tbShowDyeClick();
  void tbSetModeClick();
  void OnModeMenuClick(QAction* entry);
  void ChartMouseDown(const ui::PointerInput& in);
  void ChartMouseUp(const ui::PointerInput& in);
  void ChartMouseMove(const ui::PointerInput& in);
  void ChartBeforeDrawSeries(ui::ChartDrawContext& ctx);
  void trkGrayScaleChange();
  void ChartClickSeries(ui::ChartSeries& series);

  // ---- Components
  ui::Chart Chart;
  ClImageList ImageList1;
  QToolBar* ToolBar = nullptr;
  QToolButton* tbShowDye = nullptr;
  QToolButton* tbSetMode = nullptr;
  QWidget* pnlSampleChart = nullptr;
  QWidget* pnlGrayBar = nullptr;
  QSlider* trkGrayScale = nullptr;
  QLabel* lbMousePos = nullptr;
  ui::ChartSeries* srsGelImage = nullptr;
  QMenu* popShowColor = nullptr;
  QMenu* popTraceMode = nullptr;
  QAction* MappedTracec1 = nullptr;
  QAction* CumulatedData1 = nullptr;
  QAction* GelImage1 = nullptr;
  // The image index each button shows (the class library's ImageIndex).
  int ShowDyeImage() const { return m_ShowDyeImage; }
  int SetModeImage() const { return m_SetModeImage; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

  bool m_Pressed = false;
  int m_PressX = 0;
  int m_PressY = 0;
  int m_LongestLength = 0;
  float m_LowestIntensity = 100.0f;
  float m_HighestIntensity = 0.0f;
  ui::ChartSeries* m_Highlighted = nullptr;
  int m_DataKind = 0;
  std::vector<QAction*> m_DyeEntries;
  std::vector<ClSample*> m_Samples;
  int m_ShownDye = 0;
  int m_DyeCount = 0;
  std::vector<ui::ChartSeries*> m_Series;
  double m_FullXMin = 0;
  double m_FullXMax = 0;
  int m_DisplayMode = 0;
  ui::AxisId m_HorizontalAxis = ui::AxisId::Bottom;
  ClMatrix<float> m_MeanTraces;
  ClMatrix<float> m_MaxTraces;

 private:
  void DeleteTraceSeries();
  void SetShowDyeImage(int index);
  void SetModeImage(int index);
  void PlaceMouseLabel();

  ui::ChartHost* m_Host = nullptr;
  QActionGroup* m_DyeGroup = nullptr;
  QAction* m_SetModeAction = nullptr;
  int m_ShowDyeImage = 0;
  int m_SetModeImage = OverlayModeImage(0);
  ui::RgbImage m_LastGel;
};
