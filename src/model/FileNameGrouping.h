// FileNameGrouping.h: hands file names to the grouping library and takes back one group each.
#pragma once

#include <string>
#include <vector>

#include "model/St_GroupInfo.h"

// Absolute path of the grouping library beside the running program.
std::string DefaultGroupingLibrary();

struct St_GroupCall {
  std::string mode;  // "IMPSAMPLE", "PRJCOMP" or empty
  bool flag1 = true;
  bool flag2 = false;
};

// Calls the library's entry point on names with groups as the items' current records.
// Returns the library's result r; groups are overwritten only when r > 0. When the library or
// its entry cannot be had, returns 0 and error holds the message ("Failed to load DLL file '...'."
// or "Function entry cannot be found in '...'.").
int GroupFileNames(const std::vector<std::string>& names, std::vector<St_GroupInfo>& groups,
                   const St_GroupCall& call, std::string& error,
                   const std::string& libraryPath = DefaultGroupingLibrary());
