// TDlgShowHelp.cpp: the "Help" window of the dialogs' short help texts.
#include "shell/TDlgShowHelp.h"

#include <QApplication>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "ui/core/services.h"
#include "ui/qt/qt_convert.h"
#include "ui/qt/qt_dialog_runner.h"

TDlgShowHelp::TDlgShowHelp(const std::string& caption, QWidget* parent) : QDialog(parent) {
  setObjectName("DlgShowHelp");
  setWindowTitle(ui::toQString(caption));
  setSizeGripEnabled(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  CppWebBrowser1 = new QTextBrowser(this);
  CppWebBrowser1->setObjectName("CppWebBrowser1");
  // Help texts are the program's own; a link in one leads nowhere rather than to a file or site.
  CppWebBrowser1->setOpenLinks(false);
  CppWebBrowser1->setOpenExternalLinks(false);
  layout->addWidget(CppWebBrowser1);
  resize(kWidth, kHeight);
}

void TDlgShowHelp::SetPage(const std::string& page) { CppWebBrowser1->setHtml(ui::toQString(page)); }

void ClHelpWindowPresenter::ShowPage(const std::string& caption, const std::string& page) {
  TDlgShowHelp window(caption, QApplication::activeWindow());
  window.SetPage(page);
  ui::runDialog(window);
}
