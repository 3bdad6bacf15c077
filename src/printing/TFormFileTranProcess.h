// TFormFileTranProcess.h: the small modeless window that shows a file conversion's progress: a
// gauge and a log whose labels are blue.
#pragma once

#include <QDialog>
#include <functional>

#include "printing/headless/ClFileTransfer.h"

class QProgressBar;
class QPushButton;
class QTextEdit;

class TFormFileTranProcess : public QDialog {
  Q_OBJECT

 public:
  explicit TFormFileTranProcess(QWidget* parent = nullptr);

  // The gauge takes the percent; the report's lines go into the log, each label blue. The
  // window repaints through the guarded progress pump only.
  void ShowProgress(int percent, const St_FTProgress& progress);
  // One line with its label (the text up to ": ") coloured blue.
  void AppendLine(const std::string& line);
  void Clear();

  // Run when the window is closed: its OK button, or the title bar's close (which rejects).
  std::function<void()> OnClose;

  QProgressBar* cgProcessBar = nullptr;
  QTextEdit* redtDyInfo = nullptr;
  QPushButton* btnOk = nullptr;

 protected:
  void done(int result) override;
};
