// TestCertificate.h: a self-signed server certificate made by the test, for https services.
#pragma once

#include <string>

namespace testsupport {

struct TestCertificate {
  std::string keyAndCertificate;  // PEM: private key, then certificate (the service's file)
  std::string certificate;        // PEM: the certificate alone (what a client may trust)
};

// Writes both files into folder for a certificate valid for the DNS name host, for a day.
// Empty paths when OpenSSL refuses.
TestCertificate MakeTestCertificate(const std::string& folder, const std::string& host);

}  // namespace testsupport
