// ServiceHost.h: the host part of the service address, as the connection check probes it and
// as the progress window names it.
#pragma once

#include <string>

// Up to and including the first "/" after the first "//" ("http://h:8080/A/geneUpload" gives
// "http://h:8080/"); the whole address when it has no "//" or no "/" after it.
std::string HostAddressOf(const std::string& serviceUrl);

// The same without a "user:password@" part, for showing ("Check connection to ...").
std::string HostAddressForDisplay(const std::string& serviceUrl);

// Host and TCP port a host address names: the scheme and any user-info are dropped, an IPv6
// literal keeps its brackets off, the port comes from the address or else from the scheme
// (443 for https, 80 otherwise). False for an empty host or a port outside 1..65535.
struct St_ProbeTarget {
  std::string host;
  int port = 0;
};
bool ParseProbeTarget(const std::string& hostAddress, St_ProbeTarget& target);
