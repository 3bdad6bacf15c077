// ServiceConnection.cpp: the database connection check of the project upload.
#include "shell/headless/ServiceConnection.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>

#include "core/ProgressBase.h"

namespace {

struct St_AddressParts {
  std::string scheme;     // "http", or empty
  std::string prefix;     // everything before the authority ("http://")
  std::string authority;  // host and port, user-info removed
  std::string rest;       // from the "/" after the authority on
};

St_AddressParts SplitAddress(const std::string& address) {
  St_AddressParts parts;
  size_t start = 0;
  const size_t slashes = address.find("//");
  if (slashes != std::string::npos) {
    start = slashes + 2;
    parts.prefix = address.substr(0, start);
    const size_t colon = address.find(':');
    if (colon != std::string::npos && colon < slashes) parts.scheme = address.substr(0, colon);
  }
  const size_t end = address.find('/', start);
  std::string authority = address.substr(start, end == std::string::npos ? std::string::npos : end - start);
  if (const size_t at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
  parts.authority = authority;
  if (end != std::string::npos) parts.rest = address.substr(end);
  return parts;
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool AllDigits(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// One connection attempt to one resolved address; true when it opened in time.
bool ConnectOnce(const addrinfo& info, int timeoutMs) {
  const int fd = ::socket(info.ai_family, info.ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, info.ai_protocol);
  if (fd < 0) return false;
  bool ok = false;
  if (::connect(fd, info.ai_addr, info.ai_addrlen) == 0) {
    ok = true;
  } else if (errno == EINPROGRESS) {
    pollfd waiting{fd, POLLOUT, 0};
    int ready;
    do {
      ready = ::poll(&waiting, 1, timeoutMs);
    } while (ready < 0 && errno == EINTR);
    if (ready == 1) {
      int error = 0;
      socklen_t length = sizeof error;
      ok = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
    }
  }
  ::close(fd);
  return ok;
}

}  // namespace

std::string ConnectionCheckAddress(const std::string& address) {
  const St_AddressParts parts = SplitAddress(address);
  if (parts.prefix.empty()) return parts.authority + parts.rest;
  return parts.prefix + parts.authority + (parts.rest.empty() ? std::string() : "/");
}

std::optional<St_ServiceEndpoint> ServiceEndpointOf(const std::string& address) {
  const St_AddressParts parts = SplitAddress(address);
  std::string host = parts.authority, port;
  if (!host.empty() && host.front() == '[') {
    const size_t close = host.find(']');
    if (close == std::string::npos) return std::nullopt;
    const std::string after = host.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') return std::nullopt;
      port = after.substr(1);
    }
    host = host.substr(1, close - 1);
  } else if (const size_t colon = host.rfind(':'); colon != std::string::npos) {
    port = host.substr(colon + 1);
    host.erase(colon);
  }
  if (host.empty()) return std::nullopt;
  if (port.empty()) port = Lower(parts.scheme) == "https" ? "443" : "80";
  if (!AllDigits(port)) return std::nullopt;
  return St_ServiceEndpoint{host, port};
}

bool CanConnectTo(const std::string& address, int timeoutMs) {
  const std::optional<St_ServiceEndpoint> endpoint = ServiceEndpointOf(address);
  if (!endpoint) return false;
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICSERV;
  addrinfo* found = nullptr;
  if (::getaddrinfo(endpoint->host.c_str(), endpoint->port.c_str(), &hints, &found) != 0) return false;
  // Every address of the name shares the one time-out.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  bool ok = false;
  for (const addrinfo* info = found; info && !ok; info = info->ai_next) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    ok = ConnectOnce(*info, static_cast<int>(left.count()));
  }
  ::freeaddrinfo(found);
  return ok;
}

bool CheckServiceConnection(ProgressBase& progress, const std::string& address,
                            const std::function<bool(const std::string&)>& connect) {
  progress.AddMessage("Check connection to " + ConnectionCheckAddress(address), -1, true);
  const bool connected = connect && connect(address);
  progress.AddMessage(connected ? "Connect to database!" : "Can't connect to database!", -1, true);
  progress.EndMessage(connected, nullptr);
  return connected;
}
