// AbiDyes.h: what an ABIF run says of its dyes: which one carries the internal size standard,
// and where each emits.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tracefiles/Abidata.h"

// Why a dye was taken as the standard, in the order the rule tries them.
enum class En_StandardDyeReason {
  Marked,   // DyeB holds "S" for it
  Named,    // its DyeN is a size-standard dye's name
  DyeSet,   // the dye set (DySN) places the standard there
  LastDye,  // a run of at most five dyes without any of the above: its last dye
  None,     // nothing names one; the run cannot be sized
};

struct St_StandardDyeChoice {
  int dye = -1;  // 0-based row of the trace matrix; -1 with None
  En_StandardDyeReason reason = En_StandardDyeReason::None;
  std::string why;     // "DyeB", "name LIZ", "dye set J6", "last dye", or the refusal
  std::string notice;  // what the file said that the rule set aside (a DyeB beyond its traces)
};

// The standard dye among the traceCount dye traces the file holds. The first that applies wins:
// the dye DyeB marks "S"; the last dye named (trimmed, any case) LIZ, ROX, WEN or CC5, else CXR
// (a sample dye of five-dye PowerPlex kits, so taken only when no other dye is a standard's);
// the fifth trace (LIZ) of a J6 dye set of six traces; the last dye of a run of at most five dyes.
// Never the sixth dye of a J6 run. None when nothing applies, with why naming the dye DyeB
// marks when that lies beyond the traces.
St_StandardDyeChoice ChooseStandardDye(const abif::St_ABIInfo& info, int traceCount);

// The emission of each of the traceCount dyes in nm, from DyeW; without DyeW for every dye, the
// dye set's (J6 only, the set whose order differs from its trace order); else empty, and the
// dyes count as emitting in trace order.
std::vector<int16_t> DyeWavelengths(const abif::St_ABIInfo& info, int traceCount);
