// AppVersion.h: the program version as stored in project files and shown in settings and reports.
#pragma once

#include <string>

// Stored form: major digit, ".", minor and patch digits.
inline constexpr const char kAppVersion[] = "1.26";

// Dotted form of kAppVersion: the first three characters, a dot, the last digit ("1.2.6").
inline std::string FormatAppVersion() {
  std::string v(kAppVersion);
  return v.substr(0, 3) + "." + v.substr(v.size() - 1);
}
