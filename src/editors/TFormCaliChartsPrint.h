// TFormCaliChartsPrint.h: the calibration charts on Letter landscape pages through the band
// report engine: a header, the sample list and a grid of charts per page, one detail record per
// page. PrintCalibrationCharts previews or prints it with the program's preview.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "editors/headless/CalibrationPrintPlan.h"
#include "model/St_QRCell.h"
#include "ui/core/report/image.h"
#include "ui/core/report/report.h"

class ClSampleArray;
class TCalibrationChart;

class TFormCaliChartsPrint {
 public:
  // The charts stay the caller's: entry j is the chart of the sample at sampleOrder[j].
  TFormCaliChartsPrint(const std::string& projectName, const std::vector<TCalibrationChart*>& charts,
                       St_CaliPrintOptions& options, const std::vector<int>& sampleOrder, ClSampleArray* samples);
  TFormCaliChartsPrint(const TFormCaliChartsPrint&) = delete;
  TFormCaliChartsPrint& operator=(const TFormCaliChartsPrint&) = delete;

  // Page count, print order and the run-time cells and images, rebuilt from the options.
  void Setup();
  void SortOrder();
  void BuildPageControls();
  void QuickRep1BeforePrint(ui::report::ReportRun& run);
  void QuickRep1NeedData(ui::report::ReportRun& run, bool& more);
  // Preview through the program's preview; the options can be asked again from there.
  void QuickRep1Preview();

  ui::report::Report QuickRep1;
  ui::report::Band* MainBand = nullptr;
  std::vector<int> PrintOrder;
  int PageCount = 0;
  int CurrentPage = 0;
  int SlotsPerPage = 0;
  std::vector<std::string> PageNames;
  St_CaliPrintLayout Layout;

  // The header cells, then the sample list's three columns (header cell first), then the images.
  St_QRCell* TitleCell = nullptr;
  St_QRCell* SoftwareCell = nullptr;
  St_QRCell* ProjectCell = nullptr;
  St_QRCell* OperatorCell = nullptr;
  St_QRCell* TimeCell = nullptr;
  std::vector<std::unique_ptr<St_QRCell>> Cells;
  std::vector<St_QRCell*> NumberCells, NameCells, ScoreCells;
  std::vector<ui::report::Image*> ChartImages;

 private:
  St_QRCell* AddCell(std::vector<std::pair<std::string, bool>> labels);
  std::string projectName_;
  std::vector<TCalibrationChart*> charts_;
  St_CaliPrintOptions& options_;
  std::vector<int> sampleOrder_;
  ClSampleArray* samples_;
};

// Disables the foreground window and clears the active report frame for the time of the print,
// prepares the preview (margins, kind 1, context "CalibrationCharts"), previews (Output 0) or
// prints (1), and puts everything back, also after an exception.
void PrintCalibrationCharts(St_CaliPrintOptions& options, ClSampleArray* samples, const std::vector<int>& sampleOrder,
                            const std::vector<TCalibrationChart*>& charts, const std::string& projectName);
