// ServiceConnection.h: the check "Upload Projects to Database" makes before it uploads: can the
// laboratory database's host be reached, and the progress lines that say so.
#pragma once

#include <functional>
#include <optional>
#include <string>

class ProgressBase;

// The address as the check shows it: cut after its host part (at the first "/" after "//", that
// "/" kept) and without any user-info ("user:password@"), which may carry a secret:
// "http://u:p@host:8080/x/y" gives "http://host:8080/".
std::string ConnectionCheckAddress(const std::string& address);

// Host and port of an address: the port written in it, else 443 for "https", else 80. None
// when the address names no host.
struct St_ServiceEndpoint {
  std::string host;  // without the brackets of an IPv6 literal
  std::string port;
};
std::optional<St_ServiceEndpoint> ServiceEndpointOf(const std::string& address);

// Whether a TCP connection to the address's host and port opens within timeoutMs (name lookup
// aside). False for an address without a host, an unknown name, a refusal or the time-out.
bool CanConnectTo(const std::string& address, int timeoutMs);
inline constexpr int kConnectionCheckTimeoutMs = 5000;

// The check's progress lines: "Check connection to " + the shown address, then "Connect to
// database!...Completed." or "Can't connect to database!...Failed.". connect is asked with the
// full address. Returns whether it connected.
bool CheckServiceConnection(ProgressBase& progress, const std::string& address,
                            const std::function<bool(const std::string&)>& connect);
