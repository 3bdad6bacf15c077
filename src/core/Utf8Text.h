// Utf8Text.h: the one rule that turns the program's 8-bit text into UTF-8.
#pragma once

#include <string>
#include <string_view>

// True when text is well-formed UTF-8 (no overlong forms, surrogates or code points above
// U+10FFFF).
bool IsValidUtf8(std::string_view text);

// A text that is valid UTF-8 already (paths, anything typed in the GUI) is returned unchanged;
// any other text (names from old trace files and Windows settings) is read byte by byte as
// Windows-1252, its five unassigned bytes as the C1 controls of the same value, so no byte is
// ever lost.
std::string ToUtf8(std::string_view text);
