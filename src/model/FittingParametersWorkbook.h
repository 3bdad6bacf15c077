// FittingParametersWorkbook.h: the workbook shipped beside the size standards that tells what
// the large-size fitting parameters of the preferences do, with their defaults.
#pragma once

#include <string>

// The name the Preferences "?" points at, in the program's "SizeStd" folder.
inline constexpr const char* kFittingWorkbookName = "LargeSizeStd_Fitting_Parameters.xlsx";

// One sheet, "Fitting Parameters": for each of the four settings its Preferences caption, INI
// key, default (taken from the settings object's own defaults), unit and meaning, then the
// stretch the large-size sizing computes from them. Replaces path whole or not at all; false
// with error set when it cannot be written.
bool WriteFittingParametersWorkbook(const std::string& path, std::string& error);
