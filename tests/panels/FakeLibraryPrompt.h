// FakeLibraryPrompt.h: scripted stand-ins for the library's questions and the readers' notices.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "panels/PanelMessages.h"

// Answers from queues and records every question; installed for its lifetime.
class FakeLibraryPrompt : public ClLibraryPrompt {
 public:
  std::deque<En_PromptAnswer> answers;
  std::deque<std::string> inputs;  // an empty queue cancels the input box
  std::vector<std::string> questions;
  std::vector<std::string> initialInputs;

  FakeLibraryPrompt() { SetLibraryPrompt(this); }
  ~FakeLibraryPrompt() override { SetLibraryPrompt(nullptr); }

  En_PromptAnswer AskYesNo(const std::string& text, const std::string& caption) override { return Next(text, caption); }
  En_PromptAnswer AskYesNoCancel(const std::string& text, const std::string& caption) override {
    return Next(text, caption);
  }
  bool InputText(const std::string&, const std::string&, std::string& value) override {
    initialInputs.push_back(value);
    if (inputs.empty()) return false;
    value = inputs.front();
    inputs.pop_front();
    return true;
  }

 private:
  En_PromptAnswer Next(const std::string& text, const std::string& caption) {
    questions.push_back(caption + ": " + text);
    if (answers.empty()) return En_PromptAnswer::Cancel;
    En_PromptAnswer a = answers.front();
    answers.pop_front();
    return a;
  }
};

// Collects the notices the readers send to the message box, so that none reaches the log.
struct MessageCapture {
  std::vector<std::string> texts;
  MessageCapture() {
    SetPanelMessageSink([this](const std::string& t, const std::string&, int) { texts.push_back(t); });
  }
  ~MessageCapture() { SetPanelMessageSink(nullptr); }
  MessageCapture(const MessageCapture&) = delete;
  MessageCapture& operator=(const MessageCapture&) = delete;
};
