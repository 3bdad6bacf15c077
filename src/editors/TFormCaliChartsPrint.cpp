// TFormCaliChartsPrint.cpp: the calibration chart pages and their preview or print.
#include "editors/TFormCaliChartsPrint.h"

#include <algorithm>

#include <QApplication>
#include <QWidget>

#include "core/AppVersion.h"
#include "core/ClFragConfig.h"
#include "editors/TCalibrationChart.h"
#include "editors/TFormCaliPrintOption.h"
#include "model/ClProject.h"
#include "model/ClSampleArray.h"
#include "model/CurrentProject.h"
#include "model/NavigatorViews.h"
#include "printing/TFrmPrintPreview.h"
#include "printing/headless/ClQRCellControl.h"
#include "ui/core/services.h"
#include "ui/qt/chart_render.h"
#include "ui/qt/qt_picture.h"

namespace {

// Builds a report of calibration charts with an optional sample list and sends it to the preview
// or the printer. Setup works out the page count and print order and creates one set of controls
// for a page. At the start of a run QuickRep1BeforePrint places them, and QuickRep1NeedData then
// refills the same controls for each page until CurrentPage reaches PageCount.
// PrintCalibrationCharts wraps this in guards that put the application's state back and release
// the report in the right order.
constexpr double kPixel = ui::report::kMmPerPixel;
constexpr int32_t kMargins[4] = {1200, 1300, 1200, 1300};

// Without a clock service the time stays empty and the cell shows only its caption.
std::string ReportTimeText() {
  const ui::Clock* clock = ui::services().clock;
  if (!clock) return std::string();
  const ui::LocalDateTime t = clock->now();
  return ui::report::formatReportDateTime(t.year, t.month, t.day, t.hour, t.minute, t.second);
}

}  // namespace

TFormCaliChartsPrint::TFormCaliChartsPrint(const std::string& projectName, const std::vector<TCalibrationChart*>& charts,
                                           St_CaliPrintOptions& options, const std::vector<int>& sampleOrder,
                                           ClSampleArray* samples)
    : projectName_(projectName), charts_(charts), options_(options), sampleOrder_(sampleOrder), samples_(samples) {
  QuickRep1.title = "Calibration Charts";
  QuickRep1.page.paperWidth = 279.4;
  QuickRep1.page.paperLength = 215.9;
  QuickRep1.page.orientation = ui::report::Orientation::Landscape;
  QuickRep1.printIfEmpty = true;
  QuickRep1.firstPageHeader = true;
  QuickRep1.lastPageFooter = true;
  MainBand = &QuickRep1.addDetail();
  MainBand->forceNewPage = true;
  // Both callbacks capture this, so the form must stay alive and in place for as long as anything
  // can run the report.
  QuickRep1.onBeforePrint = [this](ui::report::ReportRun& run) { QuickRep1BeforePrint(run); };
  MainBand->onNeedData = [this](ui::report::ReportRun& run, bool& more) { QuickRep1NeedData(run, more); };
  Setup();
}

void TFormCaliChartsPrint::Setup() {
  const int objects = static_cast<int>(charts_.size());
  // At least one chart per page, which also keeps the division below from dividing by zero.
  const int perPage = std::max(1, options_.MaxChartsPerPage);
  SlotsPerPage = std::min(perPage, objects);
  // Rounds up: 7 charts at 3 per page give (7 + 2) / 3 = 3 pages, and no charts give 0. With 2
  // charts and room for 6, SlotsPerPage is 2, so no unused rows are created.
  PageCount = (objects + perPage - 1) / perPage;
  SortOrder();
  if (FrmPrintPreview) FrmPrintPreview->SetLayoutOption(false);
  // The band's controls hold plain pointers to the cells, so they go before Cells frees them. The
  // other lists only point at cells or at images of the band and would dangle if they were not
  // emptied too.
  MainBand->clearControls();
  Cells.clear();
  NumberCells.clear();
  NameCells.clear();
  ScoreCells.clear();
  ChartImages.clear();
  BuildPageControls();
}

