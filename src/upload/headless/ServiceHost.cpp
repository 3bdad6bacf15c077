// ServiceHost.cpp: cutting and parsing the service address.
#include "upload/headless/ServiceHost.h"

#include <algorithm>
#include <cctype>

namespace {

// Where the authority part begins (after "scheme://"), or 0 without one.
size_t AuthorityStart(const std::string& address) {
  const size_t slashes = address.find("//");
  return slashes == std::string::npos ? 0 : slashes + 2;
}

}  // namespace

std::string HostAddressOf(const std::string& serviceUrl) {
  const size_t slashes = serviceUrl.find("//");
  if (slashes == std::string::npos) return serviceUrl;
  const size_t slash = serviceUrl.find('/', slashes + 2);
  return slash == std::string::npos ? serviceUrl : serviceUrl.substr(0, slash + 1);
}

std::string HostAddressForDisplay(const std::string& serviceUrl) {
  std::string host = HostAddressOf(serviceUrl);
  const size_t start = AuthorityStart(host);
  const size_t end = std::min(host.find('/', start), host.size());
  const size_t at = host.rfind('@', end == 0 ? 0 : end - 1);
  if (at != std::string::npos && at >= start && at < end) host.erase(start, at + 1 - start);
  return host;
}

bool ParseProbeTarget(const std::string& hostAddress, St_ProbeTarget& target) {
  target = {};
  const size_t start = AuthorityStart(hostAddress);
  std::string scheme = start >= 3 ? hostAddress.substr(0, hostAddress.find(':')) : "";
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
  std::string authority = hostAddress.substr(start, hostAddress.find_first_of("/?#", start) - start);
  const size_t at = authority.rfind('@');
  if (at != std::string::npos) authority.erase(0, at + 1);
  std::string port;
  if (!authority.empty() && authority.front() == '[') {
    const size_t close = authority.find(']');
    if (close == std::string::npos) return false;
    target.host = authority.substr(1, close - 1);
    if (close + 1 < authority.size()) {
      if (authority[close + 1] != ':') return false;
      port = authority.substr(close + 2);
    }
  } else {
    const size_t colon = authority.rfind(':');
    target.host = authority.substr(0, colon);
    if (colon != std::string::npos) port = authority.substr(colon + 1);
  }
  if (target.host.empty()) return false;
  if (port.empty()) {
    target.port = scheme == "https" ? 443 : 80;
    return true;
  }
  if (port.size() > 5 || !std::all_of(port.begin(), port.end(), [](unsigned char c) { return std::isdigit(c); }))
    return false;
  target.port = std::stoi(port);
  return target.port >= 1 && target.port <= 65535;
}
