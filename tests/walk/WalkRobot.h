// WalkRobot.h: what the walk needs to act as a user on the running program: a robot that answers
// each modal dialog and message box as it comes up (after checking its caption and text), the
// file and folder choosers answered from the script, waits, screenshots and the walk's record.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "ui/core/services.h"

class QWidget;

namespace walk {

// One expected modal window: its caption (exact), a text it must contain (message boxes), and
// what the user does with it.
struct Answer {
  QString caption;
  QString textContains;
  std::function<void(QWidget&)> act;
  // When set, the window is known by its object name and its caption is only recorded.
  QString objectName = {};
};

// Fires on a timer inside every nested event loop, so it answers the dialogs a command opens
// while that command waits for them. Windows it was not told to expect are a failure: it
// records them and rejects them, so the walk goes on and reports.
class Robot : public QObject {
 public:
  Robot();
  void expect(Answer answer) { answers_.push_back(std::move(answer)); }
  bool idle() const { return answers_.empty(); }
  size_t pending() const { return answers_.size(); }
  // Captions and texts of everything modal that came up, in order.
  const std::vector<QString>& seen() const { return seen_; }
  std::vector<std::string> takeFailures();

 private:
  void poll();

  QTimer timer_;
  std::deque<Answer> answers_;
  std::vector<QString> seen_;
  std::vector<std::string> failures_;
  QWidget* answering_ = nullptr;
};

// The choosers as the script answers them: each call takes the next answer.
class ScriptedFiles : public ui::Files {
 public:
  explicit ScriptedFiles(ui::Files* desktop) : desktop_(desktop) {}
  void queueOpen(std::vector<std::string> files) { opens_.push_back(std::move(files)); }
  void queueSave(std::string file) { saves_.push_back(std::move(file)); }
  ui::FileDialogResult open(const ui::FileDialogSpec& spec) override;
  ui::FileDialogResult save(const ui::FileDialogSpec& spec) override;
  std::optional<std::string> browseForFolder(const std::string& title, const std::string& startDir) override;
  std::vector<std::string> titles;

 private:
  ui::Files* desktop_;
  std::deque<std::vector<std::string>> opens_;
  std::deque<std::string> saves_;
};

// Runs the event loop until done() holds or timeoutMs pass; true when it held.
bool waitFor(const std::function<bool()>& done, int timeoutMs = 10000);
// Lets posted calls and repaints run for a moment.
void settle(int ms = 50);

// Whole screen and active window of one step; false when either is blank or unwritten.
bool screenshots(const std::string& folder, const std::string& name, std::string& why);

// The walk's record: each step with its checks and its time, written to walk.txt as it goes.
class Record {
 public:
  explicit Record(std::string path);
  void begin(const std::string& step);
  void check(bool ok, const std::string& what);
  void note(const std::string& what);
  // A measured figure (never asserted), repeated in the summary at the end.
  void timing(const std::string& what, long long ms);
  // Ends the step: its time, then the screenshots.
  void end(const std::string& screenshotFolder);
  // After the program's end: the whole walk's time and the summary of the figures.
  void finish();
  bool failed() const { return failed_; }

 private:
  void write(const std::string& line);
  std::string path_;
  std::string step_;
  int number_ = 0;
  bool failed_ = false;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point walkStart_;
  std::vector<std::string> timings_;
};

}  // namespace walk
