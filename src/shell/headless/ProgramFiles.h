// ProgramFiles.h: files the program looks for beside its own executable.
#pragma once

#include <string>

// The cover picture: the program's path with its extension replaced by ".cvp", or ".cvp"
// appended when the file name has none ("/opt/Allotrace/allotrace" -> ".../allotrace.cvp").
std::string CoverPicturePath(const std::string& programPath);
