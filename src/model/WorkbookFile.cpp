// WorkbookFile.cpp: a scratch file for the library, the shared save for the result.
#include "model/WorkbookFile.h"

#include <xlsxwriter.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "core/FileIO.h"

bool SaveWorkbook(const std::string& path, const std::function<void(lxw_workbook*)>& fill, std::string& error) {
  std::error_code ec;
  std::string pattern = (std::filesystem::temp_directory_path(ec) / "workbook-XXXXXX").string();
  if (ec) pattern = "/tmp/workbook-XXXXXX";
  std::vector<char> scratch(pattern.begin(), pattern.end());
  scratch.push_back('\0');
  const int fd = ::mkstemp(scratch.data());
  if (fd < 0) {
    error = "cannot create a scratch file for the workbook";
    return false;
  }
  ::close(fd);
  lxw_workbook* book = workbook_new(scratch.data());
  if (!book) {
    std::remove(scratch.data());
    error = "cannot start the workbook";
    return false;
  }
  fill(book);
  const lxw_error closed = workbook_close(book);
  bool ok = closed == LXW_NO_ERROR;
  std::vector<uint8_t> bytes;
  if (!ok)
    error = std::string("cannot write the workbook: ") + lxw_strerror(closed);
  else
    ok = FileIO::ReadAll(scratch.data(), bytes, error) && FileIO::WriteAtomically(path, bytes, error);
  std::remove(scratch.data());
  return ok;
}
