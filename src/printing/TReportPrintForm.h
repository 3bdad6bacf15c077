// TReportPrintForm.h: the printed sample report: its entry points (the project's Print Report and
// the all-colour browser's Print), the print options dialog, the preview or direct print, and the
// off-screen allele chart that draws every chart record.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "printing/headless/SampleReportForm.h"
#include "printing/headless/St_ReportPrintOption.h"

class ClChartController;
class ClProject;
namespace ui {
class ChartView;
}
class ClSample;
class QWidget;
class TAlleleChartFrame;

// The allele chart built off screen in print mode, in chart-only layout, for the whole report.
class ClReportChartFrame : public ClSampleReportChart {
 public:
  explicit ClReportChartFrame(ClChartController& controller);
  ~ClReportChartFrame() override;

  int TitleHeight() const override;
  void SetFrameSize(int width, int height) override;
  void SetSample(ClSample* sample, bool abideByPanel) override;
  void SetPrintFlags(bool alleleLabels, bool markerBars) override;
  void ApplyDyeVisibility(const bool* visible, int count, bool reload) override;
  void SetBottomRange(double min, double max) override;
  void AutoScaleMarkers(int start, int end, int dye) override;
  void SetLeftRange(double min, double max) override;
  void AutoScaleY() override;
  void SetBottomAxis(bool visible, int labels, int reserve) override;
  void DrawAlleleLabels() override;
  void SetBottomMargin(int pixels) override;
  std::shared_ptr<const ui::Picture> Render() override;

  TAlleleChartFrame& Frame() { return *frame_; }
  int Renders() const { return renders_; }

 private:
  ClChartController& controller_;
  std::unique_ptr<TAlleleChartFrame> frame_;
  // The plot every chart of the report is drawn through, made at the first drawing.
  std::unique_ptr<ui::ChartView> view_;
  int renders_ = 0;
};

// What printing sets aside in the main window; the shell fills it at start. Without them the
// active window is disabled and no start page is hidden.
struct St_ReportPrintHooks {
  // Hides the start page; answers whether it was visible.
  std::function<bool()> hideStartPage;
  std::function<void(bool visible)> restoreStartPage;
  // The window disabled while printing.
  std::function<QWidget*()> foregroundWindow;
  // Told after every preparation of a report (tests and measurements look at the form here).
  std::function<void(class TReportPrintForm&)> prepared;
};
St_ReportPrintHooks& ReportPrintHooks();

// The report's options, kept for the program run (the viewer ranges of the last request).
extern St_ReportPrintOption ReportPrintOption;

// The controller's automatic-Y flag; false without a controller.
bool GetChartAutoY(const ClChartController* controller);

class TReportPrintForm {
 public:
  TReportPrintForm();
  ~TReportPrintForm();
  TReportPrintForm(const TReportPrintForm&) = delete;
  TReportPrintForm& operator=(const TReportPrintForm&) = delete;

  // The print options dialog, then the preview or the printer; true when a report was previewed
  // or printed.
  static bool PrintReport(ClProject* project, const std::vector<ClSample*>* selection, ClChartController* controller);
  // Chart Overlay without peak table and comments, the print type not selectable.
  static bool PrintAllColorBrowse(ClProject* project, const std::vector<ClSample*>* selection,
                                  ClChartController* controller);

  // "Print initialization failed!" without a project.
  bool SetProject(ClProject* project, const std::vector<ClSample*>* selection);
  void PrepareReport();
  // The preview's Content Options.
  void EditContentOptions();
  void Preview();
  void PrintDirect();

  ClSampleReportForm& Form() { return *form_; }
  ClReportChartFrame& Chart() { return *chart_; }

 private:
  std::unique_ptr<ClChartController> controller_;
  std::unique_ptr<ClReportChartFrame> chart_;
  std::unique_ptr<ClSampleReportForm> form_;
};
