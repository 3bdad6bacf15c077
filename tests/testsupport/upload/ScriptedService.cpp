// ScriptedService.cpp: the generated service's operations, forwarded to the script of the
// ScriptedService that owns the context.
#include "testsupport/upload/ScriptedService.h"

#include <netinet/in.h>

#include <chrono>
#include <sys/socket.h>

namespace testsupport {

namespace {

// Gives back the ScriptedService that the constructor stored in the context's user pointer. The
// cast is unchecked, so it holds only for a context set up there.
ScriptedService* Owner(soap* context) { return static_cast<ScriptedService*>(context->user); }

std::vector<uint8_t> Bytes(const xsd__base64Binary& b) {
  // Without data or with a size of zero or less the result is empty, so the pointer arithmetic
  // below never starts from null.
  if (!b.__ptr || b.__size <= 0) return {};
  return std::vector<uint8_t>(b.__ptr, b.__ptr + b.__size);
}

}  // namespace

// Does all set-up on the caller's thread and starts the service thread last. An early return
// leaves port_ at 0 and thread_ not joinable, which is how Port() reports failure and why the
// destructor tests before joining.
ScriptedService::ScriptedService(Scripts scripts, const TlsFiles* tls) : scripts_(std::move(scripts)), tls_(tls) {
  service_.user = this;
  service_.bind_flags = SO_REUSEADDR;
  service_.accept_timeout = -100000;  // 0.1 s, so the loop sees stop_ promptly
  // gSOAP takes positive time-outs as seconds and negative ones as microseconds, so this is five
  // seconds while -100000 above is a tenth of one.
  service_.recv_timeout = 5;
  service_.send_timeout = 5;
  // Strings cross the wire as UTF-8 in both directions, so the std::string fields of the copies
  // and replies hold UTF-8 bytes.
  soap_set_imode(&service_, SOAP_C_UTFSTRING);
  soap_set_omode(&service_, SOAP_C_UTFSTRING);
  if (tls && soap_ssl_server_context(&service_, SOAP_SSL_NO_AUTHENTICATION, tls->keyAndCertificate.c_str(), nullptr,
                                     nullptr, nullptr, nullptr, nullptr, nullptr))
    return;
  // Port 0 lets the system pick a free port, so services can run side by side; getsockname below
  // finds out which one it was.
  if (!soap_valid_socket(service_.bind("127.0.0.1", 0, 16))) return;
  sockaddr_in address{};
  socklen_t length = sizeof address;
  getsockname(service_.master, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
  // From here on the context belongs to the service thread, and the members shared with the tests
  // go through mutex_ or are atomic.
  thread_ = std::thread([this] { Run(); });
}

// Raises the flag before joining; the loop sees it after the current accept or request ends. The
// join keeps the members alive until the thread has stopped using them.
ScriptedService::~ScriptedService() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
}

std::string ScriptedService::Url(const std::string& host) const {
  return std::string(tls_ ? "https://" : "http://") + host + ":" + std::to_string(port_) +
         "/AlloDatasService/geneUpload";
}

// Handles one connection at a time: accept, handshake if TLS is on, serve, record the result, free
// the request's memory.
void ScriptedService::Run() {
  while (!stop_) {
    if (!soap_valid_socket(service_.accept())) continue;  // time-out: look at stop_ again
    int result = 0;
    // A non-zero result is a failed handshake. It is counted apart and adds nothing to
    // serveResults_, since no request was served.
    if (tls_ && service_.ssl_accept()) {
      std::lock_guard lock(mutex_);
      ++failedHandshakes_;
      service_.destroy();
      continue;
    }
    result = service_.serve();
    {
      std::lock_guard lock(mutex_);
      serveResults_.push_back(result);
    }
    served_.notify_all();
    // Frees what the context allocated for this request, the parsed objects and the answer alike.
    // Hence the On... methods keep copies and not pointers.
    service_.destroy();
  }
}

// A fault wins over nilOut, and nilOut over the codes; out is left untouched when a fault is
// returned.
int ScriptedService::Answer(const ServiceReply& reply, ns1__ArrayOfResults*& out) {
  if (reply.fault == 1) return service_.soap_senderfault(reply.faultText.c_str(), nullptr);
  if (reply.fault == 2) return service_.soap_receiverfault(reply.faultText.c_str(), nullptr);
  if (reply.nilOut) {
    out = nullptr;
    return SOAP_OK;
  }
  out = soap_new_ns1__ArrayOfResults(&service_);
  out->resultCode = reply.codes;
  return SOAP_OK;
}

// Copies the request, records the copy, then asks the script. Recording comes first, so a call
// that the script answers with a fault still shows up in GenotypeCalls().
int ScriptedService::OnGenotypes(_ns1__submitGenotype* request, _ns1__submitGenotypeResponse* response) {
  std::vector<GenotypeCopy> copies;
  if (request && request->in)
    for (const ns1__WS_USCOREGenotype* g : request->in->genotype) {
      GenotypeCopy c;
      // A nil item keeps its place as an entry with null set and empty strings, so the copies stay
      // aligned with the request and its result codes.
      c.null = !g;
      if (g)
        c = {false, g->auditor, g->gelRecordID, g->well, g->panelName, g->sampleID, g->geneContents, g->comments,
             g->samSpecies};
      copies.push_back(c);
    }
  {
    // The lock ends before the script runs, so a script may call GenotypeCalls() without
    // deadlocking on the non-recursive mutex.
    std::lock_guard lock(mutex_);
    genotypeCalls_.push_back(copies);
  }
  ServiceReply reply;
  if (scripts_.genotypes)
    reply = scripts_.genotypes(copies);
  else
    reply.codes.assign(copies.size(), 0);
  return Answer(reply, response->out);
}

// Takes the same path as OnGenotypes, with the image bytes copied out of the context's memory as
// well.
int ScriptedService::OnImages(_ns1__submitGenoImage* request, _ns1__submitGenoImageResponse* response) {
  std::vector<GenoImageCopy> copies;
  if (request && request->in)
    for (const ns1__WS_USCOREGenoImage* i : request->in->image) {
      GenoImageCopy c;
      c.null = !i;
      if (i) c = {false, i->auditor, i->gelRecordID, i->well, i->sampleID, i->dye, i->samSpecies, Bytes(i->imageContents)};
      copies.push_back(c);
    }
  {
    std::lock_guard lock(mutex_);
    imageCalls_.push_back(copies);
  }
  ServiceReply reply;
  if (scripts_.images)
    reply = scripts_.images(copies);
  else
    reply.codes.assign(copies.size(), 0);
  return Answer(reply, response->out);
}

// Handles faults and nil itself because its answer holds panels and not the result codes that
// Answer() fills in. A request without an in element is recorded as two empty strings.
int ScriptedService::OnPanels(_ns1__downloadPanels* request, _ns1__downloadPanelsResponse* response) {
  std::string auditor, species;
  if (request && request->in) {
    auditor = request->in->auditor;
    species = request->in->samSpecies;
  }
  {
    std::lock_guard lock(mutex_);
    panelCalls_.emplace_back(auditor, species);
  }
  ServiceReply reply;
  if (scripts_.panels) reply = scripts_.panels(auditor, species);
  if (reply.fault == 1) return service_.soap_senderfault(reply.faultText.c_str(), nullptr);
  if (reply.fault == 2) return service_.soap_receiverfault(reply.faultText.c_str(), nullptr);
  if (reply.nilOut) {
    response->out = nullptr;
    return SOAP_OK;
  }
  response->out = soap_new_ns1__ArrayOfPanels(&service_);
  for (const PanelReply& p : reply.panels) {
    auto* panel = soap_new_ns1__WS_USCOREPanel_USCOREResponse(&service_);
    panel->panelName = p.name;
    panel->panelVersion = p.version;
    panel->panelType = p.type;
    // A length of 0 or more is sent as given, even if it disagrees with the data: four bytes of
    // contents with length 9 announce 9, while __size stays 4.
    panel->panelLength = p.length < 0 ? static_cast<int>(p.contents.size()) : p.length;
    panel->panelContents.__size = static_cast<int>(p.contents.size());
    // The extra byte keeps the allocation non-zero for empty contents; __size leaves it out of
    // what is sent.
    panel->panelContents.__ptr = static_cast<unsigned char*>(soap_malloc(&service_, p.contents.size() + 1));
    std::copy(p.contents.begin(), p.contents.end(), panel->panelContents.__ptr);
    response->out->panel.push_back(panel);
  }
  return SOAP_OK;
}

std::vector<std::vector<GenotypeCopy>> ScriptedService::GenotypeCalls() const {
  std::lock_guard lock(mutex_);
  return genotypeCalls_;
}

std::vector<std::vector<GenoImageCopy>> ScriptedService::ImageCalls() const {
  std::lock_guard lock(mutex_);
  return imageCalls_;
}

std::vector<std::pair<std::string, std::string>> ScriptedService::PanelCalls() const {
  std::lock_guard lock(mutex_);
  return panelCalls_;
}

// The wait releases the mutex so that Run() can add results. After the time-out it returns what is
// there, possibly fewer than count; a count of 0 returns at once.
std::vector<int> ScriptedService::ServeResults(size_t count) const {
  std::unique_lock lock(mutex_);
  served_.wait_for(lock, std::chrono::seconds(2), [this, count] { return serveResults_.size() >= count; });
  return serveResults_;
}

int ScriptedService::FailedHandshakes() const {
  std::lock_guard lock(mutex_);
  return failedHandshakes_;
}

}  // namespace testsupport

// The generated service leaves its operations to the program; here they are the scripts.
int GeneWsSOAPService::submitGenotype(_ns1__submitGenotype* request, _ns1__submitGenotypeResponse* response) {
  return testsupport::Owner(this)->OnGenotypes(request, response);
}
int GeneWsSOAPService::submitGenoImage(_ns1__submitGenoImage* request, _ns1__submitGenoImageResponse* response) {
  return testsupport::Owner(this)->OnImages(request, response);
}
int GeneWsSOAPService::downloadPanels(_ns1__downloadPanels* request, _ns1__downloadPanelsResponse* response) {
  return testsupport::Owner(this)->OnPanels(request, response);
}
int GeneWsSOAPService::downloadFsa(_ns1__downloadFsa*, _ns1__downloadFsaResponse*) {
  return soap_receiverfault("not served here", nullptr);
}
int GeneWsSOAPService::downloadGelPanel(_ns1__downloadGelPanel*, _ns1__downloadGelPanelResponse*) {
  return soap_receiverfault("not served here", nullptr);
}
