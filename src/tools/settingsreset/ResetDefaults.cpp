// ResetDefaults.cpp: the product table, the deletions (silent when one fails) and the final message.
#include "ResetDefaults.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// DeleteSettingsFile appends each path it removed here, so DeleteClientConfig adds to the same
// list without passing it along. ResetDefaults points it at a local vector for its run; while it
// is null, deletions still happen but go unrecorded.
std::vector<std::string>* g_deleted = nullptr;

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

// A lone "/" survives, because stripping it would leave an empty string, which ResetDefaults takes
// for an unknown folder.
std::string StripSlash(std::string p) {
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  return p;
}

std::string XdgOrHome(const char* var, const char* homeRel) {
  std::string v = Env(var);
  // A relative value counts as unset and the HOME default takes over: HOME=/home/u/ with ".config"
  // gives /home/u/.config.
  if (!v.empty() && v.front() == '/') return StripSlash(v);
  std::string home = Env("HOME");
  if (home.empty()) return {};
  return StripSlash(home) + "/" + homeRel;
}

const char* ClientConfigFile(En_ProductType type) {
  switch (type) {
    case En_ProductType::Kestrova: return "ZELK_ClientConfig.ini";
    case En_ProductType::Brindlecote: return "BRASK_ClientConfig.ini";
    case En_ProductType::Pellucine: return "VELTA_ClientConfig.ini";
    case En_ProductType::Saffrole: return "SAFFROLE_ClientConfig.ini";
    case En_ProductType::Gristmere: return "GRISTMERE_ClientConfig.ini";
    // Wenlockry, Oxtallow and Allotrace end here, and the null makes DeleteClientConfig return
    // without deleting.
    default: return nullptr;
  }
}

// True when path, with every symbolic link in its folders resolved, still lies below base.
bool InsideBase(const std::string& base, const std::string& path) {
  std::error_code ec;
  fs::path realBase = fs::canonical(base, ec);
  if (ec) return false;
  // Only the parent is resolved, because unlink acts on the last component itself even when that
  // is a link. canonical fails for a folder that does not exist, and the path then counts as
  // outside.
  fs::path realFolder = fs::canonical(fs::path(path).parent_path(), ec);
  if (ec) return false;
  auto b = realBase.begin(), f = realFolder.begin();
  // Whole components are compared, so /data/ab does not pass as lying in /data/a, which a string
  // prefix test would allow. A folder equal to the base passes.
  for (; b != realBase.end(); ++b, ++f)
    if (f == realFolder.end() || *b != *f) return false;
  return true;
}

}  // namespace

const std::vector<St_ProductRow>& ProductTable() {
  // The word matched and the folder cleared are independent: a tool under Drumlane clears
  // Drumlane.ini in the Brindlecote folder.
  static const std::vector<St_ProductRow> rows = {
      {"Pellucine", En_ProductType::Pellucine, En_BaseFolder::Common, "/Corvanthiles/Pellucine/", "Pellucine.ini"},
      {"Drumlane", En_ProductType::Brindlecote, En_BaseFolder::Roaming, "/Corvanthiles/Brindlecote/", "Drumlane.ini"},
      {"Allotrace", En_ProductType::Allotrace, En_BaseFolder::Roaming, "/Corvanthiles/Allotrace/", "Allotrace.ini"},
      {"Brindlecote", En_ProductType::Brindlecote, En_BaseFolder::Roaming, "/Corvanthiles/Brindlecote/", "Brindlecote.ini"},
      {"Oxtallow", En_ProductType::Oxtallow, En_BaseFolder::Local, "/Corvanthiles/Tollbarrow/", "Kestrova.ini"},
      {"Wenlockry", En_ProductType::Wenlockry, En_BaseFolder::Roaming, "/Corvanthiles/Wenlockry/", "Wenlockry.ini"},
      {"Kestrova", En_ProductType::Kestrova, En_BaseFolder::Roaming, "/Corvanthiles/Kestrova/", "Kestrova.ini"},
      {"Gristmere", En_ProductType::Gristmere, En_BaseFolder::Roaming, "/Corvanthiles/Brindlecote/", "Fenmoral.ini"},
      {"Saffrole", En_ProductType::Saffrole, En_BaseFolder::Roaming, "/Corvanthiles/Brindlecote/", "Fenmoral.ini"},
  };
  return rows;
}

