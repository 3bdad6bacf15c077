// TFrmPrintPreview.h: the program's one print preview: pages, zoom, page setup, content options,
// printing and page image export of whichever report is attached.
#pragma once

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "printing/headless/PrintPreviewModel.h"
#include "ui/core/report/report.h"
#include "ui/qt/report_text_metrics.h"

class ProgressBase;
class QLabel;
class QLineEdit;
class QSpinBox;
class QToolButton;
namespace ui {
class PageView;
}

// Created once at start and kept for the run. A report attaches itself (AttachPrinter), the
// window runs modally through the DialogRunner service, and the report detaches when it closes.
// The engine pages synchronously, so the status passes from "  Paging..." to "  Done" within a
// run. Closing stores the page setup in the settings.
class TFrmPrintPreview : public QDialog {
  Q_OBJECT

 public:
  explicit TFrmPrintPreview(QWidget* parent = nullptr);
  ~TFrmPrintPreview() override;

  // The calls a report makes, in this order.
  void SetMargins(const int32_t margins[4]);
  void SetReportKind(uint8_t kind);
  void SetLayoutOption(bool portrait);
  void SetExportContext(const std::string& context);
  // The folder (empty for a project never saved) and name an export is offered first.
  void SetExportProposal(const std::string& folder, const std::string& base);
  // Takes the margins from the settings, lays the report out on the page setup and shows page 1.
  // The options handler serves Content Options (the button is enabled only with one); the
  // prepare handler runs before the report is laid out again after a page setup change.
  void AttachPrinter(ui::report::Report* report, std::function<void()> options, std::function<void()> prepare);
  void DetachReport();
  // Lays the attached report out again on the page setup (the report's "preview again"); a
  // report that names its pages clears its list in onBeforePrint.
  void RelayoutReport();

  void PrintPages();
  // Always true; failures and a cancel are reported in the progress window.
  bool SavePagesAsImages(ProgressBase* progress);

  // The attached report's page names (one per page, owned by the report), or null.
  const std::vector<std::string>* PageNames = nullptr;
  // The progress window the export reports to; the program's progress dialog.
  ProgressBase* Progress = nullptr;

  PrintPreviewModel& Model() { return model_; }
  const PrintPreviewModel& Model() const { return model_; }
  ui::report::Report* AttachedReport() const { return report_; }
  PrinterStatus Status() const { return status_; }
  ui::PageView* View() const { return ThisView; }
  // A page move (the navigation buttons and the paging keys), followed by a status update.
  void MovePage(PageMove move);
  // Runs the closing steps once per showing: detach, store the page setup.
  void FormClose();

 public slots:
  void done(int result) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private slots:
  void btnPrintClick();
  void tbSaveClick();
  void tbPageSetupClick();
  void tbPrintContentClick();
  void btnZoomToFitClick();
  void btnZoomToWidthClick();
  void edZoomApply();
  void pnlPageClick();
  void edtPageEnter();

 private:
  void runReport();
  void updateStatus();
  void applyZoomBox();
  bool getPrintDialog();

  PrintPreviewModel model_;
  ui::report::Report* report_ = nullptr;
  std::function<void()> options_;
  std::function<void()> prepare_;
  PrinterStatus status_ = PrinterStatus::Ready;
  bool closed_ = true;
  ui::ReportTextMetrics metrics_;

  ui::PageView* ThisView;
  QToolButton* btnPrint_;
  QToolButton* tbSave_;
  QToolButton* tbPageSetup_;
  QToolButton* tbPrintContent_;
  QToolButton* btnZoomToFit_;
  QToolButton* btnZoomToWidth_;
  QSpinBox* edZoom_;
  QToolButton* pnlPage_;
  QLineEdit* edtPage_;
  QLabel* pnlStatus_;
};

// The global preview window, made by the program's start.
extern TFrmPrintPreview* FrmPrintPreview;

// A report's preview call: lays it out and attaches it, runs the window through the DialogRunner
// service (returning when it closes) and detaches.
void PreviewReport(TFrmPrintPreview& preview, ui::report::Report& report, const std::vector<std::string>* pageNames,
                   std::function<void()> options = {}, std::function<void()> prepare = {});
