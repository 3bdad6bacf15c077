// ServiceConnection.cpp: the database connection check of the project upload.
#include "shell/headless/ServiceConnection.h"

#include "core/ProgressBase.h"

bool CheckServiceConnection(ProgressBase& progress, const std::string& address, const St_ConnectionCheck& check) {
  // Without a way to cut the address nothing of it is shown: it may carry a password.
  const std::string shown = check.shownAddress ? check.shownAddress(address) : std::string();
  progress.AddMessage("Check connection to " + shown, -1, true);
  const bool connected = check.connect && check.connect(address);
  progress.AddMessage(connected ? "Connect to database!" : "Can't connect to database!", -1, true);
  progress.EndMessage(connected, nullptr);
  return connected;
}