// Without samples the name list stays empty and the order has to come from sampleOrder_ alone.
void TFormCaliChartsPrint::SortOrder() {
  std::vector<std::string> names;
  if (samples_)
    for (const ClSample* s : samples_->GetVector()) names.push_back(s->GetFileName());
  PrintOrder = CalibrationPrintOrder(sampleOrder_, names, options_.SortByFileName != 0);
}

// Cells owns the cell, while the band owns the control that draws it. Each cell is allocated on
// its own, so the returned pointer stays valid when Cells grows, until the next Setup.
St_QRCell* TFormCaliChartsPrint::AddCell(std::vector<std::pair<std::string, bool>> labels) {
  Cells.push_back(std::make_unique<St_QRCell>(nullptr, MainBand));
  St_QRCell* cell = Cells.back().get();
  for (const auto& [caption, bold] : labels) cell->AddLabel(caption, bold);
  MainBand->add(std::make_unique<ClQRCellControl>(cell));
  return cell;
}

void TFormCaliChartsPrint::BuildPageControls() {
  TitleCell = AddCell({{"Calibration Charts", true}});
  SoftwareCell = AddCell({{"Software:", true}, {"Allotrace V" + FormatAppVersion(), false}});
  ProjectCell = AddCell({{"Project:", true}, {projectName_, false}});
  OperatorCell = AddCell({{"Operator:", true}, {FragConfig.LaunchUser, false}});
  TimeCell = AddCell({{"Report Time:", true}, {ReportTimeText(), false}});
  if (options_.PrintSampleList) {
    // Entry 0 of the three lists is the heading, so slot r on a page uses entry r + 1. The lists
    // must grow together because later code checks only the length of NumberCells.
    NumberCells.push_back(AddCell({{"No.", false}}));
    NameCells.push_back(AddCell({{"Sample Name", false}}));
    ScoreCells.push_back(AddCell({{"Score", false}}));
    for (int r = 0; r < SlotsPerPage; ++r) {
      NumberCells.push_back(AddCell({{"", false}}));
      NameCells.push_back(AddCell({{"", false}}));
      ScoreCells.push_back(AddCell({{"", false}}));
    }
  }
  // With charts switched off ChartImages stays empty, and the later loops over it do nothing.
  if (options_.PrintCharts)
    for (int r = 0; r < SlotsPerPage; ++r) ChartImages.push_back(&MainBand->add<ui::report::Image>());
}

// Runs once per run and places everything that stays the same from page to page. It also resets
// the page counter and names, so that a second run, such as a print after a preview, starts at the
// first page again.
void TFormCaliChartsPrint::QuickRep1BeforePrint(ui::report::ReportRun& run) {
  ui::report::PageSetup& page = QuickRep1.page;
  page.leftMargin = page.topMargin = page.rightMargin = page.bottomMargin = 10;
  // A paper length of 215.9 less two margins of 10 leaves a band 195.9 high, one page's worth.
  MainBand->height = page.paperLength - page.topMargin - page.bottomMargin;
  // The longest name is counted in bytes, not in drawn width, and is passed to the layout.
  int longest = 0;
  if (samples_)
    for (const ClSample* s : samples_->GetVector()) longest = std::max(longest, static_cast<int>(s->GetFileName().size()));
  Layout = LayoutCalibrationPrint(options_, static_cast<int>(charts_.size()), page.bandWidth(), MainBand->height, kPixel,
                                  longest);
  const ui::TextMetrics& m = run.metrics();
  auto place = [&](St_QRCell* cell, const St_PrintRect& r) {
    LayoutQRCell(*cell, float(r.left), float(r.top), float(r.width), float(r.height), m);
  };
  place(TitleCell, Layout.title);
  place(SoftwareCell, Layout.software);
  place(ProjectCell, Layout.project);
  place(OperatorCell, Layout.operatorCell);
  place(TimeCell, Layout.reportTime);
  for (size_t j = 0; j < NumberCells.size() && j < Layout.numberCells.size(); ++j) {
    place(NumberCells[j], Layout.numberCells[j]);
    place(NameCells[j], Layout.nameCells[j]);
    place(ScoreCells[j], Layout.scoreCells[j]);
  }
  for (size_t i = 0; i < ChartImages.size() && i < Layout.charts.size(); ++i) {
    ui::report::Image& image = *ChartImages[i];
    image.left = Layout.charts[i].left;
    image.top = Layout.charts[i].top;
    image.width = Layout.charts[i].width;
    image.height = Layout.charts[i].height;
  }
  CurrentPage = 0;
  PageNames.clear();
}

