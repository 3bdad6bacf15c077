// allowed.cpp: the skipped folder may call the desktop directly.
#include <QMessageBox>

int allowed(QDialog& dialog) {
  QMessageBox::information(nullptr, "Allotrace", "Saved");
  return dialog.exec();
}
