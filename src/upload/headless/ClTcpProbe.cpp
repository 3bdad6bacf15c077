// ClTcpProbe.cpp: a non-blocking connect per resolved address, bounded by poll.
#include "upload/headless/ClTcpProbe.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <memory>

#include "upload/headless/ServiceHost.h"
#include "upload/headless/ServiceProxy.h"

namespace {

bool ConnectsWithin(const addrinfo& address, int timeoutMs) {
  const int fd = ::socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, address.ai_protocol);
  if (fd < 0) return false;
  bool ok = ::connect(fd, address.ai_addr, address.ai_addrlen) == 0;
  if (!ok && errno == EINPROGRESS) {
    pollfd p{fd, POLLOUT, 0};
    int error = 0;
    socklen_t length = sizeof error;
    ok = ::poll(&p, 1, timeoutMs) == 1 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
  }
  ::close(fd);
  return ok;
}

}  // namespace

bool ClTcpProbe::IsReachable(const std::string& hostAddress) {
  St_ProbeTarget target;
  if (!ParseProbeTarget(hostAddress, target)) return false;
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (::getaddrinfo(target.host.c_str(), std::to_string(target.port).c_str(), &hints, &found) != 0) return false;
  std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> list(found, ::freeaddrinfo);
  // One time-out for the whole probe, shared by the host's addresses in turn.
  const int timeoutMs = timeoutMs_ >= 0 ? timeoutMs_ : GetServiceTimeouts().connectSeconds * 1000;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (const addrinfo* a = list.get(); a; a = a->ai_next) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    if (ConnectsWithin(*a, static_cast<int>(left.count()))) return true;
  }
  return false;
}

