// PdfPrinters.h: printers whose print dialog answers with a PDF printer writing into a file.
#pragma once

#include <QPrinter>
#include <memory>
#include <string>

#include "ui/qt/report_targets.h"
#include "testsupport/ui/headless/fake_services.h"

namespace testsupport {

class PdfPrinters : public ui::testing::FakePrinters, public ui::ReportPrinters {
 public:
  ui::ReportPrintJob chooseReportJob(int, int, int) override {
    ui::ReportPrintJob job;
    job.ok = true;
    job.pages = ui::ReportPrintJob::Pages::All;
    job.printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    job.printer->setOutputFormat(QPrinter::PdfFormat);
    job.printer->setOutputFileName(QString::fromStdString(file));
    ++jobs;
    return job;
  }
  std::string file;
  int jobs = 0;
};

}  // namespace testsupport
