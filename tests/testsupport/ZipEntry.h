// ZipEntry.h: reads one member of a zip file (stored or deflated), for checking written workbooks.
#pragma once

#include <string>

namespace testsupport {

// The member's bytes; false when the file or the member cannot be read.
bool ReadZipEntry(const std::string& zipPath, const std::string& member, std::string& out);

}  // namespace testsupport