// Called before each page. With a PageCount of 2 it fills pages for CurrentPage 0 and 1, and the
// third call sets more to false and ends the report.
void TFormCaliChartsPrint::QuickRep1NeedData(ui::report::ReportRun& run, bool& more) {
  more = CurrentPage < PageCount;
  if (!more) return;
  const std::vector<St_CaliPrintSlot> pageSlots = CalibrationPageSlots(CurrentPage, SlotsPerPage, PrintOrder, sampleOrder_);
  const ui::TextMetrics& m = run.metrics();
  auto place = [&](St_QRCell* cell, const St_PrintRect& at) {
    LayoutQRCell(*cell, float(at.left), float(at.top), float(at.width), float(at.height), m);
  };
  for (int r = 0; r < SlotsPerPage; ++r) {
    const St_CaliPrintSlot& slot = pageSlots[size_t(r)];
    // Stays null for an unused slot, without samples, or for an index outside the array; the row
    // is then hidden.
    const ClSample* sample = slot.shown && samples_ && slot.sampleIndex >= 0 && slot.sampleIndex < samples_->GetCount()
                                 ? samples_->GetVector()[size_t(slot.sampleIndex)]
                                 : nullptr;
    const size_t row = size_t(r) + 1;
    if (row < NumberCells.size()) {
      const bool shown = sample != nullptr;
      // The cells are reused, so rows left over on a short last page must be switched off or they
      // would repeat the previous page's text.
      for (St_QRCell* cell : {NumberCells[row], NameCells[row], ScoreCells[row]}) cell->SetEnabled(shown);
      if (shown) {
        NumberCells[row]->Labels.GetAt(0)->Caption = slot.number;
        St_QRLabel& name = *NameCells[row]->Labels.GetAt(0);
        const ui::FontSpec font = QRCellFont(name);
        // The cell's label starts 1.2 in from its frame; the same room is kept on the right.
        const double width = Layout.nameCells[row].width - 2.4;
        name.Caption = ShortenToWidth(sample->GetFileName(), width,
                                      [&](const std::string& t) { return m.width(font, t); });
        // The value is narrowed to a signed 16-bit number first, so 65535 would print as -1.
        ScoreCells[row]->Labels.GetAt(0)->Caption = std::to_string(static_cast<int16_t>(sample->SizingState.Quality));
        // The captions changed, so their widths are measured again.
        place(NumberCells[row], Layout.numberCells[row]);
        place(NameCells[row], Layout.nameCells[row]);
        place(ScoreCells[row], Layout.scoreCells[row]);
      }
    }
    if (size_t(r) < ChartImages.size()) {
      ui::report::Image& image = *ChartImages[size_t(r)];
      TCalibrationChart* chart =
          slot.shown && slot.chartObject >= 0 && slot.chartObject < static_cast<int>(charts_.size())
              ? charts_[size_t(slot.chartObject)]
              : nullptr;
      image.enabled = chart != nullptr;
      // Dropped even when no chart follows, so that the previous page's picture does not remain in
      // the control.
      image.picture.reset();
      if (chart) {
        // Converts the frame's size to whole pixels, cutting off fractions; the minimum of 1 keeps
        // a very small frame from asking for an empty picture.
        const int w = std::max(1, static_cast<int>(image.width / kPixel));
        const int h = std::max(1, static_cast<int>(image.height / kPixel));
        image.picture = ui::toPicture(chart->Chart, w, h);
      }
    }
  }
  // The open project's file path is preferred; without a project, or with an empty path, the name
  // given to the constructor is used.
  std::string project = gCurrentProject ? gCurrentProject->FilePath : projectName_;
  // One name is added per page produced, so the entries follow the page order.
  PageNames.push_back(CalibrationPageName(project.empty() ? projectName_ : project, run.pageNumber()));
  ++CurrentPage;
}

