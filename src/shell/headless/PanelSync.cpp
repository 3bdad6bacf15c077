// PanelSync.cpp: the start-up panel download and the warning each result gives.
#include "shell/headless/PanelSync.h"

#include <cctype>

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

std::optional<std::string> SynchronizeWarning(int result, const std::string& reason) {
  switch (result) {
    case -3: return "Synchronize panel failed!\nServer Fails to be connected.";
    case -2: return "Synchronize panel failed!\nSome error occurred while panel insertion and deletion.";
    case -1: {
      std::string text = "Synchronize panel failed!\nNo valid panel received!";
      if (!reason.empty())
        text += '\n' + std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(reason[0])))) +
                reason.substr(1) + ".";
      return text;
    }
    default: return std::nullopt;
  }
}
