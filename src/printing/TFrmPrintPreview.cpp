// TFrmPrintPreview.cpp: the preview window: attaching reports, paging, zoom, page setup,
// printing and page image export.
#include "printing/TFrmPrintPreview.h"

#include <QBuffer>
#include <QDir>
#include <QEvent>
#include <QHBoxLayout>
#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <cxxabi.h>
#include <exception>
#include <memory>
#include <typeinfo>

#include "core/ClFragConfig.h"
#include "core/FileIO.h"
#include "core/UserMessages.h"
#include "printing/TDlgExportReportOptions.h"
#include "printing/TDlgPageSetup.h"
#include "printing/headless/PageImageExport.h"
#include "ui/core/app_message.h"
#include "ui/core/key_preview.h"
#include "ui/core/report/page_view_layout.h"
#include "ui/core/services.h"
#include "ui/qt/qt_convert.h"
#include "ui/qt/qt_dialog_runner.h"
#include "ui/qt/report_page_view.h"
#include "ui/qt/report_targets.h"

TFrmPrintPreview* FrmPrintPreview = nullptr;

namespace {

// The user's documents folder, or the home folder where there is none.
std::string DocumentsFolder() {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
  return ui::fromQString(folder);
}

QToolButton* toolButton(QWidget* parent, QLayout* layout, const char* name, const char* text, const char* hint) {
  auto* b = new QToolButton(parent);
  b->setObjectName(name);
  b->setText(text);
  b->setToolTip(hint);
  b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  layout->addWidget(b);
  return b;
}

QToolButton* navButton(QWidget* parent, QLayout* layout, const char* name, QStyle::StandardPixmap icon, const char* hint) {
  auto* b = new QToolButton(parent);
  b->setObjectName(name);
  b->setIcon(parent->style()->standardIcon(icon));
  b->setToolTip(hint);
  b->setAutoRaise(true);
  layout->addWidget(b);
  return b;
}

// The window's key preview: paging keys work whichever of its widgets has the focus.
void previewKeys(void* context, AppMessage& message, bool& handled) {
  if (message.kind != ui::MsgKind::KeyDown) return;
  auto* preview = static_cast<TFrmPrintPreview*>(context);
  if (std::optional<PageMove> move = PreviewKeyMove(message.vk)) {
    preview->MovePage(*move);
    handled = true;
  }
}

std::string className(const std::exception& e) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status), std::free);
  return status == 0 && name ? name.get() : typeid(e).name();
}

// One page as a 96-dpi image file, written beside its final name and renamed into place.
bool savePageImage(const ui::report::Page& page, const std::string& path, int format, std::string& error) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format == 1 ? "jpeg" : "png");
  if (!writer.write(ui::pageImage(page, 96.0))) {
    error = "the page cannot be drawn as an image: " + ui::fromQString(writer.errorString());
    return false;
  }
  return FileIO::WriteAtomically(path, std::span(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())), error);
}

}  // namespace

