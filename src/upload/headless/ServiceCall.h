// ServiceCall.h: one call of the database service whose network waits are cut into short
// slices, so the progress window keeps painting and taking input while the call connects, shakes
// hands or has a request out, and its Cancel ends the call within a slice; the answer it reads
// is bounded, counted inflated when it comes compressed; a NUL character in its text reaches
// the program as character 1 (which name checks refuse) rather than cutting the text short; and
// the cause of a failed call in the user's words.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "stdsoap2.h"
#include "upload/headless/SlicedWait.h"

class GeneWsSOAPProxy;
class ProgressBase;

// The runtime ends a text at a NUL, so a name sent as "a&#0;b" arrived as "a" without a trace.
// Mark turns a zero byte, or the last zero of a reference to character 0 ("&#0;", "&#x00;"),
// into character 1, which every name check refuses; a message goes through it buffer by buffer
// as the runtime takes them, before they are parsed. A reference whose zeros all came in an
// earlier buffer cannot be marked any more: Unmarked() then tells the caller to refuse it.
class ClNulMarker {
 public:
  void Mark(char* bytes, size_t size);
  bool Unmarked() const { return unmarked_; }
  // A new message starts.
  void Restart() { state_ = En_State::None; }

 private:
  // How far the last bytes went into a character reference that may stand for 0.
  enum class En_State { None, Ampersand, Hash, Hex, Zeros };
  En_State state_ = En_State::None;
  char* lastZero_ = nullptr;
  bool unmarked_ = false;
};

class ClServiceCall {
 public:
  // The largest answer a call reads, counted after inflating a compressed one: the panel download past its caps, that is the 32 MiB of
  // panels a download may keep and one more of the 8 MiB a panel may have (refused by name for
  // passing the total), as Base64 (4/3 as long), and 8 MiB for the envelope, each panel's other
  // members (some 200 bytes) and Base64 line breaks (2.6 % at 76 columns). The other answers
  // are far smaller.
  static constexpr uint64_t kMaxAnswerBytes = (uint64_t(40) << 20) * 4 / 3 + 4 + (uint64_t(8) << 20);

  // Takes over the proxy's connect, close, socket reads and writes until destroyed; call after
  // PrepareProxy, which sets the context up afresh. The endpoint names the host in the reasons.
  // Connecting (the TLS handshake of an https endpoint included) gives up after the context's
  // connect time-out.
  ClServiceCall(GeneWsSOAPProxy& proxy, ProgressBase& progress, const std::string& endpoint);
  // Closes a connection the call left open, without waiting for the peer, and wipes the
  // context's send and receive buffers and fault texts: they may hold the launch credential.
  ~ClServiceCall();
  ClServiceCall(const ClServiceCall&) = delete;
  ClServiceCall& operator=(const ClServiceCall&) = delete;

  // The user pressed Cancel while the call waited: it ended there.
  bool Cancelled() const { return cancelled_; }
  // The service sent or took nothing for the receive (send) time-out, or did not finish within
  // the longer of the two: the call ended there. A connect that timed out is not counted.
  bool TimedOut() const { return timedOut_; }
  // "host:port" of the endpoint, without any user-info.
  const std::string& Host() const { return host_; }

  // Why a call that returned status failed, starting in lower case: "no answer from <host>
  // within 60 s", "cancelled while waiting for <host>", "cannot connect to <host>: <error>",
  // "cannot connect to <host> within 10 s", "no secure connection to <host>: <why>", "answer
  // larger than <n> bytes from <host>" (with " (compressed, counted inflated)" when the
  // answer came compressed and inflated past the cap), "the answer of <host> holds a NUL
  // character (&#0;) in its text", "HTTP 500 Internal Server Error from <host>: <fault text>",
  // "the service's fault: <text>", or the runtime's own text; the launch credential never
  // appears in it. Empty for status 0.
  std::string FailureReason(int status) const;

 private:
  enum class En_Phase { Connect, Handshake, Transfer };

  std::string Reason(int status) const;
  static SOAP_SOCKET Open(soap* context, const char* endpoint, const char* host, int port);
  static int Close(soap* context);
  static size_t Receive(soap* context, char* buffer, size_t size);
  // Sees each buffer of the answer as the runtime takes it, inflated when it came compressed.
  static int Received(soap* context, const char* bytes, size_t size);
  // The runtime's parse of an HTTP header, and then the start of the body in its buffer.
  static int ParsedHeader(soap* context);
  static int Send(soap* context, const char* bytes, size_t size);
  SOAP_SOCKET Connect(const char* endpoint, const char* host, int port);
  bool Handshake(int fd, const char* host, WaitClock::time_point deadline);
  size_t Read(char* buffer, size_t size);
  // Marks the start of a request (sending) or an answer, for the time-out of a whole message.
  void Turn(bool sending);
  // The progress window's turn when a slice has passed since its last one, also while bytes
  // flow; false when Cancel was pressed or the whole message's time is up.
  bool Breathe();
  // Until the socket can be read (or written): false when cancelled or timed out first.
  bool WaitFor(short events, int stallSeconds);
  bool Ended(En_WaitEnd end, int seconds);

  GeneWsSOAPProxy& proxy_;
  ProgressBase& progress_;
  std::string host_;
  SOAP_SOCKET (*open_)(soap*, const char*, const char*, int) = nullptr;
  int (*close_)(soap*) = nullptr;
  size_t (*receive_)(soap*, char*, size_t) = nullptr;
  int (*send_)(soap*, const char*, size_t) = nullptr;
  int (*prepareReceive_)(soap*, const char*, size_t) = nullptr;
  int (*parseHeader_)(soap*) = nullptr;
  void* user_ = nullptr;
  bool cancelled_ = false;
  bool timedOut_ = false;
  bool tooLarge_ = false;
  int timedOutAfter_ = 0;
  En_Phase phase_ = En_Phase::Connect;
  // Connecting that ran out of time, and in which phase.
  bool openTimedOut_ = false;
  uint64_t received_ = 0;
  // The answer's bytes once inflated, when it came compressed.
  uint64_t inflated_ = 0;
  bool compressed_ = false;
  ClNulMarker nuls_;
  // The answer's HTTP header has been parsed: its bytes from here on are the body's.
  bool headerParsed_ = false;
  bool sending_ = true;
  WaitClock::time_point messageEnd_;
  WaitClock::time_point lastTurn_;
};

// The host a service address names, as the reasons show it: "host:port" (or "host") without
// scheme, user-info and path.
std::string ServiceHostName(const std::string& endpoint);
// The text with its first letter upper-cased, for a reason that starts a sentence.
std::string Capitalised(std::string text);
