// TFrmMagic.h: the start page: a small borderless window above the main window that leads
// through a project in four steps (open, run, options, report), runs the main window's commands
// from its links, follows the main window's view state and shrinks away towards its tool button
// when closed.
#pragma once

#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "shell/headless/ClStartPageState.h"
#include "ui/forms/ShellForms.h"

class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;
class TFrmMain;
namespace ui {
class TickTimer;
}

class TFrmMagic : public QWidget, public ClStartPage {
  Q_OBJECT

 public:
  // Closes the splash; step 1, reached 1. The links act on main (the program's main window).
  explicit TFrmMagic(TFrmMain* main);
  ~TFrmMagic() override;

  void SetStep(int step, int reached) override;
  // Shown exactly when not busy and the main window's "Magic Wizard" is checked; busy also
  // keeps report grids from drawing until it ends.
  void SetBusy(bool busy) override;
  void SetApplication(const std::string& caption, std::function<void()> onClick) override;
  void ShowPage(bool show) override;

  // One frame of the close animation (the 100 ms timer calls it; tests call it directly).
  void tick();
  bool Shrinking() const { return shrink_.Running(); }
  const ClStartPageState& State() const { return state_; }
  bool Busy() const { return busy_; }

  // Handlers, public so a test can press them as the user would.
  void btnCloseClick();
  void btnNextClick();
  void btnPrevClick();
  void lnkOpenProjectClick();
  void lnkOpenDataClick();
  void lnkMergeProjectsClick();
  void btnRecentClick();
  void lnkRunClick();
  void lnkAutoRunClick();
  void lnkChangeOptionClick();
  void lnkUseCurrentOptionClick();
  void lnkPrintReportClick();
  void lnkSaveProjectClick();

  QFrame* pnlTitle = nullptr;
  QLabel* lblTitle = nullptr;
  QToolButton* btnClose = nullptr;
  std::array<QFrame*, 4> pnlStep{};
  QPushButton* lnkOpenProject = nullptr;
  QPushButton* lnkOpenData = nullptr;
  QToolButton* btnRecent = nullptr;
  QPushButton* lnkMergeProjects = nullptr;
  QToolButton* imgMergeProjects = nullptr;
  QPushButton* lnkImportSmd = nullptr;
  QPushButton* lnkRun = nullptr;
  QPushButton* lnkAutoRun = nullptr;
  QLabel* lblTemplate = nullptr;
  QPushButton* lnkChangeOption = nullptr;
  QPushButton* lnkUseCurrentOption = nullptr;
  QPushButton* lnkPrintReport = nullptr;
  QPushButton* lnkSaveProject = nullptr;
  QPushButton* lnkApplication = nullptr;
  QToolButton* imgApplication = nullptr;
  QPushButton* btnPrev = nullptr;
  QPushButton* btnNext = nullptr;
  QMenu* popRecent = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  // Presses on the window, its title and the step panels drag it.
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void ApplyState();
  // The link and the picture beside it, both running onClick.
  QPushButton* AddLink(QFrame* panel, const char* name, const char* caption, const char* hint, int row, int kind,
                       void (TFrmMagic::*onClick)(), QToolButton** image = nullptr);
  void RunCommand(int action);
  // The view state again from the project's step (the main window's SetViewState).
  void SetViewStateFromProject();
  bool DragPress(QMouseEvent* event);
  bool DragMove(QMouseEvent* event);

  TFrmMain* main_;
  ClStartPageState state_;
  ClShrinkAnimation shrink_;
  std::unique_ptr<ui::TickTimer> Timer1;
  std::function<void()> application_;
  bool busy_ = false;
  bool dragging_ = false;
  QPoint dragStart_;
  int rememberedLeft_ = 0;
  int rememberedTop_ = 0;
};

// The start page of this run, or null.
extern TFrmMagic* FrmMagic;
