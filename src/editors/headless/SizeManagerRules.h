// SizeManagerRules.h: the size-standard manager's rules without widgets: names as the trees show
// them, the names new and imported standards get, the export file name, the refusal of a
// shipped file and the nine help entries.
#pragma once

#include <array>
#include <string>

// The customised library's name prefix comes off only at the start.
std::string DisplayedSizeStandardName(const std::string& name);
// A name that does not hold "Customized_" anywhere gets it in front.
std::string WithCustomizedSizePrefix(const std::string& name);
// The save dialog's proposal: the part after the last "\" or ":", each character a file name
// cannot hold replaced by "_".
std::string SizeStandardExportName(const std::string& name);
// True when path is a file of the shipped library (programFolder/SizeStd), by any path that
// leads to it: relative, with "..", or through a link.
bool IsShippedSizeStandardFile(const std::string& path, const std::string& programFolder);

inline constexpr const char* kSizeEditorHelpCaption = "Size Editor Action Help";
inline constexpr int kSizeEditorHelpCount = 9;

struct St_SizeEditorHelpEntry {
  const char* title;
  const char* text;
};
// In menu order; the empty entries become separators.
const std::array<St_SizeEditorHelpEntry, kSizeEditorHelpCount>& SizeEditorHelpEntries();
// The help window for the entry with this tag; nothing for a separator or a tag out of range.
void ShowSizeEditorHelp(int tag);
// "List All Actions": every entry.
void ShowAllSizeEditorHelp();
