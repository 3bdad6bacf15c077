// WorkbookFile.h: saves a libxlsxwriter workbook through the shared all-or-nothing file write.
#pragma once

#include <functional>
#include <string>

struct lxw_workbook;

// Builds the workbook in a scratch file (the library writes only to a file), then puts its bytes
// at path with FileIO::WriteAtomically: a replaced file keeps its mode and links, and a failed
// save leaves it as it was. False with error on any failure; the scratch file is always removed.
bool SaveWorkbook(const std::string& path, const std::function<void(lxw_workbook*)>& fill, std::string& error);
