// ScriptedService.h: the generated database service on 127.0.0.1 (a free port), on its own
// thread, answering each operation from a test's script and keeping copies of what arrived.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "soapGeneWsSOAPService.h"

namespace testsupport {

// A genotype as the service read it; null for a nil item.
struct GenotypeCopy {
  bool null = false;
  std::string auditor, gelRecordID, well, panelName, sampleID, geneContents, comments, samSpecies;
};

struct GenoImageCopy {
  bool null = false;
  std::string auditor, gelRecordID, well, sampleID, dye, samSpecies;
  std::vector<uint8_t> image;
};

// One panel of a downloadPanels answer; length -1 sends the size of contents.
struct PanelReply {
  std::string name;
  std::string contents;
  int type = 0;
  int length = -1;
  std::string version = "1";
};

// What an operation answers: a fault (1 sender, 2 receiver) with its text, or an out element
// (nil when asked) holding the codes or the panels.
struct ServiceReply {
  int fault = 0;
  std::string faultText = {};
  bool nilOut = false;
  std::vector<int> codes = {};
  std::vector<PanelReply> panels = {};
};

// Key and certificate files of a TLS service: key holds the private key and the certificate.
struct TlsFiles {
  std::string keyAndCertificate;
};

// Unset scripts answer every genotype and every image with 0, and downloadPanels with none.
struct ServiceScripts {
  std::function<ServiceReply(const std::vector<GenotypeCopy>&)> genotypes = {};
  std::function<ServiceReply(const std::vector<GenoImageCopy>&)> images = {};
  std::function<ServiceReply(const std::string& auditor, const std::string& species)> panels = {};
};

class ScriptedService {
 public:
  using Scripts = ServiceScripts;

  // Serves until destroyed; accept and every read and write time out on the service side, so
  // a test that fails half-way never hangs. With tls the service speaks https only.
  explicit ScriptedService(Scripts scripts = {}, const TlsFiles* tls = nullptr);
  ~ScriptedService();
  ScriptedService(const ScriptedService&) = delete;
  ScriptedService& operator=(const ScriptedService&) = delete;

  // 0 when the service could not bind.
  int Port() const { return port_; }
  // "http://127.0.0.1:<port>/AlloDatasService/geneUpload" (https and the given host with tls).
  std::string Url(const std::string& host = "127.0.0.1") const;

  std::vector<std::vector<GenotypeCopy>> GenotypeCalls() const;
  std::vector<std::vector<GenoImageCopy>> ImageCalls() const;
  std::vector<std::pair<std::string, std::string>> PanelCalls() const;
  // serve()'s result per accepted connection (0, or the error that refused the request); the
  // service records it after its answer went out, so this waits (up to 2 s) for at least
  // count results. Then the number of failed TLS handshakes.
  std::vector<int> ServeResults(size_t count = 0) const;
  int FailedHandshakes() const;

  // Called by the service's operations on the service thread.
  int OnGenotypes(_ns1__submitGenotype* request, _ns1__submitGenotypeResponse* response);
  int OnImages(_ns1__submitGenoImage* request, _ns1__submitGenoImageResponse* response);
  int OnPanels(_ns1__downloadPanels* request, _ns1__downloadPanelsResponse* response);

 private:
  void Run();
  int Answer(const ServiceReply& reply, ns1__ArrayOfResults*& out);

  Scripts scripts_;
  bool tls_ = false;
  GeneWsSOAPService service_;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  mutable std::condition_variable served_;
  std::vector<std::vector<GenotypeCopy>> genotypeCalls_;
  std::vector<std::vector<GenoImageCopy>> imageCalls_;
  std::vector<std::pair<std::string, std::string>> panelCalls_;
  std::vector<int> serveResults_;
  int failedHandshakes_ = 0;
  std::thread thread_;
};

}  // namespace testsupport