void TFormCaliChartsPrint::QuickRep1Preview() {
  if (!FrmPrintPreview) return;
  PreviewReport(
      *FrmPrintPreview, QuickRep1, &PageNames,
      [this] {
        // Cancelling the option dialog leaves the report as it is. After a change Setup must run
        // before the relayout, which would otherwise use controls built for the old options.
        if (!TFormCaliPrintOption::Execute(options_)) return;
        Setup();
        FrmPrintPreview->RelayoutReport();
      },
      [this] { Setup(); });
}

namespace {

// What the print sets aside, put back in every case.
class CaliPrintScope {
 public:
  // Disables the active window, if there is one, and clears the active report frame. The frame is
  // saved before it is cleared, because RestoreActiveReportFrame brings it back at the end.
  CaliPrintScope() {
    window_ = QApplication::activeWindow();
    if (window_) window_->setEnabled(false);
    SaveActiveReportFrame();
    SetActiveReportFrame(nullptr);
    if (FrmPrintPreview) {
      FrmPrintPreview->SetMargins(kMargins);
      FrmPrintPreview->SetReportKind(1);
      FrmPrintPreview->SetLayoutOption(false);
      FrmPrintPreview->SetExportContext("CalibrationCharts");
    }
  }
  // The report is detached before the old frame returns, and the window is enabled before it is
  // activated, since a disabled window cannot take the input.
  ~CaliPrintScope() {
    if (FrmPrintPreview) {
      FrmPrintPreview->DetachReport();
      FrmPrintPreview->SetExportContext("");
    }
    RestoreActiveReportFrame();
    if (FrmPrintPreview) FrmPrintPreview->SetReportKind(0);
    if (window_) {
      window_->setEnabled(true);
      window_->activateWindow();
    }
  }
  // A copy would restore the frame and the window a second time.
  CaliPrintScope(const CaliPrintScope&) = delete;
  CaliPrintScope& operator=(const CaliPrintScope&) = delete;

 private:
  QWidget* window_ = nullptr;
};

}  // namespace

void PrintCalibrationCharts(St_CaliPrintOptions& options, ClSampleArray* samples, const std::vector<int>& sampleOrder,
                            const std::vector<TCalibrationChart*>& charts, const std::string& projectName) {
  // Locals are destroyed in reverse order: detach releases the report, then the form goes, and
  // this scope restores the window and frame last. Keep the declarations in this order.
  CaliPrintScope scope;
  TFormCaliChartsPrint form(projectName, charts, options, sampleOrder, samples);
  // The preview lets go of the report before the form goes, also when an exception passes.
  struct Detach {
    ~Detach() {
      if (FrmPrintPreview) FrmPrintPreview->DetachReport();
    }
  } detach;
  if (!FrmPrintPreview) return;
  // 0 previews and 1 prints; any other value leaves without output.
  if (options.Output == 0) {
    form.QuickRep1Preview();
  } else if (options.Output == 1) {
    FrmPrintPreview->AttachPrinter(&form.QuickRep1, {}, [&form] { form.Setup(); });
    // Points at the form's own list, which fills as the pages are produced, so PrintPages has to
    // finish using it before the form goes.
    FrmPrintPreview->PageNames = &form.PageNames;
    FrmPrintPreview->PrintPages();
  }
}
