// PanelText.h: text, number and file-name helpers shared by the panel and size-standard files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace paneltext {

// Leading and trailing characters below code 33 removed.
std::string Trim(std::string_view text);
// a-z to A-Z only; other bytes unchanged, whatever the locale.
std::string UpperAscii(std::string_view text);
bool EqualsNoCase(std::string_view a, std::string_view b);
bool ContainsNoCase(std::string_view text, std::string_view part);

// StringToInteger / StringToFloat without the exception: false (value unchanged) when the
// text is not a number.
bool ParseInteger(std::string_view text, int32_t& value);
bool ParseFloat(std::string_view text, double& value);

// value + 10^-(decimals + 4) in fixed notation; decimals clamped to 0..7 ("97.5" for 97.46, 1).
std::string FormatFloatFixed(double value, int decimals);
// Shortest general form with at most 15 significant digits ("0.870000004768372" for 0.87f).
std::string FormatGeneral15(double value);
// "&", ">", "<", "'" and the double quote as entities, in that order.
std::string EscapeXmlText(std::string_view text);
// Every byte other than a-z, A-Z, 0-9 and "_" becomes replacement.
std::string ReplaceNonWordChars(std::string text, char replacement);

// A name made safe to sit inside one file name: path separators, NUL and other control
// characters and the characters other systems refuse in names (: * ? " < > |) become "_".
std::string SafeFileNamePart(std::string_view name);
// True when path names an entry directly inside folder (compared after lexical normalising),
// and that entry is neither "." nor "..".
bool IsDirectlyInside(const std::string& folder, const std::string& path);
// path when no such file exists, else the first free path with "_1" .. "_999" before the
// extension; empty when all are taken.
std::string MakeUniqueFileName(const std::string& path);
bool FileExists(const std::string& path);

}  // namespace paneltext
