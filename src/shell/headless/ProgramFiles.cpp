// ProgramFiles.cpp: files the program looks for beside its own executable.
#include "shell/headless/ProgramFiles.h"

std::string CoverPicturePath(const std::string& programPath) {
  if (programPath.empty()) return {};
  const size_t slash = programPath.find_last_of('/');
  const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  const size_t dot = programPath.find_last_of('.');
  // A leading dot names a hidden file, not an extension.
  if (dot != std::string::npos && dot > nameStart) return programPath.substr(0, dot) + ".cvp";
  return programPath + ".cvp";
}
