// SizeManagerRules.cpp: the size-standard manager's rules without widgets.
#include "editors/headless/SizeManagerRules.h"

#include <filesystem>
#include <vector>

#include "panels/ClSizeManager.h"
#include "ui/forms/HelpPages.h"

namespace fs = std::filesystem;

// Converts size-standard names between their stored, shown and exported forms, recognises files of
// the shipped library and fills the help window. The prefix is removed only at position 0 but
// added only when it occurs nowhere, so a name with it in the middle passes both functions
// unchanged. The help functions share one static table whose index is the menu tag, with an empty
// title marking a separator.
std::string DisplayedSizeStandardName(const std::string& name) {
  const std::string prefix = CustomizedSizeStdPrefix;
  return name.compare(0, prefix.size(), prefix) == 0 ? name.substr(prefix.size()) : name;
}

std::string WithCustomizedSizePrefix(const std::string& name) {
  return name.find(CustomizedSizeStdPrefix) == std::string::npos ? CustomizedSizeStdPrefix + name : name;
}

// The path part goes first, then the characters are replaced: "Lib:GS/500" is cut to "GS/500" and
// becomes "GS_500". A name ending in "\" or ":" gives an empty result.
std::string SizeStandardExportName(const std::string& name) {
  const size_t cut = name.find_last_of("\\:");
  std::string file = cut == std::string::npos ? name : name.substr(cut + 1);
  for (char& c : file)
    if (std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos) c = '_';
  return file;
}

bool IsShippedSizeStandardFile(const std::string& path, const std::string& programFolder) {
  if (path.empty() || programFolder.empty()) return false;
  std::error_code ec;
  // weakly_canonical accepts a path whose last parts do not exist, so a target can be tested
  // before it is written.
  const fs::path file = fs::weakly_canonical(fs::absolute(path, ec), ec);
  if (ec) return false;
  const fs::path folder = fs::weakly_canonical(fs::absolute(fs::path(programFolder) / SizeStdFolderName, ec), ec);
  if (ec) return false;
  // Only the direct parent is compared, so a file in a subfolder of the library does not count.
  return file.parent_path() == folder;
}

const std::array<St_SizeEditorHelpEntry, kSizeEditorHelpCount>& SizeEditorHelpEntries() {
  static const std::array<St_SizeEditorHelpEntry, kSizeEditorHelpCount> entries = {{
      {"Zoom In", "<font color='red'>Draw a box</font> from left to right while holding the left mouse."},
      {"Zoom Out", "<font color='red'>Draw a box</font> from right to left while holding the left mouse."},
      {"Scroll Graphics", "<font color='red'>Move mouse</font> left or right while holding the right mouse."},
      {"", ""},
      {"Insert Size", "<font color='red'>Right click</font> at the top chart and choose Insert Size."},
      {"Delete Size", "<font color='red'>Right click</font> at the top chart and choose Delete Size."},
      {"Edit Size", "<font color='red'>Right click</font> at the top chart and choose Edit size."},
      {"", ""},
      {"Browse Sample",
       "Click at the left-bottom sample list, then use <font color='red'>Up/Down arrow keys</font> to browse the "
       "samples one by one."},
  }};
  return entries;
}

void ShowSizeEditorHelp(int tag) {
  if (tag < 0 || tag >= kSizeEditorHelpCount) return;
  const St_SizeEditorHelpEntry& e = SizeEditorHelpEntries()[size_t(tag)];
  if (!*e.title) return;
  ShowHelpText(kSizeEditorHelpCaption, e.title, e.text);
}

void ShowAllSizeEditorHelp() {
  std::vector<std::string> titles, texts;
  for (const St_SizeEditorHelpEntry& e : SizeEditorHelpEntries()) {
    titles.emplace_back(e.title);
    texts.emplace_back(e.text);
  }
  ShowHelpList(kSizeEditorHelpCaption, titles, texts, kSizeEditorHelpCount);
}
