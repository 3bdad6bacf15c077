// St_SampleInfo.h: a sample's run information as read from its trace file, and its project-file form.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tracefiles/AbiDateTime.h"

class ClByteReader;
class ClByteWriter;

// A named item of the run information, such as "Plate ID" and its value.
struct St_KeyContent {
  std::string Key;
  std::string Content;
  St_KeyContent() = default;
  St_KeyContent(std::string key, std::string content) : Key(std::move(key)), Content(std::move(content)) {}
  bool operator==(const St_KeyContent&) const = default;
};

struct St_SampleInfo {
  std::string SampleName;
  std::string Well;
  std::string Instrument;
  std::string Panel;  // not stored in the project file
  int16_t Lane = -1;
  int16_t DyeCount = 0;
  int16_t StandardDye = 0;
  int16_t ScanCount = 0;
  std::vector<std::string> DyeNames;
  // Each dye row's emission in nm; empty when the file gives none (the rows then emit in their
  // order). Not part of the version-1 record: the sample's "DYEW" section holds it.
  std::vector<int16_t> DyeWavelengths;
  St_ABIDate RunStartDate, RunStopDate;
  St_ABITime RunStartTime, RunStopTime;
  std::vector<St_KeyContent> Items;

  // Content of the first item whose key equals key exactly; empty when none.
  std::string GetValue(const std::string& key) const;

  // Version 1, three short strings, four 16-bit values, one name per dye, dates, times, items.
  bool WriteToStream(ClByteWriter& out) const;
  // Empties the items first; dye names are read only for a positive dye count. A count that the
  // bytes left cannot hold fails the reader (its sticky flag) instead of allocating.
  bool ReadFromStream(ClByteReader& in);
};
