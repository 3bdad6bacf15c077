// ThreadLocale.cpp: the locale number the project file and the database upload record.
#include "shell/headless/ThreadLocale.h"

namespace {

// Turns a POSIX-style locale name into a Windows locale number by searching a fixed table twice,
// first for the whole name and then for its language alone. A name that matches neither way, such
// as an empty one or "C", gets the United States number.
constexpr uint32_t kUnitedStates = 1033;

struct St_LocaleId {
  const char* name;  // language, or language_TERRITORY
  uint32_t lcid;
};

// Languages alone stand for their primary locale.
constexpr St_LocaleId kLocales[] = {
    {"en_US", 1033}, {"en_GB", 2057}, {"en_AU", 3081}, {"en_CA", 4105}, {"en_NZ", 5129},
    {"en_IE", 6153}, {"en_ZA", 7177}, {"en_IN", 16393}, {"en", 1033},
    {"de_DE", 1031}, {"de_CH", 2055}, {"de_AT", 3079}, {"de", 1031},
    {"fr_FR", 1036}, {"fr_BE", 2060}, {"fr_CA", 3084}, {"fr_CH", 4108}, {"fr", 1036},
    {"es_ES", 3082}, {"es_MX", 2058}, {"es_AR", 11274}, {"es", 3082},
    {"it_IT", 1040}, {"it_CH", 2064}, {"it", 1040},
    {"nl_NL", 1043}, {"nl_BE", 2067}, {"nl", 1043},
    {"pt_BR", 1046}, {"pt_PT", 2070}, {"pt", 2070},
    {"zh_CN", 2052}, {"zh_TW", 1028}, {"zh_HK", 3076}, {"zh_SG", 4100}, {"zh", 2052},
    {"ja_JP", 1041}, {"ja", 1041}, {"ko_KR", 1042}, {"ko", 1042},
    {"ru_RU", 1049}, {"ru", 1049}, {"pl_PL", 1045}, {"pl", 1045},
    {"sv_SE", 1053}, {"sv", 1053}, {"da_DK", 1030}, {"da", 1030},
    {"nb_NO", 1044}, {"nb", 1044}, {"fi_FI", 1035}, {"fi", 1035},
    {"cs_CZ", 1029}, {"cs", 1029}, {"hu_HU", 1038}, {"hu", 1038},
    {"tr_TR", 1055}, {"tr", 1055}, {"el_GR", 1032}, {"el", 1032},
};

}  // namespace

uint32_t LcidOfLocaleName(const std::string& name) {
  // Drops an encoding or modifier, so "de_DE.UTF-8" becomes "de_DE". Without either mark,
  // find_first_of gives npos and substr keeps the whole name.
  const size_t cut = name.find_first_of(".@");
  const std::string base = name.substr(0, cut);
  const std::string language = base.substr(0, base.find('_'));
  for (const St_LocaleId& entry : kLocales)
    if (base == entry.name) return entry.lcid;
  // Catches territories the table lacks: "de_LU" fails the first pass, then "de" gives 1031. Both
  // comparisons are case-sensitive.
  for (const St_LocaleId& entry : kLocales)
    if (language == entry.name) return entry.lcid;
  return kUnitedStates;
}
