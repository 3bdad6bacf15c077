// ClTraceGraphFrame.h: the electropherogram export's chart and page on Qt: a chart frame built
// off screen, and a white image that its drawings are copied onto and saved from.
#pragma once

#include <QImage>
#include <functional>
#include <memory>

#include "printing/headless/ClTraceGraphExport.h"

class TSampleChartFrame;

class ClTraceGraphFrame : public ClTraceGraphChart {
 public:
  // Fits the Y scale to the markers of a dye within start..end (tenths of a base pair).
  using MarkerScaler = std::function<void(TSampleChartFrame& frame, int start, int end, int dye)>;

  // The frame is owned; it must have no parent and is never shown.
  ClTraceGraphFrame(std::unique_ptr<TSampleChartFrame> frame, MarkerScaler markers);
  ~ClTraceGraphFrame() override;

  int TitleHeight() const override;
  void SetFrameSize(int width, int height) override;
  int FrameWidth() const override;
  int FrameHeight() const override;
  int ChartHeight() const override;
  void SetSample(ClSample* sample) override;
  void SetSeriesColors(const uint32_t* colours) override;
  void ApplyDyeVisibility(const bool* visible, int count, bool reload) override;
  void AutoScaleMarkers(int start, int end, int dye) override;
  void SetBottomRange(double min, double max) override;
  void SetLeftRange(double min, double max) override;
  void AutoScaleY() override;

  TSampleChartFrame& Frame() { return *m_Frame; }

 private:
  std::unique_ptr<TSampleChartFrame> m_Frame;
  MarkerScaler m_Markers;
};

class ClTraceGraphImage : public ClTraceGraphPage {
 public:
  void Reset(int width, int height) override;
  // chart is a ClTraceGraphFrame; drawn straight onto the page.
  void DrawChart(ClTraceGraphChart& chart, int x, int y) override;
  void WriteName(const std::string& name) override;
  // Through SaveGraphicToFile: a temporary file renamed over the name; XGraphicSaveError when
  // the picture cannot be written.
  bool Save(const std::string& path, int imageType) override;

  const QImage& Image() const { return m_Page; }

 private:
  QImage m_Page;
};
