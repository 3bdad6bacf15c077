// PanelMessages.h: where the panel and size-standard code sends its notices and asks the user.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// Notices of the file readers ("File not exists!", "... auto corrected."): the program routes
// them to the log (LogMessageBox); a test installs its own sink to see them. flags are the message-box flags (0, 0x30).
using PanelMessageSink = std::function<void(const std::string& text, const std::string& caption, int flags)>;
void SetPanelMessageSink(PanelMessageSink sink);
void PanelMessageBox(const std::string& text, const std::string& caption, int flags);

// The notices sent while it lives, each also passed on where it went before: a caller that
// refuses with a message of its own can give the reason the readers found.
class ClPanelNoticeCapture {
 public:
  ClPanelNoticeCapture();
  ~ClPanelNoticeCapture();
  ClPanelNoticeCapture(const ClPanelNoticeCapture&) = delete;
  ClPanelNoticeCapture& operator=(const ClPanelNoticeCapture&) = delete;
  const std::vector<std::string>& Texts() const { return texts_; }

 private:
  PanelMessageSink previous_;
  std::vector<std::string> texts_;
};

// How many of a file's repeated findings one notice names; the rest are counted.
inline constexpr size_t kNoticeShownItems = 5;

// "line 3", "lines 3, 5" or, past kNoticeShownItems lines, "lines 3, 5, 7, 9, 11 and 9994 more".
std::string LineListText(const std::vector<size_t>& lines);
// The notice of markers without a name at lines: "line 3: a marker without a name (MarkerTitle)",
// "lines 3, 5: markers without a name (MarkerTitle)" and, past kNoticeShownItems lines, with
// their count: "lines 3, 5, 7, 9, 11 and 9994 more: 9999 markers without a name (MarkerTitle)".
std::string NamelessMarkersText(const std::vector<size_t>& lines);

// The markers a panel reader leaves out of one file, for one notice a file: a file read at
// every start must not fill the log with a line per marker.
struct St_LeftOutMarkers {
  std::vector<size_t> nameless;  // lines of the markers without a name
  std::vector<size_t> badLines;  // lines of the markers with a value the program cannot take
  std::vector<std::string> badReasons;  // the reasons of the first kNoticeShownItems of them

  void AddBad(size_t line, std::string reason);
  // "line 2: <reason> left out", or past one marker "9999 markers left out: line 2: <reason>;
  // ...; and 9994 more"; empty when none.
  std::string BadText() const;
  // "<file>, <BadText>; <NamelessMarkersText> left out."; empty when nothing was left out.
  std::string Notice(const std::string& fileName) const;
};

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
