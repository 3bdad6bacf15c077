// ServiceCall.h: one call of the database service whose network waits are cut into short
// slices, so the progress window keeps painting and taking input while a request is out, and
// its Cancel ends the call within a slice; and the cause of a failed call in the user's words.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

class GeneWsSOAPProxy;
class ProgressBase;
struct soap;

class ClServiceCall {
 public:
  // How long one wait lasts before the progress window gets its turn.
  static constexpr int kSliceMs = 20;

  // Takes over the proxy's socket reads and writes until destroyed; call after PrepareProxy,
  // which sets the context up afresh. The endpoint names the host in the reasons.
  ClServiceCall(GeneWsSOAPProxy& proxy, ProgressBase& progress, const std::string& endpoint);
  ~ClServiceCall();
  ClServiceCall(const ClServiceCall&) = delete;
  ClServiceCall& operator=(const ClServiceCall&) = delete;

  // The user pressed Cancel while the call waited: it ended there.
  bool Cancelled() const { return cancelled_; }
  // The service sent or took nothing for the receive (send) time-out, or did not finish within
  // the longer of the two: the call ended there.
  bool TimedOut() const { return timedOut_; }
  // "host:port" of the endpoint, without any user-info.
  const std::string& Host() const { return host_; }

  // Why a call that returned status failed, starting in lower case: "no answer from <host>
  // within 60 s", "cancelled while waiting for <host>", "cannot connect to <host>: <error>",
  // "HTTP 500 Internal Server Error from <host>: <fault text>", "the service's fault: <text>",
  // or the runtime's own text; the launch credential never appears in it. Empty for status 0.
  std::string FailureReason(int status) const;

 private:
  std::string Reason(int status) const;
  static size_t Receive(soap* context, char* buffer, size_t size);
  static int Send(soap* context, const char* bytes, size_t size);
  // Until the socket can be read (or written): false when cancelled or timed out first.
  bool WaitFor(short events, int stallSeconds);

  GeneWsSOAPProxy& proxy_;
  ProgressBase& progress_;
  std::string host_;
  size_t (*receive_)(soap*, char*, size_t) = nullptr;
  int (*send_)(soap*, const char*, size_t) = nullptr;
  void* user_ = nullptr;
  bool cancelled_ = false;
  bool timedOut_ = false;
  int timedOutAfter_ = 0;
  // The current message's start, for the time-out of a whole message.
  bool sending_ = true;
  std::chrono::steady_clock::time_point messageStart_;
};

// The host a service address names, as the reasons show it: "host:port" (or "host") without
// scheme, user-info and path.
std::string ServiceHostName(const std::string& endpoint);
// The text with its first letter upper-cased, for a reason that starts a sentence.
std::string Capitalised(std::string text);
