// CannedHttpServer.cpp: one connection at a time, every wait bounded so a test cannot hang.
#include "testsupport/upload/CannedHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <stdexcept>

#include <zlib.h>

namespace testsupport {

namespace {

// Waits up to ms for fd to become readable.
bool Readable(int fd, int ms) {
  // A timeout (0) and a poll error (-1) both count as not readable. A peer that has hung up counts
  // as readable, so the recv that follows sees the end of the connection.
  pollfd p{fd, POLLIN, 0};
  return ::poll(&p, 1, ms) > 0;
}

std::string Lower(std::string s) {
  // The parameter is unsigned char because std::tolower is undefined for negative values, which a
  // plain char above 0x7F can have.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

}  // namespace

CannedHttpServer::CannedHttpServer(std::string response, bool silent) : response_(std::move(response)), silent_(silent) {
  Listen();
}

CannedHttpServer::CannedHttpServer(Stream stream) : streamed_(true), stream_(std::move(stream)) { Listen(); }

void CannedHttpServer::Listen() {
  listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
  int on = 1;
  ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  // The port stays 0 from the value initialisation, so the kernel picks a free one and getsockname
  // reads it back below.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // On failure port_ stays 0 and no thread starts; the destructor copes with both.
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 8) != 0)
    return;
  socklen_t length = sizeof address;
  ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
  // Started last, since Run uses the listener and the answer without a lock; they must be set
  // before this and not change afterwards.
  thread_ = std::thread([this] { Run(); });
}

CannedHttpServer::~CannedHttpServer() {
  // The flag comes first so that Run can end, and the listener is closed only after the join
  // because the thread still polls it. The join can take up to 5 s when SendAll is waiting for a
  // client.
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  if (listener_ >= 0) ::close(listener_);
}

std::string CannedHttpServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void CannedHttpServer::Run() {
  while (!stop_) {
    // The short wait lets the loop notice stop_ even when no client ever connects.
    if (!Readable(listener_, 20)) continue;
    const int connection = ::accept(listener_, nullptr, nullptr);
    if (connection < 0) continue;
    Serve(connection);
    ::close(connection);
  }
}

void CannedHttpServer::Serve(int connection) {
  // Read the header, then as much body as Content-Length says; give up after 5 s of silence.
  std::string request;
  // npos means the blank line that ends the header has not been seen yet, so the total size is
  // unknown.
  size_t wanted = std::string::npos;
  char buffer[4096];
  int silentMs = 0;
  while (!stop_ && (wanted == std::string::npos || request.size() < wanted)) {
    // In short waits, so that the server's end does not wait out the silence.
    if (!Readable(connection, 20)) {
      // Only consecutive empty waits add up: 250 of 20 ms reach the limit, and any received data
      // resets the count.
      if ((silentMs += 20) >= 5000) break;
      continue;
    }
    silentMs = 0;
    const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
    // The client closed or the read failed; what came so far is still recorded and answered.
    if (n <= 0) break;
    request.append(buffer, static_cast<size_t>(n));
    const size_t end = request.find("\r\n\r\n");
    if (end != std::string::npos && wanted == std::string::npos) {
      const std::string length = HttpHeader(request, "Content-Length");
      // The total counts from the request's start: a header whose blank line begins at 120 with
      // Content-Length 30 gives 120 + 4 + 30 = 154. Without the field the request ends with its
      // header.
      wanted = end + 4 + (length.empty() ? 0 : std::stoul(length));
    }
  }
  {
    std::lock_guard lock(mutex_);
    // Stored before the answer goes out, so a client that has its answer finds its request in
    // Requests().
    requests_.push_back(request);
  }
  if (silent_) {
    while (!stop_) Readable(connection, 20);
    return;
  }
  if (streamed_)
    SendStream(connection);
  else
    SendAll(connection, response_.data(), response_.size());
  ::shutdown(connection, SHUT_WR);
}

