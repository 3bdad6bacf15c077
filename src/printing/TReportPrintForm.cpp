// TReportPrintForm.cpp: the sample report's entry points and its off-screen chart.
#include "printing/TReportPrintForm.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <exception>
#include <stdexcept>

#include "alleles/TAlleleChartFrame.h"
#include "charts/ClChartController.h"
#include "charts/headless/DyeColors.h"
#include "core/ClFragConfig.h"
#include "core/UserMessages.h"
#include "model/ClProject.h"
#include "panels/ClLocus.h"
#include "model/NavigatorViews.h"
#include "printing/TFrmPrintPreview.h"
#include "printing/TReportSetupDialog.h"
#include "ui/core/services.h"
#include "ui/qt/chart_render.h"
#include "ui/qt/chart_view.h"
#include "ui/qt/guarded_application.h"
#include "ui/qt/qt_picture.h"

St_ReportPrintOption ReportPrintOption;

namespace {

// Left, top, right, bottom in hundredths of a millimetre.
constexpr int32_t kMargins[4] = {1440, 1500, 1440, 1500};

// The application's display of an exception, or a plain message when none is installed.
void ShowCurrentException() {
  ui::UnhandledExceptionHandler handler = ui::setUnhandledExceptionHandler(nullptr);
  ui::setUnhandledExceptionHandler(handler);
  if (handler) {
    handler();
    return;
  }
  std::string text = "Unknown exception";
  try {
    throw;
  } catch (const std::exception& e) {
    text = e.what();
  } catch (...) {
  }
  ui::message(text, "Error", MsgBox::kOk | MsgBox::kIconError);
}

// What printing sets aside, put back when it ends, also after an exception.
class PrintScope {
 public:
  PrintScope() {
    const St_ReportPrintHooks& hooks = ReportPrintHooks();
    startPageShown_ = hooks.hideStartPage && hooks.hideStartPage();
    window_ = hooks.foregroundWindow ? hooks.foregroundWindow() : QApplication::activeWindow();
    if (window_) window_->setEnabled(false);
    SaveActiveReportFrame();
    SetActiveReportFrame(nullptr);
  }
  ~PrintScope() {
    RestoreActiveReportFrame();
    if (window_) {
      window_->setEnabled(true);
      window_->activateWindow();
    }
    const St_ReportPrintHooks& hooks = ReportPrintHooks();
    if (hooks.restoreStartPage) hooks.restoreStartPage(startPageShown_);
  }
  PrintScope(const PrintScope&) = delete;
  PrintScope& operator=(const PrintScope&) = delete;

 private:
  bool startPageShown_ = false;
  QWidget* window_ = nullptr;
};

bool RunPrint(ClProject* project, const std::vector<ClSample*>* selection, ClChartController* controller,
              bool allColour) {
  PrintScope scope;
  if (FrmPrintPreview) FrmPrintPreview->SetMargins(kMargins);
  St_ReportPrintOption& o = ReportPrintOption;
  o.Options = FragConfig.PrintOptions;
  o.DyeCount = int16_t(project ? project->Samples.DyeCount : 0);
  o.MarkerName.clear();
  if (controller) {
    std::vector<TParentChartFrame*> charts;
    controller->GetCharts(charts);
    for (TParentChartFrame* chart : charts)
      if (auto* allele = dynamic_cast<TAlleleChartFrame*>(chart); allele && allele->GetCurrentMarker()) {
        o.MarkerName = allele->GetCurrentMarker()->MarkerTitle;
        break;
      }
    o.ViewerAutoY = GetChartAutoY(controller);
    controller->GetXRange(o.XMin, o.XMax);
    controller->GetChartYRange(1, o.YMin, o.YMax);
  }
  if (allColour) {
    o.Options.PrintType = 1;
    o.Options.IsShowPeak = false;
    o.Options.IsPrintPrjComments = false;
  }
  if (!TReportSetupDialog::Execute(o, true)) return false;
  if (FrmPrintPreview) {
    FrmPrintPreview->SetMargins(kMargins);
    const std::string path = project ? project->FilePath : std::string();
    const size_t slash = path.find_last_of('/');
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    if (const size_t dot = base.rfind('.'); dot != std::string::npos) base.erase(dot);
    FrmPrintPreview->SetExportProposal(slash == std::string::npos ? std::string() : path.substr(0, slash + 1), base);
  }
  bool result = false;
  std::unique_ptr<TReportPrintForm> form;
  try {
    form = std::make_unique<TReportPrintForm>();
    if (!form->SetProject(project, selection)) {
      ui::message("Print initialization failed!", "Error", MsgBox::kOk | MsgBox::kIconError);
    } else {
      form->PrepareReport();
      if (o.Action == 1)
        form->PrintDirect();
      else
        form->Preview();
      result = true;
    }
  } catch (...) {
    ShowCurrentException();
    result = false;
  }
  if (FrmPrintPreview) FrmPrintPreview->DetachReport();
  form.reset();
  FragConfig.PrintOptions = o.Options;
  return result;
}

}  // namespace

St_ReportPrintHooks& ReportPrintHooks() {
  static St_ReportPrintHooks hooks;
  return hooks;
}

bool GetChartAutoY(const ClChartController* controller) { return controller && controller->IsAutoY(); }

// ---- The off-screen chart

ClReportChartFrame::ClReportChartFrame(ClChartController& controller)
    : controller_(controller), frame_(std::make_unique<TAlleleChartFrame>(nullptr)) {
  frame_->SetPrintMode(true);
  frame_->SetViewMode(0);
  frame_->EnablePopupMenu(false);
  frame_->Chart.setColor(ui::Color{255, 255, 255});
  frame_->SetSeriesColors(DyeDrawColors);
  controller_.AddChart(frame_.get());
}

