// TCalibrationDlg_output.cpp: the off-screen charts of all samples and their PNG pages.
#include "editors/TCalibrationDlg.h"

#include <filesystem>

#include <QImage>
#include <QPainter>

#include "charts/ImageExport.h"
#include "core/ProgressBase.h"
#include "core/UserMessages.h"
#include "editors/TCalibrationChart.h"
#include "editors/TFormCaliChartsPrint.h"
#include "editors/TFormCaliPrintOption.h"
#include "editors/headless/CalibrationImagePlan.h"
#include "model/ClProject.h"
#include "model/ClSampleArray.h"
#include "model/CurrentProject.h"
#include "ui/core/services.h"
#include "ui/qt/chart_render.h"
#include "ui/qt/qt_convert.h"

// Draws the charts of all score rows off screen, to be saved as PNG pages or printed. Both click
// handlers empty OutputCharts, fill it with one chart per row in list order, use it and empty it
// again. The order must not change in between, because the page plan and the print order address a
// chart by its row number. The charts have no parent widget, so OutputCharts owns them.
TCalibrationChart* TCalibrationDlg::CreateOutputChart(ClSample* sample) {
  auto* chart = new TCalibrationChart(nullptr);
  chart->setObjectName(QString());
  SetCalibrationChartSample(*chart, sample);
  chart->SetTitle(sample ? sample->GetFileName() : std::string(),
                  sample && sample->IsDisabled() ? ui::tc::clGray : ui::tc::clBlue);
  OutputCharts.push_back(chart);
  return chart;
}

// Qt would delete these charts only through a parent, which they do not have. Emptying the list
// after the deletes lets the handlers call this before and after their work, and on the error
// path, without deleting a chart twice.
void TCalibrationDlg::ClearOutputCharts() {
  for (TCalibrationChart* c : OutputCharts) delete c;
  OutputCharts.clear();
}