TFrmPrintPreview::TFrmPrintPreview(QWidget* parent) : QDialog(parent) {
  setObjectName("FrmPrintPreview");
  setWindowTitle("Preview");
  setFont(ui::toQFont(ui::FontSpec{}));
  resize(820, 700);
  model_.LoadFromSettings(FragConfig);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  auto* bar = new QWidget(this);
  bar->setObjectName("ToolBar1");
  auto* tools = new QHBoxLayout(bar);
  tools->setContentsMargins(4, 2, 4, 2);
  btnPrint_ = toolButton(bar, tools, "btnPrint", "Print", "Print");
  tbSave_ = toolButton(bar, tools, "tbSave", "Export to File", "Export to File");
  tbPageSetup_ = toolButton(bar, tools, "tbPageSetup", "Page Setup", "Page Setup");
  tbPrintContent_ = toolButton(bar, tools, "tbPrintContent", "Content Options", "Content Options");
  tools->addSpacing(12);
  btnZoomToFit_ = toolButton(bar, tools, "btnZoomToFit", "Zoom to Fit", "Zoom to Fit");
  btnZoomToWidth_ = toolButton(bar, tools, "btnZoomToWidth", "Zoom to Width", "Zoom to Width");
  btnZoomToFit_->setCheckable(true);
  btnZoomToWidth_->setCheckable(true);
  edZoom_ = new QSpinBox(bar);
  edZoom_->setObjectName("edZoom");
  edZoom_->setRange(ui::report::kMinZoom, ui::report::kMaxZoom);
  edZoom_->setSingleStep(kZoomStep);
  edZoom_->setValue(kDefaultZoom);
  edZoom_->setSuffix(" %");
  edZoom_->setKeyboardTracking(false);
  edZoom_->setToolTip("Input zoom ratio here");
  tools->addWidget(edZoom_);
  tools->addStretch(1);
  QToolButton* close = toolButton(bar, tools, "btnClose", "&Close", "Close");
  outer->addWidget(bar);

  ThisView = new ui::PageView(this);
  ThisView->setObjectName("ThisView");
  outer->addWidget(ThisView, 1);

  auto* bottom = new QWidget(this);
  bottom->setObjectName("pnlBottom");
  auto* nav = new QHBoxLayout(bottom);
  nav->setContentsMargins(4, 2, 4, 2);
  pnlStatus_ = new QLabel(bottom);
  pnlStatus_->setObjectName("pnlStatus");
  pnlStatus_->setMinimumWidth(100);
  nav->addWidget(pnlStatus_);
  nav->addStretch(1);
  QToolButton* first = navButton(bottom, nav, "sbFirstPage", QStyle::SP_MediaSkipBackward, "First Page");
  QToolButton* prev = navButton(bottom, nav, "sbPrevPage", QStyle::SP_MediaSeekBackward, "Previous Page");
  pnlPage_ = new QToolButton(bottom);
  pnlPage_->setObjectName("pnlPage");
  pnlPage_->setAutoRaise(true);
  pnlPage_->setMinimumWidth(90);
  nav->addWidget(pnlPage_);
  edtPage_ = new QLineEdit(bottom);
  edtPage_->setObjectName("edtPage");
  edtPage_->setFixedWidth(90);
  edtPage_->hide();
  nav->addWidget(edtPage_);
  QToolButton* next = navButton(bottom, nav, "sbNextPage", QStyle::SP_MediaSeekForward, "Next Page");
  QToolButton* last = navButton(bottom, nav, "sbLastPage", QStyle::SP_MediaSkipForward, "Last Page");
  nav->addStretch(1);
  // Keeps the page bar in the middle of the bottom panel.
  nav->addSpacing(100);
  outer->addWidget(bottom);

  connect(btnPrint_, &QToolButton::clicked, this, &TFrmPrintPreview::btnPrintClick);
  connect(tbSave_, &QToolButton::clicked, this, &TFrmPrintPreview::tbSaveClick);
  connect(tbPageSetup_, &QToolButton::clicked, this, &TFrmPrintPreview::tbPageSetupClick);
  connect(tbPrintContent_, &QToolButton::clicked, this, &TFrmPrintPreview::tbPrintContentClick);
  connect(btnZoomToFit_, &QToolButton::clicked, this, &TFrmPrintPreview::btnZoomToFitClick);
  connect(btnZoomToWidth_, &QToolButton::clicked, this, &TFrmPrintPreview::btnZoomToWidthClick);
  connect(edZoom_, &QSpinBox::valueChanged, this, &TFrmPrintPreview::edZoomApply);
  connect(close, &QToolButton::clicked, this, &QDialog::reject);
  connect(first, &QToolButton::clicked, this, [this] { MovePage(PageMove::First); });
  connect(prev, &QToolButton::clicked, this, [this] { MovePage(PageMove::Previous); });
  connect(next, &QToolButton::clicked, this, [this] { MovePage(PageMove::Next); });
  connect(last, &QToolButton::clicked, this, [this] { MovePage(PageMove::Last); });
  connect(pnlPage_, &QToolButton::clicked, this, &TFrmPrintPreview::pnlPageClick);
  connect(edtPage_, &QLineEdit::returnPressed, this, &TFrmPrintPreview::edtPageEnter);

  installEventFilter(this);
  edtPage_->installEventFilter(this);
  ui::KeyPreview::Register(this, previewKeys, this);
  tbPrintContent_->setEnabled(false);
  updateStatus();
}

