// LibraryFolder.h: the file handling the panel and size-standard libraries share.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace libraryfolder {

// base + "/" + name; empty when base is empty (a folder that cannot be known is never taken
// to be the file system's root).
std::string SubFolder(const std::string& base, std::string_view name);

// Names (not paths) of the entries of folder whose extension is ".xml" in any case, sorted
// ascending byte by byte; empty when the folder cannot be listed.
std::vector<std::string> ListXmlFiles(const std::string& folder);

// folder + "/" + prefix + name + ".xml", the name made safe for one file name first. Empty when
// the result would not lie directly inside folder.
std::string LibraryFilePath(const std::string& folder, std::string_view prefix, std::string_view name);

// Removes a file, also a read-only one; true when it is gone (or was never there).
bool DeleteFile(const std::string& path);

// Renames from to to unless to already exists (another entry's file is never replaced); true
// when the file now sits at to.
bool MoveFileNoReplace(const std::string& from, const std::string& to);

// "Customized_" and similar prefixes come off only at the start of a name.
std::string WithoutPrefix(const std::string& name, std::string_view prefix);

}  // namespace libraryfolder
