// FakeProgress.h: a progress that records what an operation reported, and cancels on request.
#pragma once

#include <string>
#include <vector>

#include "core/ProgressBase.h"

namespace testsupport {

class FakeProgress : public ProgressBase {
 public:
  // Lines as the dialog would show them, e.g. "a.fsa...Completed.".
  std::vector<std::string> lines;
  // The position passed with each AddMessage.
  std::vector<int> positions;
  std::string title;
  bool cancelable = false, shown = false, closed = false, finished = false, elapsedShown = false;
  int pauses = 0, resumes = 0;
  // The status turns -1 once this many lines have been added (0 = never).
  int cancelAfterLines = 0;

  void Start(const std::string& t, bool c) override {
    title = t;
    cancelable = c;
    lines.clear();
  }
  void ShowProgress() override { shown = true; }
  void CloseProgress() override {
    shown = false;
    closed = true;
  }
  int SetPosition(int p) override { return p < 0 ? position_ : (position_ = p); }
  void AddMessage(const std::string& text, int p, bool newLine) override {
    SetPosition(p);
    positions.push_back(p);
    if (newLine || lines.empty())
      lines.push_back(text);
    else
      lines.back() = text;
  }
  void EndMessage(bool ok, const char* text) override {
    if (lines.empty()) lines.emplace_back();
    lines.back() += "...";
    lines.back() += text ? text : (ok ? "Completed." : "Failed.");
  }
  void StampTime() override {}
  void Finish() override {
    position_ = 100;
    finished = true;
  }
  void ShowElapsedTime() override { elapsedShown = true; }
  void PauseTimer() override { ++pauses; }
  void ResumeTimer() override { ++resumes; }
  void EnableCancel(bool) override {}
  bool IsShown() const override { return shown; }
  int GetStatus() const override {
    return cancelAfterLines > 0 && static_cast<int>(lines.size()) >= cancelAfterLines ? -1 : 0;
  }

 private:
  int position_ = 0;
};

}  // namespace testsupport
