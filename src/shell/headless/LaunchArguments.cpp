// LaunchArguments.cpp: the laboratory system's launch argument and the optional project argument.
#include "shell/headless/LaunchArguments.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "core/Base64Mime.h"
#include "core/ClFragConfig.h"

namespace {

std::vector<std::string> SplitFields(const std::string& text) {
  std::vector<std::string> fields;
  size_t from = 0;
  for (size_t at = text.find(':'); at != std::string::npos; at = text.find(':', from)) {
    fields.push_back(text.substr(from, at - from));
    from = at + 1;
  }
  fields.push_back(text.substr(from));
  return fields;
}

std::string UpperExtension(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string ext = path.substr(dot);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::toupper(c); });
  return ext;
}

}  // namespace

bool IsProjectFileName(const std::string& path) {
  const std::string ext = UpperExtension(path);
  return ext == ".KVF" || ext == ".KFP";
}

std::string ProjectArgument(const std::vector<std::string>& args) {
  if (args.size() != 2 || !IsProjectFileName(args[1])) return {};
  return args[1];
}

bool ParseCommandLine(const std::vector<std::string>& args, ClFragConfig& config) {
  const bool withProject = args.size() == 2 && !ProjectArgument(args).empty();
  if (args.size() != 1 && !withProject) return false;
  const std::vector<std::string> fields = SplitFields(args[0]);
  if (fields.size() < 5) return false;
  config.LaunchUser = fields[1];
  config.LaunchCredential = fields[2];
  // Decoding stops at the first zero byte, as the address is read back as a C string.
  const std::string decoded = Base64Decode(fields[3].c_str());
  config.LaunchServiceAddress = decoded.substr(0, decoded.find('\0'));
  config.LaunchSpecies = fields[4];
  config.LaunchExtra = fields.size() > 5 ? fields[5] : std::string();
  return true;
}

void ScrubLaunchArgument(char* argument) {
  if (!argument) return;
  const size_t length = std::strlen(argument);
  char* userStart = std::strchr(argument, ':');
  char* credentialColon = userStart ? std::strchr(userStart + 1, ':') : nullptr;
  if (!credentialColon) return;
  char* credential = credentialColon + 1;
  char* end = std::strchr(credential, ':');
  if (!end) end = argument + length;
  const size_t secretLength = static_cast<size_t>(end - credential);
  if (secretLength == 0) return;
  // The argument cannot grow in place: the mask takes at most the credential's own bytes.
  static constexpr char kMask[] = "***";
  const size_t maskLength = std::min(secretLength, sizeof(kMask) - 1);
  const size_t restLength = static_cast<size_t>(argument + length - end);
  std::memcpy(credential, kMask, maskLength);
  std::memmove(credential + maskLength, end, restLength);
  char* tail = credential + maskLength + restLength;
  std::memset(tail, 0, static_cast<size_t>(argument + length - tail));
}