TFrmPrintPreview::~TFrmPrintPreview() {
  ui::KeyPreview::Unregister(this, previewKeys, this);
  if (FrmPrintPreview == this) FrmPrintPreview = nullptr;
}

void TFrmPrintPreview::SetMargins(const int32_t margins[4]) { model_.SetMargins(margins); }
void TFrmPrintPreview::SetReportKind(uint8_t kind) { model_.SetReportKind(kind); }
void TFrmPrintPreview::SetExportContext(const std::string& context) { model_.SetExportContext(context); }

void TFrmPrintPreview::SetExportProposal(const std::string& folder, const std::string& base) {
  model_.SetExportProposal(folder, base);
}

void TFrmPrintPreview::SetLayoutOption(bool portrait) {
  model_.SetLayoutOption(portrait);
  if (report_) {
    RelayoutReport();
    applyZoomBox();
  }
}

void TFrmPrintPreview::AttachPrinter(ui::report::Report* report, std::function<void()> options, std::function<void()> prepare) {
  model_.TakeSettingsMargins(FragConfig);
  report_ = report;
  options_ = std::move(options);
  prepare_ = std::move(prepare);
  RelayoutReport();
  {
    QSignalBlocker block(edZoom_);
    edZoom_->setValue(ThisView->zoom());
  }
  tbPrintContent_->setEnabled(bool(options_));
}

void TFrmPrintPreview::DetachReport() {
  ThisView->setCurrentPage(1);
  report_ = nullptr;
  ThisView->clearPages();
  options_ = {};
  prepare_ = {};
  PageNames = nullptr;
  status_ = PrinterStatus::Ready;
  tbPrintContent_->setEnabled(false);
  updateStatus();
}

void TFrmPrintPreview::RelayoutReport() {
  if (!report_) return;
  ApplyPageSetupToReport(model_.Page, report_->page);
  runReport();
  ThisView->setCurrentPage(1);
}

void TFrmPrintPreview::runReport() {
  status_ = PrinterStatus::Busy;
  updateStatus();
  std::vector<ui::report::Page> pages;
  try {
    pages = report_->run(metrics_);
  } catch (...) {
    status_ = PrinterStatus::Ready;
    updateStatus();
    throw;
  }
  ThisView->setPages(std::move(pages));
  status_ = PrinterStatus::Finished;
  updateStatus();
  applyZoomBox();
}

void TFrmPrintPreview::updateStatus() {
  pnlStatus_->setText(ui::toQString(StatusText(status_)));
  ThisView->setFocus();
  pnlPage_->setText(ui::toQString(PageDisplayText(ThisView->currentPage(), ThisView->pageCount())));
  edtPage_->hide();
  pnlPage_->show();
  edtPage_->setText(QString::number(ThisView->currentPage()));
}

void TFrmPrintPreview::applyZoomBox() { ThisView->setZoom(edZoom_->value()); }

void TFrmPrintPreview::MovePage(PageMove m) {
  ThisView->setCurrentPage(::MovePage(m, ThisView->currentPage(), ThisView->pageCount()));
  updateStatus();
}

void TFrmPrintPreview::btnZoomToFitClick() {
  ThisView->zoomToFit();
  btnZoomToFit_->setChecked(true);
  btnZoomToWidth_->setChecked(false);
  QSignalBlocker block(edZoom_);
  edZoom_->setValue(ThisView->zoom());
}

void TFrmPrintPreview::btnZoomToWidthClick() {
  ThisView->zoomToWidth();
  btnZoomToWidth_->setChecked(true);
  btnZoomToFit_->setChecked(false);
  QSignalBlocker block(edZoom_);
  edZoom_->setValue(ThisView->zoom());
}

void TFrmPrintPreview::edZoomApply() {
  applyZoomBox();
  btnZoomToFit_->setChecked(false);
  btnZoomToWidth_->setChecked(false);
}

void TFrmPrintPreview::pnlPageClick() {
  pnlPage_->hide();
  edtPage_->show();
  edtPage_->setFocus();
  edtPage_->selectAll();
}

