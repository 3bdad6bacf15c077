// ClConnectionProbe.h: whether the database service's host can be reached, asked before any
// call; the panel download and the submit dialog take one so tests can script the answer.
#pragma once

#include <string>

class ProgressBase;

class ClConnectionProbe {
 public:
  virtual ~ClConnectionProbe() = default;
  // hostAddress as HostAddressOf gives it.
  virtual bool IsReachable(const std::string& hostAddress) = 0;
  // The same while a progress window stands: a probe that waits gives it its turn between
  // short waits, and false comes back as soon as its Cancel is pressed. By default the plain
  // check.
  virtual bool IsReachableUnlessCancelled(const std::string& hostAddress, ProgressBase& progress);
};

// The program's probe (a ClTcpProbe with the connect time-out of the service calls); tests
// install another one. Null restores the program's.
ClConnectionProbe& ConnectionProbe();
void SetConnectionProbe(ClConnectionProbe* probe);
