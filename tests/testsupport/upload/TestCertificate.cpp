// TestCertificate.cpp: an EC P-256 key and a self-signed X.509 certificate with the host as its
// common name and its one subject alternative name.
#include "testsupport/upload/TestCertificate.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>

namespace testsupport {

namespace {

// Writes the key, if there is one, ahead of the certificate; a null key gives a file with the
// certificate alone.
bool WritePem(const std::string& path, EVP_PKEY* key, X509* cert) {
  FILE* f = std::fopen(path.c_str(), "w");
  if (!f) return false;
  bool ok = true;
  if (key) ok = PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
  ok = ok && PEM_write_X509(f, cert) == 1;
  // fclose comes first in the condition so the file is closed even after a failed write, and its
  // result catches errors in flushing buffered data.
  return std::fclose(f) == 0 && ok;
}

}  // namespace

TestCertificate MakeTestCertificate(const std::string& folder, const std::string& host) {
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
  std::unique_ptr<X509, decltype(&X509_free)> cert(X509_new(), X509_free);
  if (!key || !cert) return {};
  // The field counts from zero, so 2 means X.509 version 3, which extensions require.
  X509_set_version(cert.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
  // Starting an hour in the past tolerates a clock that runs slightly behind.
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
  X509_set_pubkey(cert.get(), key.get());
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(host.c_str()), -1, -1, 0);
  // Issuer and subject are the same name, as self-signing needs; the subject must be filled in
  // before this copy.
  X509_set_issuer_name(cert.get(), name);
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, cert.get(), cert.get(), nullptr, nullptr, 0);
  const std::string san = "DNS:" + host;
  for (const auto& [nid, value] : {std::pair<int, std::string>{NID_subject_alt_name, san},
                                   {NID_basic_constraints, "critical,CA:TRUE"}}) {
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
    if (!ext) return {};
    // X509_add_ext stores a duplicate, so the original is still ours to free.
    X509_add_ext(cert.get(), ext, -1);
    X509_EXTENSION_free(ext);
  }
  // Signing comes last because the signature covers all the fields set above; a later change would
  // invalidate it.
  if (X509_sign(cert.get(), key.get(), EVP_sha256()) <= 0) return {};
  TestCertificate files{folder + "/server.pem", folder + "/trusted.pem"};
  if (!WritePem(files.keyAndCertificate, key.get(), cert.get()) || !WritePem(files.certificate, nullptr, cert.get()))
    return {};
  return files;
}

}  // namespace testsupport
