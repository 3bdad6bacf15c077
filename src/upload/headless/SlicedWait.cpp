// SlicedWait.cpp: poll in slices between the progress window's turns; non-blocking connects.
#include "upload/headless/SlicedWait.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "core/ProgressBase.h"

En_WaitEnd WaitInSlices(int fd, short events, WaitClock::time_point deadline, ProgressBase& progress) {
  for (;;) {
    if (progress.GetStatus() < 0) return En_WaitEnd::Cancelled;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - WaitClock::now()).count();
    if (left <= 0) return En_WaitEnd::TimedOut;
    pollfd p{fd, events, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(std::min<long long>(left, kWaitSliceMs)));
    if (ready > 0 || (ready < 0 && errno != EINTR)) return En_WaitEnd::Ready;
    progress.Idle();
  }
}

WaitClock::time_point DeadlineAfter(int seconds) {
  return seconds > 0 ? WaitClock::now() + std::chrono::seconds(seconds) : WaitClock::time_point::max();
}

St_Connection ConnectInSlices(const std::string& host, int port, WaitClock::time_point deadline,
                              ProgressBase& progress) {
  St_Connection result;
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return result;
  std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> list(found, ::freeaddrinfo);
  result.resolved = true;
  for (const addrinfo* a = list.get(); a; a = a->ai_next) {
    const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) {
      result.error = errno;
      continue;
    }
    int error = ::connect(fd, a->ai_addr, a->ai_addrlen) == 0 ? 0 : errno;
    if (error == EINPROGRESS) {
      result.end = WaitInSlices(fd, POLLOUT, deadline, progress);
      socklen_t length = sizeof error;
      if (result.end != En_WaitEnd::Ready) {
        ::close(fd);
        return result;
      }
      if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
    }
    if (error == 0) {
      result.fd = fd;
      return result;
    }
    result.error = error;
    ::close(fd);
  }
  return result;
}
