// report_targets.cpp: report pages on printers, PDF files, images and pictures.
#include "ui/qt/report_targets.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>
#include <cmath>

#include "core/FileIO.h"
#include "ui/qt/qt_convert.h"
#include "ui/qt/qt_dialog_runner.h"
#include "ui/qt/qt_printers.h"
#include "ui/qt/report_paint.h"

namespace ui {

namespace {

QPageLayout reportLayout(double widthMm, double lengthMm, bool landscape) {
  return QPageLayout(QPageSize(QSizeF(widthMm, lengthMm), QPageSize::Millimeter), landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                     QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// Paints one page over the device's whole paper. The paper normally is the page's own size; a
// printer that substitutes another paper gets the page scaled to fit it.
void paintFullPage(QPainter& painter, const report::Page& page, QPagedPaintDevice& device) {
  const QRectF paper = device.pageLayout().fullRectPixels(device.logicalDpiX());
  double dpi = device.logicalDpiX();
  if (page.width > 0 && page.length > 0) {
    const double fit = std::min(paper.width() / (page.width / 25.4), paper.height() / (page.length / 25.4));
    if (std::abs(fit - dpi) > dpi * 0.01) dpi = fit;
  }
  paintPage(painter, page, dpi);
}

}  // namespace

void setupReportPrinter(QPrinter& printer, double paperWidthMm, double paperLengthMm, bool landscape) {
  printer.setFullPage(true);
  printer.setDocName(QString::fromLatin1(kReportJobName));
  printer.setPageLayout(reportLayout(paperWidthMm, paperLengthMm, landscape));
}

bool printPages(QPrinter& printer, const std::vector<report::Page>& pages, const std::vector<int>& numbers) {
  std::vector<const report::Page*> chosen;
  for (int n : numbers)
    if (n >= 1 && n <= int(pages.size())) chosen.push_back(&pages[size_t(n - 1)]);
  if (chosen.empty()) return true;
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  for (size_t i = 0; i < chosen.size(); ++i) {
    if (i > 0 && !printer.newPage()) return false;
    paintFullPage(painter, *chosen[i], printer);
  }
  return painter.end();
}

bool writeReportPdf(const std::string& path, const std::vector<report::Page>& pages) {
  if (pages.empty()) return false;
  // Made in memory and saved through the shared save: a failed write keeps the old file, and a
  // replaced one keeps its mode and links.
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    writer.setResolution(1200);
    writer.setTitle(QString::fromLatin1(kReportJobName));
    writer.setPageLayout(reportLayout(pages.front().width, pages.front().length, false));
    QPainter painter;
    if (!painter.begin(&writer)) return false;
    for (size_t i = 0; i < pages.size(); ++i) {
      if (i > 0) {
        writer.setPageLayout(reportLayout(pages[i].width, pages[i].length, false));
        writer.newPage();
      }
      paintFullPage(painter, pages[i], writer);
    }
    if (!painter.end()) return false;
  }
  const QByteArray& bytes = buffer.data();
  std::string error;
  return FileIO::WriteAtomically(path, std::string_view(bytes.constData(), size_t(bytes.size())), error);
}

QImage pageImage(const report::Page& page, double dpi) {
  const int w = std::max(1, int(std::lround(page.width / 25.4 * dpi)));
  const int h = std::max(1, int(std::lround(page.length / 25.4 * dpi)));
  QImage image(w, h, QImage::Format_RGB32);
  const int dotsPerMetre = int(std::lround(dpi / 0.0254));
  image.setDotsPerMeterX(dotsPerMetre);
  image.setDotsPerMeterY(dotsPerMetre);
  image.fill(Qt::white);
  QPainter painter(&image);
  paintPage(painter, page, dpi);
  painter.end();
  return image;
}

QPicture pagePicture(const report::Page& page) {
  QPicture picture;
  QPainter painter(&picture);
  paintPage(painter, page, picture.logicalDpiY());
  painter.end();
  picture.setBoundingRect(QRect(0, 0, int(std::lround(page.width / 25.4 * 96)), int(std::lround(page.length / 25.4 * 96))));
  return picture;
}

ReportPrintJob chooseReportJob(Printers& printers, int minPage, int maxPage, int currentPage) {
  if (auto* report = dynamic_cast<ReportPrinters*>(&printers)) return report->chooseReportJob(minPage, maxPage, currentPage);
  ReportPrintJob job;
  if (dynamic_cast<QtPrinters*>(&printers)) {
    // The desktop's dialog also offers the page on view; the printer it set up is the one used.
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    {
      std::unique_ptr<QPrintDialog> dialog = makePrintDialog(*printer, minPage, maxPage);
      dialog->setOption(QAbstractPrintDialog::PrintCurrentPage, currentPage >= minPage && currentPage <= maxPage);
      if (runDialog(*dialog) != QDialog::Accepted) return job;
      const PrintDialogResult r = printDialogResult(*dialog);
      job.printerName = r.printer;
      job.fromPage = r.fromPage;
      job.toPage = r.toPage;
      if (dialog->printRange() == QAbstractPrintDialog::CurrentPage) job.pages = ReportPrintJob::Pages::Current;
      else if (r.fromPage > 0) job.pages = ReportPrintJob::Pages::Range;
    }
    job.ok = true;
    job.printer = std::move(printer);
    return job;
  }
  PrintDialogResult r = printers.choose(minPage, maxPage);
  job.ok = r.ok;
  job.printerName = r.printer;
  if (r.fromPage > 0) {
    job.pages = ReportPrintJob::Pages::Range;
    job.fromPage = r.fromPage;
    job.toPage = r.toPage;
  }
  if (r.ok && !r.outputFile.empty()) {
    job.printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    job.printer->setOutputFormat(QPrinter::PdfFormat);
    job.printer->setOutputFileName(toQString(r.outputFile));
  }
  if (r.ok && r.copies > 1) {
    if (!job.printer) {
      job.printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
      job.printer->setPrinterName(toQString(r.printer));
    }
    job.printer->setCopyCount(r.copies);
  }
  return job;
}

}  // namespace ui
