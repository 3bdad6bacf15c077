// qt_printers.h: the installed printers and the print dialog with a page range.
#pragma once

#include <memory>

#include "ui/core/services.h"

class QPrinter;
class QPrintDialog;

namespace ui {

// The dialog over printer with the pages minPage..maxPage offered (a reversed pair is swapped);
// the range starts at "all pages".
std::unique_ptr<QPrintDialog> makePrintDialog(QPrinter& printer, int minPage, int maxPage);

// What an accepted dialog chose: the printer (or the file printed to), pages 0..0 for all, the
// copies.
PrintDialogResult printDialogResult(const QPrintDialog& dialog);

class QtPrinters : public Printers {
 public:
  bool available() const override;
  std::vector<std::string> names() const override;
  std::string defaultName() const override;
  PrintDialogResult choose(int minPage, int maxPage) override;
};

}  // namespace ui
