// PlainMessage.h: the program's plain message box: the text under the program's title with an
// OK button and no icon.
#pragma once

#include <string>

inline constexpr const char* kProgramTitle = "Allotrace";

void ShowPlainMessage(const std::string& text);
