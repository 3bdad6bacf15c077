// AppFolders.cpp: XDG base folders and the program folder.
#include "core/AppFolders.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Works out folders from environment variables and the location of the running executable, afresh
// on each call. The one value kept between calls is this override, which SetProgramFolder stores
// and ProgramFolder prefers. The lookups create nothing, so code that wants to write into a folder
// passes it to EnsureFolder first.
std::string g_programFolderOverride;

// A null from getenv must not reach the std::string constructor; an unset variable therefore looks
// the same as an empty one.
std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

std::string StripSlash(std::string p) {
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  // The size test above leaves the root folder "/" intact.
  return p;
}

// XDG says a relative path in these variables is invalid and must be ignored.
std::string XdgOrHome(const char* var, const char* homeRel) {
  std::string v = Env(var);
  if (!v.empty() && v.front() == '/') return StripSlash(v);
  std::string home = Env("HOME");
  if (home.empty()) return {};
  return StripSlash(home) + "/" + homeRel;
}

}  // namespace

namespace AppFolders {

std::string RoamingAppData() { return XdgOrHome("XDG_CONFIG_HOME", ".config"); }

std::string LocalAppData() { return XdgOrHome("XDG_DATA_HOME", ".local/share"); }

std::string CommonAppData() {
  std::string dirs = Env("XDG_CONFIG_DIRS");
  size_t start = 0;
  // Takes the first absolute entry: "conf:/opt/xdg/:/etc" skips "conf" and returns "/opt/xdg". A
  // trailing colon puts start at the string's size, which substr still accepts.
  while (start <= dirs.size() && !dirs.empty()) {
    size_t end = dirs.find(':', start);
    std::string first = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!first.empty() && first.front() == '/') return StripSlash(first);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return "/etc/xdg";
}

std::string SettingsFolder() {
  std::string base = RoamingAppData();
  return base.empty() ? std::string() : base + "/Corvanthiles/Allotrace";
}

std::string DataHome() {
  std::string base = LocalAppData();
  return base.empty() ? std::string() : base + "/Corvanthiles/Allotrace";
}

std::string ExecutableFolder() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return exe.parent_path().string();
}

std::string ProgramFolderFor(const std::string& exeFolder) {
  if (exeFolder.empty()) return {};
  fs::path exe(exeFolder);
  // Installed layout: PREFIX/lib/Allotrace/allotrace with resources in PREFIX/share/allotrace.
  fs::path shared = exe.parent_path().parent_path() / "share" / "allotrace";
  std::error_code ec;
  // The name alone is not enough: without the shared folder the executable's own folder is used.
  // The error_code overload turns a failed lookup into false instead of an exception.
  if (exe.filename() == "Allotrace" && fs::is_directory(shared, ec)) return shared.string();
  return StripSlash(exe.string());
}

std::string ProgramFolder() {
  if (!g_programFolderOverride.empty()) return g_programFolderOverride;
  return ProgramFolderFor(ExecutableFolder());
}

void SetProgramFolder(const std::string& folder) { g_programFolderOverride = StripSlash(folder); }

bool EnsureFolder(const std::string& folder) {
  if (folder.empty()) return false;
  std::error_code ec;
  fs::create_directories(folder, ec);
  // create_directories also returns false for a folder that already exists, so the outcome is
  // tested here instead.
  return fs::is_directory(folder, ec);
}

}  // namespace AppFolders
