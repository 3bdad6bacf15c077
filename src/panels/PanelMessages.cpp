// PanelMessages.cpp: where the panel and size-standard code sends its notices and asks the user.
#include "panels/PanelMessages.h"

#include <algorithm>
#include <utility>

#include "core/ClLogManager.h"

namespace {
// Carries notices to one installed sink, or to the log while that sink is empty, and words the
// notices about markers left out of a file. A capture puts itself in front of the current sink,
// records each text and passes it on, then restores that sink when it ends. Captures may therefore
// nest, but must end in reverse order. The sink and the prompt pointer are state shared by the
// whole process.
PanelMessageSink& Sink() {
  static PanelMessageSink sink;
  return sink;
}
ClLibraryPrompt* g_prompt = nullptr;
}  // namespace

void SetPanelMessageSink(PanelMessageSink sink) { Sink() = std::move(sink); }

void PanelMessageBox(const std::string& text, const std::string& caption, int flags) {
  if (Sink())
    Sink()(text, caption, flags);
  else
    LogMessageBox(text.c_str(), caption.c_str(), flags);
}

ClPanelNoticeCapture::ClPanelNoticeCapture() : previous_(Sink()) {
  // The lambda holds this, so the object must stay at its address while installed, which is why
  // copying is deleted.
  Sink() = [this](const std::string& text, const std::string& caption, int flags) {
    texts_.push_back(text);
    if (previous_)
      previous_(text, caption, flags);
    else
      LogMessageBox(text.c_str(), caption.c_str(), flags);
  };
}

// A sink set while the capture lived is dropped here too.
ClPanelNoticeCapture::~ClPanelNoticeCapture() { Sink() = std::move(previous_); }

std::string LineListText(const std::vector<size_t>& lines) {
  std::string text = lines.size() == 1 ? "line " : "lines ";
  const size_t shown = std::min(lines.size(), kNoticeShownItems);
  for (size_t i = 0; i < shown; ++i) text += (i ? ", " : "") + std::to_string(lines[i]);
  if (lines.size() > shown) text += " and " + std::to_string(lines.size() - shown) + " more";
  return text;
}

std::string NamelessMarkersText(const std::vector<size_t>& lines) {
  if (lines.size() == 1) return LineListText(lines) + ": a marker without a name (MarkerTitle)";
  // Up to five lines are all spelled out, so the count is added only from six on.
  const std::string count = lines.size() > kNoticeShownItems ? std::to_string(lines.size()) + " " : std::string();
  return LineListText(lines) + ": " + count + "markers without a name (MarkerTitle)";
}

void St_LeftOutMarkers::AddBad(size_t line, std::string reason) {
  badLines.push_back(line);
  // Every line is kept but only the first five reasons, so badReasons[i] always belongs to
  // badLines[i].
  if (badReasons.size() < kNoticeShownItems) badReasons.push_back(std::move(reason));
}

std::string St_LeftOutMarkers::BadText() const {
  if (badLines.empty()) return std::string();
  // Relies on AddBad having filled both lists together.
  if (badLines.size() == 1) return "line " + std::to_string(badLines[0]) + ": " + badReasons[0] + " left out";
  std::string text = std::to_string(badLines.size()) + " markers left out: ";
  for (size_t i = 0; i < badReasons.size(); ++i)
    text += (i ? "; line " : "line ") + std::to_string(badLines[i]) + ": " + badReasons[i];
  // With 7 bad markers, five are named and this adds "; and 2 more".
  if (badLines.size() > badReasons.size()) text += "; and " + std::to_string(badLines.size() - badReasons.size()) + " more";
  return text;
}

std::string St_LeftOutMarkers::Notice(const std::string& fileName) const {
  std::string parts = BadText();
  // BadText already ends in or contains "left out", so the words are added only for the nameless
  // part.
  if (!nameless.empty()) parts += (parts.empty() ? "" : "; ") + NamelessMarkersText(nameless) + " left out";
  return parts.empty() ? std::string() : fileName + ", " + parts + ".";
}

// Only the pointer is kept: the caller owns the prompt and must set null before destroying it.
void SetLibraryPrompt(ClLibraryPrompt* prompt) { g_prompt = prompt; }
ClLibraryPrompt* GetLibraryPrompt() { return g_prompt; }
