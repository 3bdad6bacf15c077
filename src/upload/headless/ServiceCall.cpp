// ServiceCall.cpp: the proxy's connect, handshake and socket waits in slices, the progress
// window between them.
#include "upload/headless/ServiceCall.h"

#include <arpa/inet.h>
#include <link.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>

#include "core/ProgressBase.h"
#include "core/SecretMask.h"
#include "soapGeneWsSOAPProxy.h"
#include "upload/headless/ServiceHost.h"
#include "upload/headless/ServiceProxy.h"

namespace {

ClServiceCall& CallOf(soap* context) { return *static_cast<ClServiceCall*>(context->user); }

// Whether p lies in the image of a loaded module (the program or a library), where constants are.
bool InModuleImage(const void* p) {
  struct Probe {
    uintptr_t at;
    bool found;
  } probe{reinterpret_cast<uintptr_t>(p), false};
  ::dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        Probe& probe = *static_cast<Probe*>(data);
        for (int i = 0; i < info->dlpi_phnum; ++i) {
          const ElfW(Phdr)& segment = info->dlpi_phdr[i];
          const uintptr_t start = info->dlpi_addr + segment.p_vaddr;
          if (segment.p_type == PT_LOAD && probe.at >= start && probe.at - start < segment.p_memsz) {
            probe.found = true;
            return 1;
          }
        }
        return 0;
      },
      &probe);
  return probe.found;
}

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

void ClNulMarker::Mark(char* bytes, size_t size) {
  for (size_t i = 0; i < size; ++i) {
    const char c = bytes[i];
    if (c == '\0') {
      bytes[i] = '\x01';
      state_ = En_State::None;
      continue;
    }
    switch (state_) {
      case En_State::None: break;
      case En_State::Ampersand:
        if (c == '#') {
          state_ = En_State::Hash;
          continue;
        }
        break;
      case En_State::Hash:
        if (c == 'x' || c == 'X') {
          state_ = En_State::Hex;
          continue;
        }
        [[fallthrough]];
      case En_State::Hex:
        if (c == '0') {
          state_ = En_State::Zeros;
          lastZero_ = &bytes[i];
          continue;
        }
        break;
      case En_State::Zeros:
        if (c == '0') {
          lastZero_ = &bytes[i];
          continue;
        }
        if (c == ';') {
          if (lastZero_) *lastZero_ = '1';
          else unmarked_ = true;
        }
        break;
    }
    state_ = c == '&' ? En_State::Ampersand : En_State::None;
  }
  // The buffer is parsed once handed back: a zero in it can no longer be changed.
  lastZero_ = nullptr;
}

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
  open_ = proxy_.fopen;
  close_ = proxy_.fclose;
  receive_ = proxy_.frecv;
  send_ = proxy_.fsend;
  prepareReceive_ = proxy_.fpreparerecv;
  parseHeader_ = proxy_.fparse;
  user_ = proxy_.user;
  proxy_.user = this;
  proxy_.fopen = &ClServiceCall::Open;
  proxy_.fclose = &ClServiceCall::Close;
  proxy_.frecv = &ClServiceCall::Receive;
  proxy_.fsend = &ClServiceCall::Send;
  proxy_.fpreparerecv = &ClServiceCall::Received;
  proxy_.fparse = &ClServiceCall::ParsedHeader;
  lastTurn_ = WaitClock::now();
  messageEnd_ = DeadlineAfter(std::max(proxy_.send_timeout, proxy_.recv_timeout));
}

ClServiceCall::~ClServiceCall() {
  if (soap_valid_socket(proxy_.socket) || proxy_.ssl) Close(&proxy_);
  // The request (its auditor) and a fault quoting it passed through these.
  WipeBytes(proxy_.buf, sizeof proxy_.buf);
  WipeBytes(proxy_.msgbuf, sizeof proxy_.msgbuf);
  WipeBytes(proxy_.tmpbuf, sizeof proxy_.tmpbuf);
  WipeBytes(proxy_.labbuf, proxy_.labbuf ? proxy_.lablen : 0);
  if (SOAP_ENV__Fault* fault = proxy_.fault) {
    // A fault read from the answer lies in the context's memory; the runtime's own are constants.
    auto wipe = [](char* text) {
      if (text && !InModuleImage(text)) WipeBytes(text, std::strlen(text));
    };
    wipe(fault->faultstring);
    if (fault->detail) wipe(fault->detail->__any);
    if (fault->SOAP_ENV__Reason) wipe(fault->SOAP_ENV__Reason->SOAP_ENV__Text);
    if (fault->SOAP_ENV__Detail) wipe(fault->SOAP_ENV__Detail->__any);
  }
  proxy_.fopen = open_;
  proxy_.fclose = close_;
  proxy_.frecv = receive_;
  proxy_.fsend = send_;
  proxy_.fpreparerecv = prepareReceive_;
  proxy_.fparse = parseHeader_;
  proxy_.user = user_;
}

