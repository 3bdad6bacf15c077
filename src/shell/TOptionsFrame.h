// TOptionsFrame.h: one page of the options dialog: its tab caption, its title and description in
// wizard mode, and the five operations the dialog asks of it.
#pragma once

#include <QFrame>

#include <string>

class TOptionsFrame : public QFrame {
  Q_OBJECT

 public:
  // The page starts at its design size, the size the dialog fits itself to.
  explicit TOptionsFrame(QWidget* owner, int designWidth = 320, int designHeight = 240);

  // Asked before the dialog leaves the page.
  virtual bool CanChangePage() { return true; }
  // Asked when the dialog is about to close with OK.
  virtual bool CanClose() { return true; }
  // The page becomes the current page.
  virtual void EnterPage() {}
  // The page stops being the current page.
  virtual void LeavePage() {}
  // The dialog closed with OK.
  virtual void FinishPage() {}

  std::string PageCaption;
  std::string PageTitle;
  std::string PageDescription;
};
