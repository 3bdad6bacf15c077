// PaperSizeTable.h: the paper sizes the page setup offers; row 0 is the current custom size.
#pragma once

#include <string>

struct St_PaperSize {
  std::string Name;
  int Width;   // hundredths of a millimetre, in portrait
  int Height;
};

inline constexpr int kPaperSizeCount = 13;
inline constexpr int kCustomPaperIndex = 0;
inline constexpr int kLetterPaperIndex = 1;

// Row 0 ("Custom Size") is overwritten whenever a page setup with paper index 0 is loaded or the
// preview takes its size from the settings; the other rows never change.
extern St_PaperSize PaperSizeTable[kPaperSizeCount];

// A stored paper index outside the table (a hand-edited settings file) reads as Letter.
int ValidPaperIndex(int index);
