// qt_printers.cpp: the installed printers and the print dialog with a page range.
#include "ui/qt/qt_printers.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <utility>

#include "ui/qt/qt_convert.h"
#include "ui/qt/qt_dialog_runner.h"

namespace ui {

// Lists the installed printers and runs a print dialog whose choices come back as plain values.
// choose owns the QPrinter, makePrintDialog ties a dialog to it, and printDialogResult reads the
// choices from that same printer, which must therefore outlive the dialog. A dialog that is not
// accepted gives a default result.
std::unique_ptr<QPrintDialog> makePrintDialog(QPrinter& printer, int minPage, int maxPage) {
  if (maxPage < minPage) std::swap(minPage, maxPage);
  QWidget* parent = QApplication::activeModalWidget();
  if (!parent) parent = QApplication::activeWindow();
  // Clears any page range the printer still carries before the dialog reads it.
  printer.setFromTo(0, 0);
  auto dialog = std::make_unique<QPrintDialog>(&printer, parent);
  dialog->setOption(QAbstractPrintDialog::PrintPageRange, true);
  dialog->setMinMax(minPage, maxPage);
  dialog->setPrintRange(QAbstractPrintDialog::AllPages);
  return dialog;
}

// Call it only after the dialog was accepted, since ok is set without a check.
PrintDialogResult printDialogResult(const QPrintDialog& dialog) {
  PrintDialogResult result;
  const QPrinter* printer = static_cast<const QAbstractPrintDialog&>(dialog).printer();
  result.ok = true;
  result.printer = fromQString(printer->printerName());
  result.outputFile = fromQString(printer->outputFileName());
  if (dialog.printRange() == QAbstractPrintDialog::PageRange && printer->fromPage() > 0) {
    result.fromPage = printer->fromPage();
    // A range with no last page becomes a single page: from 3 to 0 gives 3 to 3.
    result.toPage = printer->toPage() > 0 ? printer->toPage() : printer->fromPage();
  }
  result.copies = printer->copyCount() > 0 ? printer->copyCount() : 1;
  return result;
}

bool QtPrinters::available() const { return !QPrinterInfo::availablePrinterNames().isEmpty(); }

std::vector<std::string> QtPrinters::names() const {
  std::vector<std::string> list;
  for (const QString& name : QPrinterInfo::availablePrinterNames()) list.push_back(fromQString(name));
  return list;
}

std::string QtPrinters::defaultName() const { return fromQString(QPrinterInfo::defaultPrinterName()); }

PrintDialogResult QtPrinters::choose(int minPage, int maxPage) {
  // Declared before the dialog, so it is destroyed after it.
  QPrinter printer(QPrinter::HighResolution);
  std::unique_ptr<QPrintDialog> dialog = makePrintDialog(printer, minPage, maxPage);
  if (runDialog(*dialog) != QDialog::Accepted) return {};
  return printDialogResult(*dialog);
}

}  // namespace ui
