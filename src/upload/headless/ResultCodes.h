// ResultCodes.h: the database service's per-sample result codes and their texts.
#pragma once

#include <string>

// -2 is the client's own: a sample keeps it when no code came back for it.
inline constexpr int kUploadLocalError = -2;
inline constexpr int kUploadSuccess = 0;

// "Failed. Return code = <code>, msg = <text of the code>"; shown for codes other than 0.
std::string ResultCodeMessage(int code);
