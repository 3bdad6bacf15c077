// report_targets.h: where report pages go: a printer, a PDF file, a 96-dpi image, a picture; and
// the print dialog's answer for a report.
#pragma once

#include <QImage>
#include <QPicture>
#include <memory>
#include <string>
#include <vector>

#include "ui/core/report/page.h"
#include "ui/core/services.h"

class QPrinter;

namespace ui {

// The print job's name, shown in printer queues.
inline constexpr const char* kReportJobName = "Corvanthiles_Allotrace_Report";

// Sets a printer up for report pages: high resolution is the caller's, full page, no margins,
// the paper given as in portrait (millimetres) and turned for landscape, the job name.
void setupReportPrinter(QPrinter& printer, double paperWidthMm, double paperLengthMm, bool landscape);

// Paints the pages with the given numbers (from 1; others are skipped), one printer page each,
// each over the whole paper as the preview shows it. False when the printer cannot start.
bool printPages(QPrinter& printer, const std::vector<report::Page>& pages, const std::vector<int>& numbers);

// Every page into one PDF file, paper from the first page. False when the file cannot be made.
bool writeReportPdf(const std::string& path, const std::vector<report::Page>& pages);

// The page on white at dpi (96: the preview's page export), its size the paper's.
QImage pageImage(const report::Page& page, double dpi = 96.0);
// The page recorded as a picture at 96 dpi.
QPicture pagePicture(const report::Page& page);

// What the print dialog answered for a report: which pages, and where to print them.
struct ReportPrintJob {
  enum class Pages { All, Range, Current };
  bool ok = false;
  Pages pages = Pages::All;
  int fromPage = 0;
  int toPage = 0;
  std::string printerName;
  // The device to print on, when the dialog made one (a print-to-file choice, a test's PDF);
  // otherwise the preview makes a printer of printerName.
  std::unique_ptr<QPrinter> printer;
};

// A Printers service that also offers the current page and hands out its device (a test's PDF
// printer). The desktop's printers get the print dialog with the current page added; any other
// Printers answers all pages or a range, on the chosen printer or into the chosen file.
class ReportPrinters {
 public:
  virtual ~ReportPrinters() = default;
  virtual ReportPrintJob chooseReportJob(int minPage, int maxPage, int currentPage) = 0;
};

ReportPrintJob chooseReportJob(Printers& printers, int minPage, int maxPage, int currentPage);

}  // namespace ui
