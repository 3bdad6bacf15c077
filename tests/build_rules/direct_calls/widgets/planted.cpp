// planted.cpp: direct desktop calls the check must report, each on a marked line.
#include <QClipboard>  // expect: reported
#include <QFileDialog>  // expect: reported
#include <QMessageBox>  // expect: reported

void planted(QDialog& dialog, QDialog* pointer, QPrinter& printer) {
  QMessageBox::warning(nullptr, "Allotrace", "Panel not found");  // expect: reported
  QString name = QFileDialog::getOpenFileName();  // expect: reported
  QGuiApplication::clipboard()->setText(name);  // expect: reported
  QApplication::clipboard()->clear();  // expect: reported
  qApp -> clipboard();  // expect: reported
  QDateTime stamp = QDateTime::currentDateTime();  // expect: reported
  QDateTime utc = QDateTime::currentDateTimeUtc();  // expect: reported
  QPrintDialog choose(&printer);  // expect: reported
  dialog.exec();  // expect: reported
  int r = pointer->exec();  // expect: reported
  r = pointer -> exec ( );  // expect: reported
  r = dialog.QDialog::exec();  // expect: reported
  QEventLoop loop; loop.exec();  // expect: reported
  QCoreApplication::processEvents();  // expect: reported
  qApp->processEvents(QEventLoop::AllEvents);  // expect: reported
  /* a comment that ends */ QMessageBox box;  // expect: reported
}
