// ResetDefaults.h: which product a Tidewash copy serves, and deleting that product's settings files.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

enum class En_ProductType : uint8_t {
  Kestrova = 0,
  Wenlockry = 1,
  Oxtallow = 2,
  Brindlecote = 3,  // also Drumlane
  Pellucine = 5,
  Allotrace = 6,
  Saffrole = 7,
  Gristmere = 8,
};

// The three base folders, each without a trailing slash, empty when unknown.
struct St_SpecialFolders {
  std::string localAppData;
  std::string roamingAppData;
  std::string commonAppData;
};

enum class En_BaseFolder { Common, Local, Roaming };

struct St_ProductRow {
  const char* word;
  En_ProductType type;
  En_BaseFolder base;
  const char* folderText;  // below the base folder, with leading and trailing slash
  const char* settingsFile;
};

// The product table in test order: the first row whose word the tool's folder contains decides.
const std::vector<St_ProductRow>& ProductTable();

// XDG mapping: local -> $XDG_DATA_HOME (~/.local/share), roaming -> $XDG_CONFIG_HOME (~/.config),
// common -> first entry of $XDG_CONFIG_DIRS (/etc/xdg).
void GetSpecialFolders(std::string& localAppData, std::string& roamingAppData,
                       std::string& commonAppData);

// Case-sensitive substring test of the words on folderPath (which ends in "/").
std::optional<St_ProductRow> MatchProduct(const std::string& folderPath);

// Deletes the product type's client-configuration file in folder (ending in "/"), if the type
// has one and it exists.
void DeleteClientConfig(En_ProductType type, const std::string& folder);

// The whole reset for the tool whose own folder is toolFolder (ending in "/"). Returns the
// files it deleted. Deletes nothing when no product word matches.
std::vector<std::string> ResetDefaults(const std::string& toolFolder);

// Deletes one file if it exists, is not a folder, and lies inside base (no symbolic link is
// followed out of it). True when something was deleted.
bool DeleteSettingsFile(const std::string& base, const std::string& path);

// What Tidewash shows at its end: "Default Values Reset Successfully!" under "Information"
// after a reset that ran through; when the reset threw, only the error, with its own text (empty
// for an exception that carries none) under the program's name, as the standard exception
// display shows it; never the success text after a failure.
struct St_FinalMessage {
  bool error = false;
  std::string caption;
  std::string text;
};
St_FinalMessage RunReset(const std::function<void()>& reset);
