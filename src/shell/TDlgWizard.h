// TDlgWizard.h: the options dialog: option pages shown as tabs (the Options command) or as wizard
// steps with Back and Next (the Run command), over a copy of the project's settings that the
// caller takes back only after OK.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

#include "ui/forms/ClLibraryChooser.h"

class ClProject;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabBar;
class St_ProjectSettings;
class TOptionsFrame;

class TDlgWizard : public QDialog {
  Q_OBJECT

 public:
  // No pages, no current page, tab mode.
  explicit TDlgWizard(QWidget* owner = nullptr);

  // The navigator's run wizard: "Template", "Data Process" and "Additional" over settings (the
  // copy the pages edit) and the project, as tabs (mode 0) or wizard steps (mode 1), page 0
  // first. True when the dialog ended with OK; settings then hold the pages' values.
  static bool ExecuteRunWizard(QWidget* owner, const std::string& caption, int mode, St_ProjectSettings& settings,
                               ClProject& project, const St_LibraryChoosers& choosers);

  // 0 tabs, 1 wizard steps; any other value is only stored. Then FitToPages.
  void SetMode(int mode);
  int Mode() const { return mode_; }
  // The dialog owns the page from here on.
  void AddPage(TOptionsFrame* page);
  void RebuildTabs();
  // Below 0 nothing; at or past the last page the dialog closes with Cancel. The current page
  // must agree (CanChangePage) and is left; the new one is put on the panel, widened to it,
  // and entered.
  void GotoPage(int index);
  void ShowPageTitle();
  void UpdateButtons();
  // The form sized for the widest and tallest page (width 400..1000, height 300..800).
  void FitToPages();
  int CurrentIndex() const { return current_; }
  int PageCount() const { return static_cast<int>(pages_.size()); }
  TOptionsFrame* Page(int index) const { return pages_[static_cast<size_t>(index)]; }

  // OK asks every page in order (CanClose); the first refusal shows that page and keeps the
  // dialog open. After that FinishPage runs on every page. Other results close at once.
  void done(int result) override;

  QFrame* pnlTab = nullptr;
  QTabBar* tabPages = nullptr;
  QFrame* pnlCaption = nullptr;
  QLabel* lbTitle = nullptr;
  QPlainTextEdit* memDescription = nullptr;
  QFrame* pnlOptions = nullptr;
  QPushButton* btnPrevious = nullptr;
  QPushButton* btnNext = nullptr;
  QPushButton* btnCancel = nullptr;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void btnNextClick();
  void btnPreviousClick();
  // A tab click: refused (the old tab selected again) unless the current page agrees; the last
  // page always lets go.
  bool tabPagesChanging();
  void tabPagesChange(int index);
  void LayoutControls();

  int mode_ = -1;
  int topHeight_ = 0;
  std::vector<TOptionsFrame*> pages_;
  int current_ = -1;
};
