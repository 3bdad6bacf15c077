// PanelSync.cpp: the start-up panel download and the warning each result gives.
#include "shell/headless/PanelSync.h"

namespace {
ClPanelSynchronizer* gSynchronizer = nullptr;
}  // namespace

ClPanelSynchronizer* SetPanelSynchronizer(ClPanelSynchronizer* synchronizer) {
  ClPanelSynchronizer* old = gSynchronizer;
  gSynchronizer = synchronizer;
  return old;
}

int SynchronizePanels() { return gSynchronizer ? gSynchronizer->SynchronizePanels() : 0; }

std::optional<std::string> SynchronizeWarning(int result) {
  switch (result) {
    case -3: return "Synchronize panel failed!\nServer Fails to be connected.";
    case -2: return "Synchronize panel failed!\nSome error occurred while panel insertion and deletion.";
    case -1: return "Synchronize panel failed!\nNo valid panel received!";
    default: return std::nullopt;
  }
}
