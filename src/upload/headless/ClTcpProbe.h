// ClTcpProbe.h: reachability as a TCP connection to the host and port of the address, opened
// and closed again, within a time-out.
#pragma once

#include "upload/headless/ClConnectionProbe.h"

class ClTcpProbe : public ClConnectionProbe {
 public:
  // A negative time-out follows the connect time-out of the service calls (ServiceProxy.h).
  explicit ClTcpProbe(int timeoutMs = -1) : timeoutMs_(timeoutMs) {}
  // False for an address that names no host, a name that does not resolve, and when no
  // address of the host accepts within the time-out. Sends nothing.
  bool IsReachable(const std::string& hostAddress) override;
  // The connect's wait cut into slices for the progress window; false once Cancel is pressed.
  bool IsReachableUnlessCancelled(const std::string& hostAddress, ProgressBase& progress) override;

 private:
  int timeoutMs_;
};
