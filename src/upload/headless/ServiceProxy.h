// ServiceProxy.h: how every call of the database client prepares its proxy: a fresh context,
// UTF-8 strings, time-outs, the endpoint and, for https, a checked certificate.
#pragma once

#include <string>

class GeneWsSOAPProxy;

// A hung service must not freeze the program: connecting (the TLS handshake included), and
// each send and receive (per message as well as per stall), give up after these many seconds;
// the call then fails.
struct St_ServiceTimeouts {
  int connectSeconds = 10;
  int sendSeconds = 60;
  int receiveSeconds = 60;
};
void SetServiceTimeouts(const St_ServiceTimeouts& timeouts);
St_ServiceTimeouts GetServiceTimeouts();

// Finishes the proxy's context and initialises it again with modes 0, then adds UTF-8 strings
// to both modes and installs the global namespace table. endpoint becomes the proxy's
// soap_endpoint and must outlive it. An https endpoint gets a TLS context that checks the
// server's certificate against the system trust store (SSL_CERT_FILE and SSL_CERT_DIR apply)
// and its name against the host. Returns 0, or the context's error when TLS cannot be set up.
int PrepareProxy(GeneWsSOAPProxy& proxy, const std::string& endpoint);

// Logs a failed call under "TRACE" ("<operation> failed: error <code>, <fault string>"), so the
// "please read the log file" of the result texts leads somewhere. The launch credential never
// appears in it: any occurrence is replaced by "***".
void LogServiceFailure(const char* operation, GeneWsSOAPProxy& proxy);
// The same with the call's reason (ClServiceCall::FailureReason) instead of the fault string:
// "<operation> failed: error <code>, <reason>".
void LogServiceFailure(const char* operation, GeneWsSOAPProxy& proxy, const std::string& reason);
// The text with every occurrence of the launch credential replaced by "***".
std::string WithoutCredential(std::string text);
