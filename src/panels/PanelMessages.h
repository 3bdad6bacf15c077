// PanelMessages.h: where the panel and size-standard code sends its notices and asks the user.
#pragma once

#include <functional>
#include <string>

// Notices of the file readers ("File not exists!", "... auto corrected."): the program routes
// them to the log (LogMessageBox); a test installs its own sink to see them. flags are the message-box flags (0, 0x30).
using PanelMessageSink = std::function<void(const std::string& text, const std::string& caption, int flags)>;
void SetPanelMessageSink(PanelMessageSink sink);
void PanelMessageBox(const std::string& text, const std::string& caption, int flags);

enum class En_PromptAnswer { Yes, No, Cancel };

// The questions the libraries ask while adding a panel or size standard. The GUI implements it
// with message and input boxes; without one installed every question is declined.
class ClLibraryPrompt {
 public:
  virtual ~ClLibraryPrompt() = default;
  // Yes/No box with the exclamation icon; Cancel counts as No.
  virtual En_PromptAnswer AskYesNo(const std::string& text, const std::string& caption) = 0;
  // Yes/No/Cancel box with the warning icon.
  virtual En_PromptAnswer AskYesNoCancel(const std::string& text, const std::string& caption) = 0;
  // Input box starting from value; false when cancelled (value then unchanged).
  virtual bool InputText(const std::string& caption, const std::string& prompt, std::string& value) = 0;
};

// The prompt the libraries use; null (the default) declines every question.
void SetLibraryPrompt(ClLibraryPrompt* prompt);
ClLibraryPrompt* GetLibraryPrompt();
