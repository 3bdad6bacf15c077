// ClConnectionProbe.h: whether the database service's host can be reached, asked before any
// call; the panel download and the submit dialog take one so tests can script the answer.
#pragma once

#include <string>

class ClConnectionProbe {
 public:
  virtual ~ClConnectionProbe() = default;
  // hostAddress as HostAddressOf gives it.
  virtual bool IsReachable(const std::string& hostAddress) = 0;
};

// The program's probe (a ClTcpProbe with the connect time-out of the service calls); tests
// install another one. Null restores the program's.
ClConnectionProbe& ConnectionProbe();
void SetConnectionProbe(ClConnectionProbe* probe);
