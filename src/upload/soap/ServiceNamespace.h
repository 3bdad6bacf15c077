// ServiceNamespace.h: the database service's namespace URI in the one namespace table that every
// proxy (and the test service) installs.
#pragma once

#include <string>

// The URI the deployed service uses is the installation's; this placeholder stands until the
// setting "WebService"/"Namespace" says otherwise.
inline constexpr const char* kDefaultServiceNamespace = "urn:allotrace:gene-upload";

// Writes uri into the "ns1" row of the global table. Call before any proxy is made: a proxy
// takes the table when it is constructed, reset or initialised afresh. An empty uri restores
// the placeholder.
void SetServiceNamespace(const std::string& uri);
// The URI in the table now.
std::string ServiceNamespace();
