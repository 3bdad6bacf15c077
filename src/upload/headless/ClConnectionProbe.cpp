// ClConnectionProbe.cpp: the probe the program uses unless a test installs its own.
#include "upload/headless/ClConnectionProbe.h"

#include "upload/headless/ClTcpProbe.h"

namespace {
ClConnectionProbe* g_installed = nullptr;
}  // namespace

ClConnectionProbe& ConnectionProbe() {
  if (g_installed) return *g_installed;
  static ClTcpProbe program;
  return program;
}

void SetConnectionProbe(ClConnectionProbe* probe) { g_installed = probe; }

bool ClConnectionProbe::IsReachableUnlessCancelled(const std::string& hostAddress, ProgressBase&) {
  return IsReachable(hostAddress);
}
