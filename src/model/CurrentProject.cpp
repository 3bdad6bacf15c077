// CurrentProject.cpp: the one current-project pointer behind the change reports.
#include "model/CurrentProject.h"

namespace {
// Keeps one program-wide sink and forwards reports and queries to it. The pointer is not owned, so
// a sink must be replaced or cleared with null before it is destroyed.
ClCurrentProjectSink* g_sink = nullptr;
}

void SetCurrentProjectSink(ClCurrentProjectSink* sink) { g_sink = sink; }
ClCurrentProjectSink* CurrentProjectSink() { return g_sink; }

void SetCurrentProjectModified(int code) {
  if (g_sink) g_sink->SetModified(code);
}
void BeginCurrentProjectProcessing() {
  if (g_sink) g_sink->BeginProcessing();
}
void EndCurrentProjectProcessing() {
  if (g_sink) g_sink->EndProcessing();
}

ClPanel* CurrentProjectPanel() { return g_sink ? g_sink->GetPanel() : nullptr; }
std::string CurrentProjectRunNote() { return g_sink ? g_sink->RunNote() : std::string(); }
