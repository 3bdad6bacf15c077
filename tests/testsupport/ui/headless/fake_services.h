// fake_services.h: recording fakes of the desktop services for headless and widget tests.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "ui/core/services.h"

namespace ui::testing {

// Records every message box and answers from a queue; with the queue empty it answers the
// default button of the flags, as pressing Enter would.
class FakeMessages : public Messages {
 public:
  struct Call {
    std::string text;
    std::string caption;
    int flags = 0;
  };
  int show(const std::string& text, const std::string& caption, int flags) override;
  void answer(int id) { answers_.push_back(id); }
  std::vector<Call> calls;

 private:
  std::deque<int> answers_;
};

// Answers choosers from queues; an empty queue answers "cancelled". Records each spec.
class FakeFiles : public Files {
 public:
  FileDialogResult open(const FileDialogSpec& spec) override;
  FileDialogResult save(const FileDialogSpec& spec) override;
  std::optional<std::string> browseForFolder(const std::string& title, const std::string& startDir) override;

  void answerOpen(std::vector<std::string> files, int filterIndex = 1) {
    openAnswers_.push_back({true, std::move(files), filterIndex});
  }
  void answerSave(std::string file, int filterIndex = 1) { saveAnswers_.push_back({true, {std::move(file)}, filterIndex}); }
  void cancelOpen() { openAnswers_.push_back({}); }
  void cancelSave() { saveAnswers_.push_back({}); }
  void answerFolder(std::optional<std::string> folder) { folderAnswers_.push_back(std::move(folder)); }

  std::vector<FileDialogSpec> openCalls, saveCalls;
  std::vector<std::string> folderCalls;

 private:
  std::deque<FileDialogResult> openAnswers_, saveAnswers_;
  std::deque<std::optional<std::string>> folderAnswers_;
};

class FakeClipboard : public Clipboard {
 public:
  void setText(const std::string& t) override { text_ = t; ++setTextCount; }
  std::string text() const override { return text_; }
  void setImage(const RgbImage& image) override { image_ = image; }
  std::vector<std::string> uriList() const override { return uris; }

  const RgbImage& image() const { return image_; }
  std::vector<std::string> uris;
  int setTextCount = 0;

 private:
  std::string text_;
  RgbImage image_;
};

// Time stands still until a test moves it.
class FakeClock : public Clock {
 public:
  LocalDateTime now() const override { return local; }
  int64_t monotonicMs() const override { return ms; }
  void advance(int64_t delta) { ms += delta; }
  LocalDateTime local{2026, 12, 15, 10, 30, 0, 0};
  int64_t ms = 1000000;
};

// Holds posted calls until drain(), which runs them in order (and those they post) and drops
// calls whose owner has gone.
class FakePost : public Post {
 public:
  void post(std::weak_ptr<const void> owner, std::function<void()> fn) override {
    queue_.push_back({std::move(owner), std::move(fn)});
  }
  // Returns how many calls ran.
  int drain();
  size_t pending() const { return queue_.size(); }

 private:
  struct Item {
    std::weak_ptr<const void> owner;
    std::function<void()> fn;
  };
  std::deque<Item> queue_;
};

class FakePrinters : public Printers {
 public:
  bool available() const override { return !printerNames.empty(); }
  std::vector<std::string> names() const override { return printerNames; }
  std::string defaultName() const override { return printerNames.empty() ? std::string() : printerNames.front(); }
  PrintDialogResult choose(int minPage, int maxPage) override;

  std::vector<std::string> printerNames;
  std::deque<PrintDialogResult> answers;
  struct Call {
    int minPage, maxPage;
  };
  std::vector<Call> calls;
};

class FakeCursor : public Cursor {
 public:
  void set(int16_t cursor) override { history.push_back(cursor); }
  std::vector<int16_t> history;
};

// One of each headless fake; services() gives the set to install (the dialog runner is left
// to ui_testing's Qt fake).
struct FakeServices {
  FakeMessages messages;
  FakeFiles files;
  FakeClipboard clipboard;
  FakeClock clock;
  FakePost post;
  FakePrinters printers;
  FakeCursor cursor;
  Services services(DialogRunner* dialogs = nullptr) {
    return Services{&messages, &files, &clipboard, &clock, &post, dialogs, &printers, &cursor};
  }
};

}  // namespace ui::testing
