// ProgressBase.h: how long operations report progress and learn of a cancel; the GUI's progress
// dialog implements it, headless callers pass NullProgress.
#pragma once

#include <string>

class ProgressBase {
 public:
  virtual ~ProgressBase() = default;
  // Caption, bar at 0, event lines emptied, Cancel enabled as cancelable says, clock started.
  virtual void Start(const std::string& title, bool cancelable) = 0;
  virtual void ShowProgress() = 0;
  // Hides the window; its lines and clock remain.
  virtual void CloseProgress() = 0;
  // Sets the bar unless position is negative; returns the bar's position.
  virtual int SetPosition(int position) = 0;
  // Sets the position, then appends text as a new line or replaces the last line with it.
  virtual void AddMessage(const std::string& text, int position, bool newLine) = 0;
  // Appends "..." and text, or "Completed."/"Failed." when text is null, to the last line.
  virtual void EndMessage(bool ok, const char* text) = 0;
  // Appends the current time to the last line.
  virtual void StampTime() = 0;
  // Bar to 100, the button becomes "&Ok", and the window stays until the user presses it.
  virtual void Finish() = 0;
  // Appends "Analysis Time: <s>.<hundredths>s." without the paused spans.
  virtual void ShowElapsedTime() = 0;
  virtual void PauseTimer() = 0;
  virtual void ResumeTimer() = 0;
  virtual void EnableCancel(bool enable) = 0;
  virtual bool IsShown() const = 0;
  // 0, or -1 once the user has pressed Cancel.
  virtual int GetStatus() const = 0;
  // Called while the operation waits on something outside (the network) between short waits:
  // the window repaints and takes input, so a Cancel is seen. Nothing by default.
  virtual void Idle() {}
};

// Reports nowhere and never cancels.
class NullProgress : public ProgressBase {
 public:
  void Start(const std::string&, bool) override {}
  void ShowProgress() override {}
  void CloseProgress() override {}
  int SetPosition(int position) override { return position < 0 ? position_ : (position_ = position); }
  void AddMessage(const std::string&, int position, bool) override { SetPosition(position); }
  void EndMessage(bool, const char*) override {}
  void StampTime() override {}
  void Finish() override {}
  void ShowElapsedTime() override {}
  void PauseTimer() override {}
  void ResumeTimer() override {}
  void EnableCancel(bool) override {}
  bool IsShown() const override { return false; }
  int GetStatus() const override { return 0; }

 private:
  int position_ = 0;
};

// The progress to use for a caller that passed none.
inline ProgressBase& ProgressOrNull(ProgressBase* progress) {
  static NullProgress none;
  return progress ? *progress : none;
}
