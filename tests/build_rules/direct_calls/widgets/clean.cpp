// clean.cpp: code the check must pass: the services, the event loop, a popup menu, and the
// names in comments and texts only.
#include <QApplication>
#include <QMenu>

// A QMessageBox, a QFileDialog or processEvents named in a comment.
/* dialog.exec(); QDateTime::currentDateTime();
   QClipboard in a block comment */
int clean(int argc, char** argv, QMenu& menu) {
  QApplication app(argc, argv);
  ui::message("QMessageBox and exec() inside a text", "QFileDialog", 0);
  char quote = '"'; (void)quote;
  std::string s = "escaped \" QPrintDialog still inside";
  ui::services().clipboard->setText(s);
  ui::services().dialogs->exec(dialog);
  menu.exec(QCursor::pos());
  QMessageBoxLike notTheClass;
  myprocess.execute();
  if (argc > 5) return QApplication::exec();
  return app.exec();
}
