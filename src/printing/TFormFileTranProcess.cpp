// TFormFileTranProcess.cpp: the conversion progress window.
#include "printing/TFormFileTranProcess.h"

#include <QProgressBar>
#include <QPushButton>
#include <QTextCursor>
#include <QTextFormat>
#include <QTextEdit>

#include "printing/headless/FileTransferView.h"
#include "ui/qt/progress_pump.h"
#include "ui/qt/qt_convert.h"

// Shows a running conversion as a percent gauge above a read-only log. ShowProgress is the entry
// for each report: it sets the gauge, appends the report's lines through AppendLine and then lets
// the window repaint. Closing by either way ends in done(), which tells the owner through OnClose.
TFormFileTranProcess::TFormFileTranProcess(QWidget* parent) : QDialog(parent) {
  setObjectName("FormFileTranProcess");
  setWindowTitle("Data Analysis Process ...");
  setFont(ui::toQFont(ui::FontSpec{}));
  setFixedSize(360, 300);
  cgProcessBar = new QProgressBar(this);
  cgProcessBar->setObjectName("cgProcessBar");
  cgProcessBar->setRange(0, 100);
  cgProcessBar->setValue(0);
  cgProcessBar->setGeometry(10, 10, 340, 20);
  QPalette bar = cgProcessBar->palette();
  bar.setColor(QPalette::Highlight, ui::toQColor(ui::Color::fromTColor(0x800000)));
  cgProcessBar->setPalette(bar);
  redtDyInfo = new QTextEdit(this);
  redtDyInfo->setObjectName("redtDyInfo");
  redtDyInfo->setReadOnly(true);
  redtDyInfo->setGeometry(10, 38, 340, 220);
  btnOk = new QPushButton("OK", this);
  btnOk->setObjectName("btnOk");
  btnOk->setGeometry(140, 266, 80, 25);
  connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
}

void TFormFileTranProcess::AppendLine(const std::string& line) {
  QTextCursor cursor(redtDyInfo->document());
  cursor.movePosition(QTextCursor::End);
  // A document starts with one empty block, so the first line uses that one; a new block here
  // would leave a blank line on top.
  if (!redtDyInfo->document()->isEmpty()) cursor.insertBlock();
  const size_t label = ProgressLabelLength(line);
  QTextCharFormat blue;
  // A TColor holds blue in its high byte and red in its low byte, so 0xFF0000 is blue.
  blue.setForeground(ui::toQColor(ui::Color::fromTColor(0xFF0000)));
  QTextCharFormat plain;
  plain.setForeground(ui::toQColor(ui::Color::fromTColor(0x000000)));
  cursor.insertText(ui::toQString(line.substr(0, label)), blue);
  cursor.insertText(ui::toQString(line.substr(label)), plain);
}

void TFormFileTranProcess::ShowProgress(int percent, const St_FTProgress& progress) {
  cgProcessBar->setValue(percent);
  for (const std::string& line : ProgressLines(progress)) AppendLine(line);
  ui::ProgressPump::pump(1);
}

void TFormFileTranProcess::Clear() {
  redtDyInfo->clear();
  cgProcessBar->setValue(0);
}

void TFormFileTranProcess::done(int result) {
  // The base class hides the window first, so OnClose can move the focus elsewhere.
  QDialog::done(result);
  if (OnClose) OnClose();
}
