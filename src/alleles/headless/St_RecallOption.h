// St_RecallOption.h: what the allele tool bar and the recall options dialog hand each other
// for one recall besides the settings copy.
#pragma once

#include <cstdint>

#include "core/DyeTable.h"

class ClLocus;

struct St_RecallOption {
  static constexpr int kDyes = kDyeCount;

  enum : uint8_t { AllSamples = 0, OpenedSamples = 1, CurrentSample = 2 };
  enum : uint8_t { ByPanel = 0, ByDye = 1, ByMarker = 2 };

  // Which samples are recalled: 0 all, 1 opened, 2 current; set by the caller, read only.
  uint8_t scope = AllSamples;
  // 0 by panel, 1 by dye, 2 by marker: in the last recall's mode, out the chosen one.
  uint8_t callMode = ByPanel;
  // In: the tool bar's marker (may be null); out, by marker: the chosen marker of the copy's
  // panel (null when its panel has none).
  ClLocus* marker = nullptr;
  // In: the tool bar's dye flags; out, by dye: the dyes to call.
  bool dyeOn[kDyes] = {true, true, true, true, true, true};
};
