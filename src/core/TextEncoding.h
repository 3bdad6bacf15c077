// TextEncoding.h: text files as the readers take them, 8-bit or UTF-8, whatever byte order mark
// or UTF-16 form the editor that saved them chose.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Turns a text file's bytes into the 8-bit text the readers take: a UTF-8 byte order mark is
// dropped; UTF-16 (with its mark, or without one when its first bytes hold a zero in every other
// place, as ASCII text in UTF-16 does) becomes UTF-8; 8-bit text stays as it is. False with the
// reason in why, the bytes as they were, for what cannot be turned: UTF-32, a UTF-16 text cut in
// the middle of a character, or one holding a half of a surrogate pair alone.
bool DecodeTextBytes(std::vector<uint8_t>& bytes, std::string& why);
