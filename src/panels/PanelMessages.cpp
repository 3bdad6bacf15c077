// PanelMessages.cpp: where the panel and size-standard code sends its notices and asks the user.
#include "panels/PanelMessages.h"

#include <algorithm>
#include <utility>

#include "core/ClLogManager.h"

namespace {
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

std::string LineListText(const std::vector<size_t>& lines) {
  std::string text = lines.size() == 1 ? "line " : "lines ";
  const size_t shown = std::min(lines.size(), kNoticeShownItems);
  for (size_t i = 0; i < shown; ++i) text += (i ? ", " : "") + std::to_string(lines[i]);
  if (lines.size() > shown) text += " and " + std::to_string(lines.size() - shown) + " more";
  return text;
}

std::string NamelessMarkersText(const std::vector<size_t>& lines) {
  if (lines.size() == 1) return LineListText(lines) + ": a marker without a name (MarkerTitle)";
  const std::string count = lines.size() > kNoticeShownItems ? std::to_string(lines.size()) + " " : std::string();
  return LineListText(lines) + ": " + count + "markers without a name (MarkerTitle)";
}

void SetLibraryPrompt(ClLibraryPrompt* prompt) { g_prompt = prompt; }
ClLibraryPrompt* GetLibraryPrompt() { return g_prompt; }
