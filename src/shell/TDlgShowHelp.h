// TDlgShowHelp.h: the "Help" window: one page of short help in a browser view, links not followed.
#pragma once

#include <QDialog>

#include <string>

#include "ui/forms/HelpPages.h"

class QTextBrowser;

class TDlgShowHelp : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kWidth = 573;
  static constexpr int kHeight = 359;

  explicit TDlgShowHelp(const std::string& caption, QWidget* parent = nullptr);
  // The page goes to the browser as text; nothing is written to disk.
  void SetPage(const std::string& page);

  QTextBrowser* CppWebBrowser1 = nullptr;
};

// Shows each page in a new help window, modal, freed when it closes.
class ClHelpWindowPresenter : public ClHelpPresenter {
 public:
  void ShowPage(const std::string& caption, const std::string& page) override;
};
