// ServiceNamespace.cpp: the one definition of the generated namespace table, and its service row.
#include "upload/soap/ServiceNamespace.h"

#include <cstring>

#include "GeneWsSOAP.nsmap"

// The runtime's debug build writes every message, auditor and credential included, to SENT.log
// and RECV.log.
#if defined(DEBUG) || defined(SOAP_DEBUG)
#error "the database client must not be built with gSOAP's message logs"
#endif

namespace {
Namespace* ServiceRow() {
  for (Namespace* row = namespaces; row->id; ++row)
    if (std::strcmp(row->id, "ns1") == 0) return row;
  return nullptr;
}
}  // namespace

void SetServiceNamespace(const std::string& uri) {
  // The table keeps a pointer: the text must outlive every proxy.
  static std::string current;
  current = uri.empty() ? kDefaultServiceNamespace : uri;
  if (Namespace* row = ServiceRow()) row->ns = current.c_str();
}

std::string ServiceNamespace() {
  const Namespace* row = ServiceRow();
  return row && row->ns ? row->ns : "";
}