void TFrmPrintPreview::edtPageEnter() {
  if (std::optional<int> page = TypedPage(ui::fromQString(edtPage_->text()), ThisView->pageCount())) ThisView->setCurrentPage(*page);
  updateStatus();
}

bool TFrmPrintPreview::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut && watched == edtPage_) {
    edtPage_->hide();
    pnlPage_->show();
  } else if (event->type() == QEvent::Show && watched == this) {
    closed_ = false;
  }
  return QDialog::eventFilter(watched, event);
}

bool TFrmPrintPreview::getPrintDialog() {
  ui::Printers* printers = ui::services().printers;
  if (printers && printers->available()) return true;
  ui::message("No printer found!\nPlease install a printer first.", "Error", MsgBox::kOk | MsgBox::kIconWarning);
  return false;
}

void TFrmPrintPreview::PrintPages() {
  const int count = ThisView->pageCount() > 0 ? ThisView->pageCount() : 1;
  if (!getPrintDialog()) return;
  ui::ReportPrintJob job;
  try {
    job = ui::chooseReportJob(*ui::services().printers, 1, count, ThisView->currentPage());
  } catch (const std::exception& e) {
    ui::message("Exception caught in class::" + className(e) + " with the message:" + e.what(), "Error",
                MsgBox::kOk | MsgBox::kIconError);
    return;
  }
  if (!job.ok) return;
  std::unique_ptr<QPrinter> printer = std::move(job.printer);
  if (!printer) {
    printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!job.printerName.empty()) printer->setPrinterName(ui::toQString(job.printerName));
  }
  ui::setupReportPrinter(*printer, model_.Page.Width / 100.0, model_.Page.Height / 100.0, !model_.Page.Portrait);
  const PrintRangeKind kind = job.pages == ui::ReportPrintJob::Pages::Range     ? PrintRangeKind::Range
                              : job.pages == ui::ReportPrintJob::Pages::Current ? PrintRangeKind::Current
                                                                               : PrintRangeKind::All;
  ui::printPages(*printer, ThisView->pages(),
                 PagesToPrint(kind, job.fromPage, job.toPage, ThisView->currentPage(), ThisView->pageCount()));
}

bool TFrmPrintPreview::SavePagesAsImages(ProgressBase* progress) {
  const std::vector<ui::report::Page>& pages = ThisView->pages();
  const int format = model_.Export.Format;
  SavePageImages(model_.Export, int(pages.size()), PageNames, progress,
                 [&](int page, const std::string& path, std::string& error) {
                   return savePageImage(pages[size_t(page - 1)], path, format, error);
                 });
  return true;
}

void TFrmPrintPreview::btnPrintClick() { PrintPages(); }

void TFrmPrintPreview::tbSaveClick() {
  if (!report_ || status_ != PrinterStatus::Finished) return;
  model_.ProposeExportPath(DocumentsFolder());
  if (TDlgExportReportOptions::Execute(model_.Export) && (model_.Export.Format == 0 || model_.Export.Format == 1))
    SavePagesAsImages(Progress);
}

void TFrmPrintPreview::tbPageSetupClick() {
  if (status_ != PrinterStatus::Finished) return;
  if (!TDlgPageSetup::Execute(model_.Page)) return;
  model_.StoreMargins(FragConfig);
  if (prepare_) prepare_();
  RelayoutReport();
  applyZoomBox();
}

void TFrmPrintPreview::tbPrintContentClick() {
  if (!options_) return;
  ThisView->setCurrentPage(1);
  options_();
}

void TFrmPrintPreview::FormClose() {
  if (closed_) return;
  closed_ = true;
  DetachReport();
  model_.StoreToSettings(FragConfig);
}

void TFrmPrintPreview::done(int result) {
  FormClose();
  QDialog::done(result);
}

void PreviewReport(TFrmPrintPreview& preview, ui::report::Report& report, const std::vector<std::string>* pageNames,
                   std::function<void()> options, std::function<void()> prepare) {
  preview.AttachPrinter(&report, std::move(options), std::move(prepare));
  preview.PageNames = pageNames;
  ui::runDialog(preview);
  // A window closed without its own close path (a scripted answer) still detaches and stores.
  preview.FormClose();
  preview.DetachReport();
}