SOAP_SOCKET ClServiceCall::Open(soap* context, const char* endpoint, const char* host, int port) {
  return CallOf(context).Connect(endpoint, host, port);
}

SOAP_SOCKET ClServiceCall::Connect(const char* endpoint, const char* host, int port) {
  soap* context = &proxy_;
  context->errnum = 0;
  phase_ = En_Phase::Connect;
  const int seconds = context->connect_timeout;
  const WaitClock::time_point deadline = DeadlineAfter(seconds);
  const St_Connection connection = ConnectInSlices(host, port, deadline, progress_);
  if (connection.fd < 0) {
    context->errnum = connection.error;
    Ended(connection.end, seconds);
    soap_set_receiver_error(context, connection.resolved ? "connect failed" : "the host's name does not resolve",
                            nullptr, SOAP_TCP_ERROR);
    return SOAP_INVALID_SOCKET;
  }
  const int on = 1;
  // The header and the envelope go out in separate writes; neither waits for the other's ACK.
  ::setsockopt(connection.fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  if (std::strncmp(endpoint, "https:", 6) == 0 && !Handshake(connection.fd, host, deadline)) {
    ::close(connection.fd);
    return SOAP_INVALID_SOCKET;
  }
  phase_ = En_Phase::Transfer;
  sending_ = true;
  messageEnd_ = DeadlineAfter(std::max(context->send_timeout, context->recv_timeout));
  return connection.fd;
}

bool ClServiceCall::Handshake(int fd, const char* host, WaitClock::time_point deadline) {
  soap* context = &proxy_;
  phase_ = En_Phase::Handshake;
  if (!context->ctx && context->fsslauth && (context->error = context->fsslauth(context)) != SOAP_OK) return false;
  SSL* ssl = context->ctx ? SSL_new(context->ctx) : nullptr;
  auto fail = [&](const std::string& why) {
    if (ssl) SSL_free(ssl);
    ERR_clear_error();
    // The context keeps the pointer: the text goes into its own memory.
    soap_set_sender_error(context, soap_strdup(context, why.c_str()), nullptr, SOAP_SSL_ERROR);
    return false;
  };
  if (!ssl || SSL_set_fd(ssl, fd) != 1) return fail("no TLS session");
  // The certificate must name the host as the address gives it: a name, or an address literal.
  unsigned char literal[sizeof(in6_addr)];
  const bool address = ::inet_pton(AF_INET, host, literal) == 1 || ::inet_pton(AF_INET6, host, literal) == 1;
  X509_VERIFY_PARAM* check = SSL_get0_param(ssl);
  X509_VERIFY_PARAM_set_hostflags(check, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
  const bool named = address ? X509_VERIFY_PARAM_set1_ip_asc(check, host) == 1
                             : SSL_set_tlsext_host_name(ssl, host) == 1 && SSL_set1_host(ssl, host) == 1;
  if (!named) return fail("the host name cannot be checked");
  const int seconds = context->connect_timeout;
  for (;;) {
    ERR_clear_error();
    const int r = SSL_connect(ssl);
    if (r == 1) break;
    const int err = SSL_get_error(ssl, r);
    if (err != SSL_ERROR_WANT_READ && err != SSL_ERROR_WANT_WRITE) {
      const long verified = SSL_get_verify_result(ssl);
      if (verified != X509_V_OK)
        return fail(std::string("the certificate is refused: ") + X509_verify_cert_error_string(verified));
      const unsigned long code = ERR_peek_last_error();
      const char* why = code ? ERR_reason_error_string(code) : nullptr;
      if (why) return fail(std::string("the handshake failed: ") + why);
      return fail(r == 0 || err == SSL_ERROR_ZERO_RETURN || err == SSL_ERROR_SYSCALL
                      ? "the host closed the connection during the handshake"
                      : "the handshake failed");
    }
    const En_WaitEnd end = WaitInSlices(fd, err == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT, deadline, progress_);
    if (end != En_WaitEnd::Ready) {
      Ended(end, seconds);
      return fail(end == En_WaitEnd::Cancelled ? "cancelled" : "no handshake in time");
    }
  }
  X509* peer = SSL_get1_peer_certificate(ssl);
  const bool trusted = peer && SSL_get_verify_result(ssl) == X509_V_OK;
  X509_free(peer);
  if (!trusted) return fail("the host showed no trusted certificate");
  context->ssl = ssl;
  context->bio = SSL_get_rbio(ssl);
  return true;
}

int ClServiceCall::Close(soap* context) {
  if (SSL* ssl = context->ssl) {
    // The close_notify goes out when the socket takes it; the peer's own is not waited for.
    ERR_clear_error();
    SSL_shutdown(ssl);
    SSL_free(ssl);
    ERR_clear_error();
    context->ssl = nullptr;
    context->bio = nullptr;
  }
  if (soap_valid_socket(context->socket)) {
    ::close(context->socket);
    context->socket = SOAP_INVALID_SOCKET;
  }
  return SOAP_OK;
}

bool ClServiceCall::Ended(En_WaitEnd end, int seconds) {
  if (end == En_WaitEnd::Cancelled) cancelled_ = true;
  if (end == En_WaitEnd::TimedOut) {
    if (phase_ == En_Phase::Transfer) {
      timedOut_ = true;
    } else {
      openTimedOut_ = true;
    }
    timedOutAfter_ = seconds;
  }
  return end == En_WaitEnd::Ready;
}

void ClServiceCall::Turn(bool sending) {
  if (sending == sending_) return;
  sending_ = sending;
  messageEnd_ = DeadlineAfter(std::max(proxy_.send_timeout, proxy_.recv_timeout));
  if (!sending) {
    received_ = inflated_ = 0;
    nuls_.Restart();
    headerParsed_ = false;
  }
}

bool ClServiceCall::Breathe() {
  const WaitClock::time_point now = WaitClock::now();
  if (now - lastTurn_ >= std::chrono::milliseconds(kWaitSliceMs)) {
    progress_.Idle();
    lastTurn_ = WaitClock::now();
  }
  if (progress_.GetStatus() < 0) return Ended(En_WaitEnd::Cancelled, 0);
  // A peer that trickles never lets a wait run out: the whole message's time bounds it.
  if (now >= messageEnd_) return Ended(En_WaitEnd::TimedOut, std::max(proxy_.send_timeout, proxy_.recv_timeout));
  return true;
}

bool ClServiceCall::WaitFor(short events, int stallSeconds) {
  // A stall ends the call after its own time-out; a peer that trickles, after the longer one.
  const WaitClock::time_point stallEnd = DeadlineAfter(stallSeconds);
  const En_WaitEnd end = WaitInSlices(proxy_.socket, events, std::min(stallEnd, messageEnd_), progress_);
  return Ended(end, stallEnd <= messageEnd_ ? stallSeconds : std::max(proxy_.send_timeout, proxy_.recv_timeout));
}

size_t ClServiceCall::Receive(soap* context, char* buffer, size_t size) {
  ClServiceCall& call = CallOf(context);
  call.Turn(false);
  if (!soap_valid_socket(context->socket)) return call.receive_(context, buffer, size);
  if (call.tooLarge_) return 0;
  const size_t got = call.Read(buffer, size);
  call.received_ += got;
  if (call.received_ > kMaxAnswerBytes) {
    // Held whole, an endless answer would take all memory: it ends here, as a failure.
    call.tooLarge_ = true;
    context->errnum = 0;
    return 0;
  }
  return got;
}

int ClServiceCall::ParsedHeader(soap* context) {
  ClServiceCall& call = CallOf(context);
  const int status = call.parseHeader_ ? call.parseHeader_(context) : SOAP_OK;
  call.headerParsed_ = true;
  // The buffer's rest is the body's start. A compressed body (by its header, or by the gzip
  // magic the runtime also takes for one) is marked once inflated; a plain one here.
  const size_t start = context->bufidx, end = context->buflen;
  const bool gzipMagic = start < end && static_cast<unsigned char>(context->buf[start]) == 0x1F;
  if (status == SOAP_OK && context->zlib_in == SOAP_ZLIB_NONE && !gzipMagic && start < end)
    call.nuls_.Mark(context->buf + start, end - start);
  return status;
}

int ClServiceCall::Received(soap* context, const char* bytes, size_t size) {
  ClServiceCall& call = CallOf(context);
  // The bytes are the runtime's own receive buffer, handed over before it parses them; those
  // before the header is parsed may hold the start of a compressed body, which is not text.
  if (call.headerParsed_ || context->zlib_in != SOAP_ZLIB_NONE) call.nuls_.Mark(const_cast<char*>(bytes), size);
  if (call.nuls_.Unmarked()) {
    context->errnum = 0;
    return SOAP_EOF;
  }
  // A compressed answer is inflated by the runtime a buffer at a time between the socket reads:
  // 2 MB from the wire can become 2 GB. Its inflated bytes count against the same cap, whatever
  // the request offered (the runtime offers compression on its own).
  if (context->zlib_in != SOAP_ZLIB_NONE) {
    call.inflated_ += size;
    if (call.inflated_ > kMaxAnswerBytes) {
      call.tooLarge_ = true;
      call.compressed_ = true;
      context->errnum = 0;
      return SOAP_EOF;
    }
  }
  return call.prepareReceive_ ? call.prepareReceive_(context, bytes, size) : SOAP_OK;
}

size_t ClServiceCall::Read(char* buffer, size_t size) {
  soap* context = &proxy_;
  const int most = static_cast<int>(std::min<size_t>(size, INT_MAX));
  for (;;) {
    if (!Breathe()) {
      context->errnum = 0;
      return 0;
    }
    short events = POLLIN;
    if (SSL* ssl = context->ssl) {
      ERR_clear_error();
      const int r = SSL_read(ssl, buffer, most);
      if (r > 0) return static_cast<size_t>(r);
      const int err = SSL_get_error(ssl, r);
      if (err == SSL_ERROR_WANT_WRITE) {
        events = POLLOUT;
      } else if (err != SSL_ERROR_WANT_READ) {
        context->errnum = err == SSL_ERROR_SYSCALL ? errno : 0;
        return 0;
      }
    } else {
      const ssize_t r = ::recv(context->socket, buffer, static_cast<size_t>(most), 0);
      if (r >= 0) {
        context->errnum = 0;
        return static_cast<size_t>(r);
      }
      if (errno == EINTR) continue;
      if (errno != EAGAIN && errno != EWOULDBLOCK) {
        context->errnum = errno;
        return 0;
      }
    }
    if (!WaitFor(events, context->recv_timeout)) {
      context->errnum = 0;
      return 0;
    }
  }
}

int ClServiceCall::Send(soap* context, const char* bytes, size_t size) {
  ClServiceCall& call = CallOf(context);
  call.Turn(true);
  if (!soap_valid_socket(context->socket)) return call.send_(context, bytes, size);
  // A peer that reads nothing fills the socket's buffer: the rest goes out as room appears.
  while (size > 0) {
    if (!call.Breathe()) return SOAP_EOF;
    const int most = static_cast<int>(std::min<size_t>(size, INT_MAX));
    short events = POLLOUT;
    ssize_t sent = -1;
    if (SSL* ssl = context->ssl) {
      ERR_clear_error();
      const int r = SSL_write(ssl, bytes, most);
      if (r > 0) {
        sent = r;
      } else {
        const int err = SSL_get_error(ssl, r);
        if (err == SSL_ERROR_WANT_READ) {
          events = POLLIN;
        } else if (err != SSL_ERROR_WANT_WRITE) {
          context->errnum = err == SSL_ERROR_SYSCALL ? errno : 0;
          return SOAP_EOF;
        }
      }
    } else {
      sent = ::send(context->socket, bytes, static_cast<size_t>(most), MSG_NOSIGNAL | MSG_DONTWAIT);
      if (sent < 0 && errno == EINTR) continue;
      if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
        context->errnum = errno;
        return SOAP_EOF;
      }
    }
    if (sent > 0) {
      bytes += sent;
      size -= static_cast<size_t>(sent);
      continue;
    }
    if (!call.WaitFor(events, context->send_timeout)) return SOAP_EOF;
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
  if (nuls_.Unmarked()) return "the answer of " + host_ + " holds a NUL character (&#0;) in its text";
  if (tooLarge_)
    return "answer larger than " + std::to_string(kMaxAnswerBytes) + " bytes from " + host_ +
           (compressed_ ? " (compressed, counted inflated)" : "");
  if (openTimedOut_) {
    const std::string within = " within " + std::to_string(timedOutAfter_) + " s";
    return phase_ == En_Phase::Handshake ? "no secure connection to " + host_ + within
                                         : "cannot connect to " + host_ + within;
  }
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
