// ClTraceGraphExport.h: the export run of "Export Electropherograms": checks, one page per
// sample (one chart per dye) or one picture per sample and dye, drawn with an off-screen chart.
#pragma once

#include <cstdint>
#include <string>

#include "printing/headless/TraceGraphExport.h"

class ClSample;
class ClSampleArray;

// The chart the pictures are drawn with: an allele chart frame built off screen, whose chart
// fills the frame below its title bar.
class ClTraceGraphChart {
 public:
  virtual ~ClTraceGraphChart() = default;
  virtual int TitleHeight() const = 0;
  // The frame's size; the chart takes it less the title bar.
  virtual void SetFrameSize(int width, int height) = 0;
  virtual int FrameWidth() const = 0;
  virtual int FrameHeight() const = 0;
  virtual int ChartHeight() const = 0;
  virtual void SetSample(ClSample* sample) = 0;
  // colours[d] (class-library colour values) for dye d.
  virtual void SetSeriesColors(const uint32_t* colours) = 0;
  virtual void ApplyDyeVisibility(const bool* visible, int count, bool reload) = 0;
  // Fits Y to the markers of dye within start..end (tenths of a base pair).
  virtual void AutoScaleMarkers(int start, int end, int dye) = 0;
  virtual void SetBottomRange(double min, double max) = 0;
  virtual void SetLeftRange(double min, double max) = 0;
  virtual void AutoScaleY() = 0;
};

// The picture the charts are drawn on and saved from.
class ClTraceGraphPage {
 public:
  virtual ~ClTraceGraphPage() = default;
  // Sized and filled white.
  virtual void Reset(int width, int height) = 0;
  // Draws the chart at its own size onto the page at (x, y), laid out as it is drawn (margins
  // that its drawing asks for are in place).
  virtual void DrawChart(ClTraceGraphChart& chart, int x, int y) = 0;
  // The name in bold at (8, 2).
  virtual void WriteName(const std::string& name) = 0;
  // False only for an unknown format; a file that cannot be written throws.
  virtual bool Save(const std::string& path, int imageType) = 0;
};

// Which size box failed its check, for the dialog to focus.
enum class En_TraceGraphField { None, Width, Height };

class ClTraceGraphExport {
 public:
  ClTraceGraphExport(ClSampleArray& samples, const St_TraceGraphView& view);

  // The run over the form's folder, sizes, checks and options. Messages go through the message
  // service; failedField names the size box that was refused. Existing files are replaced.
  bool ExportImages(const St_OutputTraceGraphForm& form, ClTraceGraphChart& chart, ClTraceGraphPage& page);
  En_TraceGraphField FailedField() const { return failedField_; }

 private:
  // The Y axis of one drawing: the copied range when auto-Y was off and it is wider than 0.01,
  // else the data's.
  void ApplyYScale(ClTraceGraphChart& chart) const;

  ClSampleArray& samples_;
  St_TraceGraphView view_;
  En_TraceGraphField failedField_ = En_TraceGraphField::None;
};