ClReportChartFrame::~ClReportChartFrame() {
  view_.reset();
  controller_.RemoveChart(frame_.get());
}

int ClReportChartFrame::TitleHeight() const { return frame_->pnlTitle->isHidden() ? 0 : TSampleChartFrame::kTitleHeight; }

void ClReportChartFrame::SetFrameSize(int width, int height) {
  frame_->resize(width, height);
  // An unshown frame gets no resize event: its chart is sized here.
  frame_->Chart.setSize(width, height - TitleHeight());
}

void ClReportChartFrame::SetSample(ClSample* sample, bool abideByPanel) {
  controller_.RemoveChart(frame_.get());
  frame_->SetDataItem(sample);
  frame_->setObjectName(QString());
  frame_->SetCalledPeaksOnly(abideByPanel);
  controller_.AddChart(frame_.get());
}

void ClReportChartFrame::SetPrintFlags(bool alleleLabels, bool markerBars) {
  frame_->SetShowPeakMarks(alleleLabels);
  frame_->SetShowMarkers(markerBars);
}

void ClReportChartFrame::ApplyDyeVisibility(const bool* visible, int count, bool reload) {
  frame_->ApplyDyeVisibility(visible, count, reload);
  // The sample's whole size range unless the viewer's range is set on it next.
  float min = 0, max = 0;
  frame_->GetDataXRange(min, max);
  if (max > min) frame_->Chart.axis(frame_->HorizontalAxis()).setRange(min, max);
}

void ClReportChartFrame::SetBottomRange(double min, double max) {
  frame_->Chart.axis(frame_->HorizontalAxis()).setRange(min, max);
}

void ClReportChartFrame::AutoScaleMarkers(int start, int end, int dye) { frame_->AutoScaleMarkers(start, end, dye); }

void ClReportChartFrame::SetLeftRange(double min, double max) { frame_->Chart.axis(ui::AxisId::Left).setRange(min, max); }

void ClReportChartFrame::AutoScaleY() { frame_->AutoScaleY(); }

void ClReportChartFrame::SetBottomAxis(bool visible, int labels, int reserve) {
  ui::ChartAxis& axis = frame_->Chart.axis(frame_->HorizontalAxis());
  axis.setVisible(visible);
  if (labels >= 0) axis.setLabelsVisible(labels == 1);
  axis.setLabelsSize(reserve);
}

// The labels are drawn with the chart's own drawing, which the print flags switch on.
void ClReportChartFrame::DrawAlleleLabels() { frame_->SetShowPeakMarks(true); }

void ClReportChartFrame::SetBottomMargin(int pixels) {
  frame_->Chart.setMargin(ui::Side::Bottom, pixels, ui::MarginUnit::Pixels);
}

std::shared_ptr<const ui::Picture> ClReportChartFrame::Render() {
  ++renders_;
  const ui::ISize size = frame_->Chart.size();
  if (size.w <= 0 || size.h <= 0) return ui::toPicture(frame_->Chart, size.w, size.h);
  if (!view_) {
    // Made where a drawing would make its own (the chart takes the screen metrics here), and
    // left listening to nothing: the frame is never shown.
    ui::ChartListener* listener = frame_->Chart.listener();
    view_ = std::make_unique<ui::ChartView>(frame_->Chart);
    frame_->Chart.setListener(listener);
  }
  return ui::toPicture(*view_, size.w, size.h);
}

// ---- The form

TReportPrintForm::TReportPrintForm()
    : controller_(std::make_unique<ClChartController>()),
      chart_(std::make_unique<ClReportChartFrame>(*controller_)),
      form_(std::make_unique<ClSampleReportForm>(ReportPrintOption, *chart_)) {}

TReportPrintForm::~TReportPrintForm() {
  form_.reset();
  chart_.reset();
}

bool TReportPrintForm::PrintReport(ClProject* project, const std::vector<ClSample*>* selection,
                                   ClChartController* controller) {
  return RunPrint(project, selection, controller, false);
}

bool TReportPrintForm::PrintAllColorBrowse(ClProject* project, const std::vector<ClSample*>* selection,
                                           ClChartController* controller) {
  ReportPrintOption.PrintTypeSelectable = false;
  struct Restore {
    ~Restore() { ReportPrintOption.PrintTypeSelectable = true; }
  } restore;
  return RunPrint(project, selection, controller, true);
}

bool TReportPrintForm::SetProject(ClProject* project, const std::vector<ClSample*>* selection) {
  return form_->SetProject(project, selection);
}

void TReportPrintForm::PrepareReport() {
  form_->PrepareReport();
  if (const auto& told = ReportPrintHooks().prepared) told(*this);
}

void TReportPrintForm::EditContentOptions() {
  if (!FrmPrintPreview || FrmPrintPreview->Status() != PrinterStatus::Finished) return;
  if (!TReportSetupDialog::Execute(ReportPrintOption, false)) return;
  FragConfig.PrintOptions = ReportPrintOption.Options;
  PrepareReport();
  FrmPrintPreview->RelayoutReport();
}

void TReportPrintForm::Preview() {
  if (!FrmPrintPreview) throw std::runtime_error("The print preview is missing");
  PreviewReport(*FrmPrintPreview, form_->QuickRep, &form_->PageNames(), [this] { EditContentOptions(); },
                [this] { PrepareReport(); });
}

void TReportPrintForm::PrintDirect() {
  if (!FrmPrintPreview) throw std::runtime_error("The print preview is missing");
  FrmPrintPreview->AttachPrinter(&form_->QuickRep, [this] { EditContentOptions(); }, [this] { PrepareReport(); });
  FrmPrintPreview->PageNames = &form_->PageNames();
  FrmPrintPreview->PrintPages();
}
