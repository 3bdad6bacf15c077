// ServiceCall.cpp: the proxy's socket waits in slices, the progress window between them.
#include "upload/headless/ServiceCall.h"

#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "core/ProgressBase.h"
#include "soapGeneWsSOAPProxy.h"
#include "upload/headless/ServiceHost.h"
#include "upload/headless/ServiceProxy.h"

namespace {

ClServiceCall& CallOf(soap* context) { return *static_cast<ClServiceCall*>(context->user); }

std::string Trimmed(std::string text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
  size_t start = 0;
  while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start]))) ++start;
  return text.substr(start);
}

// A page's words without its markup, blanks run together, at most 200 characters.
std::string PageWords(const std::string& page) {
  std::string words;
  bool inTag = false;
  for (const char c : page) {
    if (c == '<') inTag = true;
    if (!inTag) {
      const bool blank = std::isspace(static_cast<unsigned char>(c)) != 0;
      if (!blank)
        words += c;
      else if (!words.empty() && words.back() != ' ')
        words += ' ';
    } else if (!words.empty() && words.back() != ' ') {
      words += ' ';
    }
    if (c == '>') inTag = false;
  }
  words = Trimmed(words);
  return words.size() > 200 ? words.substr(0, 200) + "..." : words;
}

// The fault text the runtime or the service left. For an HTTP error the runtime's own string
// only says so: the words of the page the server sent say why.
std::string FaultText(GeneWsSOAPProxy& proxy, bool httpError) {
  const char* fault = proxy.soap_fault_string();
  std::string text = fault ? Trimmed(fault) : std::string();
  const char* detail = proxy.soap_fault_detail();
  const std::string more = detail ? Trimmed(detail) : std::string();
  if (httpError && text == "HTTP Error") return PageWords(more);
  if (!more.empty() && more != text) text += text.empty() ? more : " (" + more + ")";
  return text;
}

}  // namespace

std::string ServiceHostName(const std::string& endpoint) {
  St_ProbeTarget target;
  const std::string host = HostAddressForDisplay(endpoint);
  if (!ParseProbeTarget(host, target)) return host;
  const bool literal = target.host.find(':') != std::string::npos;
  std::string name = literal ? "[" + target.host + "]" : target.host;
  // The port shows as the address gives it: only when it is there.
  const size_t start = host.find("//");
  const std::string authority = host.substr(start == std::string::npos ? 0 : start + 2);
  const size_t close = authority.rfind(']');
  const size_t colon = authority.find(':', close == std::string::npos ? 0 : close);
  if (colon != std::string::npos) name += ':' + std::to_string(target.port);
  return name;
}

std::string Capitalised(std::string text) {
  if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  return text;
}

ClServiceCall::ClServiceCall(GeneWsSOAPProxy& proxy, ProgressBase& progress, const std::string& endpoint)
    : proxy_(proxy), progress_(progress), host_(ServiceHostName(endpoint)) {
  receive_ = proxy_.frecv;
  send_ = proxy_.fsend;
  user_ = proxy_.user;
  proxy_.user = this;
  proxy_.frecv = &ClServiceCall::Receive;
  proxy_.fsend = &ClServiceCall::Send;
  messageStart_ = std::chrono::steady_clock::now();
}

ClServiceCall::~ClServiceCall() {
  proxy_.frecv = receive_;
  proxy_.fsend = send_;
  proxy_.user = user_;
}

