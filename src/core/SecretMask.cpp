// SecretMask.cpp: keeps the launch credential out of every text the program logs or shows.
#include "core/SecretMask.h"

#include <string.h>

namespace {

std::string& Secret() {
  static std::string secret;
  return secret;
}

}  // namespace

void WipeBytes(void* bytes, size_t size) {
  if (bytes && size > 0) ::explicit_bzero(bytes, size);
}

void WipeText(std::string& text) {
  // Resizing to the capacity cannot reallocate, so the bytes wiped next are in the buffer that
  // held the old text.
  text.resize(text.capacity());
  WipeBytes(text.data(), text.size());
  text.clear();
}

void SetMaskedSecret(const std::string& secret) {
  WipeText(Secret());
  Secret() = secret;
}

std::string MaskSecret(const std::string& text) {
  const std::string& secret = Secret();
  // An empty secret would match at every position without moving from forward, and the loop would
  // never end.
  if (secret.empty() || text.size() < secret.size()) return text;
  std::string out;
  out.reserve(text.size());
  size_t from = 0;
  for (size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, from)) {
    out.append(text, from, at - from).append("***");
    // The search goes on behind the match: with secret "aa", "aaa" becomes "***a".
    from = at + secret.size();
  }
  out.append(text, from, std::string::npos);
  return out;
}