void TCalibrationDlg::tbtnImageSaveClick() {
  if (!Samples || Samples->GetCount() == 0 || ScoreRows.empty()) {
    ui::message("There is no chart can be saved", "error", MsgBox::kOk | MsgBox::kIconError);
    return;
  }
  // The same input is planned twice: first without a file name, just to learn whether the cells
  // are large enough, and again once the chosen file is known, to get the page files.
  St_ImagePlanInput in;
  in.charts = static_cast<int>(ScoreRows.size());
  in.maxColumns = MaxColumns;
  in.maxRows = MaxRows;
  in.maxMegabytes = MaxImageMegabytes;
  in.containerWidth = pnlChartContainer->width();
  in.containerHeight = pnlChartContainer->height();
  // Charts under 10 pixels would be empty pictures: the user learns why before choosing a file.
  if (const St_ImagePlan small = PlanCalibrationImages(in); !small.ok) {
    ui::message("The charts cannot be saved: each would be " + std::to_string(small.cellWidth) + " x " +
                    std::to_string(small.cellHeight) + " pixels in a chart area of " +
                    std::to_string(in.containerWidth) + " x " + std::to_string(in.containerHeight) +
                    ", and a chart needs 10 pixels.\nEnlarge the window and save again.",
                "error", MsgBox::kOk | MsgBox::kIconError);
    return;
  }
  if (!ui::services().files) return;
  ui::FileDialogSpec spec;
  spec.filter = "Save Calibration Charts(*.png)|*.png";
  spec.defaultExt = "png";
  const ui::FileDialogResult chosen = ui::services().files->save(spec);
  if (!chosen.ok || chosen.file().empty()) return;
  in.chosenFile = chosen.file();
  const St_ImagePlan plan = PlanCalibrationImages(in);
  // Several pages are written under derived names: any of them already there is asked about.
  bool exists = std::filesystem::exists(chosen.file());
  for (const St_ImageFilePlan& f : plan.files) exists = exists || std::filesystem::exists(f.fileName);
  if (exists && ui::message("The File is exist already, do you want to replace it?", "Warnning",
                            MsgBox::kYesNo | MsgBox::kIconWarning) != MsgBox::kIdYes)
    return;

  ProgressBase& progress = ProgressOrNull(Progress);
  progress.Start("Saving Picture(s)...", true);
  progress.ShowProgress();
  ClearOutputCharts();
  std::vector<std::string> names;
  const int selected = SelectedRow();
  for (int row = 0; row < in.charts; ++row) {
    ClSample* sample = SampleOfRow(row);
    TCalibrationChart* chart = CreateOutputChart(sample);
    // The title set by CreateOutputChart is blue or gray; the selected row overrides it with red.
    if (row == selected) chart->SetTitle(sample ? sample->GetFileName() : std::string(), ui::tc::clRed);
    // An entry is added even for a missing sample, so that names and OutputCharts keep the same
    // index for a row.
    names.push_back(sample ? sample->GetFileName() : std::string());
  }

  const std::vector<St_ImageProgressLine> lines = ImageProgressLines(plan, names);
  size_t line = 0;
  QFont font = ui::toQFont(ui::FontSpec::points("Arial", 8));
  // Cancel stops before the next chart: the files written so far stay, each one whole.
  const auto cancelled = [&progress] { return progress.GetStatus() == -1; };
  try {
    for (const St_ImageFilePlan& file : plan.files) {
      if (cancelled()) break;
      QImage page(plan.pageWidth, file.height, QImage::Format_RGB32);
      // A new QImage has undefined pixels, so the page is filled before anything is drawn.
      page.fill(Qt::white);
      {
        // The painter lives in its own block so that it has finished with the page before the page
        // is saved.
        QPainter painter(&page);
        painter.setFont(font);
        for (const St_ImageTableCell& cell : ImageTableCells(file, names, selected)) {
          painter.setPen(Qt::black);
          // Qt draws an outline one pixel larger than the given size with a one-pixel pen. A cell
          // 100 wide is therefore drawn with 99 and covers exactly 100 pixels.
          painter.drawRect(cell.rect.left, cell.rect.top, cell.rect.width() - 1, cell.rect.height() - 1);
          painter.setPen(cell.selected ? Qt::red : Qt::black);
          painter.drawText(QRect(cell.rect.left + 5, cell.rect.top + 2, cell.rect.width() - 6, cell.rect.height() - 2),
                           Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, ui::toQString(cell.text));
        }
        for (int p = file.first; p < file.first + file.count && !cancelled(); ++p) {
          const ui::IRect r = plan.ChartRect(file, p);
          // Each chart is rendered at the size of its own rectangle, so the picture is not scaled
          // afterwards.
          painter.drawImage(r.left, r.top, ui::toImage(OutputCharts[size_t(p)]->Chart, r.width(), r.height()));
          progress.AddMessage(lines[line].text, lines[line].position, true);
          ++line;
        }
      }
      // A cancel during the chart loop leaves the page half drawn; leaving here keeps it from
      // being written.
      if (cancelled()) break;
      progress.AddMessage(lines[line].text, lines[line].position, true);
      ++line;
      SaveGraphicToFile(page, file.fileName, 0);
      progress.EndMessage(true, "");
    }
  } catch (const XGraphicSaveError& e) {
    // The charts are released and the progress closed before the message appears. Pages saved
    // before the failing one stay on disk.
    ClearOutputCharts();
    progress.CloseProgress();
    ui::message(e.what(), "error", MsgBox::kOk | MsgBox::kIconError);
    return;
  }
  ClearOutputCharts();
  if (cancelled()) {
    progress.AddMessage("User canceled", progress.SetPosition(-1), true);
    progress.CloseProgress();
    return;
  }
  progress.AddMessage("All Done!", 100, true);
  ui::message("Saved Successfully!", "Correct", MsgBox::kOk | MsgBox::kIconWarning);
  progress.CloseProgress();
}

void TCalibrationDlg::tbtnPrintClick() {
  St_CaliPrintOptions options;
  if (TFormCaliPrintOption::Execute(options)) {
    std::vector<int> order;
    // Collects the sample indexes in list order, parallel to OutputCharts. If the rows carry data
    // 2, 0, 1, then order is {2, 0, 1} and OutputCharts[0] shows sample 2.
    for (const St_ScoreRow& row : ScoreRows) order.push_back(row.data);
    ClearOutputCharts();
    for (int row = 0; row < static_cast<int>(ScoreRows.size()); ++row) CreateOutputChart(SampleOfRow(row));
    PrintCalibrationCharts(options, Samples, order, OutputCharts, gCurrentProject ? gCurrentProject->GetProjectName() : "");
  }
  ClearOutputCharts();
}
