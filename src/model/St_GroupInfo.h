// St_GroupInfo.h: a sample's file-name group record; all -1 when the sample has no group.
#pragma once

#include <cstdint>

struct St_GroupInfo {
  int32_t group = -1;   // group number; negative = no group
  int32_t second = -1;  // kept with the sample and in the project file, meaning is the library's
  int32_t third = -1;

  bool operator==(const St_GroupInfo&) const = default;
};
