// ServiceProxy.cpp: proxy preparation shared by the uploads and the panel download.
#include "upload/headless/ServiceProxy.h"

#include <algorithm>
#include <csignal>

#include "core/ClFragConfig.h"
#include "core/ClLogManager.h"
#include "soapGeneWsSOAPProxy.h"

namespace {

St_ServiceTimeouts g_timeouts;

// The strict bindings refuse every element they do not know. Answers may carry members added
// to the service later: those are skipped, unless marked must-understand (envelope elements
// out of place are refused before this is asked).
int SkipUnknownElement(soap* context, const char*) { return context->mustUnderstand ? SOAP_MUSTUNDERSTAND : SOAP_OK; }

}  // namespace

void SetServiceTimeouts(const St_ServiceTimeouts& timeouts) { g_timeouts = timeouts; }
St_ServiceTimeouts GetServiceTimeouts() { return g_timeouts; }

int PrepareProxy(GeneWsSOAPProxy& proxy, const std::string& endpoint) {
  // A peer that drops a TLS connection mid-write would otherwise end the program with SIGPIPE
  // (TLS writes cannot pass MSG_NOSIGNAL); the write fails and the call reports it instead.
  static const bool ignored = std::signal(SIGPIPE, SIG_IGN) != SIG_ERR;
  (void)ignored;
  soap_done(&proxy);
  soap_init2(&proxy, 0, 0);
  soap_set_imode(&proxy, SOAP_C_UTFSTRING);
  soap_set_omode(&proxy, SOAP_C_UTFSTRING);
  soap_set_namespaces(&proxy, namespaces);
  proxy.fignore = SkipUnknownElement;
  proxy.connect_timeout = g_timeouts.connectSeconds;
  proxy.send_timeout = g_timeouts.sendSeconds;
  proxy.recv_timeout = g_timeouts.receiveSeconds;
  // The stall time-outs restart with every byte; this one bounds a trickling peer too.
  proxy.transfer_timeout = std::max(g_timeouts.sendSeconds, g_timeouts.receiveSeconds);
  proxy.soap_endpoint = endpoint.c_str();
  if (endpoint.rfind("https:", 0) == 0 &&
      soap_ssl_client_context(&proxy, SOAP_SSL_DEFAULT, nullptr, nullptr, nullptr, nullptr, nullptr))
    return proxy.error;
  return SOAP_OK;
}

std::string WithoutCredential(std::string text) {
  const std::string& secret = FragConfig.LaunchCredential;
  if (secret.empty()) return text;
  for (size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at + 3))
    text.replace(at, secret.size(), "***");
  return text;
}

void LogServiceFailure(const char* operation, GeneWsSOAPProxy& proxy) {
  const char* fault = proxy.soap_fault_string();
  std::string text = std::string(operation) + " failed: error " + std::to_string(proxy.error);
  if (fault && *fault) text += std::string(", ") + fault;
  ClLogManager::Instance()->Log("TRACE", WithoutCredential(text).c_str());
}

void LogServiceFailure(const char* operation, GeneWsSOAPProxy& proxy, const std::string& reason) {
  std::string text = std::string(operation) + " failed: error " + std::to_string(proxy.error);
  if (!reason.empty()) text += ", " + reason;
  ClLogManager::Instance()->Log("TRACE", WithoutCredential(text).c_str());
}