void GetSpecialFolders(std::string& localAppData, std::string& roamingAppData,
                       std::string& commonAppData) {
  std::string dirs = Env("XDG_CONFIG_DIRS");
  std::string common = "/etc/xdg";
  // Without a colon, find gives npos and the whole value is taken. Later entries are not tried: if
  // the first is empty or relative, /etc/xdg stands.
  std::string first = dirs.substr(0, dirs.find(':'));
  if (!first.empty() && first.front() == '/') common = StripSlash(first);
  commonAppData = common;
  localAppData = XdgOrHome("XDG_DATA_HOME", ".local/share");
  roamingAppData = XdgOrHome("XDG_CONFIG_HOME", ".config");
}

std::optional<St_ProductRow> MatchProduct(const std::string& folderPath) {
  // Row order decides, not the position in the path: /opt/Kestrova/Pellucine/ matches Pellucine,
  // whose row comes first.
  for (const St_ProductRow& row : ProductTable())
    if (folderPath.find(row.word) != std::string::npos) return row;
  return std::nullopt;
}

bool DeleteSettingsFile(const std::string& base, const std::string& path) {
  if (base.empty()) return false;
  struct stat st {};
  // lstat looks at the link itself, so a link whose target is gone is still found and can be
  // removed.
  if (::lstat(path.c_str(), &st) != 0) return false;
  if (S_ISDIR(st.st_mode)) return false;
  if (!InsideBase(base, path)) return false;
  // unlink removes a symbolic link itself, never what it points to.
  if (::unlink(path.c_str()) != 0) return false;
  if (g_deleted) g_deleted->push_back(path);
  return true;
}

void DeleteClientConfig(En_ProductType type, const std::string& folder) {
  const char* file = ClientConfigFile(type);
  if (!file) return;
  // The folder is "<common>/Corvanthiles/Config/": links are checked against <common> itself.
  const std::string suffix = "/Corvanthiles/Config/";
  std::string base = folder;
  // "/etc/xdg/Corvanthiles/Config/" becomes "/etc/xdg". A folder without that ending serves as its
  // own base.
  if (base.size() > suffix.size() && base.ends_with(suffix)) base.resize(base.size() - suffix.size());
  DeleteSettingsFile(base, folder + file);
}

std::vector<std::string> ResetDefaults(const std::string& toolFolder) {
  std::vector<std::string> deleted;
  g_deleted = &deleted;
  std::string local, roaming, common;
  GetSpecialFolders(local, roaming, common);
  if (std::optional<St_ProductRow> row = MatchProduct(toolFolder)) {
    const std::string& base = row->base == En_BaseFolder::Common  ? common
                              : row->base == En_BaseFolder::Local ? local
                                                                  : roaming;
    if (!base.empty()) {
      std::string folder = base + row->folderText;
      // Results are ignored, so a missing file does not keep the other names from being tried.
      for (const char* name : {row->settingsFile, "CommentsTemplate.ini", "codis.ini"})
        DeleteSettingsFile(base, folder + name);
    }
    // This runs even when the product's own base is unknown, for example with HOME unset.
    if (!common.empty()) DeleteClientConfig(row->type, common + "/Corvanthiles/Config/");
  }
  g_deleted = nullptr;
  return deleted;
}

// Only an exception yields the error message. A file that could not be deleted merely makes
// DeleteSettingsFile return false, so it does not change the text.
St_FinalMessage RunReset(const std::function<void()>& reset) {
  try {
    reset();
  } catch (const std::exception& e) {
    return {true, "Tidewash", e.what()};
  } catch (...) {
    return {true, "Tidewash", ""};
  }
  return {false, "Information", "Default Values Reset Successfully!"};
}
