// CannedHttpServer.h: a loopback HTTP server that answers every request with fixed bytes (or a
// stream of them) and keeps each request's bytes, for checking what the client writes and how
// it reads odd answers.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class CannedHttpServer {
 public:
  // An answer made as it goes out, never held whole: head, fillerBytes bytes of filler, tail,
  // in pieces of pieceBytes with a pause of pauseMs after each. A non-empty piece is the filler
  // instead, sent whole fillerBytes / piece.size() times (a compressed block that repeats).
  struct Stream {
    std::string head;
    char filler = 'A';
    std::string piece;
    uint64_t fillerBytes = 0;
    std::string tail;
    size_t pieceBytes = 65536;
    int pauseMs = 0;
  };

  // Answers each connection with response (status line, headers and body, as given) and then
  // closes it. A silent server reads the request and answers nothing until it is destroyed.
  explicit CannedHttpServer(std::string response, bool silent = false);
  // Answers each connection with the stream, until it ends or the client stops taking it.
  explicit CannedHttpServer(Stream stream);
  ~CannedHttpServer();
  CannedHttpServer(const CannedHttpServer&) = delete;
  CannedHttpServer& operator=(const CannedHttpServer&) = delete;

  int Port() const { return port_; }
  std::string Url(const std::string& path = "/AlloDatasService/geneUpload") const;
  // Each request as received: header and body.
  std::vector<std::string> Requests() const;
  // The answer's bytes the clients took, all connections together.
  uint64_t SentBytes() const { return sent_; }

  // An HTTP 200 answer in Content-Encoding encoding ("gzip" or "deflate") whose body inflates to
  // before, fillerBytes bytes of filler (a multiple of 1 MiB) and after. What goes out is some
  // thousandth of that: the body is built from one compressed MiB sent again and again.
  static Stream Compressed(const std::string& encoding, const std::string& before, char filler, uint64_t fillerBytes,
                           const std::string& after);
  // A whole HTTP 200 answer around a SOAP body text.
  static std::string Ok(const std::string& xml);
  // The envelope as the service writes one: the five namespaces, then body.
  static std::string Envelope(const std::string& body, const std::string& ns1 = "urn:allotrace:gene-upload");

 private:
  void Run();
  void Serve(int connection);

  void Listen();
  bool SendAll(int connection, const char* bytes, size_t size);
  void SendStream(int connection);

  std::string response_;
  bool silent_ = false;
  bool streamed_ = false;
  Stream stream_;
  std::atomic<uint64_t> sent_{0};
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::vector<std::string> requests_;
  std::thread thread_;
};

// Header field of an HTTP request ("" when absent), and its body.
std::string HttpHeader(const std::string& request, const std::string& name);
std::string HttpBody(const std::string& request);

}  // namespace testsupport
