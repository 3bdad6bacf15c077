// TQcPlotFrame.h: the gel image above a sample viewer's charts: one band per sample, its traces
// as grey levels or dye colours along X, with each row's start scan marked; a double click on a
// band opens that sample's chart.
#pragma once

#include <memory>
#include <string>

#include "charts/TParentChartFrame.h"
#include "charts/headless/ClQcGelImage.h"

class ClSample;
class QAction;
class QLabel;
class QMenu;
class QSlider;
class QToolButton;

namespace ui {
class TickTimer;
}

// The viewer registers the frame with its controller as chart 0, so the image scrolls and
// zooms in X with the charts; the frame has no dye series and paints the image in its own
// after-draw hook. It owns none of the samples or matrices of its rows.
class TQcPlotFrame : public TParentChartFrame {
  Q_OBJECT

 public:
  static constexpr int kPanelWidth = 22;

  explicit TQcPlotFrame(QWidget* owner = nullptr);
  ~TQcPlotFrame() override;

  // ---- Overrides, in the parent's slot order
  double PositionToX(int position) override;
  // Never: the rows axis is not scaled to data.
  bool GetDataYRange(int& min, int& max) override;
  // Empty: the gel follows the span of the open charts (its last row's range is no run's view).
  void GetWholeXRange(float& min, float& max) override;
  // The horizontal axis only.
  void SetAxisRanges(double xMin, double xMax, double yMin, double yMax) override;
  // The parent's (there are no series), then the image is drawn again with the new flags.
  void ApplyDyeVisibility(const bool* visible, int count, bool reload) override;
  void UpdateAxes() override;
  // item is the owner viewer (a TSampleViewerFrame); the rows are cleared. Always true.
  bool SetDataItem(void* item) override;
  void ClearDataItem() override;
  void SetMousePosText(const std::string& text) override;

  // ---- Other operations
  // The data range of the frame becomes the row's, in X values.
  void AddSampleRow(ClSample* sample, const DynMatrix* matrix, int first, int end, const std::string& name);
  // The rows axis spans every row and Series1 the longest trace.
  void FinishImage();
  // Rows too thin for a number each are numbered every n-th (QcRowLabelStep), at the plot's
  // height on screen; run at every resize and new set of rows.
  void FitRowLabels();
  int GetRowCount() const { return m_Rows.GetRowCount(); }
  void ShowRowHint();
  void HideRowHint();
  void SetXScale(double scale) { m_XScale = scale; }
  double GetXScale() const { return m_XScale; }
  void SetStartMarker(bool on) { m_StartMarker = on; }
  const ClQcGelImage& Rows() const { return m_Rows; }
  int GetHintRow() const { return m_HintRow; }
  // The longest trace of the rows, in points.
  int GetLongestLength() const { return m_Rows.GetColumns(); }
  // The image as the last drawing made it.
  const St_QcImage& LastImage() const { return m_LastImage; }

  // ---- Event handlers
  void ChartAfterDraw(ui::ChartDrawContext& ctx);
  void ChartMouseMove(const ui::PointerInput& in);
  void ChartDblClick(int x, int y);
  void trkGrayScaleChange();
  void Panel1Resize();
  void spdUtilitiesClick();
  void CopytoClipboard1Click();
  void miSaveImageClick();
  void miShowWindowClick();
  void timerHintTimer();
  // The 2 s hint timer's work; tests call it instead of waiting.
  void tick() { timerHintTimer(); }

  // ---- Components
  ui::ChartSeries* Series1 = nullptr;
  QWidget* Panel1 = nullptr;
  QToolButton* spdUtilities = nullptr;
  QSlider* trkGrayScale = nullptr;
  QSlider* trkMinValue = nullptr;
  QLabel* pnlHint = nullptr;
  QMenu* pmUtilities = nullptr;
  QAction* CopytoClipboard1 = nullptr;
  QAction* miSaveImage = nullptr;
  QAction* miShowWindow = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  ClQcGelImage m_Rows;
  St_QcImage m_LastImage;
  int m_HintRow = -1;
  bool m_StartMarker = true;
  double m_XScale = 1.0;
  void* m_OwnerViewer = nullptr;
  ui::IPoint m_LastMouse{-1, -1};
  std::unique_ptr<ui::TickTimer> timerHint;
};
