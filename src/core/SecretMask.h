// SecretMask.h: keeps the launch credential out of every text the program logs or shows.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

// The text to mask from now on; an empty one masks nothing. Only one is kept (the launch
// credential): a new one replaces the old, whose bytes are wiped.
void SetMaskedSecret(const std::string& secret);

// text with every occurrence of the secret replaced by "***"; unchanged when none is set.
std::string MaskSecret(const std::string& text);

// Zeroes bytes the compiler may not drop as dead stores: for buffers that held the secret.
void WipeBytes(void* bytes, size_t size);
// Zeroes the text's whole buffer (its capacity, where a longer earlier text may linger), then
// empties it.
void WipeText(std::string& text);

// Wipes the texts it was given when the scope ends, however it ends: for the copies of the
// secret that a request is built from. The texts must outlive it.
class ClWipeGuard {
 public:
  ClWipeGuard(std::initializer_list<std::string*> texts = {}) : texts_(texts) {}
  ~ClWipeGuard() {
    for (std::string* text : texts_) WipeText(*text);
  }
  ClWipeGuard(const ClWipeGuard&) = delete;
  ClWipeGuard& operator=(const ClWipeGuard&) = delete;
  void Add(std::string& text) { texts_.push_back(&text); }

 private:
  std::vector<std::string*> texts_;
};