bool ClServiceCall::WaitFor(short events, int stallSeconds) {
  using Clock = std::chrono::steady_clock;
  const bool sending = events == POLLOUT;
  const Clock::time_point now = Clock::now();
  if (sending != sending_) {
    sending_ = sending;
    messageStart_ = now;
  }
  // A stall ends the call after its own time-out; a peer that trickles, after the longer one.
  const int wholeSeconds = std::max(proxy_.send_timeout, proxy_.recv_timeout);
  const Clock::time_point stallEnd = now + std::chrono::seconds(std::max(stallSeconds, 0));
  const Clock::time_point messageEnd = messageStart_ + std::chrono::seconds(std::max(wholeSeconds, 0));
  for (;;) {
    if (progress_.GetStatus() < 0) {
      cancelled_ = true;
      return false;
    }
    pollfd p{proxy_.socket, events, 0};
    const int ready = ::poll(&p, 1, kSliceMs);
    // Ready, or an error the runtime's own read or write then reports.
    if (ready > 0 || (ready < 0 && errno != EINTR)) return true;
    progress_.Idle();
    const Clock::time_point at = Clock::now();
    const bool stalled = stallSeconds > 0 && at >= stallEnd;
    if (stalled || (wholeSeconds > 0 && at >= messageEnd)) {
      timedOut_ = true;
      timedOutAfter_ = stalled ? stallSeconds : wholeSeconds;
      return false;
    }
  }
}

size_t ClServiceCall::Receive(soap* context, char* buffer, size_t size) {
  ClServiceCall& call = CallOf(context);
  if (soap_valid_socket(context->socket)) {
    // Bytes the TLS layer already holds are read at once: the socket may stay quiet.
    const bool pending = context->ssl && SSL_pending(context->ssl) > 0;
    if (!pending && !call.WaitFor(POLLIN, context->recv_timeout)) {
      context->errnum = 0;
      return 0;
    }
  }
  return call.receive_(context, buffer, size);
}

int ClServiceCall::Send(soap* context, const char* bytes, size_t size) {
  ClServiceCall& call = CallOf(context);
  if (!soap_valid_socket(context->socket)) return call.send_(context, bytes, size);
  if (context->ssl) {
    if (!call.WaitFor(POLLOUT, context->send_timeout)) return SOAP_EOF;
    return call.send_(context, bytes, size);
  }
  // A peer that reads nothing fills the socket's buffer: the rest goes out as room appears.
  while (size > 0) {
    if (!call.WaitFor(POLLOUT, context->send_timeout)) return SOAP_EOF;
    const ssize_t sent = ::send(context->socket, bytes, size, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent < 0) {
      if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
      context->errnum = errno;
      return SOAP_EOF;
    }
    bytes += sent;
    size -= static_cast<size_t>(sent);
  }
  return SOAP_OK;
}

std::string ClServiceCall::FailureReason(int status) const {
  // A service may quote the request's auditor back in its fault: the credential never shows.
  return WithoutCredential(Reason(status));
}

std::string ClServiceCall::Reason(int status) const {
  if (status == SOAP_OK) return {};
  if (cancelled_) return "cancelled while waiting for " + host_;
  if (timedOut_) return "no answer from " + host_ + " within " + std::to_string(timedOutAfter_) + " s";
  const std::string fault = FaultText(proxy_, status >= 100 && status < 600);
  const std::string because = fault.empty() ? std::string() : ": " + fault;
  const int http = proxy_.status;
  if (status >= 200 && status < 300)
    return "the answer of " + host_ + " holds no SOAP message (HTTP " + std::to_string(status) + ")";
  if ((status >= 100 && status < 600) || (soap_soap_error_check(status) && http >= 300 && http < 600)) {
    const int code = status >= 100 && status < 600 ? status : http;
    return "HTTP " + std::to_string(code) + " from " + host_ + because;
  }
  if (soap_soap_error_check(status)) return "the service's fault" + because;
  if (status == SOAP_TCP_ERROR) {
    if (proxy_.errnum) return "cannot connect to " + host_ + ": " + std::strerror(proxy_.errnum);
    return "cannot connect to " + host_ + because;
  }
  if (status == SOAP_EOF) {
    if (proxy_.errnum) return "the connection to " + host_ + " broke: " + std::strerror(proxy_.errnum);
    return host_ + " closed the connection before its answer was complete";
  }
  if (status == SOAP_SSL_ERROR) return "no secure connection to " + host_ + because;
  if (soap_xml_error_check(status)) return "the answer of " + host_ + " cannot be read" + because;
  return "error " + std::to_string(status) + because;
}
