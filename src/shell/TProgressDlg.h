// TProgressDlg.h: the progress window every long operation reports to: events with coloured
// results, a bar, and one button that cancels while the operation runs and closes it after.
#pragma once

#include <QDialog>

#include "core/ProgressBase.h"
#include "shell/headless/ClProgressCore.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTextEdit;

class TProgressDlg : public QDialog, public ProgressBase {
  Q_OBJECT

 public:
  TProgressDlg();
  ~TProgressDlg() override;

  void Start(const std::string& title, bool cancelable) override;
  void ShowProgress() override;
  void CloseProgress() override;
  int SetPosition(int position) override;
  void AddMessage(const std::string& text, int position, bool newLine) override;
  void EndMessage(bool ok, const char* text) override;
  virtual void DeleteLastMessage();
  void Finish() override;
  void StampTime() override;
  void ShowElapsedTime() override;
  void PauseTimer() override;
  void ResumeTimer() override;
  void EnableCancel(bool enabled) override;
  bool IsShown() const override;
  int GetStatus() const override;
  void Idle() override;

  const ClProgressCore& Core() const { return core_; }
  // The event lines as the box shows them, one per line.
  QString EventsText() const;

  QLabel* Title = nullptr;
  QTextEdit* reEvents = nullptr;
  QProgressBar* ProgressBar = nullptr;
  QPushButton* btnCancel = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void showEvent(QShowEvent* event) override;
  // Esc: only the finished window closes; a running operation is cancelled by the mouse alone.
  void reject() override;

 private:
  void SyncControls();
  void AppendLine(const EventLine& line);
  void ReplaceLastLine(const EventLine& line);
  void RemoveLastLine();
  void ScrollToEnd();
  void btnCancelClick();

  ClProgressCore core_;
  int renderedLines_ = 0;
};

// The one progress window of the run, or null.
extern TProgressDlg* ProgressDlg;
