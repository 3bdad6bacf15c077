// ThreadLocale.h: the locale number the project file and the database upload record, taken from
// the process locale's name.
#pragma once

#include <cstdint>
#include <string>

// The Windows locale identifier of a POSIX locale name ("de_DE.UTF-8", "en_GB@euro" ...):
// language and territory decide; the codeset and modifier are ignored. A language without a
// listed territory takes its primary locale; "C", "POSIX", empty and unknown names give 1033
// (English, United States).
uint32_t LcidOfLocaleName(const std::string& name);
