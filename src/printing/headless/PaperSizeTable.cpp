// PaperSizeTable.cpp: the paper-size table.
#include "printing/headless/PaperSizeTable.h"

St_PaperSize PaperSizeTable[kPaperSizeCount] = {
    {"Custom Size", 21590, 27940}, {"Letter", 21590, 27940},      {"Legal", 21590, 35560},
    {"A3", 29700, 42000},          {"A4", 21000, 29700},          {"A5", 14850, 21000},
    {"B4", 25000, 35400},          {"B5", 18200, 25700},          {"Executive", 18415, 26670},
    {"#10 Envelope", 10478, 24130}, {"C5 Envelope", 16200, 22900}, {"DL Envelope", 11000, 22000},
    {"Quarto", 21500, 27500},
};

int ValidPaperIndex(int index) { return index >= 0 && index < kPaperSizeCount ? index : kLetterPaperIndex; }
