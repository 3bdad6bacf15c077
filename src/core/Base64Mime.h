// Base64Mime.h: decoding of standard-alphabet Base64 text (there is no encoder).
#pragma once

#include <string>

// The symbol's value 0..63; 64 for any other character.
unsigned char Base64DecodeChar(char c);

// The decoded bytes. Characters that are no symbol are skipped; a "=" where the next symbol
// would start ends decoding. A final group of two or three symbols gives one or two bytes; a
// lone trailing symbol gives none. Null or empty text gives an empty result.
std::string Base64Decode(const char* text);
