// SampleReportForm.h: the printed sample report on the band engine: page header with the header
// table and project comments, one record per sample, its chart records and their peak rows.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/ClPointerArray.h"
#include "model/St_QRCell.h"
#include "printing/headless/SampleReportWalk.h"
#include "printing/headless/St_ReportPrintOption.h"
#include "ui/core/report/report.h"

class ClProject;
class ClSample;

namespace ui {
class Picture;
}
namespace ui::report {
class Image;
class Label;
class Memo;
class Shape;
class SysData;
}  // namespace ui::report

// The chart frame that draws each chart record, built off screen once for the whole report.
// Sizes are pixels.
class ClSampleReportChart {
 public:
  virtual ~ClSampleReportChart() = default;
  virtual int TitleHeight() const = 0;
  // The frame's size; its chart takes it less the title bar.
  virtual void SetFrameSize(int width, int height) = 0;
  virtual void SetSample(ClSample* sample, bool abideByPanel) = 0;
  virtual void SetPrintFlags(bool alleleLabels, bool markerBars) = 0;
  virtual void ApplyDyeVisibility(const bool* visible, int count, bool reload) = 0;
  virtual void SetBottomRange(double min, double max) = 0;
  // start and end in tenths of a base pair.
  virtual void AutoScaleMarkers(int start, int end, int dye) = 0;
  virtual void SetLeftRange(double min, double max) = 0;
  virtual void AutoScaleY() = 0;
  // labels: 1 automatic labels, 0 none, -1 as they are; reserve is the labels' room.
  virtual void SetBottomAxis(bool visible, int labels, int reserve) = 0;
  virtual void DrawAlleleLabels() = 0;
  virtual void SetBottomMargin(int pixels) = 0;
  // The chart drawn once at its size.
  virtual std::shared_ptr<const ui::Picture> Render() = 0;
};

// The report's cells.
class ClQRCellList : public ClPointerArray<St_QRCell> {};

class ClSampleReportForm {
 public:
  // The chart stays the caller's; options are the report's record.
  ClSampleReportForm(St_ReportPrintOption& options, ClSampleReportChart& chart);
  ~ClSampleReportForm();
  ClSampleReportForm(const ClSampleReportForm&) = delete;
  ClSampleReportForm& operator=(const ClSampleReportForm&) = delete;

  // False without a project.
  bool SetProject(ClProject* project, const std::vector<ClSample*>* selection);
  // Before every run: bands, sample list and heights from the options.
  void PrepareReport();
  void CreateReportBands();
  void FreeReportBands();

  // The events.
  void QuickRepBeforePrint(ui::report::ReportRun& run);
  void QuickRepNeedData(ui::report::ReportRun& run, bool& more);
  void QuickRepStartPage(ui::report::ReportRun& run);
  void qbColorChart1NeedData(ui::report::ReportRun& run, bool& more);
  void qbPeakTable1NeedData(ui::report::ReportRun& run, bool& more);

  // The header band's separator's bottom and the reserve of the header table, millimetres.
  double HeaderReserve() const;

  ui::report::Report QuickRep;
  ClSampleReportWalk Walk;
  const std::vector<std::string>& PageNames() const { return Walk.PageNames; }

  // Designed controls.
  ui::report::Band* qbHead = nullptr;
  ui::report::Band* qbSampleInfo = nullptr;
  ui::report::Band* qbSampleComments = nullptr;
  ui::report::SysData* QRSysReportTitle = nullptr;
  ui::report::SysData* QRSysDataTime = nullptr;
  ui::report::SysData* QRSysPage = nullptr;
  ui::report::Label* qlSoftware = nullptr;
  ui::report::Shape* QRShapeLine = nullptr;
  ui::report::Label* qlSampleIndex1_2 = nullptr;
  ui::report::Memo* qmComments = nullptr;
  ui::report::Label* qlSampleIndex = nullptr;
  ui::report::Label* qlFileName = nullptr;
  ui::report::Memo* qmSampleComments = nullptr;
  // Run-time bands and their controls.
  ui::report::Band* ColorChartBand = nullptr;
  ui::report::Band* PeakTableBand = nullptr;
  ui::report::Image* ChartImage = nullptr;
  ui::report::Label* DyeLabel = nullptr;
  ui::report::Label* FileLabel = nullptr;
  ui::report::Label* PeakTitle = nullptr;
  ui::report::Label* PeakRowLabel = nullptr;
  // The peak title again above the first row of a table that goes on on a new page.
  ui::report::Label* PeakTitleAgain = nullptr;
  // The header table: title, software, user, project, panel.
  ClQRCellList Cells;
  St_QRCell* HeaderCells[5] = {};

  int ColorChartHeightPx = 0;   // after preparation
  double LastChartHeightMm = 0;  // of the last chart record
  // The peak table's point size for the current chart: 8, less when its lines would run past
  // the band's right edge (the Dye column of mixed dyes, long comments).
  int PeakTablePoints = 8;

 private:
  double MeasurePx(ui::report::ReportRun& run, const std::string& text) const;
  bool PeakRowsPrint() const;
  // Millimetres the sample's first chart record takes with its first peak row; 0 without one.
  double FirstChartNeed() const;
  // The peak table's point size for the current chart's title and rows.
  void FitPeakTable(ui::report::ReportRun& run);

  St_ReportPrintOption& options_;
  ClSampleReportChart& chart_;
  ClProject* project_ = nullptr;
  const std::vector<ClSample*>* selection_ = nullptr;
  std::string projectComments_;
};
