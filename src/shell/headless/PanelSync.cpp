// PanelSync.cpp: the start-up panel download and the warning each result gives.
#include "shell/headless/PanelSync.h"

#include "core/TextUtils.h"

namespace {
ClPanelSynchronizer* gSynchronizer = nullptr;
}  // namespace

ClPanelSynchronizer* SetPanelSynchronizer(ClPanelSynchronizer* synchronizer) {
  ClPanelSynchronizer* old = gSynchronizer;
  gSynchronizer = synchronizer;
  return old;
}

int SynchronizePanels() { return gSynchronizer ? gSynchronizer->SynchronizePanels() : 0; }

std::string SynchronizeFailureReason() { return gSynchronizer ? gSynchronizer->FailureReason() : std::string(); }

namespace {
// The reason as a sentence of its own on the next line; nothing for none.
std::string ReasonLine(const std::string& reason) { return reason.empty() ? reason : '\n' + AsSentence(reason); }
}  // namespace

std::optional<std::string> SynchronizeWarning(int result, const std::string& reason) {
  switch (result) {
    case -3: return "Synchronize panel failed!\nServer Fails to be connected.";
    case -2: return "Synchronize panel failed!\nSome error occurred while panel insertion and deletion." + ReasonLine(reason);
    case -1: return "Synchronize panel failed!\nNo valid panel received!" + ReasonLine(reason);
    default: return std::nullopt;
  }
}
