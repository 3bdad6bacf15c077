// FullListener.h: a loopback listener that never accepts, its queue full: the kernel drops the
// SYN of every later connect, which then never completes while the listener lives (as with a
// service that has stopped taking connections).
#pragma once

#include <string>
#include <vector>

namespace testsupport {

class FullListener {
 public:
  // With oneFree, one place in the queue is left: the first connect (a reachability probe's)
  // completes, every later one hangs.
  explicit FullListener(bool oneFree = false);
  ~FullListener();
  FullListener(const FullListener&) = delete;
  FullListener& operator=(const FullListener&) = delete;

  // 0 when the queue could not be filled.
  int Port() const { return port_; }
  // "<scheme>://127.0.0.1:<port>/AlloDatasService/geneUpload".
  std::string Url(const std::string& scheme = "http") const;

 private:
  int listener_ = -1;
  int port_ = 0;
  std::vector<int> queued_;
};

}  // namespace testsupport