bool CannedHttpServer::SendAll(int connection, const char* bytes, size_t size) {
  while (size > 0 && !stop_) {
    // A client that takes nothing for 5 s has given up.
    pollfd p{connection, POLLOUT, 0};
    if (::poll(&p, 1, 5000) <= 0) return false;
    // MSG_NOSIGNAL turns a closed connection into an error return instead of a SIGPIPE that would
    // end the test program. MSG_DONTWAIT takes only what fits, so a large answer returns to the
    // stop_ check between parts.
    const ssize_t n = ::send(connection, bytes, size, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    if (n <= 0) return false;
    // Counts what the kernel accepted, which can run ahead of what the client has read by the size
    // of the socket buffers.
    sent_ += static_cast<uint64_t>(n);
    bytes += n;
    size -= static_cast<size_t>(n);
  }
  // False here means that stop_ cut the answer short.
  return size == 0;
}

void CannedHttpServer::SendStream(int connection) {
  if (!SendAll(connection, stream_.head.data(), stream_.head.size())) return;
  // At least one byte, because an empty piece would never reduce left and the loop below would not
  // end.
  const std::string piece =
      stream_.piece.empty() ? std::string(std::max<size_t>(stream_.pieceBytes, 1), stream_.filler) : stream_.piece;
  for (uint64_t left = stream_.fillerBytes; left > 0;) {
    // The last piece is cut to fit: 150000 bytes in pieces of 65536 go out as 65536, 65536 and
    // 18928.
    const size_t n = static_cast<size_t>(std::min<uint64_t>(left, piece.size()));
    if (!SendAll(connection, piece.data(), n)) return;
    left -= n;
    if (stream_.pauseMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(stream_.pauseMs));
  }
  SendAll(connection, stream_.tail.data(), stream_.tail.size());
}

std::vector<std::string> CannedHttpServer::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

namespace {

// Raw deflate of text, ended at a byte boundary with the compressor's history cleared, so that
// the same text gives the same bytes each time after it.
std::string DeflateBlock(z_stream& z, const std::string& text, int flush) {
  std::string out;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  z.avail_in = static_cast<uInt>(text.size());
  char buffer[65536];
  do {
    z.next_out = reinterpret_cast<Bytef*>(buffer);
    z.avail_out = sizeof buffer;
    deflate(&z, flush);
    // A completely filled buffer may mean that more output is pending, so deflate runs again with
    // the same flush until it leaves room.
    out.append(buffer, sizeof buffer - z.avail_out);
  } while (z.avail_out == 0);
  return out;
}

// Least significant byte first, as the gzip trailer needs: 0x01020304 becomes 04 03 02 01.
void PutLittle32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Most significant byte first, as the zlib trailer needs.
void PutBig32(std::string& out, uint32_t v) {
  for (int i = 3; i >= 0; --i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

}  // namespace

CannedHttpServer::Stream CannedHttpServer::Compressed(const std::string& encoding, const std::string& before,
                                                      char filler, uint64_t fillerBytes, const std::string& after) {
  const bool gzip = encoding == "gzip";
  const std::string block(size_t(1) << 20, filler);
  if (fillerBytes % block.size() != 0) throw std::invalid_argument("filler not a multiple of 1 MiB");
  const uint64_t blocks = fillerBytes / block.size();
  z_stream z{};
  // Negative window bits give raw deflate without header or trailer. Both are written by hand
  // here, since the compressor never sees the repeated blocks and could not compute their check
  // value.
  deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
  Stream s;
  s.head = "HTTP/1.1 200 OK\r\nContent-Type: text/xml; charset=utf-8\r\nContent-Encoding: " + encoding +
           "\r\nConnection: close\r\n\r\n";
  // The gzip header (no name, no time) or the zlib one (default window and level).
  s.head += gzip ? std::string("\x1f\x8b\x08\0\0\0\0\0\0\x03", 10) : std::string("\x78\x9c");
  s.head += DeflateBlock(z, before, Z_FULL_FLUSH);
  std::string first = DeflateBlock(z, block, Z_FULL_FLUSH);
  if (blocks > 0) {
    s.piece = DeflateBlock(z, block, Z_FULL_FLUSH);
    // SendStream repeats one piece, which inflates correctly only if each further block compresses
    // to the same bytes, so two in a row are compared.
    if (DeflateBlock(z, block, Z_FULL_FLUSH) != s.piece) throw std::logic_error("deflate blocks differ");
    s.head += first;
    // Counts compressed bytes, not text. The first block is already in head, so 3 MiB of filler
    // sends piece twice.
    s.fillerBytes = (blocks - 1) * s.piece.size();
  }
  // Z_FINISH marks the end of the deflate data, even when after is empty.
  s.tail = DeflateBlock(z, after, Z_FINISH);
  deflateEnd(&z);
  // The check value of the whole inflated text, from those of its parts.
  const auto of = [gzip](const std::string& text) {
    const Bytef* bytes = reinterpret_cast<const Bytef*>(text.data());
    return gzip ? crc32(crc32(0, nullptr, 0), bytes, static_cast<uInt>(text.size()))
                : adler32(adler32(0, nullptr, 0), bytes, static_cast<uInt>(text.size()));
  };
  const auto combine = [gzip](uLong a, uLong b, uint64_t length) {
    return gzip ? crc32_combine(a, b, static_cast<z_off_t>(length)) : adler32_combine(a, b, static_cast<z_off_t>(length));
  };
  uLong check = of(before);
  const uLong blockCheck = of(block);
  // Combining needs only the two check values and the length of the second part, so the filler is
  // never built in full; the order must follow the text.
  for (uint64_t k = 0; k < blocks; ++k) check = combine(check, blockCheck, block.size());
  check = combine(check, of(after), after.size());
  const uint64_t length = before.size() + fillerBytes + after.size();
  if (gzip) {
    PutLittle32(s.tail, static_cast<uint32_t>(check));
    // The gzip length field is modulo 2^32, which the cast gives: 5 GiB of text is stored as 1
    // GiB.
    PutLittle32(s.tail, static_cast<uint32_t>(length));
  } else {
    PutBig32(s.tail, static_cast<uint32_t>(check));
  }
  return s;
}

std::string CannedHttpServer::Ok(const std::string& xml) {
  return "HTTP/1.1 200 OK\r\nContent-Type: text/xml; charset=utf-8\r\nContent-Length: " + std::to_string(xml.size()) +
         "\r\nConnection: close\r\n\r\n" + xml;
}

// Both arguments go in unescaped, so body must already be well-formed XML and ns1 valid inside a
// quoted attribute.
std::string CannedHttpServer::Envelope(const std::string& body, const std::string& ns1) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
         "xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\" "
         "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
         "xmlns:ns1=\"" +
         ns1 + "\"><SOAP-ENV:Body>" + body + "</SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

std::string HttpHeader(const std::string& request, const std::string& name) {
  const size_t end = request.find("\r\n\r\n");
  // Only the header is searched, so a body that contains the same text cannot match. Lowercasing
  // keeps every offset, which lets the value be cut from request with its original case.
  const std::string head = Lower(request.substr(0, end));
  // The leading line break ties the name to the start of a line: "Length" does not match inside
  // "Content-Length".
  const std::string key = "\r\n" + Lower(name) + ":";
  const size_t at = head.find(key);
  if (at == std::string::npos) return "";
  size_t from = at + key.size();
  while (from < head.size() && head[from] == ' ') ++from;
  const size_t to = request.find("\r\n", from);
  return request.substr(from, to - from);
}

std::string HttpBody(const std::string& request) {
  const size_t end = request.find("\r\n\r\n");
  // Empty both for a request without a body and for one whose header never ended.
  return end == std::string::npos ? "" : request.substr(end + 4);
}

}  // namespace testsupport
