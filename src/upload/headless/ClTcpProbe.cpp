// ClTcpProbe.cpp: a non-blocking connect per resolved address, bounded by one time-out.
#include "upload/headless/ClTcpProbe.h"

#include <unistd.h>

#include "core/ProgressBase.h"
#include "upload/headless/ServiceHost.h"
#include "upload/headless/ServiceProxy.h"
#include "upload/headless/SlicedWait.h"

bool ClTcpProbe::IsReachable(const std::string& hostAddress) {
  NullProgress none;
  return IsReachableUnlessCancelled(hostAddress, none);
}

bool ClTcpProbe::IsReachableUnlessCancelled(const std::string& hostAddress, ProgressBase& progress) {
  St_ProbeTarget target;
  if (!ParseProbeTarget(hostAddress, target)) return false;
  // One time-out for the whole probe, shared by the host's addresses in turn.
  const int timeoutMs = timeoutMs_ >= 0 ? timeoutMs_ : GetServiceTimeouts().connectSeconds * 1000;
  const St_Connection connection =
      ConnectInSlices(target.host, target.port, WaitClock::now() + std::chrono::milliseconds(timeoutMs), progress);
  if (connection.fd < 0) return false;
  ::close(connection.fd);
  return true;
}
