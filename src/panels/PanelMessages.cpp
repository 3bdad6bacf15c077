// PanelMessages.cpp: where the panel and size-standard code sends its notices and asks the user.
#include "panels/PanelMessages.h"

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

void SetLibraryPrompt(ClLibraryPrompt* prompt) { g_prompt = prompt; }
ClLibraryPrompt* GetLibraryPrompt() { return g_prompt; }
