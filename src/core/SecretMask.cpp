// SecretMask.cpp: keeps the launch credential out of every text the program logs or shows.
#include "core/SecretMask.h"

namespace {

std::string& Secret() {
  static std::string secret;
  return secret;
}

void Wipe(std::string& text) {
  // A volatile walk so the compiler cannot drop the stores as dead.
  volatile char* p = text.data();
  for (size_t i = 0; i < text.size(); ++i) p[i] = 0;
  text.clear();
}

}  // namespace

void SetMaskedSecret(const std::string& secret) {
  Wipe(Secret());
  Secret() = secret;
}

std::string MaskSecret(const std::string& text) {
  const std::string& secret = Secret();
  if (secret.empty() || text.size() < secret.size()) return text;
  std::string out;
  out.reserve(text.size());
  size_t from = 0;
  for (size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, from)) {
    out.append(text, from, at - from).append("***");
    from = at + secret.size();
  }
  out.append(text, from, std::string::npos);
  return out;
}
