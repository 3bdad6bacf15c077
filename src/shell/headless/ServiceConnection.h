// ServiceConnection.h: the check "Upload Projects to Database" makes before it uploads: can the
// laboratory database's host be reached, and the progress lines that say so.
#pragma once

#include <functional>
#include <string>

class ProgressBase;

// How the check shows and probes an address; the running program gives the database client's
// host cutting and connection probe.
struct St_ConnectionCheck {
  // The address as the first line shows it: its host part without any user-info.
  std::function<std::string(const std::string& address)> shownAddress;
  // Whether the host of the address takes a connection.
  std::function<bool(const std::string& address)> connect;
};

// The check's progress lines: "Check connection to " + the shown address, then "Connect to
// database!...Completed." or "Can't connect to database!...Failed.". Returns whether it connected.
bool CheckServiceConnection(ProgressBase& progress, const std::string& address, const St_ConnectionCheck& check);
