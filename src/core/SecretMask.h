// SecretMask.h: keeps the launch credential out of every text the program logs or shows.
#pragma once

#include <string>

// The text to mask from now on; an empty one masks nothing. Only one is kept (the launch
// credential): a new one replaces the old, whose bytes are wiped.
void SetMaskedSecret(const std::string& secret);

// text with every occurrence of the secret replaced by "***"; unchanged when none is set.
std::string MaskSecret(const std::string& text);
