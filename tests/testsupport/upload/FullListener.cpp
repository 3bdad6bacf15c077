// FullListener.cpp: connects to itself until the kernel stops completing connects.
#include "testsupport/upload/FullListener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

namespace {

// A connect to address that completes within 200 ms (loopback answers in microseconds), or -1.
int ConnectedTo(const sockaddr_in& address) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    pollfd p{fd, POLLOUT, 0};
    int error = 1;
    socklen_t length = sizeof error;
    if (::poll(&p, 1, 200) != 1 || ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) {
      ::close(fd);
      return -1;
    }
  }
  return fd;
}

}  // namespace

FullListener::FullListener(bool oneFree) {
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The smallest queue the kernel gives: filled by a connection or two.
  if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener_, 0) != 0)
    return;
  socklen_t length = sizeof address;
  ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
  // Bounded: a kernel that queued this many would not be filled this way.
  for (int i = 0; i < 16; ++i) {
    const int fd = ConnectedTo(address);
    if (fd < 0) break;
    queued_.push_back(fd);
  }
  if (queued_.empty() || queued_.size() == 16) return;
  if (oneFree) {
    const int taken = ::accept(listener_, nullptr, nullptr);
    if (taken < 0) return;
    ::close(taken);
  }
  port_ = ntohs(address.sin_port);
}

FullListener::~FullListener() {
  for (const int fd : queued_) ::close(fd);
  if (listener_ >= 0) ::close(listener_);
}

std::string FullListener::Url(const std::string& scheme) const {
  return scheme + "://127.0.0.1:" + std::to_string(port_) + "/AlloDatasService/geneUpload";
}

}  // namespace testsupport
