// AbiDyes.cpp: the standard dye and the emission of an ABIF run's dyes.
#include "tracefiles/AbiDyes.h"

#include <algorithm>
#include <cctype>

namespace {

std::string TrimmedUpper(const std::string& s) {
  // Everything up to the space character is trimmed, including tabs and NUL padding. The unsigned
  // casts keep bytes above 127 from turning negative, which would trim them here and be invalid
  // input for toupper.
  size_t a = 0, b = s.size();
  while (a < b && static_cast<unsigned char>(s[a]) <= ' ') ++a;
  while (b > a && static_cast<unsigned char>(s[b - 1]) <= ' ') --b;
  std::string out = s.substr(a, b - a);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

bool IsStandardDyeName(const std::string& upper) {
  return upper == "LIZ" || upper == "ROX" || upper == "WEN" || upper == "CC5";
}

}  // namespace

St_StandardDyeChoice ChooseStandardDye(const abif::St_ABIInfo& info, int traceCount) {
  St_StandardDyeChoice out;
  const int marked = info.markedStandardDye;
  if (marked >= 0 && marked < traceCount) {
    out.dye = marked;
    out.reason = En_StandardDyeReason::Marked;
    out.why = "DyeB";
    return out;
  }
  // The mark is 0-based and the text 1-based: a mark of 5 with five traces reports dye 6. A
  // negative mark means none and leaves this empty.
  const std::string beyond =
      marked >= traceCount ? "the size standard is marked on dye " + std::to_string(marked + 1) +
                                 ", which the file does not hold"
                           : std::string();
  // The notice stays set when a later rule picks a dye, so the caller can still learn that the
  // mark was set aside.
  out.notice = beyond;

  // The name list and the traces can differ in length; the smaller count keeps every index valid
  // for both.
  const int named = std::min<int>(traceCount, static_cast<int>(info.dyeNames.size()));
  int standard = -1, cxr = -1;
  for (int d = 0; d < named; ++d) {
    const std::string name = TrimmedUpper(info.dyeNames[static_cast<size_t>(d)].Str());
    // There is no break, so with ROX on dye 3 and LIZ on dye 5 the later LIZ wins.
    if (IsStandardDyeName(name)) standard = d;
    if (name == "CXR") cxr = d;
  }
  if (standard < 0) standard = cxr;
  if (standard >= 0) {
    out.dye = standard;
    out.reason = En_StandardDyeReason::Named;
    out.why = "name " + TrimmedUpper(info.dyeNames[static_cast<size_t>(standard)].Str());
    return out;
  }
  // J6 (6-FAM, VIC, NED, TAZ, LIZ, SID): LIZ is written as DATA105, SID as DATA106.
  if (traceCount == 6 && TrimmedUpper(info.dyeSet.Str()) == "J6") {
    // Row 4 is the fifth trace, DATA105, not the last one.
    out.dye = 4;
    out.reason = En_StandardDyeReason::DyeSet;
    out.why = "dye set J6";
    return out;
  }
  // A run without traces keeps -1, as before: it has nothing to size.
  if (traceCount <= 5) {
    out.dye = traceCount - 1;
    out.reason = En_StandardDyeReason::LastDye;
    out.why = "last dye";
    return out;
  }
  out.why = !beyond.empty() ? beyond
                            : "none of its " + std::to_string(traceCount) +
                                  " dyes is marked (DyeB) or named as the size standard's";
  // The refusal already carries the text about the mark, so it is not reported twice.
  out.notice.clear();
  return out;
}

std::vector<int16_t> DyeWavelengths(const abif::St_ABIInfo& info, int traceCount) {
  if (traceCount <= 0) return {};
  // One missing or non-positive wavelength rejects the whole list, so stored values are not mixed
  // with those of the dye set. Surplus entries are dropped.
  bool all = static_cast<int>(info.dyeWavelengths.size()) >= traceCount;
  for (int d = 0; all && d < traceCount; ++d) all = info.dyeWavelengths[static_cast<size_t>(d)] > 0;
  if (all) return std::vector<int16_t>(info.dyeWavelengths.begin(), info.dyeWavelengths.begin() + traceCount);
  // J6 as the 3500 writes it: 6-FAM, VIC, NED, TAZ, then LIZ (DATA105) and SID (DATA106).
  if (traceCount == 6 && TrimmedUpper(info.dyeSet.Str()) == "J6") return {522, 554, 575, 595, 655, 620};
  return {};
}
